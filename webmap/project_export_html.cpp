/*
 * Assembles a project page in one text buffer and saves it as UTF-8. Export calls Write, which
 * puts out the head's style sheets and scripts, then a script with the marker and line arrays and
 * the head's globals, then the body's own files, globals and text. Files are either copied into
 * the page or linked, through one routine driven by a small table of tags. Nearly every step
 * returns whether its append worked, and the first failure stops further output. The head and body
 * lists must be filled before Export is called.
 */
#include "webmap/project_export_html.h"

#include <fstream>
#include <iterator>

#include "base/json_value.h"
#include "base/markup_escapes.h"
#include "base/wide_string.h"
#include "base/wide_text_buffer.h"
#include "platform/utf16.h"
#include "store/exchange/export_file.h"
#include "store/exchange/export_text.h"
#include "store/exchange/map_page_records.h"
#include "store/objects/line.h"
#include "webmap/map_page_text.h"

namespace {

constexpr int kPageSizeHint = 8192;

bool Put(quvoWTextBuf_C& page, const char16_t* text) {
    return MapPage_Append(page, text);
}
bool Put(quvoWTextBuf_C& page, const std::u16string& text) {
    return MapPage_Append(page, text);
}

// The file's text for the page: a file that cannot be read leaves a note in its place.
bool AppendFile(quvoWTextBuf_C& page, const HtmlFileItem& item) {
    std::u16string text;
    // An unreadable file does not fail the export; false comes back only when the page buffer
    // refuses the text.
    if (!HtmlExport_ReadText(item.path, text)) return Put(page, u"<!-- can not open file! -->\r\n");
    return Put(page, text);
}

// A path inside a comment: "--" would end the comment early.
std::u16string CommentText(std::u16string text) {
    // The search resumes at the replaced spot, so longer runs are broken up too: "----" becomes
    // hyphen, U+2010, hyphen, U+2010. The caller puts a quote after the path, so a final hyphen
    // cannot join the comment's end.
    for (size_t at = text.find(u"--"); at != std::u16string::npos; at = text.find(u"--", at))
        text.replace(at, 2, u"-\u2010");
    return text;
}

// A reference inside a double-quoted attribute.
std::u16string AttrRef(const std::u16string& path) {
    std::u16string out;
    quvoEscapeXmlAttr(out, path.c_str());
    return out;
}

// A reference inside a double-quoted CSS string of a style element, which knows no entities:
// what could end the string or the element is percent-encoded.
std::u16string CssRef(const std::u16string& path) {
    std::u16string out;
    for (char16_t c : path) {
        // For example, a\b"c.css becomes a%5Cb%22c.css. A percent sign passes through unchanged,
        // so a reference that is already percent-encoded is not encoded twice.
        if (c == u'"') {
            out += u"%22";
        } else if (c == u'\\') {
            out += u"%5C";
        } else if (c == u'<') {
            out += u"%3C";
        } else if (c == u'\n' || c == u'\r') {
            out += c == u'\n' ? u"%0A" : u"%0D";
        } else {
            out += c;
        }
    }
    return out;
}

std::u16string LinkedStyle(const std::u16string& path) {
    return u"<style type=\"text/css\">  \r\n\t@import url(\"" + CssRef(path) +
           u"\"); \r\n</style> \r\n";
}

std::u16string LinkedScript(const std::u16string& path) {
    return u"<script src=\"" + AttrRef(path) + u"\" type=\"text/javascript\"></script>\r\n";
}

// How a page names, opens and closes a file copied into it, and links one it does not copy.
struct FileTags {
    // The word that the comment in front of an embedded file shows.
    const char16_t* kind;
    const char16_t* open;
    const char16_t* close;
    // Makes the whole element for a file that is only linked, with the path escaped for the place
    // it lands in.
    std::u16string (*linked)(const std::u16string& path);
};

const FileTags kStyleTags = {u"CSS", u"<style type=\"text/css\">  \r\n", u"</style> \r\n",
                             LinkedStyle};
const FileTags kScriptTags = {u"JSS", u"<script  type=\"text/javascript\">\r\n", u"</script>\r\n",
                              LinkedScript};

bool WriteFiles(quvoWTextBuf_C& page, const std::vector<HtmlFileItem>& items,
                const FileTags& tags) {
    bool ok = true;
    // List order is page order, which matters for both kinds: later style rules override equal
    // earlier ones, and a script can use what an earlier one defined.
    for (const HtmlFileItem& item : items) {
        if (item.inlined) {
            ok = ok &&
                 Put(page, u"<!-- embedded " + std::u16string(tags.kind) + u" file from \"" +
                               CommentText(item.path) + u"\" -->\r\n<!-- START HERE -->\r\n" +
                               tags.open) &&
                 AppendFile(page, item) && Put(page, tags.close) &&
                 Put(page, u"<!-- END HERE -->\r\n");
        } else {
            ok = ok && Put(page, tags.linked(item.path));
        }
    }
    return ok;
}

}  // namespace

