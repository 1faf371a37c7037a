/*
 * Builds the HTML page of a sport map as text in the caller's buffer. SportMap_WritePage appends
 * the head, the style sheets and scripts, then one script block with the options, the markers and
 * the lines, and last the body. WriteOptions supplies the gvoInitOption part and takes its
 * position icon from WriteMarkerIconTable, which also serves callers that need the icon alone. The
 * page counter is the only state kept between calls.
 */
#include "webmap/sport_map_page.h"

#include <atomic>

#include "base/json_value.h"
#include "base/wide_text_buffer.h"
#include "store/values/geo_pos.h"
#include "webmap/map_page_language.h"
#include "webmap/map_page_text.h"

namespace {

constexpr char16_t kImages[] = u"web/js/imgctrl/images/";

// Shared by all sport maps of the process, so that their page files draw on one sequence; atomic,
// so that concurrent calls do not race on it.
std::atomic<int> g_nextPageFile{0};

// Collects the options in a JSON object first and appends them in one statement at the end. Only
// some depend on the inputs; the rest are fixed for a sport map. Returns false as soon as one
// append fails.
bool WriteOptions(const SportMapPageInputs& in, quvoWTextBuf_C& page) {
    quvoJsonValue_C option(kJsonObject);
    option.ObjectAdd(u"callByReload", MapPage_Bool(false));
    option.ObjectAdd(u"enableEarthView", MapPage_Bool(in.enableEarthView));
    option.ObjectAdd(u"enableEditMap", MapPage_Bool(in.enableEditMap));
    option.ObjectAdd(u"enableGraphMarker", MapPage_Bool(in.enableGraphMarker));
    option.ObjectAdd(u"enableScreenCapture", MapPage_Bool(false));
    option.ObjectAdd(u"fitToTrack", MapPage_Bool(true));
    option.ObjectAdd(u"iconLineOpt", MapPage_NewIcon(u"line_flag.png", 32, 32, 12, 28));
    option.ObjectAdd(u"iconMinimapPoiOpt", MapPage_NewIcon(u"line_start.png", 16, 16, 8, 8));
    // Nested objects are created on the heap and handed to option, and nothing here deletes them
    // afterwards. They must not be stack objects like option itself.
    auto* position = new quvoJsonValue_C(kJsonObject);
    WriteMarkerIconTable(*position, kImages, in.sportType);
    option.ObjectAdd(u"iconPosOpt", position);
    option.ObjectAdd(u"mapBigControl", MapPage_Bool(true));
    option.ObjectAdd(u"mapOverview", MapPage_Bool(true));
    option.ObjectAdd(u"mapType", MapPage_Int(in.mapType));
    // All four corners carry the no-value mark, so the page is given no box to start from.
    for (const char16_t* corner : {u"maxLat", u"maxLon", u"minLat", u"minLon"}) {
        option.ObjectAdd(corner, MapPage_Double(kGeoNoValue));
    }
    auto* poiCommands = new quvoJsonValue_C(kJsonObject);
    poiCommands->ObjectAdd(u"funcEdit", MapPage_Bool(false));
    poiCommands->ObjectAdd(u"funcSaveAsTarget", MapPage_Bool(false));
    option.ObjectAdd(u"poiCmd", poiCommands);
    option.ObjectAdd(u"sBar", MapPage_Bool(false));
    // Together with zoomLevel 2 below, this is the same default view that SportMapData starts
    // with: 45, 10 at level 2.
    option.ObjectAdd(u"startLat", MapPage_Int(45));
    option.ObjectAdd(u"startLon", MapPage_Int(10));
    auto* toolBar = new quvoJsonValue_C(kJsonObject);
    toolBar->ObjectAdd(u"funcAddPOI", MapPage_Bool(false));
    toolBar->ObjectAdd(u"funcReload", MapPage_Bool(false));
    toolBar->ObjectAdd(u"funcSlideShow", MapPage_Bool(false));
    option.ObjectAdd(u"tBar", toolBar);
    option.ObjectAdd(u"tileAttribution", MapPage_Text(in.tileAttribution.c_str()));
    // Without layers the key is left out altogether rather than written as an empty list, while
    // tileUrl is written in either case.
    if (!in.tileLayers.empty())
        option.ObjectAdd(u"tileLayers", MapTileLayers_PageValue(in.tileLayers, in.chosenLayer));
    option.ObjectAdd(u"tileUrl", MapPage_Text(in.tileUrl.c_str()));
    option.ObjectAdd(u"zoomLevel", MapPage_Int(2));
    return MapPage_Append(page, u"\tgvoInitOption = ") &&
           MapPage_Append(page, MapPage_ScriptJson(option)) && MapPage_Append(page, u";\n");
}

}  // namespace

