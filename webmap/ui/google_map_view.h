// CGoogleMapView: the tracker's web map, a page of the main window's tab container that shows
// the open project on a map page written to a local file (the project's working folder) and
// shown from there. It keeps that page in step with the program without rewriting it: events of
// the program bus become calls of the page's functions. While its tab page is hidden it leaves
// the page alone and remembers what it owes: the rewrite with its view status, the placemark
// and the line to select, the view to zoom to; it catches up when it next gets the focus.
//
// The page talks back with command texts (map_pane_commands.h): clicks select objects on the
// program bus, the add tools make placemarks and destinations through their dialogs, the edit
// buttons open those dialogs, view changes move the shared viewport, mouse moves show the
// cursor position in the status bar and the nearest track point's data in a tip, and the
// capture button saves a picture of the map.
//
// The owner (the main window) sets the tab container, the screen capture flag, the photo
// library, the panels and the commands, then calls OnInitDialog once.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>
#include <cstdint>
#include <string>

#include "app/photo_events.h"
#include "app/view_events.h"
#include "webmap/map_overlay_commands.h"
#include "webmap/map_pane_commands.h"
#include "webmap/map_pane_page.h"
#include "webmap/page_command_table.h"
#include "webmap/ui/web_browser.h"

class CThinFrame;
class MapCommandsLink_A;
class MapPanelsLink_A;
class MapPhotoLibrary_A;
class MapViewport;
class QTabWidget;
class QTimer;
class quvoWTextBuf_C;
class wivProjectDB;
struct wivObject_C;
struct wivPOI_C;

// The map pane's browser: the program's browser as it is.
class CGoogleMapBrowser : public CWebBrowser2 {
    Q_OBJECT

  public:
    using CWebBrowser2::CWebBrowser2;
};

class CGoogleMapView : public QWidget, private MapPaneCmdHandler_A {
    Q_OBJECT

  public:
    // Registers on the program bus (until it goes).
    explicit CGoogleMapView(QWidget* parent = nullptr);
    ~CGoogleMapView() override;
    CGoogleMapView(const CGoogleMapView&) = delete;
    CGoogleMapView& operator=(const CGoogleMapView&) = delete;

    // Null: the pane is in no container and counts as visible.
    void SetTabContainer(QTabWidget* container) { m_pTabContainer = container; }
    void SetScreenCapture(bool on) { m_bScreenCapture = on; }
    // Null: no photos (the default until the photo library hands itself in).
    void SetPhotoLibrary(MapPhotoLibrary_A* photos) { m_photos = photos; }
    void SetViewport(MapViewport* viewport) { m_pViewport = viewport; }
    // Null: no dialogs and no destinations (a placemark added on the map is kept as it is).
    void SetPanels(MapPanelsLink_A* panels) { m_panels = panels; }
    // Null: no globe viewer.
    void SetCommands(MapCommandsLink_A* commands) { m_commands = commands; }

    // Wraps the browser in its thin frame, reads the China option and shows the start page.
    // False when the frame could not be made.
    bool OnInitDialog();
    // The installation's start page when it names a logo, else a blank page.
    void ShowStartPage();
    // Shows an address the program chose; that page cannot command the program.
    void Navigate(const QUrl& url);
    // True when the pane is the selected page of its container; false without one.
    bool IsActiveTab() const;
    // The China option is on and the current map type needs the offset.
    bool IsChinaMap() const;

    // Writes the project's page and shows it, or hands the page on display the project's data
    // when it has drawn and is for the same map. With force false while the pane is hidden the
    // rewrite (with the status text, null for none) is only remembered. reRead first takes the
    // China option afresh (and writes the page whole). The first page without a status text after
    // new data fits the map to the data.
    void WriteMapPage(bool force, const char16_t* status, bool reRead);
    // Writes one page file and shows it; when it cannot be written the user is told and the
    // page on display stays.
    bool ShowPageFile(const quvoWTextBuf_C& page, const std::u16string& path);
    // A page that did not load never draws: the pane stops waiting for it. Our map page whose
    // file went before it loaded (with the folder of a project closed meanwhile) is written
    // anew for the project open now.
    void OnPageLoadFailed(const QUrl& url);

