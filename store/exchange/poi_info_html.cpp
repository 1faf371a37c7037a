/*
 * Builds three HTML texts from a POI by walking its values, and for two of them its attached
 * files, through a pair of visitor helpers. Each visitor puts its piece together in a local line,
 * so an early return drops that one value or file and the walk goes on. The description starts
 * from an emptied text and calls the info builder for its middle part, while the gallery formats
 * values itself because its markup must also survive a quoted script string.
 */
#include "store/exchange/poi_info_html.h"

#include <cstring>

#include "base/markup_escapes.h"
#include "base/wide_string.h"
#include "store/exchange/export_text.h"
#include "store/exchange/page_media.h"
#include "store/objects/field_definition.h"
#include "store/objects/field_value.h"
#include "store/objects/poi.h"
#include "store/objects/property.h"
#include "store/objects/store_lists.h"
#include "store/records/object_records.h"
#include "store/records/object_store.h"
#include "store/values/time_value.h"

namespace {

constexpr uint8_t kFieldRating = 9;
constexpr uint8_t kFieldTag = 17;
constexpr uint8_t kFilePhoto = 5;
constexpr int kGalleryWidth = 240;

// Null equals only null. Counting the terminator of a makes a mere prefix unequal: "Food" against
// "Foods" differs at the fifth unit.
bool SameText(const char16_t* a, const char16_t* b) {
    if (a == b) return true;
    if (!a || !b) return false;
    return std::char_traits<char16_t>::compare(a, b, std::char_traits<char16_t>::length(a) + 1) ==
           0;
}

// For element text, its line breaks shown.
std::u16string Html(const char16_t* text) {
    std::u16string out;
    quvoEscapeHtmlText(out, text);
    return out;
}

// For a single- or double-quoted HTML attribute.
std::u16string HtmlAttr(const char16_t* text) {
    std::u16string out;
    quvoEscapeHtmlAttr(out, text);
    return out;
}

// The shown name of a category value: the "_CAShowName" text of the tag definition of that
// exact name, else the value itself.
const char16_t* CategoryName(wivStore* store, const char16_t* value) {
    wivObjList tags;
    wivStore_ListAll(store, tags, kKindTagD);
    for (auto* node = tags.GetHeadPosition(); node;) {
        // GetNext also moves node on, so it must run exactly once a pass, before any continue.
        const auto* tag = static_cast<const wivTagDef_C*>(tags.GetNext(node));
        if (!SameText(tag->fName, value)) continue;
        // A match without a shown name does not end the search; a later definition of the same
        // name may still have one.
        if (const char16_t* shown = wivObj_GetTextProperty(tag, u"_CAShowName")) return shown;
    }
    return value;
}

// Values without a definition are dropped here, so visitors may use def unchecked.
template <class Visit>
void ForEachValue(const wivPOI_C* poi, Visit&& visit) {
    wivObjList values;
    wivPOI_ListValues(poi, values, nullptr);
    for (auto* node = values.GetHeadPosition(); node;) {
        const auto* value = static_cast<const wivValue_C*>(values.GetNext(node));
        if (const wivFieldDef_C* def = wivVal_GetDef(value)) visit(value, def);
    }
}

// Passes on files of every kind; a visitor that wants photos only must test for that itself.
template <class Visit>
void ForEachFile(const wivPOI_C* poi, Visit&& visit) {
    wivObjList files;
    wivPOI_CollectFiles(poi, files, 0);
    for (auto* node = files.GetHeadPosition(); node;) {
        visit(static_cast<const wivTagDef_C*>(files.GetNext(node)));
    }
}

}  // namespace

void wivPOI_BuildInfoHtml(const wivPOI_C* poi, quvoWStr_C& out) {
    wivStore* store = poi ? wivObj_GetStore(poi) : nullptr;
    if (!store) return;
    ForEachValue(poi, [&](const wivValue_C* value, const wivFieldDef_C* def) {
        const char16_t* text = wivVal_GetText(value);
        // A field left empty says nothing: no bare line break for it.
        if (wivValD_IsSystem(def) || wivText_IsEmpty(text)) return;
        wivTextLine_C piece;
        if (def->fObjType == kFieldRating) {
            // The number read from the text, not the text: it lands inside an attribute.
            const int stars = quvoWStr_C(text).ToInt();
            // A rating of 0 leaves neither image nor line break, while 4 names Rating_4.png.
            if (stars <= 0) return;
            piece.Ascii("<img src=\"../../res/Rating_").Int(stars).Ascii(".png\" /> <br />");
        } else if (def->fObjType == kFieldTag) {
            // The look-up needs the raw stored text; escaped first, a name with an ampersand would
            // no longer match its definition.
            piece.Ascii("<b>").Text(Html(CategoryName(store, text)).c_str()).Ascii("</b> <br />");
        } else {
            piece.Text(Html(text).c_str()).Ascii(" <br />");
        }
        out.Append(piece.CStr());
    });
}

