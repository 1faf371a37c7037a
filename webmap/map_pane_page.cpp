#include "webmap/map_pane_page.h"

#include <atomic>

#include "base/json_value.h"
#include "base/wide_string.h"
#include "base/wide_text_buffer.h"
#include "store/exchange/export_text.h"
#include "store/exchange/map_page_records.h"
#include "store/projects/project_db.h"
#include "store/records/object_records.h"
#include "store/values/geo_box.h"
#include "webmap/map_page_language.h"
#include "webmap/map_view_state.h"

namespace {

constexpr int kPOIKind = 9;
constexpr int kLineKind = 11;
constexpr int kPageFileCount = 5;
constexpr double kNoValue = -5000.0;

bool Add(quvoWTextBuf_C& page, const char16_t* text) {
    return page.Append(text, 0);
}

bool Add(quvoWTextBuf_C& page, const std::u16string& text) {
    return text.empty() || page.Append(text.data(), static_cast<int>(text.size()));
}

quvoJsonValue_C* Bool(bool value) {
    auto* v = new quvoJsonValue_C(kJsonLiteral);
    v->SetBool(value ? 1 : 0);
    return v;
}

quvoJsonValue_C* Int(int value) {
    return new quvoJsonValue_C(static_cast<int32_t>(value));
}

quvoJsonValue_C* Double(double value) {
    return new quvoJsonValue_C(value);
}

quvoJsonValue_C* Text(const char16_t* text) {
    return new quvoJsonValue_C(text);
}

// An icon of the page: its image in the web folder, size and anchor point.
quvoJsonValue_C* Icon(const char16_t* fileName, int size, int anchorX, int anchorY) {
    auto* icon = new quvoJsonValue_C(kJsonObject);
    icon->ObjectAdd(u"relPath", Text(u"web/js/imgctrl/images/"));
    icon->ObjectAdd(u"fileName", Text(fileName));
    icon->ObjectAdd(u"width", Int(size));
    icon->ObjectAdd(u"height", Int(size));
    icon->ObjectAdd(u"anchorX", Int(anchorX));
    icon->ObjectAdd(u"anchorY", Int(anchorY));
    return icon;
}

// A text of the program's that goes into a single-quoted script string.
std::u16string ScriptText(const std::u16string& text) {
    wivTextLine_C line;
    line.JsText(text.c_str());
    return line.Str();
}

bool StartsWithNoCase(const std::u16string& text, const char* prefix) {
    for (size_t i = 0; prefix[i]; ++i) {
        if (i >= text.size()) return false;
        char16_t c = text[i];
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
        if (c != static_cast<unsigned char>(prefix[i])) return false;
    }
    return true;
}

}  // namespace

MapPanePage::MapPanePage(const MapPaneInputs& inputs) : m_in(inputs) {
    if (HasProject()) {
        wivProjectDB_ListLines(m_in.db, m_lines, nullptr, true);
        wivGeoBox everywhere;
        wivProjectDB_ListPOIs(m_in.db, m_pois, nullptr, everywhere);
    }
    FillData();
}

bool MapPanePage::HasProject() const {
    return m_in.db && m_in.db->IsOpen();
}

void MapPanePage::FillData() {
    int zoom = m_in.viewZoom;
    double lat = m_in.viewLat;
    double lon = m_in.viewLon;
    const bool withStatus = m_in.status != nullptr;
    if (withStatus) {
        const MapViewState state(m_in.status);
        state.GetZoomLevel(zoom);
        double statusLat = 0, statusLon = 0;
        if (state.GetCenter(statusLat, statusLon)) {
            lat = statusLat;
            lon = statusLon;
        }
        state.GetMapType(m_data.mapType);
        state.GetFlag(m_data.statusFlag);
        m_data.statusGiven = 1;
    }
    // A status text can carry any number; the map knows levels from 0 up.
    zoom = zoom > kMaxStartZoom ? kMaxStartZoom : zoom < 0 ? 0 : zoom;

    m_data.languageIndex = m_in.languageIndex;
    m_data.regionCode = m_in.serverId == 1 ? 5 : m_in.serverId == 2 ? 4 : 1;
    if (m_in.serverId == 0 && m_in.chinaMap) m_data.regionCode = 2;
    m_data.saveAsTargetCommand = false;
    m_data.screenCapture = m_in.screenCapture;
    m_data.width = m_in.width;
    m_data.height = m_in.height;

    const bool showView = HasProject() && (m_lines.GetCount() > 0 || m_pois.GetCount() > 0 ||
                                           m_in.photoCount > 0 || withStatus);
    m_zoom = showView ? zoom : kEmptyStartZoom;
    m_data.zoomLevel = static_cast<uint8_t>(m_zoom);
    m_data.startLat = showView ? lat : kEmptyStartLat;
    m_data.startLon = showView ? lon : kEmptyStartLon;
}

