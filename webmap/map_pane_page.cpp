/*
 * Builds a map page from the pane's inputs and the open project, first settling the data and then
 * writing text. The constructor lists lines and placemarks and fills m_data and m_zoom. The const
 * writers only read these and append to a buffer, so one object can write the whole page, the bare
 * data values, or both. Write produces the full HTML with the project as script globals, while
 * WriteData gives a loaded page just the new table, lines and fit flag, and SameFrame tells
 * whether that is enough. Failure to append travels up as false through chains of &&. The free
 * functions at the end check a tile address and find its credit.
 */
#include "webmap/map_pane_page.h"

#include <atomic>
#include <memory>

#include "base/json_value.h"
#include "base/wide_string.h"
#include "base/wide_text_buffer.h"
#include "store/exchange/export_text.h"
#include "store/exchange/map_page_records.h"
#include "store/projects/project_db.h"
#include "store/records/object_records.h"
#include "store/values/geo_box.h"
#include "webmap/map_page_language.h"
#include "webmap/map_page_text.h"
#include "webmap/map_view_state.h"

namespace {

// One counter for the whole process, so all panes draw their file names from the same sequence.
std::atomic<int> g_nextPageFile{0};

// A text of the program's that goes into a single-quoted script string.
std::u16string ScriptText(const std::u16string& text) {
    wivTextLine_C line;
    line.JsText(text.c_str());
    return line.Str();
}

bool StartsWithNoCase(const std::u16string& text, const char* prefix) {
    for (size_t i = 0; prefix[i]; ++i) {
        // A text shorter than the prefix ends here, before its characters are read past the end.
        if (i >= text.size()) return false;
        char16_t c = text[i];
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
        if (c != static_cast<unsigned char>(prefix[i])) return false;
    }
    return true;
}

}  // namespace

// Keeps a reference to the inputs, not a copy, and the writers read it later, so the inputs must
// outlive the page. Both lists have to be filled before FillData, which decides by their counts
// whether there is anything to show. Without an open project they stay empty and the page is still
// written, with an empty table and no lines.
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

