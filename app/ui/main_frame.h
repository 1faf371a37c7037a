// CMainFrame: the tracker's one top-level window. It holds the menu bar, the main tool bar
// with the display time-zone controls, a hidden theme bar, the status bar, and the tab
// containers that arrange the panes of the other parts of the program into three views: Tour,
// Analysis and Statistics. The panes come from the factories the program hands in
// (frame_panes.h).
//
// Menu and tool-bar commands are plugged in by id: SetCommandHandler runs a handler when the
// command is chosen, SetUpdateHandler decides whether it is enabled or checked. A command
// without a handler stays disabled, so a menu item whose work the program does not offer yet
// cannot be chosen.
//
// Nothing polls the commands' states: an item is set only when its state changes, and only on
// the events that can change it. A menu's items are brought up to date as the menu opens. The
// tool bar's buttons after whatever can change what their update handlers read: the active
// project opened, closed or replaced (ProjectChange, ProjectClose), a log read into it
// (LogChange), photos added or removed (PhotoChange), another view tab shown, and every command
// the frame runs; the events of one change come to one pass, once the change is done.
#pragma once

#include <QMainWindow>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "app/main_wnd_link.h"
#include "app/photo_events.h"
#include "app/resource_ids.h"
#include "app/time_zone_list.h"
#include "app/ui/frame_panes.h"
#include "base/ui/posted_pass.h"
#include "store/projects/event_trigger.h"
#include "store/projects/program_events.h"

class AreaMapWnd_A;
class CExtSplitterWnd;
class CExtStatusBarAnimateCtrl;
class CMyStatusBar;
class CTabPageWnds;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QToolBar;
struct MenuItemRes;

// What an update handler decided for a command.
struct CmdState {
    bool enabled = false;
    bool checked = false;
    // The handler set a check (or radio) mark, checked or not.
    bool checkable = false;
};

// What an update handler decides for one command; the frame then sets it on the command's items
// where they differ.
class CCmdUI {
  public:
    CCmdUI(int id, CmdState& state) : m_id(id), m_state(state) {}
    int GetId() const { return m_id; }
    void Enable(bool on) { m_state.enabled = on; }
    // A check mark.
    void SetCheck(bool on) {
        m_state.checkable = true;
        m_state.checked = on;
    }
    // A radio mark: the same look as the check mark in this window.
    void SetRadio(bool on) { SetCheck(on); }

  private:
    int m_id;
    CmdState& m_state;
};

class CMainFrame : public QMainWindow, public MainWndLink_A {
    Q_OBJECT

  public:
    // The view tabs' control id; the menu, the tool bar and the bars are named in
    // app/resource_ids.h.
    static constexpr int kViewTabsId = kCtlViewTabs;
    // The application's name, the second part of every title.
    static const QString& AppName();

    // Loads the system's time zones and registers on the program bus; the windows are built
    // by Create.
    explicit CMainFrame(FramePaneFactories panes);
    ~CMainFrame() override;

    // Builds every bar and pane inside the given frame rectangle (its client width decides
    // the width of the map column). False when a pane's factory made no pane; the frame is
    // then unusable.
    bool Create(const QRect& geometry);
    // Shows and activates the window (in the placement of the saved bar state, when Create
    // found one).
    void ActivateFrame();
    // Moves the area map view into the map tabs, the first time only, and resets the photo
    // panes.
    void Reset();
    // The title: the document's title, " - " and the application's name.
    void OnUpdateFrameTitle(const QString& documentTitle);
    // Sets the frame's own texts and the page titles in the UI language and lets every pane
    // reload its texts.
    void ResetPaneCaptions();
    // Lets the user drop files on the window.
    void DragAcceptFiles();
    // Opens one project file dropped on the window; files of other kinds are refused.
    void SetOpenFileHandler(std::function<void(const QString&)> open) {
        m_openFile = std::move(open);
    }

