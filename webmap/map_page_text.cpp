/*
 * Writes the common parts of map pages into a text buffer, piece by piece. Each appender gives
 * false at the first piece that fails and stops there, leaving in the buffer what was already
 * written. The caller sets the order: the head start, then further scripts, then the body, which
 * ends the page. The option functions return values made with new, which pass to the object they
 * are added to. The only state shared between calls is the file counter, which the caller owns.
 */
#include "webmap/map_page_text.h"

#include "base/json_value.h"
#include "base/wide_string.h"
#include "base/wide_text_buffer.h"
#include "store/exchange/map_page_records.h"
#include "store/records/object_kinds.h"
#include "store/records/object_records.h"

namespace {

// MapPage_NextFile writes the number as a single digit, so this can be 10 at most.
constexpr int kPageFileCount = 5;

}  // namespace

bool MapPage_Append(quvoWTextBuf_C& page, const char16_t* text) {
    return page.Append(text, 0);
}

bool MapPage_Append(quvoWTextBuf_C& page, const std::u16string& text) {
    // Empty text is a success and is not handed on, because a length of 0 is what the overload
    // above passes for a text whose length it leaves open.
    return text.empty() || page.Append(text.data(), static_cast<int>(text.size()));
}

quvoJsonValue_C* MapPage_Bool(bool value) {
    auto* v = new quvoJsonValue_C(kJsonLiteral);
    v->SetBool(value ? 1 : 0);
    return v;
}

quvoJsonValue_C* MapPage_Int(int value) {
    return new quvoJsonValue_C(static_cast<int32_t>(value));
}

quvoJsonValue_C* MapPage_Double(double value) {
    return new quvoJsonValue_C(value);
}

quvoJsonValue_C* MapPage_Text(const char16_t* text) {
    return new quvoJsonValue_C(text);
}

void MapPage_SetIcon(quvoJsonValue_C& icon, const char16_t* relPath, const char16_t* fileName,
                     int width, int height, int anchorX, int anchorY) {
    // The value must be an object before members can be added, so a caller may pass one of another
    // kind.
    icon.SetObject();
    icon.ObjectAdd(u"relPath", MapPage_Text(relPath));
    icon.ObjectAdd(u"fileName", MapPage_Text(fileName));
    icon.ObjectAdd(u"width", MapPage_Int(width));
    icon.ObjectAdd(u"height", MapPage_Int(height));
    icon.ObjectAdd(u"anchorX", MapPage_Int(anchorX));
    icon.ObjectAdd(u"anchorY", MapPage_Int(anchorY));
}

quvoJsonValue_C* MapPage_NewIcon(const char16_t* fileName, int width, int height, int anchorX,
                                 int anchorY) {
    // The caller owns the icon until it adds it to an option object.
    auto* icon = new quvoJsonValue_C(kJsonObject);
    MapPage_SetIcon(*icon, u"web/js/imgctrl/images/", fileName, width, height, anchorX, anchorY);
    return icon;
}

std::u16string MapPage_ScriptJson(const quvoJsonValue_C& value) {
    const std::u16string json = value.ToString(u"", true);
    std::u16string safe;
    safe.reserve(json.size());
    for (char16_t c : json) {
        if (c == u'<') {
            safe += u"\\u003C";
        } else {
            safe += c;
        }
    }
    return safe;
}

bool MapPage_AppendMarkers(quvoWTextBuf_C& page, const wivObjList& objects,
                           const char16_t* photoFolder, bool chinaMap,
                           const wivPageMedia_A* media) {
    // The separator goes before each record but the first written, not after each object, so
    // skipped kinds leave no stray comma: a placemark, a line and a placemark give two records
    // with one ", \n" between.
    bool first = true;
    quvoWStr_C record;
    // GetNext also moves node on to the following object, which is why the loop has no step and
    // continue is enough to skip one.
    for (auto* node = objects.GetHeadPosition(); node;) {
        const wivObject_C* object = objects.GetNext(node);
        if (wivObj_GetKindSafe(object) != kKindPOI) continue;
        WritePOIMarkerJS(static_cast<const wivPOI_C*>(object), record, photoFolder, chinaMap, 0,
                         nullptr, media);
        if (!first && !MapPage_Append(page, u", \n")) return false;
        if (!page.Append(record.GetBuffer(), record.GetLength())) return false;
        first = false;
    }
    return true;
}

