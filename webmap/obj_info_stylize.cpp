/*
 * Builds an HTML page about one placemark or one route, its pictures and style sheet linked as
 * file addresses. BuildPage writes the head and then a table: coordinates or length, the type, the
 * field values, a route's placemarks, and the notes last. Project names and field texts go in
 * through XmlText or XmlAttr, finished markup and formatted figures through Text; new project data
 * has to keep to that. Notes gather in m_notes while the fields are written, so one object cannot
 * build two pages at the same time.
 */
#include "webmap/obj_info_stylize.h"

#include <cstdint>
#include <vector>

#include "app/localized_strings.h"
#include "app/program_resources.h"
#include "app/resource_ids.h"
#include "platform/image_kit.h"
#include "platform/utf16.h"
#include "store/exchange/export_text.h"
#include "store/objects/field_definition.h"
#include "store/objects/field_value.h"
#include "store/objects/line.h"
#include "store/objects/map_record.h"
#include "store/objects/poi.h"
#include "store/objects/property.h"
#include "store/objects/record_links.h"
#include "store/objects/type_record.h"
#include "store/objects/view_point.h"
#include "store/projects/icon_pool.h"
#include "store/projects/project_manager.h"
#include "store/records/object_kinds.h"
#include "store/records/object_records.h"
#include "store/values/coord_value.h"
#include "store/values/lat_long_text.h"
#include "store/values/unit_formatter.h"
#include "webmap/file_url.h"
#include "webmap/rating_image_file.h"

namespace {

// Value types of field definitions.
enum : uint8_t {
    // WriteValueRow picks the form of a row by these numbers. Those from kFieldText to
    // kFieldNumberLast are tested as a range and shown as plain text, except for kFieldYesNo,
    // which lies inside the range and is singled out there.
    kFieldText = 1,
    kFieldYesNo = 3,
    kFieldNumberLast = 8,
    kFieldRating = 9,
    kFieldWebAddress = 10,
    kFieldAttachedFile = 11,
    kFieldMultiline = 12,
    kFieldPicture = 15,
    kFieldPriceRating = 16,
};

// Pictures at least this wide are shown small and linked to the whole picture.
constexpr int kSmallPictureWidth = 300;
// A picture beyond this many pixels is left out: the view would decode it whole to show it.
constexpr int64_t kMaxPicturePixels = 64 * 1024 * 1024;

// A multiline field of this name is a note: it gets an icon with a link instead of a label, and
// its row moves to the end of the table.
constexpr const char16_t* kNoteField = u"_Note";
constexpr const char16_t* kWebSchemes[] = {u"http://", u"https://", u"ftp://", u"file://"};
// Compared exactly as written, so the ending has to be in lower case to count as audio.
constexpr const char16_t* kAudioEndings[] = {u".mp3", u".wav", u".wma"};

bool StartsWith(const std::u16string& text, const char16_t* prefix) {
    return text.compare(0, std::char_traits<char16_t>::length(prefix), prefix) == 0;
}

bool EndsWith(const std::u16string& text, const char16_t* ending) {
    const size_t n = std::char_traits<char16_t>::length(ending);
    // The length test must come first: for a text shorter than the ending the subtraction would
    // wrap round and compare would throw.
    return text.size() >= n && text.compare(text.size() - n, n, ending) == 0;
}

// A null on either side counts as different, even when both are null.
bool SameText(const char16_t* a, const char16_t* b) {
    return a && b && std::u16string(a) == b;
}

bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f';
}

std::u16string ProgramFolder() {
    return platform::FromUtf8(ProgramResourceFolder());
}

// The label of a value row: the field's name.
void WriteLabel(const char16_t* label, wivTextLine_C& row) {
    row.Ascii("<span class=GoldLabel>").XmlText(label).Ascii("</span>&nbsp;&nbsp;");
}

// src="file://..." or href="file://..." with the path as an escaped file address.
void WriteFileAttr(const char* attribute, const std::u16string& path, wivTextLine_C& row) {
    row.Ascii(attribute).Ascii("=\"").XmlAttr(FileUrl(path).c_str()).Char(u'"');
}

void WriteRatingImage(const std::u16string& imageFile, wivTextLine_C& row) {
    row.Ascii("<img ");
    WriteFileAttr("src", CObjInfoStylize::GetResPath(imageFile.c_str()), row);
    row.Ascii("\">\n");
}

