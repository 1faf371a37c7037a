// CGoogleMapView: the tracker's web map, a page of the main window's tab container that shows
// the open project on a map page written to a local file (the project's working folder) and
// shown from there. It keeps that page in step with the program without rewriting it: events of
// the program bus become calls of the page's functions. While its tab page is hidden it leaves
// the page alone and remembers what it owes: the rewrite with its view status, the placemark
// and the line to select, the view to zoom to; it catches up when it next gets the focus.
//
// The owner (the main window) sets the tab container, the screen capture flag and the photo
// library, then calls OnInitDialog once.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>
#include <cstdint>
#include <string>

#include "webmap/ui/web_browser.h"

class CMediaFile;
class CPhoto;
class CThinFrame;
class MapPhotoLibrary_A;
class MapViewport;
class QTabWidget;
class quvoWTextBuf_C;
class wivObject_C;
class wivProjectDB;
struct EvtTrackDisplayList;

// The map pane's browser: the program's browser as it is.
class CGoogleMapBrowser : public CWebBrowser2 {
    Q_OBJECT

  public:
    using CWebBrowser2::CWebBrowser2;
};

class CGoogleMapView : public QWidget {
    Q_OBJECT

  public:
    // The browser's place in the pane (held by the thin frame around it).
    static constexpr const char* kBrowserId = "1069";

    // Registers on the program bus.
    explicit CGoogleMapView(QWidget* parent = nullptr);
    // Unregisters from the bus.
    ~CGoogleMapView() override;
    CGoogleMapView(const CGoogleMapView&) = delete;
    CGoogleMapView& operator=(const CGoogleMapView&) = delete;

    // Null: the pane is in no container and counts as visible.
    void SetTabContainer(QTabWidget* container) { m_pTabContainer = container; }
    void SetScreenCapture(bool on) { m_bScreenCapture = on; }
    // Null: no photos (the default until the photo library hands itself in).
    void SetPhotoLibrary(MapPhotoLibrary_A* photos) { m_photos = photos; }
    void SetViewport(MapViewport* viewport) { m_pViewport = viewport; }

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

    // Writes the project's page and shows it. With force false while the pane is hidden the
    // rewrite (with the status text, null for none) is only remembered. reRead first takes the
    // China option afresh.
    void WriteMapPage(bool force, const char16_t* status, bool reRead);
    // Writes one page file and shows it; when it cannot be written the user is told and the
    // page on display stays.
    bool ShowPageFile(const quvoWTextBuf_C& page, const std::u16string& path);

    // The calls of the page's functions. Those that name project objects do nothing without an
    // open project or without the object.
    void CallAppReload();
    void CallOnSelectPOI(wivObject_C* object, bool force);
    void CallOnSelectLine(wivObject_C* line, bool force);
    // Hidden (and not forced): only the shared viewport takes the view.
    void CallWndZoomTo(double longitude, double latitude, int zoomLevel, bool force);
    void CallOnToggleTrackDisplay(const EvtTrackDisplayList* list);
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

    CGoogleMapBrowser* GetBrowser() const { return m_wndBrowser; }
    bool IsPageShown() const { return m_bPageShown; }
    bool IsWritePending() const { return m_bPendingWrite; }
    QString GetCurrentUrl() const { return m_strCurrentUrl; }
    int GetListenerId() const { return m_nListenerId; }

  protected:
    // The pane got the focus: it performs what it owes.
    void focusInEvent(QFocusEvent* event) override;

  private:
    // An object remembered across hidden periods by kind and id, so that one deleted meanwhile
    // is found gone instead of read after it was freed.
    struct ObjectRef {
        uint8_t kind = 0;
        uint32_t id = 0;
    };

    static int32_t OnEventTriggerCallback(int32_t sender, int32_t code, void* payload,
                                          void* userData);
    void OnEventTrigger(int32_t sender, int32_t code, void* payload);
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

    QTabWidget* m_pTabContainer = nullptr;
    bool m_bPendingWrite = false;
    std::u16string m_strPendingStatus;
    ObjectRef m_pSelPoi;
    ObjectRef m_pSelLine;
    MapViewport* m_pViewport;
    bool m_bPageShown = false;
    bool m_bChinaOffset = false;
    bool m_bScreenCapture = false;
    CGoogleMapBrowser* m_wndBrowser;
    CThinFrame* m_frame = nullptr;
    QString m_strCurrentUrl;
    int32_t m_nListenerId;
    MapPhotoLibrary_A* m_photos = nullptr;
};