bool MapPage_AppendLines(quvoWTextBuf_C& page, const wivObjList& objects, bool chinaMap) {
    bool first = true;
    for (auto* node = objects.GetHeadPosition(); node;) {
        wivObject_C* object = objects.GetNext(node);
        if (wivObj_GetKindSafe(object) != kKindLine) continue;
        if (!first && !MapPage_Append(page, u", \n")) return false;
        // The line is written straight into the page, without a record in between, so a failure
        // can leave part of it there.
        if (!WriteLineJS(static_cast<wivLine_C*>(object), page, chinaMap)) return false;
        first = false;
    }
    return true;
}

// Base is put directly before "web/js/", so unless it is empty it must end in '/'. The map library
// comes last here, so scripts added afterwards with MapPage_AppendScript can rely on it.
bool MapPage_AppendHeadStart(quvoWTextBuf_C& page, const std::u16string& base, bool closedMeta) {
    return MapPage_Append(page, u"<!DOCTYPE html>\n<html>\n<head>\n") &&
           MapPage_Append(
               page,
               u"<meta name='viewport' content='initial-scale=1.0, user-scalable=no' /> \n"
               u"<meta http-equiv='X-UA-Compatible' content='IE=edge; charset=utf-8'") &&
           MapPage_Append(page, closedMeta ? u" /> \n" : u"> \n") &&
           MapPage_Append(page, u"<style type='text/css'> \n</style> \n") &&
           MapPage_Append(page,
                          u"<link rel='stylesheet' href='" + base +
                              u"web/js/imgctrl/lytebox.css' type='text/css' media='screen'/> \n") &&
           MapPage_Append(page,
                          u"<script src='" + base +
                              u"web/js/leaflet/leaflet.js' type='text/javascript'></script> \n");
}

bool MapPage_AppendScript(quvoWTextBuf_C& page, const std::u16string& base,
                          const std::u16string& file) {
    return MapPage_Append(
        page, u"<script type='text/javascript' src='" + base + file + u"'></script> \n");
}

// The call of initLayout stands after the gMap element, so the element exists when it runs. A
// script appended before must have defined the function.
bool MapPage_AppendBody(quvoWTextBuf_C& page) {
    return MapPage_Append(page,
                          u"<body>\n<div id='gMap' style='width:100%; height:100%'></div>\n"
                          u"<form id='appCmdForm' name='appCmdForm' method='POST' "
                          u"enctype='text/plain' action='' accept-charset='UTF-8' >  \n"
                          u"\t<div id='appData' visible='false'></div>  \n"
                          u"\t<div style='visibility: hidden; width: 0px; height: 0px'>"
                          u"</div>  \n"
                          u"</form>  \n"
                          u"<script type='text/javascript'> \n\t//<![CDATA[ \n"
                          u"\t\tinitLayout(); \n\t//]]> \n</script> \n"
                          u"</body>\n</html>\n");
}

std::u16string MapPage_NextFile(std::atomic<int>& counter, const std::u16string& folder,
                                const char16_t* prefix) {
    int number = counter.load();
    // A failed exchange loads the counter's present value into number, so the next try starts from
    // that. Threads calling at once thus each take a step of their own. At 4 the counter goes to 0
    // and this call still uses 4; the sixth call gets the first name again, so a page file lasts
    // for four further calls.
    while (!counter.compare_exchange_weak(number, (number + 1) % kPageFileCount)) {
    }
    return folder + prefix + static_cast<char16_t>(u'0' + number) + u".htm";
}