bool MapPanePage::WriteOptions(quvoWTextBuf_C& page) const {
    quvoJsonValue_C option(kJsonObject);
    option.ObjectAdd(u"mapType", Int(0));
    option.ObjectAdd(u"mapLargeControl", Bool(false));
    option.ObjectAdd(u"mapOverview", Bool(true));
    option.ObjectAdd(u"callByReload", Bool(false));
    option.ObjectAdd(u"fitToTrack", Bool(true));
    option.ObjectAdd(u"zoomLevel", Int(m_zoom));
    option.ObjectAdd(u"startLat", Double(m_data.startLat));
    option.ObjectAdd(u"startLon", Double(m_data.startLon));
    for (const char16_t* corner : {u"minLon", u"minLat", u"maxLat", u"maxLon"}) {
        option.ObjectAdd(corner, Double(kNoValue));
    }
    option.ObjectAdd(u"sBar", Bool(m_data.statusBar));
    auto* toolBar = new quvoJsonValue_C(kJsonObject);
    toolBar->ObjectAdd(u"funcReload", Bool(m_data.reloadButton));
    toolBar->ObjectAdd(u"funcSlideShow", Bool(m_data.slideShowButton));
    toolBar->ObjectAdd(u"funcAddPOI", Bool(m_data.addPOIButton));
    option.ObjectAdd(u"tBar", toolBar);
    auto* poiCommands = new quvoJsonValue_C(kJsonObject);
    poiCommands->ObjectAdd(u"funcEdit", Bool(m_data.editCommand));
    poiCommands->ObjectAdd(u"funcSaveAsTarget", Bool(m_data.saveAsTargetCommand));
    option.ObjectAdd(u"poiCmd", poiCommands);
    option.ObjectAdd(u"iconPosOpt", Icon(u"locate.png", 32, 24, 25));
    option.ObjectAdd(u"iconLineOpt", Icon(u"line_flag.png", 32, 12, 28));
    option.ObjectAdd(u"iconMinimapPoiOpt", Icon(u"line_start.png", 16, 8, 8));
    option.ObjectAdd(u"tileUrl", Text(m_in.tileUrl.c_str()));
    option.ObjectAdd(u"tileAttribution", Text(m_in.tileAttribution.c_str()));
    // The JSON writer leaves '<' as it is; inside the page's script block "</script>" in a
    // setting must not end the block.
    std::u16string json = option.ToString(u"", true);
    std::u16string safe;
    safe.reserve(json.size());
    for (char16_t c : json) {
        if (c == u'<') {
            safe += u"\\u003C";
        } else {
            safe += c;
        }
    }
    return Add(page, u"\tgvoInitOption = ") && Add(page, safe) && Add(page, u";\n");
}

bool MapPanePage::WriteMarkers(quvoWTextBuf_C& page) const {
    if (!Add(page, u"\tgvoaMarkers = [\n")) return false;
    bool first = true;
    quvoWStr_C record;
    for (auto* node = m_pois.GetHeadPosition(); node;) {
        const auto* poi = reinterpret_cast<const wivPOI_C*>(m_pois.GetNext(node));
        if (wivObj_GetKindSafe(reinterpret_cast<const wivObject_C*>(poi)) != kPOIKind) continue;
        WritePOIMarkerJS(poi, record, m_in.photoFolder.c_str(), m_in.chinaMap, 0, nullptr,
                         m_in.media);
        if (!first && !Add(page, u", \n")) return false;
        if (!page.Append(record.GetBuffer(), record.GetLength())) return false;
        first = false;
    }
    return Add(page, u"\t];\n");
}

bool MapPanePage::WriteLines(quvoWTextBuf_C& page) const {
    if (!Add(page, u"\tgvoaLines = [\n")) return false;
    bool first = true;
    for (auto* node = m_lines.GetHeadPosition(); node;) {
        auto* line = reinterpret_cast<wivLine_C*>(m_lines.GetNext(node));
        if (wivObj_GetKindSafe(reinterpret_cast<const wivObject_C*>(line)) != kLineKind) continue;
        if (!first && !Add(page, u", \n")) return false;
        if (!WriteLineJS(line, page, m_in.chinaMap)) return false;
        first = false;
    }
    return Add(page, u"\t];\n");
}