    // The calls of the page's functions. Those that name project objects do nothing without an
    // open project or without the object.
    void CallAppReload();
    void CallOnSelectPOI(wivObject_C* object, bool force);
    void CallOnSelectLine(wivObject_C* line, bool force);
    // Hidden (and not forced): only the shared viewport takes the view.
    void CallWndZoomTo(double longitude, double latitude, int zoomLevel, bool force);
    void CallOnToggleTrackDisplay(const EvtTrackDisplayToggle& list);
    void CallOnPosition(double longitude, double latitude);
    void CallOnUpdatePoiInfoWindow(wivObject_C* object);
    void CallOnAddPOI(wivObject_C* poi);
    void CallOnEditPOI(wivObject_C* poi);
    void CallOnDelPOI(uint32_t id);
    void CallOnAddLine(wivObject_C* line);
    void CallOnEditLine(wivObject_C* line);
    void CallOnAddDest(wivObject_C* poi);
    // A null photo with show set is ignored.
    void CallOnPhotoShow(bool show, CPhoto* photo);

    // Hands a command text of the page to its handler; true when one took it. *cancel (may be
    // null) becomes true for every command text.
    bool DispatchPageCmd(const QString& url, bool* cancel);
    // Shows the tip of the track point nearest to the position, or hides it when none is near.
    void ShowPointInfoTip(double latitude, double longitude);
    // The tip at the mouse cursor.
    void ShowInfoTip(const QString& text);
    // The map type the page reported last, for the whole run ("NormalMap" at start).
    static std::u16string GetLastMapType();

    CGoogleMapBrowser* GetBrowser() const { return m_wndBrowser; }
    bool IsPageShown() const { return m_bPageShown; }
    // A page was written and shown, and it has not yet reported that it drew its data.
    bool IsDrawing() const { return m_pageDrawing; }
    bool IsWritePending() const { return m_bPendingWrite; }
    QString GetCurrentUrl() const { return m_strCurrentUrl; }
    int GetListenerId() const { return m_events.Get(); }

  protected:
    // The pane got the focus: it performs what it owes.
    void focusInEvent(QFocusEvent* event) override;
    // The second step of the screen capture: the picture is taken once the save dialog has gone
    // and the map has been drawn again.
    void OnTimer();

  private:
    // An object remembered across hidden periods by kind and id, so that one deleted meanwhile
    // is found gone instead of read after it was freed.
    struct ObjectRef {
        uint8_t kind = 0;
        uint32_t id = 0;
    };

    // The program bus: each event becomes calls of the page's functions.
    void OnProjectChange(const EvtProjectChange&) { Rewrite(); }
    void OnLogChange(const EvtLogChange&) { Rewrite(); }
    void OnDestinationFileImport(const EvtDestinationFileImport&) { Rewrite(); }
    void OnProjectClose(const EvtProjectClose&);
    void OnPhotoChange(const EvtPhotoChange& change);
    void OnMediaChange(const EvtMediaChange& change);
    void OnPhotoSelect(const EvtPhotoSelect& select);
    void OnMediaSelect(const EvtMediaSelect& select);
    void OnObjectSelect(const EvtObjectSelect& select);
    void OnTrackSelect(const EvtTrackSelect& select);
    void OnDBModified(const EvtDBModified& change);
    // The object of an edit, or the whole map for none.
    void OnObjectEdited(wivObject_C* object);
    void OnPositionChange(const EvtPositionChange& position);
    void OnPhotoShow(const EvtPhotoShow& show) { CallOnPhotoShow(show.show, show.photo); }
    void OnTrackDisplayToggle(const EvtTrackDisplayToggle& list) { CallOnToggleTrackDisplay(list); }
    void OnPOIChoose(const EvtPOIChoose& choose);
    void OnSetFocus();
    // No container, or the selected page of it.
    bool IsPaneVisible() const;
    wivProjectDB* ActiveDB() const;
    static ObjectRef RefOf(const wivObject_C* object);
    wivObject_C* Resolve(const ObjectRef& ref) const;
    // The bound object of the current photo (media file) when there is one.
    bool CurrentPhotoObject(wivObject_C*& object) const;
    bool CurrentMediaObject(wivObject_C*& object) const;
    void Rewrite();
    void PhotoOrMediaChange(bool hasCurrent, wivObject_C* bound);
    void Call(const char* function, const QStringList& args = {});
    void CallKindAndId(const char* function, const wivObject_C* object);
    void CallMarker(const char* function, wivObject_C* poi);
    void CallLine(const char* function, wivObject_C* line);