JsGlobalItem::JsGlobalItem(const std::u16string& text, const quvoJsonValue_C* value)
    : m_text(text) {
    if (!value) return;
    m_value = std::make_unique<quvoJsonValue_C>();
    // A failed copy is dropped, so no half-filled value reaches the page; the item then writes its
    // text alone, as it does for a null value.
    if (!m_value->CopyFrom(value)) m_value.reset();
}

// Defined here because destroying the unique_ptr needs the complete quvoJsonValue_C.
JsGlobalItem::~JsGlobalItem() = default;

// Id 12 with the folder "trip" gives "trip/t12.jpg". The files written to the asset folder must
// carry the same names.
std::u16string PhotoObj_GetThumbRef(uint32_t id, const std::u16string& assetRef) {
    return assetRef + u"/t" + platform::FromUtf8(std::to_string(id)) + u".jpg";
}

// Differs from the thumbnail's name only in the letter, "trip/p12.jpg", so both pictures of one id
// fit in the same folder.
std::u16string PhotoObj_GetPhotoRef(uint32_t id, const std::u16string& assetRef) {
    return assetRef + u"/p" + platform::FromUtf8(std::to_string(id)) + u".jpg";
}

bool HtmlExport_ReadText(const std::u16string& path, std::u16string& text) {
    // Cleared first, so a failure leaves no old text behind. An empty file counts as read and
    // gives an empty text.
    text.clear();
    // Binary mode keeps line ends and the zero bytes of UTF-16 text exactly as stored.
    std::ifstream in(platform::ToUtf8(path), std::ios::binary);
    if (!in) return false;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return false;
    // The bytes FF FE mark little-endian UTF-16; everything else is taken as UTF-8.
    if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE') {
        text.reserve((bytes.size() - 2) / 2);
        // Two bytes make one unit, low byte first: 41 00 gives 0x0041, "A". An odd last byte is
        // dropped. The casts to uint8_t keep bytes from 0x80 up from being sign-extended into the
        // other half.
        for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
            text += static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) |
                                          static_cast<uint8_t>(bytes[i + 1]) << 8);
        }
        return true;
    }
    // The UTF-8 mark is skipped so that it does not end up in the middle of the page. compare also
    // copes with files shorter than three bytes, which simply differ.
    const size_t skip = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    text = platform::FromUtf8(std::string_view(bytes).substr(skip));
    return true;
}

bool wivProjExportHtml_C::Export() {
    quvoWTextBuf_C page(kPageSizeHint);
    // The page is complete in memory before saving starts, so a failed Write leaves the file at
    // pagePath untouched.
    return Write(page) && wivSaveUtf8(page, m_options.pagePath.c_str(), true);
}

bool wivProjExportHtml_C::Write(quvoWTextBuf_C& page) {
    bool ok = Put(
        page,
        u"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\"  "
        u"\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\r\n"
        u"<!-- saved from url=(0014)about:internet -->\r\n"
        u"<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:v=\"urn:schemas-microsoft-com:vml\">"
        u"\r\n<head>\r\n"
        u"<meta http-equiv=\"X-UA-Compatible\" content=\"IE=edge; charset=utf-8\"/>\r\n"
        u"<title></title>\r\n");
    ok = ok && (head.styles.empty() || WriteStyleSheets(page, head.styles));
    ok = ok && (head.scripts.empty() || WriteScripts(page, head.scripts));
    // This element is written even without globals, because it carries the arrays. The slashes
    // hide the CDATA marks from the script, while an XML parser still takes the content as plain
    // text.
    ok = ok && Put(page, u"<script type=\"text/javascript\">\r\n//<![CDATA[\r\n");
    // The arrays come before the globals and the body's scripts, so those can read gvoaMarkers and
    // gvoaLines as soon as they run. The head's linked or embedded scripts run earlier and cannot
    // do so while loading.
    ok = ok && WriteMarkers(page) && WriteLines(page);
    ok = ok && (head.globals.empty() || WriteJsGlobals(page, head.globals));
    ok = ok && Put(page, u"//]]>\r\n</script>\r\n</head>\r\n<body>\r\n");
    ok = ok && (body.styles.empty() || WriteStyleSheets(page, body.styles));
    ok = ok && (body.scripts.empty() || WriteScripts(page, body.scripts));
    // Unlike the head's, this element holds nothing but globals, so without any it is left out.
    if (ok && !body.globals.empty()) {
        ok = Put(page, u"<script type=\"text/javascript\">\r\n//<![CDATA[\r\n") &&
             WriteJsGlobals(page, body.globals) && Put(page, u"//]]>\r\n</script>\r\n");
    }
    ok = ok && (body.text.empty() || Put(page, body.text));
    return ok && Put(page, u"</body>\r\n</html>");
}