// Settles the start view in layers: the viewport's values, then those of the status text, then the
// zoom limits, and last the empty start view if there is nothing to show. A status zoom of 18 thus
// becomes 15, and -3 becomes 0.
void MapPanePage::FillData() {
    int zoom = m_in.viewZoom;
    double lat = m_in.viewLat;
    double lon = m_in.viewLon;
    const bool withStatus = m_in.status != nullptr;
    if (withStatus) {
        const MapViewState state(m_in.status);
        state.GetZoomLevel(zoom);
        // The centre is taken as a pair: it is read into temporaries, so when GetCenter fails both
        // viewport values stay rather than a mix of old and new.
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
    // Server 1 gives region 5, server 2 gives 4 and other servers 1. The China map changes this to
    // 2 for server 0 alone, so server 1 with the China map stays at 5.
    m_data.regionCode = m_in.serverId == 1 ? 5 : m_in.serverId == 2 ? 4 : 1;
    if (m_in.serverId == 0 && m_in.chinaMap) m_data.regionCode = 2;
    m_data.saveAsTargetCommand = false;
    m_data.screenCapture = m_in.screenCapture;
    m_data.width = m_in.width;
    m_data.height = m_in.height;

    // Photos or a status text are enough to keep the view of an open project that has no lines or
    // placemarks. Without a project the status text's view is dropped, though its map type and
    // flag are already in m_data.
    const bool showView = HasProject() && (m_lines.GetCount() > 0 || m_pois.GetCount() > 0 ||
                                           m_in.photoCount > 0 || withStatus);
    m_zoom = showView ? zoom : kEmptyStartZoom;
    // The narrowing loses nothing, since the zoom is either kEmptyStartZoom or was limited to 0 to
    // kMaxStartZoom above.
    m_data.zoomLevel = static_cast<uint8_t>(m_zoom);
    m_data.startLat = showView ? lat : kEmptyStartLat;
    m_data.startLon = showView ? lon : kEmptyStartLon;
}

// Takes the start view from the results of FillData, not from the raw inputs, so the limits and
// the empty start view apply here too.
bool MapPanePage::WriteOptions(quvoWTextBuf_C& page) const {
    quvoJsonValue_C option(kJsonObject);
    option.ObjectAdd(u"mapType", MapPage_Int(0));
    option.ObjectAdd(u"mapLargeControl", MapPage_Bool(false));
    option.ObjectAdd(u"mapOverview", MapPage_Bool(true));
    option.ObjectAdd(u"callByReload", MapPage_Bool(false));
    option.ObjectAdd(u"fitToTrack", MapPage_Bool(m_in.fitToTrack));
    option.ObjectAdd(u"zoomLevel", MapPage_Int(m_zoom));
    option.ObjectAdd(u"startLat", MapPage_Double(m_data.startLat));
    option.ObjectAdd(u"startLon", MapPage_Double(m_data.startLon));
    // The four corners carry the "no value" mark, so the page gets its start from zoomLevel,
    // startLat and startLon instead of a box.
    for (const char16_t* corner : {u"minLon", u"minLat", u"maxLat", u"maxLon"}) {
        option.ObjectAdd(corner, MapPage_Double(kGeoNoValue));
    }
    option.ObjectAdd(u"sBar", MapPage_Bool(m_data.statusBar));
    auto* toolBar = new quvoJsonValue_C(kJsonObject);
    toolBar->ObjectAdd(u"funcReload", MapPage_Bool(m_data.reloadButton));
    toolBar->ObjectAdd(u"funcSlideShow", MapPage_Bool(m_data.slideShowButton));
    toolBar->ObjectAdd(u"funcAddPOI", MapPage_Bool(m_data.addPOIButton));
    option.ObjectAdd(u"tBar", toolBar);
    auto* poiCommands = new quvoJsonValue_C(kJsonObject);
    poiCommands->ObjectAdd(u"funcEdit", MapPage_Bool(m_data.editCommand));
    poiCommands->ObjectAdd(u"funcSaveAsTarget", MapPage_Bool(m_data.saveAsTargetCommand));
    option.ObjectAdd(u"poiCmd", poiCommands);
    option.ObjectAdd(u"iconPosOpt", MapPage_NewIcon(u"locate.png", 32, 32, 24, 25));
    option.ObjectAdd(u"iconLineOpt", MapPage_NewIcon(u"line_flag.png", 32, 32, 12, 28));
    option.ObjectAdd(u"iconMinimapPoiOpt", MapPage_NewIcon(u"line_start.png", 16, 16, 8, 8));
    option.ObjectAdd(u"tileUrl", MapPage_Text(m_in.tileUrl.c_str()));
    option.ObjectAdd(u"tileAttribution", MapPage_Text(m_in.tileAttribution.c_str()));
    // The key is left out when there are no layers; the page then has just tileUrl and
    // tileAttribution to go by.
    if (!m_in.tileLayers.empty()) {
        option.ObjectAdd(u"tileLayers", MapTileLayers_PageValue(m_in.tileLayers, m_in.chosenLayer));
    }
    return MapPage_Append(page, u"\tgvoInitOption = ") &&
           MapPage_Append(page, MapPage_ScriptJson(option)) && MapPage_Append(page, u";\n");
}

// GetNext moves the node on, which is why the loop has no step of its own. The kind is checked
// before the cast, as the list holds plain object pointers and only a placemark may be treated as
// wivPOI_C.
bool MapPanePage::WriteTable(quvoWTextBuf_C& page) const {
    wivPlaceTable table(m_in.chinaMap);
    for (auto* node = m_pois.GetHeadPosition(); node;) {
        const wivObject_C* object = m_pois.GetNext(node);
        if (wivObj_GetKindSafe(object) == kKindPOI) table.Add(static_cast<const wivPOI_C*>(object));
    }
    return table.AppendTo(page);
}

bool MapPanePage::WriteLineArray(quvoWTextBuf_C& page) const {
    return MapPage_Append(page, u"[\n") && MapPage_AppendLines(page, m_lines, m_in.chinaMap) &&
           MapPage_Append(page, u"\t]");
}

// The three values are separated by commas to serve as the arguments of one script call. Using the
// same writers as Write keeps the data of a refreshed page in the same form as that of a new one.
bool MapPanePage::WriteData(quvoWTextBuf_C& values) const {
    return WriteTable(values) && MapPage_Append(values, u",\n") && WriteLineArray(values) &&
           MapPage_Append(values, m_in.fitToTrack ? u", true" : u", false");
}

// Compares what Write puts on the page around the project's data, so an input newly used there
// must be added here, or a loaded page would keep its old value.
bool MapPanePage::SameFrame(const MapPaneInputs& one, const MapPaneInputs& other) {
    // The layers of tiles as the page takes them, whichever of them it shows.
    const auto layers = [](const MapPaneInputs& in) {
        // No chosen layer is passed, so switching the shown base layer keeps the frame. An
        // overlay's shown state and opacity are part of the value, however, and a change in them
        // makes a different frame.
        const std::unique_ptr<quvoJsonValue_C> value(MapTileLayers_PageValue(in.tileLayers, {}));
        return MapPage_ScriptJson(*value);
    };
    return one.serverId == other.serverId && one.languageIndex == other.languageIndex &&
           one.chinaMap == other.chinaMap && one.screenCapture == other.screenCapture &&
           one.webBase == other.webBase && one.productPath == other.productPath &&
           one.tileUrl == other.tileUrl && one.tileAttribution == other.tileAttribution &&
           layers(one) == layers(other);
}

// The globals come after the page's scripts and before window.onload is set, so mapMain starts
// with all of them defined. On false the buffer may hold part of a page and must not be used as
// one.
bool MapPanePage::Write(quvoWTextBuf_C& page) const {
    const std::u16string& w = m_in.webBase;
    const char16_t* language = GetMapLanguageScriptName(m_in.languageIndex);
    return MapPage_AppendHeadStart(page, w, false) &&
           MapPage_Append(page, u"<link rel='stylesheet' href='" + w +
                                    u"web/css/gmapviewV3.css' type='text/css'/> \n") &&
           MapPage_AppendScript(page, w, u"web/js/imgctrl/lytebox.js") &&
           MapPage_AppendScript(page, w, u"web/js/gmapV3/gmapviewV3_1.js") &&
           MapPage_AppendScript(page, w, u"web/js/gmapV3/tileLayers.js") &&
           MapPage_AppendScript(page, w, std::u16string(u"web/js/gmap/stbl/") + language) &&
           MapPage_Append(page, u"<script type='text/javascript'> \n//<![CDATA[ \n") &&
           MapPage_Append(page,
                          u"\tgvsProductPath = '" + ScriptText(m_in.productPath) + u"'; \n") &&
           MapPage_Append(page, m_data.screenCapture ? u"\tgvoEnableScreenCapture = true;\n"
                                                     : u"\tgvoEnableScreenCapture = false;\n") &&
           MapPage_Append(page, u"gvsProductPath = '" + w + u"/';") && WriteOptions(page) &&
           MapPage_Append(page, u"\tgvnPoiType = 9;\n\tgvnLineType = 11;\n") &&
           MapPage_Append(page, u"\tgvoPlaceTable = ") && WriteTable(page) &&
           MapPage_Append(page, u";\n\tgvoaLines = ") && WriteLineArray(page) &&
           MapPage_Append(page, u";\n") &&
           MapPage_Append(page, u"\twindow.onload = mapMain; \n//]]> \n</script> \n</head>\n") &&
           MapPage_AppendBody(page);
}

std::u16string MapPane_NextPageFile(const std::u16string& folder) {
    return MapPage_NextFile(g_nextPageFile, folder, u"GMapV3TmpFile");
}

// Returns the address unchanged or an empty text, never a repaired one: an address with {z} and
// {x} but no {y} comes back empty.
std::u16string MapPane_UsableTileUrl(const std::u16string& tileUrl) {
    if (!StartsWithNoCase(tileUrl, "http://") && !StartsWithNoCase(tileUrl, "https://")) {
        return {};
    }
    for (char16_t c : tileUrl) {
        // Rejects the space, the control characters and DEL; characters beyond ASCII pass.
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
    // Cuts off port, path, query and fragment. When none of them follows, find_first_of gives npos
    // and the whole rest is the host.
    host = host.substr(0, host.find_first_of(u"/:?#"));
    for (char16_t& c : host) {
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    }
    const std::u16string osm = u"openstreetmap.org";
    // Accepts the domain itself or a name ending in it after a dot. For the 22 characters of
    // "tile.openstreetmap.org" the last 18 are compared, from offset 4, while
    // "notopenstreetmap.org" fails on the dot. The size test comes first because the unsigned
    // subtraction would wrap round for a shorter host.
    const bool isOsm =
        host == osm || (host.size() > osm.size() && host.compare(host.size() - osm.size() - 1,
                                                                 osm.size() + 1, u"." + osm) == 0);
    return isOsm ? u"\u00A9 OpenStreetMap contributors" : std::u16string();
}
