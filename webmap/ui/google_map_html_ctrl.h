// CGoogleMapHtmlCtrl: the web map inside the sport log's dialogs (the map, summary and
// track-play tabs of the activity page, the track and route reports). Its owner creates it,
// sets its settings and hands it the activity (or the route) to show; the control writes a map
// page of that object's lines and placemarks to a local file and shows it. From then on new
// objects reach the page as data: the page is told to reload its data (appReloadData), asks
// for it (GenerateData) and the control answers (appGenerateData). Only with the China map
// option on is every change a new page.
//
// The control follows the sport bus: changed tracks are redrawn, a language change reloads,
// other maps' zooms are followed (with zoom sync), the chart's or the slider's point moves the
// position marker, and the chart's markers are shown. With zoom sync, a zoom of its own page
// goes to the other sport maps (sport bus) and to the area map (program bus).
//
// The control points at the activity and the line it shows but owns neither.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>
#include <vector>

#include "webmap/map_marker_range.h"
#include "webmap/map_overlay_commands.h"
#include "webmap/page_command_table.h"
#include "webmap/sport_map_commands.h"
#include "webmap/ui/web_browser.h"

class CSportTrack;
class MapPhotoLibrary_A;
class quvoWTextBuf_C;
struct wivLine_C;
struct wivObject_C;

class CGoogleMapHtmlCtrl : public CWebBrowser2, private SportMapCommandHost_A {
    Q_OBJECT

  public:
    // Registers on the sport bus (until it goes). The window comes with Create.
    CGoogleMapHtmlCtrl();
    ~CGoogleMapHtmlCtrl() override;
    CGoogleMapHtmlCtrl(const CGoogleMapHtmlCtrl&) = delete;
    CGoogleMapHtmlCtrl& operator=(const CGoogleMapHtmlCtrl&) = delete;

    // The owner's creation of the window: a visible child of the parent (its tab container,
    // to which it then adds the control as the page "Google Map"). Until then the control only
    // keeps what it is given, shows nothing and calls nothing.
    void Create(QWidget* parent);
    bool HasWindow() const { return m_bWindow; }
    // Null: no photos or media files in the placemarks (the default).
    void SetPhotoLibrary(MapPhotoLibrary_A* photos) { m_photos = photos; }

    // Shows the activity (null: none) with the page's status text (null: none); the route line
    // of ShowSportObjEx stays.
    void ShowSportObj(CSportTrack* activity, const char16_t* status);
    // Shows the activities together (two side by side), the first as the one shown.
    void ShowSportObjs(const std::vector<CSportTrack*>& activities, const char16_t* status);
    // Shows the line besides the activities; from then on the control re-shows through here.
    void ShowSportObjEx(wivLine_C* line, const char16_t* status);
    // The China option is on and the map type shown needs the offset.
    bool IsChinaMap() const;

    // Writes the page and shows it, or, once a page is shown and the China option is off,
    // asks the page to reload its data. Nothing without a window; nothing either for a null
    // activity or one without a track, and the page on display stays.
    void WriteMapPage(const char16_t* status);
    // Saves the page to the file and shows it; when it cannot be saved the user is told and
    // the page on display stays.
    bool ShowPageFile(const quvoWTextBuf_C& page, const std::u16string& path);

    // The calls of the page's functions; none without a page.
    void CallAppReloadData();
    void CallAppReload();
    // Not before the first page, nor for 0, 0 at level 0.
    void CallWndZoomTo(double latitude, double longitude, int zoomLevel);
    void CallOnPosition(double latitude, double longitude);
    // Nothing for an object that is not a line.
    void CallOnEditLine(wivObject_C* line);
    // Only with graph markers on; the figures in the DistanceUnit option's units.
    void CallOnUpdateMarker(const MarkerRangeInfo_S& range);

    // A command text of the page: true when a handler took it. *cancel becomes true for every
    // "cmd" text.
    bool DispatchPageCmd(const QString& url, bool* cancel);

    int32_t GetListenerId() const { return m_events.Get(); }
    bool IsPageLoaded() const { return m_bPageLoaded; }
    QString GetLastUrl() const { return m_strLastUrl; }

    // Settings the owner writes after Create: relay and follow zooms; the page's globe view,
    // graph markers and the map type a new page starts with when no status text names one.
    bool m_bZoomSync = false;
    bool m_bEnableEarthView = true;
    bool m_bEnableGraphMarker = false;
    uint8_t m_nMapType = 0;

  protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // The least width and height a map is fitted to its content in.
    static constexpr int kLeastFitSide = 50;

    bool HasRoomToFit() const;
    // Fits the page's map to its content once the window has room for it, where the page came
    // while it had none.
    void FitWhenShown();
    // The sport bus.
    void OnActivityChange(const SportEvtActivityChange& change);
    void OnLanguageChange(const SportEvtLanguageChange&) { CallAppReload(); }
    void OnMapPointPicked(const SportEvtMapPointPicked& picked);
    void OnCursorPosition(const SportEvtCursorPosition& position);
    void OnMarkersChanged(const SportEvtMarkersChanged& markers);

    // The page's commands.
    void OnMapMouseMove(double latitude, double longitude) override;
    void OnMapTypeChanged(const std::u16string& name, bool changed) override;
    void OnWndZoomTo(double latitude, double longitude, int zoomLevel) override;
    void OnRefreshStatus(const std::u16string& status) override;
    void OnReloadGoogleMapPage() override;
    void OnAfterInitGData() override;
    void OnGenerateData() override;

    // Shows again what the control shows, with the status text.
    void ShowAgain(const char16_t* status);
    // A page file has been shown: the page's functions can be called.
    bool HasDocument() const { return m_bDocument; }
    void Call(const char* function, const QStringList& args = {});
    std::u16string PhotoFolder() const;

    bool m_bWindow = false;
    bool m_bDocument = false;
    bool m_bPageLoaded = false;
    bool m_bFitWhenShown = false;
    bool m_bChinaOffset;
    CSportTrack* m_pSportObj = nullptr;
    std::vector<CSportTrack*> m_listSportObj;
    wivLine_C* m_pExtraLine = nullptr;
    bool m_bExtraLineMode = false;
    bool m_bMarkerRangeValid = false;
    MarkerRangeInfo_S m_markerRange;
    QString m_strLastUrl;
    std::u16string m_strPageStatus;
    MapPhotoLibrary_A* m_photos = nullptr;
    SportMapCommands m_commands;
    // The overlays' commands, tried first.
    PageCommandTable m_overlayTable;
    // The line of an activity shown (or of the route beside them) by its id, with the zones of
    // the activity for a measure of zones.
    const wivLine_C* ActivityLine(uint32_t id, TrackColouring colouring, TrackZoneBounds* zones);
    MapOverlayCommands m_overlayCommands;
    CEventListener<&CGoogleMapHtmlCtrl::OnActivityChange, &CGoogleMapHtmlCtrl::OnLanguageChange,
                   &CGoogleMapHtmlCtrl::OnMapPointPicked, &CGoogleMapHtmlCtrl::OnCursorPosition,
                   &CGoogleMapHtmlCtrl::OnMarkersChanged>
        m_events;
};
