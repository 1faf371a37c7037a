// The panes that the main window shows for other parts of the program (web map, area map,
// track list, speed and altitude chart, photo and media panes, activity and statistics pages).
// The window makes each through a factory that the program hands in and reaches it only
// through FramePane_A; a part that has no pane of its own yet is shown by a titled page.
#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <map>

class CTabPageWnds;

class FramePane_A {
  public:
    virtual ~FramePane_A();

    // The pane's window.
    virtual QWidget* Widget() = 0;
    // Loads the pane's own texts again in the UI language.
    virtual void ReloadTexts() {}
    // Shows the state of the program's data now (photo panes), or when next shown.
    virtual void Reload() {}
    // Back to its start-up state: the photo list resets, the photo view forgets its photo.
    virtual void Reset() {}
    // Writes the open project's map page anew and shows it (web map); newRegion when the option
    // of the map region has just changed.
    virtual void WriteMapPage(bool newRegion = false) { (void)newRegion; }
    // Builds the page's right-hand pages in the pane given (activity and statistics pages).
    virtual void CreateTabPages(QWidget* pane) { (void)pane; }
    // The position under the mouse on the web map (the track list hears it).
    virtual void ShowCursorPosition(double longitude, double latitude) {
        (void)longitude, (void)latitude;
    }
    // The pane is still drawing what it was last given (the web map's page has not reported
    // its drawing yet).
    virtual bool IsDrawing() const { return false; }
};

enum class FramePaneKind {
    kWebMap,          // dialog 261 in the map tabs
    kAreaMap,         // the document's view (an AreaMapWnd_A), moved into the map tabs by Reset
    kTrackList,       // dialog 300
    kSpeedAltitude,   // dialog 321
    kPhotoView,       // dialog 253
    kPhotoList,       // dialog 256
    kMediaList,       // dialog 301
    kActivityPage,    // dialog 138
    kStatisticsPage,  // dialog 298
    // Dialogs 310 and 577, pages of the panel tabs after the media list.
    kDestinationList,
    kFinderList,
    // Dialogs 575 and 579, pages of the panel tabs after the finder list.
    kPOIList,
    kRouteList,
};

// Makes the pane as a child of parent; container is the tab page container that shows it
// (null for the activity and statistics pages, which sit in containers of their own).
using FramePaneFactory = std::function<FramePane_A*(CTabPageWnds* container, QWidget* parent)>;
using FramePaneFactories = std::map<FramePaneKind, FramePaneFactory>;

// The factory of the kind, or one that makes a titled page when none was handed in (for the
// area map a page that shows no map: the frame then has no area-map window).
FramePaneFactory PaneFactoryOf(const FramePaneFactories& factories, FramePaneKind kind);

// A page that shows only its title: the pane of a part that has no pane of its own yet.
class CTitledPane : public QWidget, public FramePane_A {
    Q_OBJECT

  public:
    // titleId: the string that names the pane.
    CTitledPane(uint32_t titleId, QWidget* parent);

    QWidget* Widget() override { return this; }
    void ReloadTexts() override;
    void CreateTabPages(QWidget* pane) override;

  private:
    uint32_t m_titleId;
    class QLabel* m_label;
};
