/*
 * Runs the web page that shows activities and a route on a map. The Show methods remember what to
 * show, and WriteMapPage then either tells a loaded page to take its data again or writes a new
 * page file and loads it. After that the control calls the page's script functions when the
 * program's events come in, and carries out the commands the page sends back. IsChinaMap decides
 * on both ways whether positions are shifted: the cursor's position is shifted on its way to the
 * page, and the pointer's is shifted back.
 */
#include "webmap/ui/google_map_html_ctrl.h"

#include <QLabel>
#include <QStatusBar>

#include "app/main_wnd_link.h"
#include "app/options_store.h"
#include "app/program_resources.h"
#include "app/resource_ids.h"
#include "app/sport_log_link.h"
#include "app/ui/control_id.h"
#include "app/view_events.h"
#include "base/wide_string.h"
#include "base/wide_text_buffer.h"
#include "platform/utf16.h"
#include "store/exchange/map_page_records.h"
#include "store/projects/project_manager.h"
#include "store/records/object_kinds.h"
#include "store/records/object_records.h"
#include "store/values/china_grid.h"
#include "store/values/unit_formatter.h"
#include "webmap/coordinate_text.h"
#include "webmap/file_url.h"
#include "webmap/map_page_language.h"
#include "webmap/map_pane_page.h"
#include "webmap/map_photo_library.h"
#include "webmap/map_tile_layers.h"
#include "webmap/map_view_state.h"
#include "webmap/marker_range_text.h"
#include "webmap/sport_map_content.h"
#include "webmap/sport_map_globe_view.h"
#include "webmap/sport_map_page.h"
#include "webmap/tiles/ui/map_tiles_change.h"
#include "webmap/ui/page_file.h"

namespace {

// The pane of the main window's status bar that shows where the pointer is.

QString Coordinate(double degrees) {
    // QString::number writes a decimal point whatever the user's locale is, as the page's script
    // needs it. Eight decimals of a degree are about a millimetre on the ground.
    return QString::number(degrees, 'f', 8);
}

}  // namespace

CGoogleMapHtmlCtrl::CGoogleMapHtmlCtrl()
    : m_bChinaOffset(Opt_GetUseChinaGoogleMap()),
      m_commands(*this),
      m_overlayCommands(
          MapTileView::kSportMap,
          [this](const char* function, const std::u16string& argument) {
              Call(function, {QString::fromStdU16String(argument)});
          },
          [this](uint32_t id, TrackColouring colouring, TrackZoneBounds* zones) {
              return ActivityLine(id, colouring, zones);
          }),
      m_events(this, GetSportEventTrigger()) {
    // The overlay commands get a table of their own, which DispatchPageCmd asks before the
    // control's commands.
    m_overlayCommands.AddTo(m_overlayTable);
    connect(this, &CWebBrowser2::navigateComplete, this,
            [this](const QUrl& url) { m_strLastUrl = url.toString(); });
    connect(this, &CWebBrowser2::pageCommand, this,
            [this](const QString& text) { DispatchPageCmd(text, nullptr); });
    // The page's appReload: what the control shows, afresh.
    connect(this, &CWebBrowser2::reloadRequested, this, [this] { ShowAgain(nullptr); });
    connect(&MapTilesChange::Instance(), &MapTilesChange::changed, this, [this] {
        Call("appSetTileLayers",
             {QString::fromStdU16String(MapTileLayers_PageText(MapTileView::kSportMap))});
    });
}

CGoogleMapHtmlCtrl::~CGoogleMapHtmlCtrl() = default;

void CGoogleMapHtmlCtrl::Create(QWidget* parent) {
    setParent(parent);
    setObjectName(IdName(kCtlMapBrowser));
    show();
    m_bWindow = true;
}

bool CGoogleMapHtmlCtrl::IsChinaMap() const {
    // Both are needed: m_bChinaOffset is only brought up to date while the option is on, and keeps
    // its last value when the option is turned off.
    return Opt_GetUseChinaGoogleMap() && m_bChinaOffset;
}

std::u16string CGoogleMapHtmlCtrl::PhotoFolder() const {
    return m_photos ? m_photos->GetTempFolder() : std::u16string();
}

// --- Showing an object -------------------------------------------------------------------------

void CGoogleMapHtmlCtrl::ShowSportObj(CSportTrack* activity, const char16_t* status) {
    // The extra-line mode is left as it is, so a route given to ShowSportObjEx earlier is still
    // drawn beside the new activity. Without a window the activity is only remembered.
    m_pSportObj = activity;
    m_listSportObj.clear();
    if (activity) m_listSportObj.push_back(activity);
    if (HasWindow()) WriteMapPage(status);
}

