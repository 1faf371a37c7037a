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
#include "store/objects/property.h"
#include "store/objects/record_links.h"
#include "store/objects/type_record.h"
#include "store/projects/icon_pool.h"
#include "store/projects/project_manager.h"
#include "store/records/object_kinds.h"
#include "store/records/object_records.h"
#include "webmap/file_url.h"
#include "webmap/rating_image_file.h"

namespace {

// Value types of field definitions.
enum : uint8_t {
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

constexpr const char16_t* kNoteField = u"_Note";
constexpr const char16_t* kWebSchemes[] = {u"http://", u"https://", u"ftp://", u"file://"};
constexpr const char16_t* kAudioEndings[] = {u".mp3", u".wav", u".wma"};

bool StartsWith(const std::u16string& text, const char16_t* prefix) {
    return text.compare(0, std::char_traits<char16_t>::length(prefix), prefix) == 0;
}

bool EndsWith(const std::u16string& text, const char16_t* ending) {
    const size_t n = std::char_traits<char16_t>::length(ending);
    return text.size() >= n && text.compare(text.size() - n, n, ending) == 0;
}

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
    return static_cast<int64_t>(*width) * height <= kMaxPicturePixels;
}

}  // namespace

CObjInfoStylize::CObjInfoStylize(const wivObject_C* object) : m_object(object) {}

CObjInfoStylize::~CObjInfoStylize() = default;

void CObjInfoStylize::BuildPage(std::u16string& text) {
    wivTextLine_C page;
    WriteHead(page);
    WriteBody(page);
    WriteEnd(page);
    text = page.Str();
}

std::u16string CObjInfoStylize::GetResPath(const char16_t* fileName) {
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
    page.Ascii("<html>\n<head>\n").Text(WriteTitle().c_str());
    WriteStyleLink(page);
    page.Ascii("</head>\n");
}

void CObjInfoStylize::WriteEnd(wivTextLine_C& page) {
    page.Ascii("</html>\n");
}

void CObjInfoStylize::WriteStyleLink(wivTextLine_C& page) {
    page.Ascii("<link rel=\"stylesheet\" ");
    WriteFileAttr("href", ProgramFolder() + u"POI_Info.css", page);
    page.Ascii(" type=\"text/css\">\n");
}

void CObjInfoStylize::WriteBodyWith(const char* headerClass, const char16_t* name,
                                    wivTextLine_C& page) {
    if (!m_object) return;
    page.Ascii("<body>\n<span class=").Ascii(headerClass).Char(u'>').XmlText(name);
    page.Ascii("</span>\n<table width=100% border=0 cellspacing=6 cellpadding=0>\n");
    WriteDetails(page);
    page.Ascii("</table></body>\n");
}

void CObjInfoStylize::WriteIcon(const char16_t* iconName, const char16_t* fallbackIcon,
                                wivTextLine_C& page) {
    const std::u16string name = iconName ? iconName : u"";
    std::u16string path = ProjectIconMgr::Instance().GetIconPath(name);
    if (path.empty()) path = GetResPath(fallbackIcon);
    page.Ascii("<img ");
    WriteFileAttr("src", path, page);
    page.Ascii(" alt=\"").XmlAttr(name.c_str()).Ascii("\">&nbsp;");
}

void CObjInfoStylize::WriteTypeRowWith(const wivType_C* type, const char16_t* fallbackIcon,
                                       wivTextLine_C& page) {
    if (!type) return;
    page.Ascii("<tr><td><SPAN class=BodyText>");
    WriteIcon(wivType_GetIcon(type), fallbackIcon, page);
    page.Ascii("<span class=TypeName>");
    WriteMultiline(wivType_GetName(type), page, false);
    page.Ascii("</span></span></td></tr>");
}

void CObjInfoStylize::WriteTypeAndFields(const wivType_C* type, wivTextLine_C& page) {
    m_notes.clear();
    WriteTypeRow(type, page);
    WriteTypeFields(type, page);
}

void CObjInfoStylize::WriteNotes(wivTextLine_C& page) const {
    page.Text(m_notes.c_str());
}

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
            if (const wivValue_C* value = FindValue(static_cast<const wivFieldDef_C*>(def)))
                WriteValueRow(value, page);
        }
    }
}

const wivValue_C* CObjInfoStylize::FindValue(const wivFieldDef_C* def) const {
    switch (wivObj_GetKindSafe(m_object)) {
        case kKindPOI:
        case kKindLine:
            return wivObj_GetValue(def, m_object);
        default:
            return nullptr;
    }
}

void CObjInfoStylize::WriteValueRow(const wivValue_C* value, wivTextLine_C& page) {
    const char16_t* text = wivVal_GetText(value);
    const wivFieldDef_C* def = wivVal_GetDef(value);
    if (wivText_IsEmpty(text) || !def) return;
    const char16_t* label = wivValD_GetName(def);
    const uint8_t type = wivValD_GetObjType(def);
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
    const std::u16string path = CProjectMgr::g_PrjMgr().GetAttachFilePath(name);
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
    if (path.empty() || !PictureWidth(path, &width)) return;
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
    if (wivText_IsEmpty(caption)) return;
    row.Ascii("<tr><td>");
    WriteLabel(label, row);
    row.Ascii("<span class=ContentsColor>").XmlText(caption).Ascii("</span></span></td></tr>");
}

void CObjInfoStylize::WriteNote(const char16_t* text, wivTextLine_C& row) const {
    row.Ascii("<a href=\"").Ascii(kNoteScheme).Int(wivObj_GetId(m_object)).Ascii("\"><img ");
    WriteFileAttr("src", GetResPath(u"note.png"), row);
    row.Ascii("></a>&nbsp;&nbsp;<span class=ContentsColor>");
    WriteMultiline(text, row, true);
    row.Ascii("</span>");
}

void WriteMultiline(const char16_t* text, wivTextLine_C& page, bool noLeadingBreak) {
    if (!text) return;
    std::vector<std::u16string> lines;
    const std::u16string all(text);
    for (size_t start = 0; start <= all.size();) {
        size_t end = all.find(u'\n', start);
        if (end == std::u16string::npos) end = all.size();
        if (end > start) lines.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    if (lines.size() < 2) {
        page.XmlText(text);
        return;
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0 || !noLeadingBreak) page.Ascii("<br />");
        page.XmlText(lines[i].c_str());
    }
}