// The width of the picture from its header, without decoding it; false when it cannot be read
// or is too large to show.
bool PictureWidth(const std::u16string& path, int* width) {
    platform::ImageKit* kit = platform::GetImageKit();
    int height = 0;
    if (!kit || !kit->ReadSize(path, width, &height)) return false;
    // Multiplied in 64 bits because the product can exceed an int: 70000 by 70000 is 4.9 billion.
    // The limit is 67108864 pixels, so 8192 by 8192 still passes.
    return static_cast<int64_t>(*width) * height <= kMaxPicturePixels;
}

// The map the placemark lies on: the global map when it names none; null when the map it
// names is gone, which a sound project never has.
const wivMap_C* PlacemarkMap(const wivPOI_C* poi) {
    if (poi->fMapID == 0) return wivObj_GetMapOrFirst(poi);
    return wivStore_FindLive<wivMap_C>(wivObj_GetStore(poi), kKindMap, poi->fMapID);
}

}  // namespace

// The points in which the placemark page and the route page differ; the constructor picks one, and
// the shared writers read it through m_kind.
struct CObjInfoStylize::PageKind {
    const char16_t* title;  // the page's title element
    // Written into the class attribute without quotes, so it has to be a single word.
    const char* headerClass;
    const char16_t* typeIcon;  // the picture of "Res" of a type without an icon of the pool
};

namespace {

constexpr CObjInfoStylize::PageKind kPoiPage = {u"<title>POI Info</title>\n", "POIHdr",
                                                u"Generic_Type.png"};
constexpr CObjInfoStylize::PageKind kRoutePage = {u"<title>Route Info</title>\n", "RouteHdr",
                                                  u"Route_Type.png"};

}  // namespace

CObjInfoStylize::CObjInfoStylize(const wivObject_C* object, const PageKind& kind)
    : m_object(object), m_kind(kind) {}

CObjInfoStylize::CObjInfoStylize(const wivPOI_C* poi) : CObjInfoStylize(poi, kPoiPage) {}

// This is the only constructor that sets m_line, and the other methods take a non-null m_line as
// the sign that the page is about a route.
CObjInfoStylize::CObjInfoStylize(wivLine_C* line) : CObjInfoStylize(line, kRoutePage) {
    m_line = line;
}

CObjInfoStylize::~CObjInfoStylize() = default;

void CObjInfoStylize::BuildPage(std::u16string& text) {
    wivTextLine_C page;
    // WriteHead has to run first, since it clears the line it is given.
    WriteHead(page);
    WriteBody(page);
    page.Ascii("</html>\n");
    text = page.Str();
}

std::u16string CObjInfoStylize::GetResPath(const char16_t* fileName) {
    // The parts are joined without a separator, so the program folder has to end in one already.
    return ProgramFolder() + u"Res/" + fileName;
}

bool CObjInfoStylize::IsAudioFile(const char16_t* name) {
    if (!name) return false;
    const std::u16string text(name);
    for (const char16_t* ending : kAudioEndings) {
        if (EndsWith(text, ending)) return true;
    }
    return false;
}

void CObjInfoStylize::WriteHead(wivTextLine_C& page) {
    page.Clear();
    page.Ascii("<html>\n<head>\n").Text(m_kind.title);
    WriteStyleLink(page);
    page.Ascii("</head>\n");
}

void CObjInfoStylize::WriteStyleLink(wivTextLine_C& page) {
    page.Ascii("<link rel=\"stylesheet\" ");
    WriteFileAttr("href", ProgramFolder() + u"POI_Info.css", page);
    page.Ascii(" type=\"text/css\">\n");
}

void CObjInfoStylize::WriteBody(wivTextLine_C& page) {
    // Without an object the page consists of its head and the closing tag alone.
    if (!m_object) return;
    // The name of a route is asked of the line itself, that of a placemark through the general
    // object call.
    const char16_t* name = m_line ? wivLine_GetName(m_line) : wivObj_GetName(m_object);
    page.Ascii("<body>\n<span class=").Ascii(m_kind.headerClass).Char(u'>').XmlText(name);
    page.Ascii("</span>\n<table width=100% border=0 cellspacing=6 cellpadding=0>\n");
    WriteDetails(page);
    page.Ascii("</table></body>\n");
}

void CObjInfoStylize::WriteIcon(const char16_t* iconName, const char16_t* fallbackIcon,
                                wivTextLine_C& page) {
    const std::u16string name = iconName ? iconName : u"";
    std::u16string path = ProjectIconMgr::Instance().GetIconPath(name);
    // The fallback replaces only the picture: the alternative text still carries the icon name
    // that was asked for, empty when there was none.
    if (path.empty()) path = GetResPath(fallbackIcon);
    page.Ascii("<img ");
    WriteFileAttr("src", path, page);
    page.Ascii(" alt=\"").XmlAttr(name.c_str()).Ascii("\">&nbsp;");
}

