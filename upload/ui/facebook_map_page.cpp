// The trip's map page that the Facebook upload publishes: the HTML export's page of the chosen
// tracks and of the objects the chosen photos are placed on, with the photos' Facebook links,
// the scripts of the maker's web application and the tracks' statistics.
#include <memory>

#include "app/main_wnd_link.h"
#include "app/options_store.h"
#include "app/project_objects.h"
#include "base/json_value.h"
#include "panels/ui/track_texts.h"
#include "photo/photo.h"
#include "photo/photo_manager.h"
#include "photo/photo_page_media.h"
#include "store/projects/project_db.h"
#include "store/projects/project_manager.h"
#include "store/projects/track_line.h"
#include "store/records/object_records.h"
#include "store/values/geo_box.h"
#include "store/values/unit_formatter.h"
#include "upload/facebook_settings.h"
#include "upload/ui/facebook_page.h"
#include "upload/ui/facebook_upload_wizard.h"
#include "webmap/map_page_language.h"
#include "webmap/map_page_text.h"
#include "webmap/map_viewport.h"
#include "webmap/project_export_html.h"

namespace {

// Lies outside the range of latitudes and longitudes, so a box filled with it cannot be taken for
// real bounds.
constexpr double kInvalid = -5000.0;

// Returns a newly allocated object by raw pointer; the callers here pass it straight to ObjectAdd
// and do not delete it.
quvoJsonValue_C* Icon(const char16_t* fileName, int width, int height, int anchorX, int anchorY) {
    auto* icon = new quvoJsonValue_C(kJsonObject);
    MapPage_SetIcon(*icon, u"images/", fileName, width, height, anchorX, anchorY);
    return icon;
}

// The map options: the shared viewport's view and the project's bounds, or the default view.
void BuildInitOption(quvoJsonValue_C& option, bool defaultView) {
    option.SetObject();
    option.ObjectAdd(u"mapType", MapPage_Int(0));
    option.ObjectAdd(u"mapBigControl", MapPage_Bool(true));
    option.ObjectAdd(u"mapOverview", MapPage_Bool(true));
    option.ObjectAdd(u"callByReload", MapPage_Bool(false));
    wivGeoBox box{};
    // These values stay in the box for the default view, and also when the project can give no
    // bounds, so the four bound members are written in every case.
    box.min.lon = box.min.lat = box.max.lat = box.max.lon = kInvalid;
    if (defaultView) {
        // A wide view centred on 45 degrees north, 10 degrees east.
        option.ObjectAdd(u"zoomLevel", MapPage_Int(2));
        option.ObjectAdd(u"startLat", MapPage_Int(45));
        option.ObjectAdd(u"startLon", MapPage_Int(10));
    } else {
        const MapViewport& view = MapViewport::Instance();
        option.ObjectAdd(u"zoomLevel", MapPage_Int(view.GetZoomLevel()));
        option.ObjectAdd(u"startLat", MapPage_Double(view.GetCenterLat()));
        option.ObjectAdd(u"startLon", MapPage_Double(view.GetCenterLon()));
        // Read into a separate box and copied only on success, so a failed call cannot leave
        // half-filled bounds in the option.
        wivGeoBox bounds{};
        if (wivProjectDB_GetBounds(ActiveProjectDB(), bounds)) box = bounds;
    }
    option.ObjectAdd(u"minLon", MapPage_Double(box.min.lon));
    option.ObjectAdd(u"minLat", MapPage_Double(box.min.lat));
    option.ObjectAdd(u"maxLat", MapPage_Double(box.max.lat));
    option.ObjectAdd(u"maxLon", MapPage_Double(box.max.lon));
    auto* toolBar = new quvoJsonValue_C(kJsonObject);
    toolBar->ObjectAdd(u"funcReload", MapPage_Bool(false));
    toolBar->ObjectAdd(u"funcSlideShow", MapPage_Bool(true));
    toolBar->ObjectAdd(u"funcAddPOI", MapPage_Bool(false));
    option.ObjectAdd(u"tBar", toolBar);
    auto* poiCommands = new quvoJsonValue_C(kJsonObject);
    poiCommands->ObjectAdd(u"funcEdit", MapPage_Bool(false));
    poiCommands->ObjectAdd(u"funcSaveAsTarget", MapPage_Bool(false));
    option.ObjectAdd(u"poiCmd", poiCommands);
    option.ObjectAdd(u"sBar", MapPage_Bool(false));
    option.ObjectAdd(u"ie6Mht", MapPage_Bool(false));
    // The last two numbers are the anchor within the icon: the 16 by 16 start icon is anchored at
    // its middle, 8, 8.
    option.ObjectAdd(u"iconPosOpt", Icon(u"locate.png", 32, 32, 24, 25));
    option.ObjectAdd(u"iconLineOpt", Icon(u"line_flag.png", 32, 32, 12, 28));
    option.ObjectAdd(u"iconMinimapPoiOpt", Icon(u"line_start.png", 16, 16, 8, 8));
}

// The order of the table is the meaning of the index, so a new language must go where its number
// points, and the limit of 12 below must grow with it. Index 5 gives German.js; -1 or 12 falls
// back to English.
const char16_t* LanguageTable(int index) {
    static const char16_t* const kFiles[] = {u"EN.js",
                                             u"SimplifiedChinese.js",
                                             u"TraditionalChinese.js",
                                             u"Dutch.js",
                                             u"French.js",
                                             u"German.js",
                                             u"Italian.js",
                                             u"Japanese.js",
                                             u"Portuguese.js",
                                             u"Russian.js",
                                             u"Spanish.js",
                                             u"Korean.js"};
    return index >= 0 && index < 12 ? kFiles[index] : kFiles[0];
}

void AddText(quvoJsonValue_C& object, const char16_t* name, const std::u16string& text) {
    object.ObjectAdd(name, new quvoJsonValue_C(text));
}

}  // namespace