    // The items of the command in the menus and the tool bar (none when it has none).
    std::vector<QAction*> Actions(int id) const;
    // Runs when the command is chosen; it also enables the command.
    void SetCommandHandler(int id, std::function<void()> handler);
    // Decides the command's state whenever its menu opens, and for its button on the events
    // that change what the tool bar shows (see the top of this file).
    void SetUpdateHandler(int id, std::function<void(CCmdUI&)> update);
    // Runs the update handlers of every command of the menus and the tool bar.
    void UpdateCommandUI();
    // Runs the command as its items do, when it is enabled; for the on-map buttons of the area
    // map, which are no items of the frame.
    void RunCommand(int id);
    // The state the command's update handler gives it (disabled without a handler).
    CmdState QueryCommand(int id);
    // Asked before the user's close of the window goes ahead; false keeps the window open.
    // Closes by the program (CloseWithoutAsking) do not ask.
    void SetCloseQuery(std::function<bool()> query) { m_closeQuery = std::move(query); }
    void CloseWithoutAsking();

    // The area-map window that the track editor shows; the frame's own at first.
    AreaMapWnd_A* GetActiveView() const { return m_activeView; }
    void SetActiveView(AreaMapWnd_A* view) { m_activeView = view; }
    // A new area-map window from the area map's factory; null when the factory makes none.
    AreaMapWnd_A* CreateAreaMapWnd(QWidget* parent);

    FramePane_A* Pane(FramePaneKind kind) const;
    // The position under the mouse on the web map, passed on to the track list.
    void ShowCursorPosition(double longitude, double latitude);
    // The stored user-defined grid (five numbers) and, for slot 0, 1 or 2, that stored datum
    // (five numbers); slot -1 leaves datum untouched.
    void GetDefinedCoordParams(double grid[5], double datum[5], int slot) const;
    CTabPageWnds* ViewTabs() const { return m_viewTabs; }
    CTabPageWnds* MapTabs() const { return m_mapTabs; }
    CTabPageWnds* PanelTabs() const { return m_panelTabs; }
    CExtSplitterWnd* TourSplitter() const { return m_tourSplitter; }
    CExtSplitterWnd* AnalysisSplitter() const { return m_analysisSplitter; }
    CExtSplitterWnd* StatisticsSplitter() const { return m_statisticsSplitter; }
    QToolBar* MainToolBar() const { return m_mainToolBar; }
    QToolBar* ThemeBar() const { return m_themeBar; }
    QComboBox* TimeZoneCombo() const { return m_timeZoneCombo; }
    QCheckBox* DaylightSavingBox() const { return m_daylightSaving; }
    CMyStatusBar* StatusBar() const { return m_statusBar; }
    const CTimeZoneList& TimeZones() const { return m_timeZones; }
    // The frame's key on the program bus, the sender of what it fires.
    int32_t ListenerId() const { return m_eventKey.Get(); }

    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    void WriteMapPage(bool newRegion = false) override;
    // The menus and the tool bar's texts in the UI language, then ResetPaneCaptions.
    void ResetLocalizedResources() override;
    std::unique_ptr<ProgressRunner_A> CreateProgress() override;
    void SelectPanelTab(int32_t page) override;
    void WaitUntilDrawn(int32_t maxMs) override;
    void ShowAboutBox() override;