void CGoogleMapHtmlCtrl::ShowSportObjEx(wivLine_C* line, const char16_t* status) {
    // The activities in m_listSportObj stay, and the line is drawn together with them. A null line
    // is remembered too, and the mode is on even then.
    m_pExtraLine = line;
    m_bExtraLineMode = true;
    if (HasWindow()) WriteMapPage(status);
}

void CGoogleMapHtmlCtrl::ShowAgain(const char16_t* status) {
    // Shows the remembered object through its own Show method. With a null status WriteMapPage
    // keeps the map type and the China offset as they are.
    if (m_bExtraLineMode) {
        ShowSportObjEx(m_pExtraLine, status);
    } else {
        ShowSportObj(m_pSportObj, status);
    }
}

void CGoogleMapHtmlCtrl::WriteMapPage(const char16_t* status) {
    if (!HasWindow()) return;
    const CWaitCursor wait;
    const bool chinaOption = Opt_GetUseChinaGoogleMap();
    // A copy: the type read from the status text counts for this page and does not change
    // m_nMapType.
    uint8_t mapType = m_nMapType;
    if (status) {
        MapViewState(status).GetMapType(mapType);
        // Map types 1 and 2 are drawn without the offset.
        if (chinaOption) m_bChinaOffset = mapType != 1 && mapType != 2;
    }
    // A loaded page is kept and only told to take its data again, so the map type worked out above
    // has no effect on it. With the China option on, each call goes on to write a new page, whose
    // chinaMap follows the offset just set.
    if (m_bPageLoaded && !chinaOption) {
        CallAppReloadData();
        return;
    }
    SportMapContent content;
    // When nothing can be collected, the page on show and the flags about it stay as they were.
    if (!SportMap_CollectPage(m_listSportObj, m_bExtraLineMode ? m_pExtraLine : nullptr,
                              GetSportLogLink(), content)) {
        return;
    }
    const std::u16string resources = platform::FromUtf8(ProgramResourceFolder());
    SportMapPageInputs in;
    // These are pointers into content, which must live until SportMap_WritePage has returned.
    in.lines = &content.lines;
    in.markers = &content.markers;
    in.sportType = content.sportType;
    in.mapType = mapType;
    in.enableEarthView = m_bEnableEarthView;
    in.enableGraphMarker = m_bEnableGraphMarker;
    in.enableEditMap = m_pSportObj || m_pExtraLine;
    in.chinaMap = IsChinaMap();
    in.languageId = GetMapLanguageId();
    in.photoFolder = PhotoFolder();
    in.media = m_photos ? m_photos->GetPageMedia() : nullptr;
    in.webBase = FileUrl(resources);
    in.tileLayers = MapTileLayers_ForMap(MapTileView::kSportMap);
    // The choice is made among the layers listed for this page, so tileLayers has to be filled
    // first.
    in.chosenLayer = MapTileLayers_Chosen(MapTileView::kSportMap, in.tileLayers);
    quvoWTextBuf_C text;
    if (SportMap_WritePage(in, text)) ShowPageFile(text, SportMap_NextPageFile(PageFileFolder()));
    m_bPageLoaded = true;
    m_strPageStatus.clear();
    // A page made before the window shows it fits its map into no room at all: once the window
    // has its size the map is fitted again.
    m_bFitWhenShown = !HasRoomToFit();
}

bool CGoogleMapHtmlCtrl::HasRoomToFit() const {
    return isVisible() && width() >= kLeastFitSide && height() >= kLeastFitSide;
}

void CGoogleMapHtmlCtrl::FitWhenShown() {
    // showEvent and resizeEvent both lead here, since either can be the one that gives the control
    // its room. Until then the flag stays set.
    if (!m_bFitWhenShown || !HasRoomToFit()) return;
    // Cleared before the call, so that a page is fitted again once and not at every later resize.
    m_bFitWhenShown = false;
    CallAppReloadData();
}

void CGoogleMapHtmlCtrl::showEvent(QShowEvent* event) {
    CWebBrowser2::showEvent(event);
    FitWhenShown();
}

void CGoogleMapHtmlCtrl::resizeEvent(QResizeEvent* event) {
    CWebBrowser2::resizeEvent(event);
    FitWhenShown();
}

bool CGoogleMapHtmlCtrl::ShowPageFile(const quvoWTextBuf_C& page, const std::u16string& path) {
    // The browser goes to the file only after it was saved; if that fails, the document on show
    // stays.
    if (!SavePageFile(this, page, path.c_str())) return false;
    NavigateFile(QString::fromStdU16String(path));
    m_bDocument = true;
    return true;
}

// --- Calls of the page's functions --------------------------------------------------------------

void CGoogleMapHtmlCtrl::Call(const char* function, const QStringList& args) {
    // Without a document the call is dropped, not kept for later, so whatever a new page needs
    // must be in its file or be sent when the page asks.
    if (HasDocument()) CallScript(QString::fromLatin1(function), args);
}