bool wivProjExportHtml_C::WriteMarkers(quvoWTextBuf_C& page) {
    bool ok = Put(page, u"var gvoaMarkers = [");
    const std::vector<wivPOI_C*>& pois = GetSortedPOIs();
    for (size_t i = 0; ok && i < pois.size(); ++i) {
        quvoWStr_C record;
        WritePOIMarkerJS(pois[i], record, m_options.assetRef.c_str(), m_options.chinaMap,
                         m_options.kind, m_mediaFilter, m_options.media);
        // A comma follows each record but the last, so three markers get two commas and an empty
        // list gives "[]".
        ok = Put(page, u"\n") && page.Append(record.GetBuffer(), record.GetLength()) &&
             (i + 1 == pois.size() || Put(page, u","));
    }
    return ok && Put(page, u"];\r\n");
}

bool wivProjExportHtml_C::WriteLines(quvoWTextBuf_C& page) {
    bool ok = Put(page, u"var gvoaLines = [");
    bool first = true;
    for (wivLine_C* line : GetSortedLines()) {
        if (!ok) break;
        // A line without a way point is left out of the array. The separator therefore depends on
        // a flag cleared after a written record, not on the index, which would put a comma first
        // if the first line were skipped.
        if (!wivLine_GetFirstWayPoint(line)) continue;
        const wivMapLineData data(line, m_options.chinaMap, false);
        const wivMapLineEntry& e = data.Entry();
        int count = 0;
        quvoWStr_C path;
        wivLine_BuildPathArray(line, count, path, m_options.chinaMap);
        wivTextLine_C record;
        record.Ascii(first ? "\r\n{'id':" : ",\r\n{'id':").Int(e.id);
        // The name sits in a double-quoted script string, so it goes through JsText instead of
        // being appended as it is.
        record.Ascii(",'name':\"").JsText(e.name).Ascii("\",'num':\"\",'pathAry':");
        record.Text(path.GetBuffer()).Ascii(",'color':\"").Text(e.color);
        record.Ascii("\",'width':").Int(e.width).Ascii(",'distance':").Fixed6(e.distance);
        record.Ascii(",'minLat':").Fixed6(e.minLat).Ascii(",'minLon':").Fixed6(e.minLon);
        record.Ascii(",'maxLat':").Fixed6(e.maxLat).Ascii(",'maxLon':").Fixed6(e.maxLon);
        record.Ascii(",'startLat':").Fixed6(e.startLat).Ascii(",'startLon':").Fixed6(e.startLon);
        record.Ascii(",'playPoints': [");
        // The record so far must reach the page before the play points, because those are written
        // straight into the page buffer, inside the array opened just above.
        ok = page.Append(record.Data(), record.Length());
        // A line of fewer than two points has no play points: its array stays empty.
        if (ok) wivLine_WriteSampledPath(line, page, m_options.chinaMap);
        // Closes the play point array and then the record, leaving two empty slots for the page's
        // script to fill.
        ok = ok && Put(page, u"],'marker':null,'startMarker':null}");
        first = false;
    }
    return ok && Put(page, u"];\r\n");
}

bool wivProjExportHtml_C::WriteStyleSheets(quvoWTextBuf_C& page,
                                           const std::vector<HtmlFileItem>& items) {
    return WriteFiles(page, items, kStyleTags);
}

bool wivProjExportHtml_C::WriteScripts(quvoWTextBuf_C& page,
                                       const std::vector<HtmlFileItem>& items) {
    return WriteFiles(page, items, kScriptTags);
}

bool wivProjExportHtml_C::WriteJsGlobals(quvoWTextBuf_C& page,
                                         const std::vector<std::unique_ptr<JsGlobalItem>>& items) {
    bool ok = true;
    for (const auto& item : items) {
        ok = ok && Put(page, item->Text());
        // An item "var a" with the value 5 becomes "var a = 5;". Without a value the text goes out
        // as it stands, so it has to be a whole statement itself.
        if (item->Value()) ok = ok && Put(page, u" = " + MapPage_ScriptJson(*item->Value()) + u";");
        ok = ok && Put(page, u"\n");
    }
    return ok;
}