// Makes one JSON object per track, in the order of the list, from its computed statistics.
// Distances, speeds and altitudes are stored as display texts with the unit in a member of its
// own, so the page needs no unit conversion. A null list gives an empty array; the pointers in the
// list must not be null.
std::u16string CUpload2FacebookWeb::BuildTrackSummaryJson(const std::vector<wivLine_C*>* tracks) {
    if (!tracks) return u"[]";
    CUnitFormatter& units = GetUnitFormatter();
    // Set before anything is formatted, so the distances follow the user's current option. The
    // formatter is held by reference, so the setting stays in it after this method returns.
    units.m_nDistanceUnit = Opt_GetDistanceUnit();
    quvoJsonValue_C array(kJsonArray);
    const int32_t bias = DisplayTimeBias();
    for (wivLine_C* line : *tracks) {
        LineStatistics stats;
        ComputeLineStatistics(line, &stats);
        auto* item = new quvoJsonValue_C(kJsonObject);
        item->ObjectAdd(u"lineID", new quvoJsonValue_C(static_cast<int32_t>(line->m_id)));
        // Both strings are reused by the format calls below, so a value and its unit must be added
        // to the item before the next quantity is formatted.
        std::u16string value;
        std::u16string unit;
        units.FormatDistance(stats.length, value, unit, true);
        AddText(*item, u"dist", value);
        AddText(*item, u"distUnit", unit);
        AddText(*item, u"startTime", TrackTimeText(stats.startTime, bias).toStdU16String());
        AddText(*item, u"endTime", TrackTimeText(stats.endTime, bias).toStdU16String());
        // Pairs each member name with its duration so that the three go through the same
        // formatting; another duration needs just one more row here.
        const std::pair<const char16_t*, int64_t> durations[] = {
            {u"totalTime", stats.totalTime},
            {u"movingTime", stats.movingTime},
            {u"stoppedTime", stats.stoppedTime}};
        for (const auto& [name, duration] : durations) {
            std::u16string text;
            FormatDuration(duration, &text);
            AddText(*item, name, text);
        }
        units.FormatSpeed(stats.avgMovingSpeed, value, unit, 2);
        AddText(*item, u"avgMovingSpeed", value);
        AddText(*item, u"avgMovingSpeedUnit", unit);
        units.FormatSpeed(stats.maxSpeed, value, unit, 2);
        AddText(*item, u"maxSpeed", value);
        AddText(*item, u"maxSpeedUnit", unit);
        units.FormatAltitude(stats.totalAscent, value, unit);
        AddText(*item, u"totalAscent", value);
        AddText(*item, u"totalAscentUnit", unit);
        units.FormatAltitude(stats.totalDescent, value, unit);
        AddText(*item, u"totalDescent", value);
        AddText(*item, u"totalDescentUnit", unit);
        array.ArrayAppend(item);
    }
    // The array is turned into script text here because the caller places it directly in a script
    // statement.
    return MapPage_ScriptJson(array);
}