void wivPOI_WriteInfoHtml(const wivPOI_C* poi, const char16_t* photoFolder, quvoWStr_C& out,
                          const wivPageMedia_A* media) {
    // Emptied before the null test, so a null POI gives an empty text and not the caller's old
    // one.
    out.Empty();
    if (!poi) return;
    wivTextLine_C head;
    wivTime start;
    if (wivPOI_GetStartTime(poi, &start.high, &start.low)) {
        int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
        start.GetLocalFields(&y, &mo, &d, &h, &mi, &s);
        // No digit counts are given, so 09:07:04 on 5 March 2024 reads 2024/3/5 9:7:4.
        head.Int(y).Char(u'/').Int(mo).Char(u'/').Int(d).Char(u' ');
        head.Int(h).Char(u':').Int(mi).Char(u':').Int(s).Ascii(" <br />");
        out.Append(head.CStr());
    }
    wivPOI_BuildInfoHtml(poi, out);
    if (wivText_IsEmpty(photoFolder) || !media) return;
    ForEachFile(poi, [&](const wivTagDef_C* file) {
        if (media->FileObj_GetKind(file) != kFilePhoto) return;
        wivTextLine_C piece;
        // The image is addressed by the file's id, not its stored name: folder "photos" and id 12
        // give photos/p12.jpg, so the picture has to lie there under that name.
        piece.Ascii("<br /><img src=\"").Text(photoFolder).Ascii("/p").Int(file->m_id);
        piece.Ascii(".jpg\" /><br />");
        const char16_t* title = media->FileObj_GetTitle(file);
        if (!wivText_IsEmpty(title)) piece.Text(Html(title).c_str()).Ascii("<br />");
        out.Append(piece.CStr());
    });
}

void wivPOI_BuildGalleryHtml(const wivPOI_C* poi, const char16_t* folder, quvoWStr_C& out,
                             const wivPageMedia_A* media) {
    if (!poi || !wivObj_GetStore(poi)) return;
    wivTextLine_C piece;
    ForEachValue(poi, [&](const wivValue_C* value, const wivFieldDef_C*) {
        // Escaped twice, in this order: the text for HTML, then the finished markup for the script
        // string. The browser undoes the script layer first and must find intact HTML beneath it.
        wivTextLine_C html;
        html.Text(Html(wivVal_GetText(value)).c_str()).Ascii(" <br />");
        piece.JsText(html.CStr());
    });
    if (media) {
        int images = 0;
        ForEachFile(poi, [&](const wivTagDef_C* file) {
            std::u16string source;
            if (!wivText_IsEmpty(folder)) {
                wivTextLine_C src;
                src.Text(folder).Ascii("/p").Int(file->m_id).Ascii(".jpg");
                source = HtmlAttr(src.CStr());
            } else {
                // Without a folder the link falls back to the stored file name.
                source = HtmlAttr(media->FileObj_GetFileName(file));
            }
            wivTextLine_C html;
            // Counts the files already written: an extra break comes before the third, the fifth
            // and so on, which sets them off in pairs.
            if (images > 0 && images % 2 == 0) html.Ascii("<br />");
            html.Ascii("<br /><a href='").Text(source.c_str());
            html.Ascii("' rel='lyteshow[Vantoro]' title='title' ><img src='").Text(source.c_str());
            html.Ascii("' border='0' width='").Int(kGalleryWidth).Ascii("' /></a><br />");
            const char16_t* title = media->FileObj_GetTitle(file);
            if (!wivText_IsEmpty(title)) html.Text(Html(title).c_str());
            piece.JsText(html.CStr());
            ++images;
        });
    }
    // Added in one go, already escaped, so text the caller had in out is not escaped again.
    out.Append(piece.CStr());
}