void CGoogleMapHtmlCtrl::CallAppReloadData() {
    Call("appReloadData");
}

void CGoogleMapHtmlCtrl::CallAppReload() {
    if (HasWindow()) Call("appReload");
}

void CGoogleMapHtmlCtrl::CallWndZoomTo(double latitude, double longitude, int zoomLevel) {
    if (!m_bPageLoaded || !HasWindow()) return;
    // Three zeros together mean that there is no position to go to. A place at latitude 0 and
    // longitude 0 still gets through with a zoom level other than 0.
    if (latitude == 0 && longitude == 0 && zoomLevel == 0) return;
    Call("wndZoomTo", {Coordinate(latitude), Coordinate(longitude), QString::number(zoomLevel)});
}

void CGoogleMapHtmlCtrl::CallOnPosition(double latitude, double longitude) {
    if (HasWindow()) Call("onPosition", {Coordinate(latitude), Coordinate(longitude)});
}

void CGoogleMapHtmlCtrl::CallOnEditLine(wivObject_C* line) {
    // The kind is tested before the static_cast below, which would take an object of any other
    // kind for a line.
    if (!HasWindow() || wivObj_GetKindSafe(line) != kKindLine) return;
    quvoWStr_C record;
    WriteLineJS(static_cast<wivLine_C*>(line), record, IsChinaMap(), false);
    Call("onEditLine", {QString::fromStdU16String(record.GetBuffer())});
}

void CGoogleMapHtmlCtrl::CallOnUpdateMarker(const MarkerRangeInfo_S& range) {
    if (!m_bEnableGraphMarker) return;
    CUnitFormatter& units = GetUnitFormatter();
    // Set at each call, so that a changed distance unit shows in the next marker text.
    units.m_nDistanceUnit = Opt_GetDistanceUnit();
    Call("onUpdateMarker", {QString::fromStdU16String(MarkerRangeText(range, units))});
}

// --- The sport bus ------------------------------------------------------------------------------

void CGoogleMapHtmlCtrl::OnActivityChange(const SportEvtActivityChange& change) {
    // An edit that names no object may concern anything on the map, so the page is reloaded. With
    // an object only that line is sent, and CallOnEditLine passes over objects that are not lines.
    // Operations not named here leave the page alone.
    if (change.operation == kDBModEdited && !change.object) {
        CallAppReload();
    } else if (change.operation == kDBModEdited || change.operation == kDBModWayPointsRemoved ||
               change.operation == kDBModWayPointMoved) {
        CallOnEditLine(change.object);
    }
}

void CGoogleMapHtmlCtrl::OnMapPointPicked(const SportEvtMapPointPicked& picked) {
    if (m_bZoomSync) {
        CallWndZoomTo(picked.point.latitude, picked.point.longitude, picked.point.zoomLevel);
    }
}

void CGoogleMapHtmlCtrl::OnCursorPosition(const SportEvtCursorPosition& position) {
    wivGeoPos pos;
    // wivGeoPos_Set takes the longitude first, the page's functions the latitude.
    wivGeoPos_Set(pos, position.longitude, position.latitude, kGeoNoValue);
    if (IsChinaMap()) pos = ChinaGrid_ApplyOffset(pos);
    CallOnPosition(pos.lat, pos.lon);
}

void CGoogleMapHtmlCtrl::OnMarkersChanged(const SportEvtMarkersChanged& markers) {
    // The range is kept in m_markerRange because OnAfterInitGData sends it once more. A null chart
    // only marks it as not valid.
    m_bMarkerRangeValid = markers.chart && markers.chart->GetMarkerRangeInfo(m_markerRange);
    if (m_bMarkerRangeValid) CallOnUpdateMarker(m_markerRange);
}

// --- The page's commands ------------------------------------------------------------------------

bool CGoogleMapHtmlCtrl::DispatchPageCmd(const QString& url, bool* cancel) {
    const std::u16string text = url.toStdU16String();
    // The first table that knows the command ends the search; the result is false when neither
    // does.
    if (m_overlayTable.Dispatch(text.c_str(), static_cast<int>(text.size()), cancel)) return true;
    return m_commands.Dispatch(text.c_str(), static_cast<int>(text.size()), cancel);
}

void CGoogleMapHtmlCtrl::OnMapMouseMove(double latitude, double longitude) {
    wivGeoPos pos;
    wivGeoPos_Set(pos, longitude, latitude, kGeoNoValue);
    // The page reports the pointer on its shifted map, so the offset comes off before the position
    // is shown as text.
    if (IsChinaMap()) pos = ChinaGrid_RemoveOffset(pos);
    // Looked up afresh at every move: as long as the main window, its status bar or the pane does
    // not exist, the position is simply not shown.
    const auto* window = dynamic_cast<QWidget*>(GetMainWndIfCreated());
    const QStatusBar* statusBar = window ? window->findChild<QStatusBar*>() : nullptr;
    QLabel* pane =
        statusBar ? statusBar->findChild<QLabel*>(QString::number(kPaneLocationInfo)) : nullptr;
    if (!pane) return;
    pane->setText(
        QString::fromStdU16String(LocationIndicatorText(pos.lat, pos.lon, g_LatLongUnit)));
}