  signals:
    // The window was closed and its state saved: the program ends.
    void Closed();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void i_CreateMenuAndToolBar();
    // The window's keys: Ctrl+P, F6, Shift+F6 and Ctrl+Shift+Alt+R.
    void i_CreateAccelerators();
    void i_CreateMenus(const std::vector<MenuItemRes>& items, QMenu* menu);
    // Gives the items of the menu (or of the menu bar) the texts of the resource they were
    // built from.
    void i_RetextMenus(const std::vector<MenuItemRes>& items, QWidget* menu);
    QAction* AddCommandAction(int id, const QString& text, QObject* parent);
    void i_CreateDispTimeZoneCtrl();
    bool i_CreateDockedPanes();
    // The Tour view; each step below is false when a pane's factory made no pane.
    bool i_CreatePanes();
    // One of the Analysis and Statistics views: a page with a splitter, the page's container
    // in the left column and its own pages in the right one.
    bool CreateSideView(uint32_t titleId, FramePaneKind kind, CTabPageWnds*& page,
                        CExtSplitterWnd*& splitter, CTabPageWnds*& container);
    // Makes the pane inside a thin border window and adds that to the container's pages.
    bool AddBorderedPane(FramePaneKind kind, CTabPageWnds* container, uint32_t titleId);
    void i_DockToolbar();
    void i_OnAddRemoveMenuItem(QMenu* menu);
    void OnCommand(int id);
    void UpdateActions(const QList<QAction*>& actions);
    void UpdateCommand(int id);
    // Brings the tool bar's buttons up to date once the events under way are done, in one pass
    // however many events asked for it.
    void RequestToolBarUpdate();
    // A change that may alter what the tool bar's buttons show.
    template <class Event>
    void OnStateChange(const Event&) {
        RequestToolBarUpdate();
    }
    // The page of the pane's window in the container, its border window included; -1 when
    // it has none.
    static int PageOf(CTabPageWnds* container, FramePane_A* pane);
    static void SetPageTitle(CTabPageWnds* container, QWidget* page, uint32_t titleId);
    void DestroyWindow();

    struct Command {
        std::function<void()> handler;
        std::function<void(CCmdUI&)> update;
    };

    FramePaneFactories m_paneFactories;
    std::map<FramePaneKind, FramePane_A*> m_panes;
    QToolBar* m_mainToolBar = nullptr;
    QToolBar* m_themeBar = nullptr;
    CTabPageWnds* m_viewTabs = nullptr;
    CTabPageWnds* m_tourPage = nullptr;
    CExtSplitterWnd* m_tourSplitter = nullptr;
    CTabPageWnds* m_mapTabs = nullptr;
    CTabPageWnds* m_panelTabs = nullptr;
    CTabPageWnds* m_analysisPage = nullptr;
    CExtSplitterWnd* m_analysisSplitter = nullptr;
    CTabPageWnds* m_activityContainer = nullptr;
    CTabPageWnds* m_statisticsPage = nullptr;
    CExtSplitterWnd* m_statisticsSplitter = nullptr;
    CTabPageWnds* m_statisticsContainer = nullptr;
    CMyStatusBar* m_statusBar = nullptr;
    CExtStatusBarAnimateCtrl* m_animation = nullptr;
    CTimeZoneList m_timeZones;
    QLabel* m_timeZoneLabel = nullptr;
    QComboBox* m_timeZoneCombo = nullptr;
    QCheckBox* m_daylightSaving = nullptr;
    // The panes listen for themselves; the frame hears the changes its buttons follow, and its
    // key is the sender of its own events.
    CEventListener<
        &CMainFrame::OnStateChange<EvtProjectChange>, &CMainFrame::OnStateChange<EvtProjectClose>,
        &CMainFrame::OnStateChange<EvtLogChange>, &CMainFrame::OnStateChange<EvtPhotoChange>>
        m_eventKey{this};
    std::map<int, std::vector<QAction*>> m_actions;
    std::map<int, Command> m_commands;
    PostedPass m_toolBarUpdate;
    AreaMapWnd_A* m_activeView = nullptr;
    std::function<bool()> m_closeQuery;
    std::function<void(const QString&)> m_openFile;
    bool m_destroyed = false;
    int m_waitCursors = 0;
};

// When the main window's active view is an area-map window, hides its popups (before a dialog
// opens over the map).
void HideActiveMapPopups();
// Redraws the main window's active area-map window, when there is one: a dialog opening over the
// map leaves no stale hover feedback or rubber line on it.
void RefreshActiveMapWnd();