void CObjInfoStylize::WriteTypeRow(const wivType_C* type, wivTextLine_C& page) {
    if (!type) return;
    page.Ascii("<tr><td><SPAN class=BodyText>");
    WriteIcon(wivType_GetIcon(type), m_kind.typeIcon, page);
    page.Ascii("<span class=TypeName>");
    WriteMultiline(wivType_GetName(type), page, false);
    page.Ascii("</span></span></td></tr>");
}

// Collects the table's rows in their order. The first row depends on the object: a route gives its
// length, a placemark its coordinates, and either is left out when the map is neither global nor
// calibrated. The type found on the way then drives both the type row and the field rows.
void CObjInfoStylize::WriteDetails(wivTextLine_C& page) {
    const wivType_C* type = nullptr;
    if (m_line) {
        if (wivMap_IsGlobalOrCalibrated(wivLine_GetMap(m_line))) WriteLength(m_line, page);
        type = wivLine_GetType(m_line);
    } else {
        const auto* poi = static_cast<const wivPOI_C*>(m_object);
        if (wivMap_IsGlobalOrCalibrated(PlacemarkMap(poi))) WriteCoordinates(poi, page);
        type = wivObj_GetType(poi);
    }
    // Has to be emptied before WriteTypeFields, which appends to it; otherwise a second page from
    // the same object would show the notes twice.
    m_notes.clear();
    WriteTypeRow(type, page);
    WriteTypeFields(type, page);
    if (m_line) WritePlacemarks(m_line, page);
    // The notes are complete table rows by now, so they go in as they are; escaping them again
    // would show their markup as text.
    page.Text(m_notes.c_str());
}

void CObjInfoStylize::WriteCoordinates(const wivPOI_C* poi, wivTextLine_C& page) const {
    const wivGeoPos pos = wivPOI_GetGeoPos(poi);
    page.Ascii("<tr><td><span class=GoldLabel>Latitude:&nbsp;&nbsp;</span> ");
    page.Ascii("<span class=ContentsColor>");
    page.Text(LatLongText(pos.lat, CCoordValue::kLatitude, m_nLatLongUnit).c_str());
    page.Ascii(
        "</span>&nbsp;&nbsp;&nbsp;&nbsp;<span class=GoldLabel>Longitude:&nbsp;&nbsp;</span> ");
    page.Ascii("<span class=ContentsColor>");
    page.Text(LatLongText(pos.lon, CCoordValue::kLongitude, m_nLatLongUnit).c_str());
    page.Ascii("</span></td></tr>");
}

void CObjInfoStylize::WriteLength(wivLine_C* line, wivTextLine_C& page) const {
    // A copy of the program's formatter in this page's unit: building a page leaves the
    // program's units as they are.
    CUnitFormatter formatter = GetUnitFormatter();
    formatter.m_nDistanceUnit = m_nDistanceUnit;
    std::u16string number;
    std::u16string unit;
    // Value and unit come back separately and are joined with a blank below.
    formatter.FormatDistance(wivLine_GetLength(line, false), number, unit, false);
    page.Ascii("<tr><td><span class=GoldLabel>Distance:&nbsp;&nbsp;</span> ");
    page.Ascii("<span class=ContentsColor>").Text(number.c_str()).Char(u' ').Text(unit.c_str());
    page.Ascii("</span></td></tr>");
}

void CObjInfoStylize::WritePlacemarks(wivLine_C* line, wivTextLine_C& page) {
    wivObjList vps;
    // A route without placemarks, or a list that fails with a negative count, gets no row at all.
    if (wivLine_ListVPs(line, vps) <= 0) return;
    page.Ascii("<tr><td>");
    bool first = true;
    for (wivObject_C* vp : wivObjList_Records(vps)) {
        const wivPOI_C* poi = wivVP_GetPOI(static_cast<wivViewPoint_C*>(vp));
        // A view point without a placemark is passed over before the arrow is written, so a list
        // of A, none and B shows a single arrow between A and B.
        if (!poi) continue;
        if (!first) page.Ascii("<span class=ArrowText> ").Char(u'\u2192').Ascii("</span><br>");
        first = false;
        const wivType_C* type = wivObj_GetType(poi);
        // The placemark page's fallback is used here rather than m_kind's, because these icons
        // stand for placemarks even though the page is a route's. A placemark without a type gets
        // that fallback too.
        WriteIcon(type ? wivType_GetIcon(type) : nullptr, kPoiPage.typeIcon, page);
        page.Ascii("<span class=PoiAssociation>").XmlText(wivObj_GetName(poi)).Ascii("</span>");
    }
    page.Ascii("</td></tr>");
}