// Appends to page and returns false at the first part that fails, leaving what was already
// appended in the buffer. The caller should use the text only after true.
bool SportMap_WritePage(const SportMapPageInputs& in, quvoWTextBuf_C& page) {
    const std::u16string& base = in.webBase;
    // Stands in for a null list, so the page still gets its two arrays, just without records.
    const wivObjList none{};
    const wivObjList& markers = in.markers ? *in.markers : none;
    const wivObjList& lines = in.lines ? *in.lines : none;
    // The && chain fixes the order of the page and stops at the first failure. The options and
    // both arrays are written before window.onload is set to mapMain, so the data is in place when
    // that function starts. For the China map flag, a false chinaMap makes its term true without
    // writing anything, and the chain goes on.
    return MapPage_AppendHeadStart(page, base, true) &&
           MapPage_Append(page, u"<link rel='stylesheet' href='" + base +
                                    u"web/css/gmapviewV3.css' type='text/css'/> \n") &&
           MapPage_Append(page, u"<link rel='stylesheet' href='" + base +
                                    u"web/slider/css/luna/luna.css' type='text/css'/> \n") &&
           MapPage_AppendScript(page, base, u"web/js/imgctrl/lytebox.js") &&
           MapPage_AppendScript(page, base, u"web/slider/js/range.js") &&
           MapPage_AppendScript(page, base, u"web/slider/js/timer.js") &&
           MapPage_AppendScript(page, base, u"web/slider/js/slider.js") &&
           MapPage_AppendScript(page, base, u"web/js/gmapV3/gmapviewV3_1.js") &&
           MapPage_AppendScript(page, base, u"web/js/gmapV3/tileLayers.js") &&
           MapPage_AppendScript(page, base, GetMapLanguageScript(in.languageId)) &&
           MapPage_Append(page, u"<script type='text/javascript'> \n//<![CDATA[ \n") &&
           MapPage_Append(page, u"\tgvsProductPath = '" + base + u"'; \n") &&
           WriteOptions(in, page) &&
           (!in.chinaMap || MapPage_Append(page, u"\tgvbChinaMap = true;\n")) &&
           MapPage_Append(page, u"\tgvnPoiType = 9;\n\tgvnLineType = 11;\n") &&
           MapPage_Append(page, u"\tgvoaMarkers = [\n") &&
           MapPage_AppendMarkers(page, markers, in.photoFolder.c_str(), in.chinaMap, in.media) &&
           MapPage_Append(page, u"\n\t];\n\tgvoaLines = [\n") &&
           MapPage_AppendLines(page, lines, in.chinaMap) && MapPage_Append(page, u"\n\t];\n") &&
           MapPage_Append(page, u"\twindow.onload = mapMain; \n//]]> \n</script> \n</head>\n") &&
           MapPage_AppendBody(page);
}

// Fills an object the caller already created, so the same code serves the page's options and the
// separate data answer.
void WriteMarkerIconTable(quvoJsonValue_C& icon, const char16_t* relPath, int sportType) {
    static const char16_t* const kFiles[] = {
        u"POI_cycling.png", u"POI_runing.png", u"POI_hiking.png",      u"POI_moto-cycling.png",
        u"POI_rowling.png", u"POI_skiing.png", u"POI_multi-sport.png",
    };
    // The range check keeps the index inside the seven names: 0 gives the cycling picture, 6 the
    // multi-sport one, and 7 or a negative number the "other" picture. A new sport needs both a
    // name in the table and a higher limit here.
    const char16_t* file = sportType >= 0 && sportType < 7 ? kFiles[sportType] : u"POI_other.png";
    MapPage_SetIcon(icon, relPath, file, 48, 48, 24, 47);
}

// Each call passes the shared counter on, so the name should be asked for once per page and kept.
std::u16string SportMap_NextPageFile(const std::u16string& folder) {
    return MapPage_NextFile(g_nextPageFile, folder, u"GMapV3CtrlTmpFile");
}