bool MapPanePage::Write(quvoWTextBuf_C& page) const {
    const std::u16string& w = m_in.webBase;
    const char16_t* language = GetMapLanguageScriptName(m_in.languageIndex);
    return Add(page, u"<!DOCTYPE html>\n<html>\n<head>\n") &&
           Add(page,
               u"<meta name='viewport' content='initial-scale=1.0, user-scalable=no' /> \n"
               u"<meta http-equiv='X-UA-Compatible' content='IE=edge; charset=utf-8'> \n") &&
           Add(page, u"<style type='text/css'> \n</style> \n") &&
           Add(page, u"<link rel='stylesheet' href='" + w +
                         u"web/js/imgctrl/lytebox.css' type='text/css' media='screen'/> \n") &&
           Add(page, u"<script src='" + w +
                         u"web/js/leaflet/leaflet.js' type='text/javascript'></script> \n") &&
           Add(page, u"<link rel='stylesheet' href='" + w +
                         u"web/css/gmapviewV3.css' type='text/css'/> \n") &&
           Add(page, u"<script type='text/javascript' src='" + w +
                         u"web/js/imgctrl/lytebox.js'></script> \n") &&
           Add(page, u"<script type='text/javascript' src='" + w +
                         u"web/js/gmapV3/gmapviewV3_1.js'></script> \n") &&
           Add(page, u"<script type='text/javascript' src='" + w + u"web/js/gmap/stbl/" + language +
                         u"'></script> \n") &&
           Add(page, u"<script type='text/javascript'> \n//<![CDATA[ \n") &&
           Add(page, u"\tgvsProductPath = '" + ScriptText(m_in.productPath) + u"'; \n") &&
           Add(page, m_data.screenCapture ? u"\tgvoEnableScreenCapture = true;\n"
                                          : u"\tgvoEnableScreenCapture = false;\n") &&
           Add(page, u"gvsProductPath = '" + w + u"/';") && WriteOptions(page) &&
           Add(page, u"\tgvnPoiType = 9;\n\tgvnLineType = 11;\n") && WriteMarkers(page) &&
           WriteLines(page) &&
           Add(page, u"\twindow.onload = mapMain; \n//]]> \n</script> \n</head>\n") &&
           Add(page, u"<body>\n<div id='gMap' style='width:100%; height:100%'></div>\n") &&
           Add(page,
               u"<form id='appCmdForm' name='appCmdForm' method='POST' enctype='text/plain' "
               u"action='' accept-charset='UTF-8' >  \n"
               u"\t<div id='appData' visible='false'></div>  \n"
               u"\t<div style='visibility: hidden; width: 0px; height: 0px'></div>  \n"
               u"</form>  \n") &&
           Add(page,
               u"<script type='text/javascript'> \n\t//<![CDATA[ \n\t\tinitLayout(); \n"
               u"\t//]]> \n</script> \n") &&
           Add(page, u"</body>\n</html>\n");
}

std::u16string MapPane_NextPageFile(const std::u16string& folder) {
    static std::atomic<int> next{0};
    int number = next.load();
    while (!next.compare_exchange_weak(number, (number + 1) % kPageFileCount)) {
    }
    return folder + u"GMapV3TmpFile" + static_cast<char16_t>(u'0' + number) + u".htm";
}

std::u16string MapPane_UsableTileUrl(const std::u16string& tileUrl) {
    if (!StartsWithNoCase(tileUrl, "http://") && !StartsWithNoCase(tileUrl, "https://")) {
        return {};
    }
    for (char16_t c : tileUrl) {
        if (c <= u' ' || c == 0x7F) return {};
    }
    for (const char16_t* field : {u"{z}", u"{x}", u"{y}"}) {
        if (tileUrl.find(field) == std::u16string::npos) return {};
    }
    return tileUrl;
}

std::u16string MapPane_TileAttribution(const std::u16string& tileUrl) {
    const size_t hostStart = tileUrl.find(u"://");
    if (hostStart == std::u16string::npos) return {};
    std::u16string host = tileUrl.substr(hostStart + 3);
    host = host.substr(0, host.find_first_of(u"/:?#"));
    for (char16_t& c : host) {
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    }
    const std::u16string osm = u"openstreetmap.org";
    const bool isOsm =
        host == osm || (host.size() > osm.size() && host.compare(host.size() - osm.size() - 1,
                                                                 osm.size() + 1, u"." + osm) == 0);
    return isOsm ? u"\u00A9 OpenStreetMap contributors" : std::u16string();
}