    // The page's commands.
    bool HasProjectDB() const override;
    bool HasDocument() const override;
    bool OnCmdMapMouseMove(const PageCommand& cmd) override;
    bool OnCmdMapTypeChanged(const PageCommand& cmd) override;
    bool OnCmdOnSelectPOI(const PageCommand& cmd) override;
    bool OnCmdWndZoomTo(const PageCommand& cmd) override;
    bool OnCmdRefreshStatus(const PageCommand& cmd) override;
    bool OnCmdReloadGoogleMapPage(const PageCommand& cmd) override;
    bool OnCmdPOIPropertyEdit(const PageCommand& cmd) override;
    bool OnCmdDestPropertyEdit(const PageCommand& cmd) override;
    bool OnCmdUserAddPOI(const PageCommand& cmd) override;
    bool OnCmdUserAddDest(const PageCommand& cmd) override;
    bool OnCmdPOISaveAsTarget(const PageCommand& cmd) override;
    bool OnCmdOnInitLayout(const PageCommand& cmd) override;
    bool OnCmdOnInitGMap(const PageCommand& cmd) override;
    bool OnCmdScreenCapture(const PageCommand& cmd) override;
    // The live placemark of the id token, null for none.
    wivPOI_C* PlacemarkOf(const std::u16string& idToken) const;
    // The cursor's readout and tip for the last position reported: mouse moves come faster
    // than they need showing, so those sent together are shown once.
    void ShowCursor();

    QTabWidget* m_pTabContainer = nullptr;
    bool m_bPendingWrite = false;
    // The focus is in the pane (on it or on its map).
    bool m_focusInside = false;
    QMetaObject::Connection m_focusWatch;
    std::u16string m_strPendingStatus;
    // Data was loaded (project, log, files) and no page has shown all of it yet; a view the
    // program asks for meanwhile wins.
    bool m_bFitPending = false;
    ObjectRef m_pSelPoi;
    ObjectRef m_pSelLine;
    MapViewport* m_pViewport;
    bool m_bPageShown = false;
    bool m_pageDrawing = false;
    // The page on display (drawn or still loading) is a map page the pane wrote.
    bool m_mapPageShown = false;
    QUrl m_mapPageUrl;
    // That page was written, or handed data, to fit the map to its data.
    bool m_mapPageFits = false;
    // What that page was written from.
    MapPaneInputs m_pageInputs;
    bool m_bChinaOffset = false;
    bool m_bScreenCapture = false;
    CGoogleMapBrowser* m_wndBrowser;
    CThinFrame* m_frame = nullptr;
    QString m_strCurrentUrl;
    CEventListener<&CGoogleMapView::OnProjectChange, &CGoogleMapView::OnLogChange,
                   &CGoogleMapView::OnDestinationFileImport, &CGoogleMapView::OnProjectClose,
                   &CGoogleMapView::OnPhotoChange, &CGoogleMapView::OnMediaChange,
                   &CGoogleMapView::OnPhotoSelect, &CGoogleMapView::OnMediaSelect,
                   &CGoogleMapView::OnObjectSelect, &CGoogleMapView::OnTrackSelect,
                   &CGoogleMapView::OnDBModified, &CGoogleMapView::OnPositionChange,
                   &CGoogleMapView::OnPhotoShow, &CGoogleMapView::OnTrackDisplayToggle,
                   &CGoogleMapView::OnPOIChoose>
        m_events;
    MapPhotoLibrary_A* m_photos = nullptr;
    MapPanelsLink_A* m_panels = nullptr;
    MapCommandsLink_A* m_commands = nullptr;
    PageCommandTable m_commandTable;
    MapOverlayCommands m_overlayCommands;
    double m_cursorLat = 0;
    double m_cursorLon = 0;
    bool m_cursorPending = false;
    bool m_tipShown = false;
    // The screen capture's file and its extension.
    QString m_strCapturePath;
    QTimer* m_captureTimer;
};