void CGoogleMapHtmlCtrl::OnMapTypeChanged(const std::u16string& name, bool changed) {
    const bool globe = name == u"Earth";
    if (SportMapGlobeView_A* globeView = GetSportMapGlobeView()) {
        if (globe) globeView->ViewInGoogleEarth();
        // Called for every map type, so that changing to any other one turns the graph's globe
        // view off again.
        globeView->SetGraphGlobeView(globe);
    }
    if (Opt_GetUseChinaGoogleMap() && changed) {
        // Only these two types are drawn with the offset. It has to be set before the reload: that
        // comes back through ShowAgain with a null status, and WriteMapPage then uses the value as
        // it stands here.
        m_bChinaOffset = name == u"NormalMap" || name == u"PhysicalMap";
        CallAppReload();
    }
    MapTileLayers_Choose(MapTileView::kSportMap, name);
}

void CGoogleMapHtmlCtrl::OnWndZoomTo(double latitude, double longitude, int zoomLevel) {
    // The one switch cuts both directions: zooms of this page to the others here, and points
    // picked elsewhere in OnMapPointPicked.
    if (!m_bZoomSync) return;
    // The position is passed on as the page gave it, China offset and all.
    const EvtZoomTo zoom{zoomLevel, latitude, longitude};
    // The same zoom goes out twice, on the sport events' own trigger and on the program's general
    // one, which have different listeners to reach.
    GetSportEventTrigger().Fire(m_events.Get(), SportEvtMapPointPicked{zoom});
    CEventTrigger::Instance().Fire(kUndoSender, zoom);
}

void CGoogleMapHtmlCtrl::OnRefreshStatus(const std::u16string& status) {
    m_strPageStatus = status;
    // A copy, because WriteMapPage clears m_strPageStatus while the pointer handed down would
    // still refer to its text.
    const std::u16string shown = m_strPageStatus;
    ShowAgain(shown.c_str());
}

void CGoogleMapHtmlCtrl::OnReloadGoogleMapPage() {
    // Forgets the activity and empties the list; a route in extra-line mode is kept and still
    // shown.
    ShowSportObj(nullptr, nullptr);
}

const wivLine_C* CGoogleMapHtmlCtrl::ActivityLine(uint32_t id, TrackColouring colouring,
                                                  TrackZoneBounds* zones) {
    SportLogLink_A* sportLog = GetSportLogLink();
    if (!sportLog) return nullptr;
    // The activities are searched before the route, so an activity's line wins if both have the
    // same id.
    for (CSportTrack* activity : m_listSportObj) {
        const wivLine_C* line = activity ? sportLog->GetLine(activity) : nullptr;
        if (!line || line->m_ownId != id) continue;
        // zones is written for the zone measures alone and must not be null for them. For other
        // measures, and for the route below, it stays as the caller passed it.
        if (TrackColouring_IsZones(colouring))
            *zones = sportLog->GetZoneBounds(activity, colouring == TrackColouring::kPowerZone);
        return line;
    }
    // The route shown beside the activities has only its heights.
    return m_bExtraLineMode && m_pExtraLine && m_pExtraLine->m_ownId == id ? m_pExtraLine : nullptr;
}

void CGoogleMapHtmlCtrl::OnAfterInitGData() {
    if (m_bEnableGraphMarker && m_bMarkerRangeValid) CallOnUpdateMarker(m_markerRange);
}

void CGoogleMapHtmlCtrl::OnGenerateData() {
    SportMapContent content;
    if (!SportMap_CollectData(m_listSportObj, GetSportLogLink(),
                              CProjectMgr::g_PrjMgr().GetActiveDB(), content)) {
        return;
    }
    if (!HasDocument()) return;
    // The control's size goes in with the content, and a position with a zoom level comes out.
    // This is why a page made without room has to ask again, which FitWhenShown brings about.
    const SportMapData data =
        SportMap_DataAnswer(content, IsChinaMap(), PhotoFolder(),
                            m_photos ? m_photos->GetPageMedia() : nullptr, width(), height());
    Call("appGenerateData",
         {QString::fromStdU16String(data.lines), QString::fromStdU16String(data.markers),
          QString::fromStdU16String(data.icon)});
    // Sent after the data, so that the map moves once its lines are there. An answer of three
    // zeros is dropped in CallWndZoomTo and leaves the map where it is.
    CallWndZoomTo(data.latitude, data.longitude, data.zoomLevel);
}