// Writes the map page to the given path in three stages: gather the tracks, linked objects and
// photo objects into lists, build the map options, then fill the page head with styles, scripts
// and global variables. Export comes last because it works from all of these, and its result is
// the method's result.
bool CUpload2FacebookWeb::_PrepareGMapHtml(const std::u16string& path, const std::u16string& webApp,
                                           const std::vector<wivLine_C*>& tracks,
                                           const std::vector<CPhoto*>& photos) {
    CWaitCursor wait;
    // The target holds a pointer to this object; being static, it outlives any target or exporter
    // that refers to it.
    static const PhotoPageMedia media;
    HtmlExportTarget target;
    target.kind = 3;
    target.pagePath = path;
    target.chinaMap = Opt_GetUseChinaGoogleMap();
    target.media = &media;

    std::vector<wivObject_C*> linked;
    // An owner's own photo library takes precedence; the shared one serves when there is no owner.
    CPhotoManager& library = m_owner ? m_owner->Photos() : CPhotoManager::Instance();
    library.CollectLinkedObjects(photos, linked);
    wivObjList lines;
    wivObjList pois;
    wivObjList photoObjects;
    for (wivLine_C* line : tracks) lines.AddTail(line);
    // The objects the photos are linked to become the page's points, while the photos' own file
    // objects go into a separate list below.
    for (wivObject_C* object : linked) pois.AddTail(object);
    // A photo without a file object is skipped here, though an object it is linked to can still be
    // among the points.
    for (CPhoto* photo : photos)
        if (photo->GetFileObject()) photoObjects.AddTail(photo->GetFileObject());

    // The project is tested first, so BuildInitOption asks for bounds only when there is one. With
    // a project open, a single chosen photo is enough to use the shared viewport's view, even if
    // it is linked to nothing.
    const bool defaultView =
        !ActiveProjectDB() || (tracks.empty() && linked.empty() && photos.empty());
    // The page head gets the address of this value, so it must live until Export has run. Declared
    // ahead of the exporter, it is also destroyed after it.
    quvoJsonValue_C option;
    BuildInitOption(option, defaultView);

    wivProjExportHtml_C exporter(target, lines, pois, &photoObjects);
    const std::u16string ext = Opt_GetFacebookService().makerAddress + u"/webApp/extJS/ext-3.2.1";
    HtmlPageParts& head = exporter.head;
    // These styles and the scripts below are addresses under the web application or its Ext
    // folder, so the page depends on them being reachable when it is opened.
    for (const std::u16string& style :
         {ext + u"/resources/css/ext-all.css", webApp + u"/js/imgctrl/lytebox.css",
          webApp + u"/slider/css/luna/luna.css", webApp + u"/css/gmapviewV3.css",
          webApp + u"/js/webPage/webPage.css"})
        head.AddStyle(style, false);
    // The order matters: ext-base.js is the adapter that ext-all.js builds on, so it has to stand
    // before it, and the scripts that use the library follow both.
    for (const std::u16string& script :
         {webApp + u"/js/gmap/stbl/" + LanguageTable(GetMapLanguageId2()),
          ext + u"/adapter/ext/ext-base.js", ext + u"/ext-all.js",
          webApp + u"/js/imgctrl/lytebox.js", webApp + u"/slider/js/range.js",
          webApp + u"/slider/js/timer.js", webApp + u"/slider/js/slider.js",
          webApp + u"/js/gmap/gmapviewV3.js", webApp + u"/js/webPage/trackListCtrl.js",
          webApp + u"/js/webPage/playCtrl.js", webApp + u"/js/webPage/photoList.js",
          webApp + u"/js/webPage/historyView.js", webApp + u"/js/webPage/webPage.js"})
        head.AddFile(script, false);
    const FacebookService service = Opt_GetFacebookService();
    // Prepared once for use inside the single-quoted script strings below; the raw webApp text
    // serves for the style and script addresses above.
    const std::u16string webAppText = FacebookPageScriptText(webApp);
    head.AddGlobal(u"gvoInitOption", &option);
    // The slash is added here, so webApp must come without one at its end: x/app gives 'x/app/'.
    head.AddGlobal(u"gvsProductPath = '" + webAppText + u"/';");
    head.AddGlobal(u"gvoIconImageURLPath = '" + webAppText + u"/images/';");
    head.AddGlobal(u"gDefaultTripThumbLink = '';");
    head.AddGlobal(u"var gvoExtJSPath = '" + FacebookPageScriptText(ext) + u"';");
    head.AddGlobal(u"var gWebServerPath = '" + FacebookPageScriptText(service.makerAddress) +
                   u"';");
    head.AddGlobal(u"var gBannerLogoImg = '" + webAppText + u"/logo/Fyndel.png';");
    head.AddGlobal(u"var gBannerLogoLink = '" + FacebookPageScriptText(service.makerHomePage) +
                   u"';");
    // The user's text, kept inside its string whatever it holds.
    const quvoJsonValue_C tripInfo(m_tripInfo);
    // No quotation marks are written around this value, unlike the strings above, because the JSON
    // text of a string brings its own.
    head.AddGlobal(u"var gTripInfo = " + MapPage_ScriptJson(tripInfo) + u";");
    head.AddGlobal(u"var gTrackSummaryDataAry = " + BuildTrackSummaryJson(&tracks) + u";");
    // Everything added to the head has to be in place by now.
    return exporter.Export();
}