// Climbs from the type to its parents, then goes through the collected list backwards, so that
// inherited fields come before the type's own. For a type C with parent B and grandparent A the
// fields appear in the order A, B, C.
void CObjInfoStylize::WriteTypeFields(const wivType_C* type, wivTextLine_C& page) {
    if (!type) return;
    std::vector<const wivType_C*> types;
    // Bounded: the parent links of a damaged file may run in a circle.
    uint32_t steps = wivStore_WalkLimit(wivObj_GetStore(type), kKindTypeD);
    for (const wivType_C* t = type; t && steps > 0; t = wivType_GetParent(t), --steps) {
        types.push_back(t);
    }
    for (auto t = types.rbegin(); t != types.rend(); ++t) {
        wivObjList defs;
        wivType_ListValDefs(*t, defs, false);
        for (wivObject_C* def : wivObjList_Records(defs)) {
            // A field for which the object holds no value gives no row.
            if (const wivValue_C* value = FindValue(static_cast<const wivFieldDef_C*>(def)))
                WriteValueRow(value, page);
        }
    }
}

// Values are looked up for placemarks and lines; an object of another kind has none, and its page
// then shows no field rows.
const wivValue_C* CObjInfoStylize::FindValue(const wivFieldDef_C* def) const {
    switch (wivObj_GetKindSafe(m_object)) {
        case kKindPOI:
        case kKindLine:
            return wivObj_GetValue(def, m_object);
        default:
            return nullptr;
    }
}

// Writes one field as a table row in the form its type calls for. The row is built in a line of
// its own because its destination differs: a note goes to m_notes, everything else straight to the
// page.
void CObjInfoStylize::WriteValueRow(const wivValue_C* value, wivTextLine_C& page) {
    const char16_t* text = wivVal_GetText(value);
    const wivFieldDef_C* def = wivVal_GetDef(value);
    // An empty value is skipped before anything is written, so a field left blank does not show
    // its label either.
    if (wivText_IsEmpty(text) || !def) return;
    const char16_t* label = wivValD_GetName(def);
    const uint8_t type = wivValD_GetObjType(def);
    // Both conditions count: a field of that name but of another type is shown as an ordinary row.
    const bool note = type == kFieldMultiline && SameText(label, kNoteField);

    wivTextLine_C row;
    row.Ascii("<tr><td><SPAN class=BodyText>");
    if ((type >= kFieldText && type <= kFieldNumberLast) || type == kFieldMultiline) {
        if (note) {
            WriteNote(text, row);
        } else {
            WriteLabel(label, row);
            row.Ascii("<span class=ContentsColor>");
            if (type == kFieldMultiline) {
                WriteMultiline(text, row, false);
            } else if (type == kFieldYesNo) {
                std::u16string answer;
                // Only the exact text "1" reads as yes; "0" and any other text read as no.
                LoadLocalizedString(SameText(text, u"1") ? kStrYes : kStrNo, answer);
                row.XmlText(answer.c_str());
            } else {
                row.XmlText(text);
            }
            row.Ascii("</span>");
        }
    } else if ((type == kFieldRating || type == kFieldPriceRating) && !IsNoRating(text)) {
        WriteLabel(label, row);
        WriteRatingImage(
            type == kFieldRating ? GetRatingImageFile(text) : GetPriceRatingImageFile(text), row);
    } else if (type == kFieldWebAddress) {
        WriteLabel(label, row);
        WriteWebLink(text, row);
    } else if (type == kFieldAttachedFile) {
        WriteAttachedFile(label, text, row);
    } else if (type == kFieldPicture) {
        WritePicture(value, label, text, row);
    }
    row.Ascii("</span></td></tr>");
    if (note) {
        m_notes += row.Str();
    } else {
        page.Text(row.CStr());
    }
}

void CObjInfoStylize::WriteWebLink(const char16_t* address, wivTextLine_C& row) {
    std::u16string link(address);
    size_t start = 0;
    while (start < link.size() && IsBlank(link[start])) ++start;
    // The blanks have to go before the schemes are compared, or an address with a space in front
    // would not match its own scheme and would get a second one.
    link.erase(0, start);
    bool hasScheme = false;
    for (const char16_t* scheme : kWebSchemes) hasScheme = hasScheme || StartsWith(link, scheme);
    // Without a scheme of its own the address is a web address: a "javascript:" text, for one,
    // becomes a harmless host name.
    row.Ascii("<a href=\"");
    if (!hasScheme) row.Ascii("http://");
    row.XmlAttr(link.c_str()).Ascii("\"\"> ").XmlText(link.c_str()).Ascii(" </a>");
}

void CObjInfoStylize::WriteAttachedFile(const char16_t* label, const char16_t* name,
                                        wivTextLine_C& row) {
    // The value holds just the file's name; the project manager supplies the path that the link
    // needs, while the name remains the visible text.
    const std::u16string path = CProjectMgr::g_PrjMgr().GetAttachFilePath(name);
    // Audio files get a centred play picture with the name below it and no field label; other
    // files get the label and a plain link.
    if (IsAudioFile(name)) {
        row.Ascii("<div align=\"center\"> <a ");
        WriteFileAttr("href", path, row);
        row.Ascii("><img ");
        WriteFileAttr("src", GetResPath(u"play.png"), row);
        row.Ascii(" alt=\"").XmlAttr(name).Ascii("\"><br />").XmlText(name);
        row.Ascii("</a></div>");
        return;
    }
    WriteLabel(label, row);
    row.Ascii("<a ");
    WriteFileAttr("href", path, row);
    row.Char(u'>').XmlText(name).Ascii("</a>");
}

void CObjInfoStylize::WritePicture(const wivValue_C* value, const char16_t* label,
                                   const char16_t* name, wivTextLine_C& row) {
    const std::u16string path = CProjectMgr::g_PrjMgr().GetAttachFilePath(name);
    int width = 0;
    // Returns before anything of the picture is written, so a file that is missing, unreadable or
    // too large leaves neither a broken image nor a caption.
    if (path.empty() || !PictureWidth(path, &width)) return;
    // A width of exactly 300 already counts as large: it is shown small with a link to the file,
    // while 299 is shown at normal size without one.
    const bool small = width >= kSmallPictureWidth;
    if (small) {
        row.Ascii("<a ");
        WriteFileAttr("href", path, row);
        row.Char(u'>');
    }
    row.Ascii("<img ");
    WriteFileAttr("src", path, row);
    row.Ascii(" alt=\"").XmlAttr(name).Ascii(small ? "\" class=\"small\">"
                                                   : "\" class=\"normal\">");
    if (small) row.Ascii("</a>");

    const char16_t* caption = wivObj_GetAnnotation(value);
    // The field's label belongs to the caption, so a picture without an annotation shows neither.
    if (wivText_IsEmpty(caption)) return;
    row.Ascii("<tr><td>");
    WriteLabel(label, row);
    row.Ascii("<span class=ContentsColor>").XmlText(caption).Ascii("</span></span></td></tr>");
}

void CObjInfoStylize::WriteNote(const char16_t* text, wivTextLine_C& row) const {
    // The link is the note scheme followed by the id of the page's object, not that of the value,
    // so whatever handles the click learns which placemark or route the note belongs to.
    row.Ascii("<a href=\"").Ascii(kNoteScheme).Int(wivObj_GetId(m_object)).Ascii("\"><img ");
    WriteFileAttr("src", GetResPath(u"note.png"), row);
    row.Ascii("></a>&nbsp;&nbsp;<span class=ContentsColor>");
    // The first line has to stay beside the note icon, hence no break in front of it.
    WriteMultiline(text, row, true);
    row.Ascii("</span>");
}

// Shows a text of several lines with a break before each line, the first included unless
// noLeadingBreak is set; under a label this moves the whole text to the line below. Empty lines
// are dropped, so "a", an empty line and "b" come out as two lines.
void WriteMultiline(const char16_t* text, wivTextLine_C& page, bool noLeadingBreak) {
    if (!text) return;
    std::vector<std::u16string> lines;
    const std::u16string all(text);
    // Start may equal the size, as after a final line feed: the search then finds nothing, end
    // becomes the size, no line is added, and start moves past the size, which ends the loop.
    for (size_t start = 0; start <= all.size();) {
        size_t end = all.find(u'\n', start);
        if (end == std::u16string::npos) end = all.size();
        if (end > start) lines.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    // A text with fewer than two non-empty lines is written whole and without a break, so that a
    // single line stays beside its label or icon.
    if (lines.size() < 2) {
        page.XmlText(text);
        return;
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0 || !noLeadingBreak) page.Ascii("<br />");
        page.XmlText(lines[i].c_str());
    }
}
