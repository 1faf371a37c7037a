/*
 * Builds the main window, fills it with panes and runs its commands. Create makes the area map's
 * view, the menus and bars, then the docked panes, and restores the saved layout once all of these
 * exist. The panes it builds are kept by kind in m_panes, where Pane finds them. Menu items and
 * tool-bar buttons are kept by command id in m_actions and the functions behind them in
 * m_commands; UpdateCommand carries the state found by QueryCommand to the items, and OnCommand
 * runs the handler. Closing passes through closeEvent to DestroyWindow, which saves the layout and
 * unlinks the window.
 */
#include "app/ui/main_frame.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QShortcut>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <set>

#include "app/app_profile.h"
#include "app/bar_resources.h"
#include "app/coordinate_text.h"
#include "app/debug_dump_file.h"
#include "app/options_store.h"
#include "app/resource_ids.h"
#include "app/ui/about_dlg.h"
#include "app/ui/area_map_wnd.h"
#include "app/ui/cmd_progress_dialog.h"
#include "app/ui/localized_text.h"
#include "app/ui/splitter_wnd.h"
#include "app/ui/status_bar.h"
#include "app/ui/tab_page_wnds.h"
#include "app/ui_languages.h"

namespace {

// How often a wait for the views looks whether they have drawn.
constexpr int kDrawnLookMs = 10;

// Commands whose items the frame takes out of every menu before it opens, in this order;
// their handlers stay.
constexpr int kPrunedBeforeAbout[] = {kCmdDownloadAgps, kCmdBrescovanPlanner};
constexpr int kPrunedAfterAbout[] = {
    kCmdImportDestinationFile, kCmdExportDestinationFile,  kCmdUsersManual,     kCmdExportAsHtml,
    kCmdUploadToFacebook,      kCmdManageUploadedProjects, kCmdUploadToJogNote, kCmdImportPoi,
    kCmdImportPoiLine};
// Written without a dot because QFileInfo::suffix returns the part after the last dot.
const QString kProjectFileSuffix = QStringLiteral("ulvom");

// The project files among the dropped items, in their order: local files of the project
// file's extension in any letter case.
QStringList DroppedProjectFiles(const QMimeData* data) {
    QStringList files;
    if (!data) return files;
    for (const QUrl& url : data->urls()) {
        // A URL that is not a local file gives an empty path and is skipped.
        const QString path = url.toLocalFile();
        if (!path.isEmpty() &&
            QFileInfo(path).suffix().compare(kProjectFileSuffix, Qt::CaseInsensitive) == 0) {
            files << path;
        }
    }
    return files;
}

// Tool-bar buttons taken off the main tool bar when it is docked.
constexpr int kPrunedButtons[] = {kCmdDownloadAgps, kCmdExportAsHtml, kCmdUploadToFacebook,
                                  kCmdUploadToJogNote};

// Bar state and placement, kept in the window profile for the time of one run.
const std::u16string kBarStateSection = u"BarState";
const char16_t* const kBarStateValue = u"State";
const char16_t* const kPlacementValue = u"Placement";

void Trace(const char16_t* text) {
    CDebugDumpFile::Instance().WriteLine(text);
}

QString IdName(int id) {
    return QString::number(id);
}

// A button's text is its command's status text; the tool tip follows the line feed.
void SetButtonTexts(QAction* button, uint32_t id) {
    button->setText(LocalizedText(id));
    // For the string "Open\nOpens a project" the button shows "Open" and the tip is "Opens a
    // project". A string without a line feed leaves the tool tip as it was.
    const QString tip = LocalizedMessage(id);
    const qsizetype lineFeed = tip.indexOf(u'\n');
    if (lineFeed >= 0) button->setToolTip(tip.mid(lineFeed + 1));
}

QByteArray ProfileBytes(const char16_t* name) {
    const std::string bytes = ReadAppProfileBytes(kBarStateSection, name);
    // The size is passed along because the saved state is binary and may hold zero bytes, at which
    // a plain C string would end.
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

void WriteProfileBytes(const char16_t* name, const QByteArray& bytes) {
    WriteAppProfileBytes(kBarStateSection, name,
                         std::string(bytes.constData(), static_cast<size_t>(bytes.size())));
}

// A tab container whose pages are switched by the program only.
CTabPageWnds* PageContainer(QWidget* parent) {
    auto* container = new CTabPageWnds(parent);
    container->tabBar()->hide();
    container->setDocumentMode(true);
    return container;
}

// The right-hand column of a view, into which its page builds its own pages.
QWidget* ColumnPane(QWidget* parent) {
    auto* pane = new QWidget(parent);
    // The layout is needed even while the column is empty: CTitledPane::CreateTabPages adds its
    // page only to a pane that has one.
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    return pane;
}

}  // namespace

// --- Construction -----------------------------------------------------------------------------

const QString& CMainFrame::AppName() {
    static const QString name = QStringLiteral("Pellamoor Dravensor daze");
    return name;
}

CMainFrame::CMainFrame(FramePaneFactories panes)
    : m_paneFactories(std::move(panes)), m_toolBarUpdate(this, [this] {
          // A requested update may come after the window has closed or before the bar exists, so
          // both are checked when it runs.
          if (!m_destroyed && m_mainToolBar) UpdateActions(m_mainToolBar->actions());
      }) {
    // The records must be there before Create, which fills the time-zone box from them.
    m_timeZones.Load();
}

CMainFrame::~CMainFrame() {
    // Covers a window deleted without having been closed. The link is cleared only while it still
    // names this window, so another window's link is left alone.
    if (GetMainWndIfCreated() == this) SetMainWndLink(nullptr);
}

bool CMainFrame::Create(const QRect& geometry) {
    setGeometry(geometry);
    setMinimumSize(200, 200);
    OnUpdateFrameTitle(QString());
    // The document's view starts as a child of the frame; Reset moves it into the map tabs.
    FramePane_A* view = PaneFactoryOf(m_paneFactories, FramePaneKind::kAreaMap)(nullptr, this);
    // A factory handed in may return null. Create then stops before any menu or bar has been made.
    if (!view) return false;
    view->Widget()->hide();
    m_panes[FramePaneKind::kAreaMap] = view;
    // The cast gives null for a titled page, which is no area map.
    m_activeView = dynamic_cast<AreaMapWnd_A*>(view);

    Trace(u">>Get preset language setting from registry\n");
    // Comes before the menus, bars and docked panes, which load their texts while they are being
    // built.
    InitUILanguage();
    // The command manager's profile, commands and customize site belong to another window
    // kit: the steps keep their trace texts.
    Trace(u">>g_CmdManager->ProfileWndAdd\n");
    Trace(u">>CMainFrame::_UpdateCommandManager\n");
    Trace(u">>Register command manager\n");
    i_CreateMenuAndToolBar();
    i_CreateAccelerators();
    if (!i_CreateDockedPanes()) return false;
    // Needs the tool bar from i_CreateMenuAndToolBar and the view tabs from i_CreateDockedPanes,
    // so it can come no earlier.
    i_DockToolbar();
    Trace(u">>CMainFrame::_ConfigureCustomizeSite\n");
    Trace(u">>CExtControlBar::ProfileBarStateLoad\n");
    // Qt matches saved bars by object name, so the bars must have been made, named and added by
    // now. When nothing was saved, the bytes are empty, the restore fails and the layout just
    // built stays.
    restoreState(ProfileBytes(kBarStateValue));
    restoreGeometry(ProfileBytes(kPlacementValue));
    ResetPaneCaptions();

    // The view tabs' commands show which view is in front.
    connect(m_viewTabs, &QTabWidget::currentChanged, this, &CMainFrame::RequestToolBarUpdate);
    UpdateActions(m_mainToolBar->actions());
    SetCommandHandler(kCmdExit, [this] { close(); });
    // The link is set last, so code that reaches the frame through GetMainWndIfCreated finds it
    // fully built.
    SetMainWndLink(this);
    return true;
}

// --- Menus and bars ---------------------------------------------------------------------------

void CMainFrame::i_CreateAccelerators() {
    // The keys run their command as its menu item would: only while it is enabled.
    const struct {
        QKeySequence keys;
        int id;
    } accelerators[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_P), kCmdPrint},
        {QKeySequence(Qt::Key_F6), kCmdNextPane},
        {QKeySequence(Qt::SHIFT | Qt::Key_F6), kCmdPrevPane},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::ALT | Qt::Key_R), kCmdNothingKey},
    };
    for (const auto& accelerator : accelerators) {
        auto* shortcut = new QShortcut(accelerator.keys, this);
        const int id = accelerator.id;
        connect(shortcut, &QShortcut::activated, this, [this, id] { RunCommand(id); });
    }
}

void CMainFrame::i_CreateMenuAndToolBar() {
    Trace(u">>CMainFrame::i_CreateMenuAndToolBar\n");
    menuBar()->setObjectName(IdName(kBarMenu));
    // With a null menu the top-level popups go to the menu bar.
    i_CreateMenus(LoadMenuResource(kMenuMain), nullptr);

    m_mainToolBar = new QToolBar(this);
    m_mainToolBar->setObjectName(IdName(kBarMainTool));
    m_mainToolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    for (uint32_t id : LoadToolBarResource(kToolBarMain)) {
        // An id of 0 marks a separator in the tool-bar resource.
        if (id == 0) {
            m_mainToolBar->addSeparator();
            continue;
        }
        // The tool bar is the button's parent, and that is how i_DockToolbar and
        // ResetLocalizedResources tell buttons from menu items of the same command.
        QAction* button = AddCommandAction(static_cast<int>(id), QString(), m_mainToolBar);
        SetButtonTexts(button, id);
        m_mainToolBar->addAction(button);
    }

    m_themeBar = new QToolBar(this);
    m_themeBar->setObjectName(IdName(kBarTheme));

    m_statusBar = new CMyStatusBar(this);
    setStatusBar(m_statusBar);
    m_animation = new CExtStatusBarAnimateCtrl(m_statusBar);
    // Comes after the tool bar has its buttons: the time-zone controls are made as its children
    // and are added at its end.
    i_CreateDispTimeZoneCtrl();
}

void CMainFrame::i_CreateMenus(const std::vector<MenuItemRes>& items, QMenu* menu) {
    for (const MenuItemRes& item : items) {
        if (item.popup) {
            const QString text = QString::fromStdU16String(item.text);
            QMenu* popup = menu ? menu->addMenu(text) : menuBar()->addMenu(text);
            // Pruning comes first, so UpdateActions is handed only the items that remain in the
            // popup. The states are brought up to date at each opening, which is why menu items
            // need no refresh while their menu is closed.
            connect(popup, &QMenu::aboutToShow, this, [this, popup] {
                i_OnAddRemoveMenuItem(popup);
                UpdateActions(popup->actions());
            });
            // Fills the popup by recursion. With a null menu, as in the outermost call, separators
            // and plain items are passed over and only popups are made.
            i_CreateMenus(item.items, popup);
        } else if (item.IsSeparator()) {
            if (menu) menu->addSeparator();
        } else if (menu) {
            QAction* action = AddCommandAction(static_cast<int>(item.id),
                                               QString::fromStdU16String(item.text), menu);
            action->setStatusTip(LocalizedText(item.id));
            menu->addAction(action);
        }
    }
}

QAction* CMainFrame::AddCommandAction(int id, const QString& text, QObject* parent) {
    auto* action = new QAction(text, parent);
    action->setObjectName(IdName(id));
    // An item starts disabled and stays so until UpdateCommand sets its state, when its menu opens
    // or a handler is registered.
    action->setEnabled(false);
    connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    // One id may have several actions, such as a menu item and a tool-bar button; UpdateCommand
    // sets them all together.
    m_actions[id].push_back(action);
    return action;
}

void CMainFrame::i_CreateDispTimeZoneCtrl() {
    Trace(u">>CMainFrame::i_CreateDispTimeZoneCtrl\n");
    const QFont font = QApplication::font();
    m_timeZoneLabel = new QLabel(LocalizedText(kStrDisplayTimeZone), m_mainToolBar);
    m_timeZoneLabel->setObjectName(IdName(kBarTimeZoneLabel));
    m_timeZoneLabel->setFont(font);
    m_timeZoneLabel->setContentsMargins(5, 0, 5, 0);

    m_timeZoneCombo = new QComboBox(m_mainToolBar);
    m_timeZoneCombo->setObjectName(IdName(kBarTimeZoneCombo));
    m_timeZoneCombo->setFont(font);
    m_timeZoneCombo->setFixedWidth(200);
    m_timeZoneCombo->setMaxVisibleItems(20);
    m_timeZoneCombo->view()->setMinimumWidth(450);
    for (const TimeZoneRecord& zone : m_timeZones.Records()) {
        m_timeZoneCombo->addItem(QString::fromStdU16String(zone.displayName),
                                 QString::fromStdU16String(zone.standardName));
    }
    // Sorting breaks the match between row numbers and record numbers, so the preset below is
    // found by its text. The standard name is stored as the row's data and moves with it.
    m_timeZoneCombo->model()->sort(0);
    // No zone is chosen at first; a preset that equals no record's standard name leaves the box
    // empty.
    m_timeZoneCombo->setCurrentIndex(-1);
    const std::u16string preset = Opt_GetDispTimeZone();
    for (const TimeZoneRecord& zone : m_timeZones.Records()) {
        if (zone.standardName != preset) continue;
        m_timeZoneCombo->setCurrentIndex(m_timeZoneCombo->findText(
            QString::fromStdU16String(zone.displayName), Qt::MatchStartsWith));
        break;
    }

    m_daylightSaving = new QCheckBox(LocalizedText(kStrDaylightSavingTime), m_mainToolBar);
    m_daylightSaving->setObjectName(IdName(kBarDaylightSaving));
    m_daylightSaving->setFont(font);
    m_daylightSaving->setChecked(Opt_GetDaylightSaving() == 1);

    for (QWidget* control :
         {static_cast<QWidget*>(m_timeZoneLabel), static_cast<QWidget*>(m_timeZoneCombo),
          static_cast<QWidget*>(m_daylightSaving)}) {
        // addWidget returns the action that places the control in the bar. Its name is a number
        // like a command's, but UpdateActions passes over ids that are not in m_actions.
        m_mainToolBar->addWidget(control)->setObjectName(control->objectName());
    }
}

void CMainFrame::i_DockToolbar() {
    Trace(u">>CMainFrame::i_DockToolbar\n");
    m_mainToolBar->setAllowedAreas(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, m_mainToolBar);
    for (int id : kPrunedButtons) {
        const auto found = m_actions.find(id);
        if (found == m_actions.end()) continue;
        for (auto it = found->second.begin(); it != found->second.end();) {
            // Menu items of the same command are in this vector too, with their menu as parent,
            // and are kept.
            if ((*it)->parent() != m_mainToolBar) {
                ++it;
                continue;
            }
            m_mainToolBar->removeAction(*it);
            // Deleting and erasing belong together: a pointer left in m_actions would be used by
            // the next UpdateCommand after its action is gone. erase returns the following
            // position, so the loop does not advance by itself here.
            delete *it;
            it = found->second.erase(it);
        }
    }
    m_viewTabs->tabBar()->setVisible(Opt_GetShowViewTab() == 1);
    addToolBar(Qt::TopToolBarArea, m_themeBar);
    m_themeBar->hide();
}

void CMainFrame::ResetLocalizedResources() {
    Trace(u">>CMainFrame::ResetLocalizedResources\n");
    Trace(u">>CMainFrame::_UpdateCommandManager\n");
    Trace(u">>CMainFrame::_ConfigureCustomizeSite\n");
    // The menus keep their items, handlers and states: only the texts change. Pruned items are
    // out of their menus but still belong to them, so they get the new texts too.
    i_RetextMenus(LoadMenuResource(kMenuMain), menuBar());
    // The menu items have their new texts from the call above; this loop is for the tool-bar
    // buttons, known by their parent.
    for (const auto& [id, actions] : m_actions) {
        for (QAction* action : actions) {
            if (action->parent() == m_mainToolBar)
                SetButtonTexts(action, static_cast<uint32_t>(id));
        }
    }
    ResetPaneCaptions();
    m_statusBar->showMessage(LocalizedText(kStrReady));
}

void CMainFrame::i_RetextMenus(const std::vector<MenuItemRes>& items, QWidget* menu) {
    QList<QMenu*> popups;
    // Popups are paired by position: the first popup of the resource renames the first submenu,
    // the second the second. The menu resource of each language must therefore list its popups in
    // the same order.
    for (QAction* action : menu->actions()) {
        if (action->menu()) popups << action->menu();
    }
    qsizetype next = 0;
    for (const MenuItemRes& item : items) {
        if (item.popup) {
            // When the resource has more popups than the menu, the rest of this level is left
            // unchanged.
            if (next >= popups.size()) return;
            QMenu* popup = popups[next++];
            popup->setTitle(QString::fromStdU16String(item.text));
            i_RetextMenus(item.items, popup);
        } else if (!item.IsSeparator()) {
            // Plain items are looked up by id and parent, not by position, since pruned ones no
            // longer appear in menu->actions().
            for (QAction* action : Actions(static_cast<int>(item.id))) {
                if (action->parent() != menu) continue;
                action->setText(QString::fromStdU16String(item.text));
                action->setStatusTip(LocalizedText(item.id));
            }
        }
    }
}

void CMainFrame::i_OnAddRemoveMenuItem(QMenu* menu) {
    Trace(u">>CMainFrame::i_OnAddRemoveMenuItem\n");
    const auto remove = [menu](int id) {
        // actions() returns a list of its own, so removing from the menu does not disturb the
        // loop. removeAction takes the item out without deleting it: it still belongs to the menu
        // and stays in m_actions.
        for (QAction* action : menu->actions()) {
            if (action->objectName() == IdName(id)) menu->removeAction(action);
        }
    };
    for (int id : kPrunedBeforeAbout) remove(id);
    for (QAction* action : menu->actions()) {
        // Set at each opening, because ResetLocalizedResources puts the resource's text back on
        // the item.
        if (action->objectName() == IdName(kCmdAbout)) action->setText("About " + AppName());
    }
    for (int id : kPrunedAfterAbout) remove(id);
}

// --- Panes ------------------------------------------------------------------------------------

bool CMainFrame::i_CreateDockedPanes() {
    m_viewTabs = new CTabPageWnds(this);
    m_viewTabs->setObjectName(IdName(kCtlViewTabs));
    setCentralWidget(m_viewTabs);
    // The order of the calls is the order of the view tabs: tour, analysis, statistics. The first
    // failure ends the chain, and Create then returns false.
    return i_CreatePanes() &&
           CreateSideView(kStrAnalysis, FramePaneKind::kActivityPage, m_analysisPage,
                          m_analysisSplitter, m_activityContainer) &&
           CreateSideView(kStrStatistics, FramePaneKind::kStatisticsPage, m_statisticsPage,
                          m_statisticsSplitter, m_statisticsContainer);
}

bool CMainFrame::i_CreatePanes() {
    m_tourPage = PageContainer(m_viewTabs);
    m_viewTabs->addTab(m_tourPage, LocalizedText(kStrTour));
    m_tourSplitter = new CExtSplitterWnd(m_tourPage);
    // The tour page holds a single page, the splitter. Its hidden tab bar never shows a title, so
    // the text is empty.
    m_tourPage->addTab(m_tourSplitter, QString());

    m_mapTabs = new CTabPageWnds(m_tourSplitter);
    m_tourSplitter->AddColumn(m_mapTabs);
    Trace(u">>m_wndGoogleMapView.Create\n");
    // The web map becomes page 0 of the map tabs. Reset adds the area map after it, and
    // ResetPaneCaptions counts on finding that at page 1.
    if (!AddBorderedPane(FramePaneKind::kWebMap, m_mapTabs, kStrGoogleMap)) return false;

    m_panelTabs = new CTabPageWnds(m_tourSplitter);
    m_tourSplitter->AddColumn(m_panelTabs);
    // The order of the rows is the order of the pages, and SelectPanelTab takes that number: the
    // track list is 0, the photo list 3, the media list 4. A row put in earlier would shift those
    // after it.
    const struct {
        const char16_t* trace;
        FramePaneKind kind;
        uint32_t titleId;
    } panels[] = {
        {u">>m_wndTrackObjListView.Create\n", FramePaneKind::kTrackList, kStrTrackList},
        {u">>m_wndSpeedAltitudeView.Create\n", FramePaneKind::kSpeedAltitude,
         kStrSpeedAltitudeView},
        {u">>m_wndPhotoMgrDlg.Create\n", FramePaneKind::kPhotoView, kStrPhotoView},
        {u">>m_wndPhotoListDlg.Create\n", FramePaneKind::kPhotoList, kStrPhotoList},
        {nullptr, FramePaneKind::kMediaList, kStrMediaList},
        // After the pages that the commands choose by their place.
        {nullptr, FramePaneKind::kDestinationList, kStrDestinationsPage},
        {nullptr, FramePaneKind::kFinderList, kStrFinderListPage},
        {nullptr, FramePaneKind::kPOIList, kStrPOIListPage},
        {nullptr, FramePaneKind::kRouteList, kStrRouteListPage},
    };
    for (const auto& panel : panels) {
        if (panel.trace) Trace(panel.trace);
        if (!AddBorderedPane(panel.kind, m_panelTabs, panel.titleId)) return false;
    }

    // A narrow window keeps room for the panels beside the map.
    m_tourSplitter->SetColumnInfo(0, width() <= 1000 ? 600 : 850, 150);
    m_tourSplitter->SetColumnInfo(1, 250, 150);
    return true;
}

bool CMainFrame::AddBorderedPane(FramePaneKind kind, CTabPageWnds* container, uint32_t titleId) {
    auto* border = new QFrame(container);
    border->setFrameStyle(QFrame::Box | QFrame::Plain);
    border->setLineWidth(1);
    auto* layout = new QVBoxLayout(border);
    layout->setContentsMargins(1, 1, 1, 1);
    // The pane is made as a child of the border frame, so the page in the container is the frame
    // and not the pane's own widget. PageOf walks up the parents for this reason.
    FramePane_A* pane = PaneFactoryOf(m_paneFactories, kind)(container, border);
    if (!pane) return false;
    layout->addWidget(pane->Widget());
    // Choosing the page gives the pane the focus: panes catch up with what they owe then.
    border->setFocusProxy(pane->Widget());
    container->addTab(border, LocalizedText(titleId));
    // A pane is entered only once it sits in its page, so Pane returns null for one whose factory
    // failed.
    m_panes[kind] = pane;
    return true;
}

bool CMainFrame::CreateSideView(uint32_t titleId, FramePaneKind kind, CTabPageWnds*& page,
                                CExtSplitterWnd*& splitter, CTabPageWnds*& container) {
    // page, splitter and container are references to the caller's members and are set step by
    // step; after a failure they already point to the widgets made so far.
    page = PageContainer(m_viewTabs);
    m_viewTabs->addTab(page, LocalizedText(titleId));
    splitter = new CExtSplitterWnd(page);
    page->addTab(splitter, QString());
    container = PageContainer(splitter);
    splitter->AddColumn(container);
    // The container argument is null because this pane sits in a container of its own and not
    // among the map or panel tabs.
    FramePane_A* pane = PaneFactoryOf(m_paneFactories, kind)(nullptr, container);
    if (!pane) return false;
    container->addTab(pane->Widget(), QString());
    // Choosing the view gives the page the focus.
    m_viewTabs->AddTabWnd(m_viewTabs->indexOf(page), pane->Widget());
    QWidget* right = ColumnPane(splitter);
    splitter->AddColumn(right);
    // The right-hand column already has its layout and its place in the splitter when the pane
    // adds its pages to it.
    pane->CreateTabPages(right);
    splitter->SetColumnInfo(0, 250, 150);
    splitter->SetColumnInfo(1, 650, 150);
    m_panes[kind] = pane;
    return true;
}

FramePane_A* CMainFrame::Pane(FramePaneKind kind) const {
    // A kind that has not been built gives null, so callers test the result before they use it.
    const auto found = m_panes.find(kind);
    return found == m_panes.end() ? nullptr : found->second;
}

namespace {

AreaMapWnd_A* ActiveMapWnd() {
    // The result is null when there is no main window, when it is not a CMainFrame or when it has
    // no active view. The two functions below can thus be called at any time, as IconListDialog
    // does while it is being built.
    auto* frame = dynamic_cast<CMainFrame*>(GetMainWndIfCreated());
    return frame ? frame->GetActiveView() : nullptr;
}

}  // namespace

void HideActiveMapPopups() {
    if (AreaMapWnd_A* view = ActiveMapWnd()) view->HidePopups();
}

void RefreshActiveMapWnd() {
    if (AreaMapWnd_A* view = ActiveMapWnd()) view->Redraw();
}

void CMainFrame::ShowCursorPosition(double longitude, double latitude) {
    if (FramePane_A* trackList = Pane(FramePaneKind::kTrackList))
        trackList->ShowCursorPosition(longitude, latitude);
}

// Passes the call on to the free function of the same name; without the leading colons it would
// call itself without end.
void CMainFrame::GetDefinedCoordParams(double grid[5], double datum[5], int slot) const {
    ::GetDefinedCoordParams(grid, datum, slot);
}

int CMainFrame::PageOf(CTabPageWnds* container, FramePane_A* pane) {
    if (!container || !pane) return -1;
    // Climbs from the pane's widget until a parent turns out to be a page of the container. A
    // bordered pane is found at its frame, the area map at its own widget.
    for (QWidget* window = pane->Widget(); window; window = window->parentWidget()) {
        const int page = container->indexOf(window);
        if (page >= 0) return page;
        // Above the container there can be no page of it, so the search ends with -1.
        if (window == container) break;
    }
    return -1;
}

void CMainFrame::SetPageTitle(CTabPageWnds* container, QWidget* page, uint32_t titleId) {
    const int index = container ? container->indexOf(page) : -1;
    if (index >= 0) container->setTabText(index, LocalizedText(titleId));
}

void CMainFrame::Reset() {
    FramePane_A* view = Pane(FramePaneKind::kAreaMap);
    // Only a view that is not yet among the map tabs is moved there, so a second Reset does not
    // add it twice.
    if (view && PageOf(m_mapTabs, view) < 0) {
        // addTab gives the view its new parent; until now it was a hidden child of the frame.
        m_mapTabs->addTab(view->Widget(), LocalizedText(kStrTrackEditor));
        view->Widget()->show();
    }
    if (FramePane_A* photoList = Pane(FramePaneKind::kPhotoList)) photoList->Reset();
    if (FramePane_A* photoView = Pane(FramePaneKind::kPhotoView)) photoView->Reset();
}

void CMainFrame::ResetPaneCaptions() {
    m_timeZoneLabel->setText(LocalizedText(kStrDisplayTimeZone));
    m_daylightSaving->setText(LocalizedText(kStrDaylightSavingTime));
    struct PageTitle {
        CTabPageWnds* container;
        FramePaneKind kind;
        uint32_t titleId;
    };
    const PageTitle titles[] = {
        {m_mapTabs, FramePaneKind::kWebMap, kStrGoogleMap},
        {m_panelTabs, FramePaneKind::kPhotoView, kStrPhotoView},
        {m_panelTabs, FramePaneKind::kPhotoList, kStrPhotoList},
        {m_panelTabs, FramePaneKind::kSpeedAltitude, kStrSpeedAltitudeView},
        {m_panelTabs, FramePaneKind::kTrackList, kStrTrackList},
        {m_panelTabs, FramePaneKind::kDestinationList, kStrDestinationsPage},
        {m_panelTabs, FramePaneKind::kFinderList, kStrFinderListPage},
        {m_panelTabs, FramePaneKind::kPOIList, kStrPOIListPage},
        {m_panelTabs, FramePaneKind::kRouteList, kStrRouteListPage},
        {m_panelTabs, FramePaneKind::kMediaList, kStrMediaList},
    };
    for (const PageTitle& title : titles) {
        FramePane_A* pane = Pane(title.kind);
        // PageOf also takes a null pane and gives -1, so a pane that was not built is passed over.
        const int page = PageOf(title.container, pane);
        if (page >= 0) title.container->setTabText(page, LocalizedText(title.titleId));
        // The web map gets a new page title but is not asked to reload its own texts.
        if (pane && title.kind != FramePaneKind::kWebMap) pane->ReloadTexts();
    }
    // The track editor's page shows whichever area-map window is active.
    if (m_mapTabs->count() > 1) m_mapTabs->setTabText(1, LocalizedText(kStrTrackEditor));
    SetPageTitle(m_viewTabs, m_tourPage, kStrTour);
    SetPageTitle(m_viewTabs, m_analysisPage, kStrAnalysis);
    if (FramePane_A* activity = Pane(FramePaneKind::kActivityPage)) activity->ReloadTexts();
    SetPageTitle(m_viewTabs, m_statisticsPage, kStrStatistics);
    if (FramePane_A* statistics = Pane(FramePaneKind::kStatisticsPage)) statistics->ReloadTexts();
    // Comes last, when the pages and panes already carry their new texts.
    for (CExtSplitterWnd* splitter : {m_tourSplitter, m_analysisSplitter, m_statisticsSplitter}) {
        if (splitter) splitter->UpdateMinimumWidths();
    }
}

// --- Window -----------------------------------------------------------------------------------

void CMainFrame::ActivateFrame() {
    show();
    raise();
    activateWindow();
}

void CMainFrame::OnUpdateFrameTitle(const QString& documentTitle) {
    setWindowTitle(documentTitle + " - " + AppName());
}

void CMainFrame::DragAcceptFiles() {
    setAcceptDrops(true);
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    // The drag is accepted on the same terms as the drop: there must be a function to open files
    // and at least one project file. Other files dropped along with it are left out.
    if (m_openFile && !DroppedProjectFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void CMainFrame::dropEvent(QDropEvent* event) {
    const QStringList files = DroppedProjectFiles(event->mimeData());
    if (!m_openFile || files.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    activateWindow();
    for (const QString& file : files) m_openFile(file);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // The query may refuse the close, and the window then stays open with nothing saved or
    // unlinked. Once DestroyWindow has run, the question is not asked again.
    if (!m_destroyed && m_closeQuery && !m_closeQuery()) {
        event->ignore();
        return;
    }
    DestroyWindow();
    event->accept();
}

void CMainFrame::CloseWithoutAsking() {
    // With the query gone, closeEvent goes straight on to DestroyWindow. The query is not put
    // back.
    m_closeQuery = nullptr;
    close();
}

void CMainFrame::DestroyWindow() {
    if (m_destroyed) return;
    // Set before anything else is done, so that a second call, even one made by a receiver of
    // Closed, returns at once and the layout is written only once.
    m_destroyed = true;
    Trace(u">>CExtControlBar::ProfileBarStateSave\n");
    WriteProfileBytes(kBarStateValue, saveState());
    WriteProfileBytes(kPlacementValue, saveGeometry());
    if (GetMainWndIfCreated() == this) SetMainWndLink(nullptr);
    // Sent last: receivers find the layout saved and the link already cleared.
    emit Closed();
}

void CMainFrame::BeginWaitCursor() {
    // Calls may nest: after two begins the first end only lowers the count from 2 to 1, and the
    // second restores the cursor. An end without a begin does nothing, so the count never falls
    // below 0.
    if (m_waitCursors++ == 0) QApplication::setOverrideCursor(Qt::WaitCursor);
}

void CMainFrame::EndWaitCursor() {
    if (m_waitCursors > 0 && --m_waitCursors == 0) QApplication::restoreOverrideCursor();
}

void CMainFrame::WriteMapPage(bool newRegion) {
    if (FramePane_A* map = Pane(FramePaneKind::kWebMap)) map->WriteMapPage(newRegion);
}

std::unique_ptr<ProgressRunner_A> CMainFrame::CreateProgress() {
    return std::make_unique<CCmdProgressDlg>();
}

void CMainFrame::SelectPanelTab(int32_t page) {
    // A page number outside the tabs is ignored and the page in front stays.
    if (m_panelTabs && page >= 0 && page < m_panelTabs->count()) m_panelTabs->setCurrentIndex(page);
}

void CMainFrame::WaitUntilDrawn(int32_t maxMs) {
    // Only panes on display: one behind another view or page draws when it is shown, and the
    // user sees nothing of it meanwhile.
    const auto drawing = [this] {
        return std::any_of(m_panes.begin(), m_panes.end(), [](const auto& pane) {
            const QWidget* widget = pane.second->Widget();
            return widget && widget->isVisible() && pane.second->IsDrawing();
        });
    };
    QElapsedTimer waited;
    waited.start();
    // The panes are looked at before the first wait, so the call returns at once when none is
    // drawing or when maxMs is 0 or less.
    while (drawing() && waited.elapsed() < maxMs) {
        // Each turn runs a local event loop for about 10 ms, so the panes can paint and report
        // that they have finished. User input and timers are handled as well, so other handlers
        // may run before this call returns. With a maxMs of 100 there are about ten turns.
        QEventLoop loop;
        QTimer::singleShot(kDrawnLookMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

void CMainFrame::ShowAboutBox() {
    CAboutDlg dialog(this);
    dialog.exec();
}

AreaMapWnd_A* CMainFrame::CreateAreaMapWnd(QWidget* parent) {
    FramePane_A* pane = PaneFactoryOf(m_paneFactories, FramePaneKind::kAreaMap)(nullptr, parent);
    auto* wnd = dynamic_cast<AreaMapWnd_A*>(pane);
    // Without a factory for the area map the pane is a titled page, which the cast turns down. Its
    // widget is deleted here, or it would remain as a child of the parent. A window that is
    // returned is not entered in m_panes.
    if (!wnd && pane) delete pane->Widget();
    return wnd;
}

// --- Commands ---------------------------------------------------------------------------------

std::vector<QAction*> CMainFrame::Actions(int id) const {
    const auto found = m_actions.find(id);
    return found == m_actions.end() ? std::vector<QAction*>() : found->second;
}

void CMainFrame::SetCommandHandler(int id, std::function<void()> handler) {
    // The entry is made on first use, so the handler and the update function may be set in either
    // order. An empty handler counts as none in QueryCommand and OnCommand.
    m_commands[id].handler = std::move(handler);
    UpdateCommand(id);
}

void CMainFrame::SetUpdateHandler(int id, std::function<void(CCmdUI&)> update) {
    m_commands[id].update = std::move(update);
    UpdateCommand(id);
}

void CMainFrame::UpdateCommandUI() {
    for (const auto& entry : m_actions) UpdateCommand(entry.first);
}

void CMainFrame::UpdateActions(const QList<QAction*>& actions) {
    // Collecting the ids in a set queries a command once even when several of the actions belong
    // to it.
    std::set<int> ids;
    for (QAction* action : actions) {
        bool isNumber = false;
        const int id = action->objectName().toInt(&isNumber);
        // The time-zone controls are widgets of their own; their actions only place them.
        if (isNumber && !action->isSeparator() && !action->menu() && m_actions.count(id))
            ids.insert(id);
    }
    for (int id : ids) UpdateCommand(id);
}

void CMainFrame::RequestToolBarUpdate() {
    m_toolBarUpdate.Request();
}

void CMainFrame::UpdateCommand(int id) {
    const auto items = m_actions.find(id);
    if (items == m_actions.end()) return;
    // Each change of an item repaints it, and with it much of the window: an item is set only
    // where its state differs.
    const CmdState state = QueryCommand(id);
    for (QAction* action : items->second) {
        if (action->isEnabled() != state.enabled) action->setEnabled(state.enabled);
        // Items become checkable the first time their state asks for it and are not turned back;
        // for other commands the check mark is left alone.
        if (!state.checkable) continue;
        if (!action->isCheckable()) action->setCheckable(true);
        if (action->isChecked() != state.checked) action->setChecked(state.checked);
    }
}

void CMainFrame::OnCommand(int id) {
    const auto command = m_commands.find(id);
    if (command == m_commands.end() || !command->second.handler) return;
    // The command may close the window and lead to its deletion. The QPointer then becomes null,
    // and no member is touched after the handler returns.
    const QPointer<CMainFrame> alive(this);
    command->second.handler();
    // What the command did may change what the buttons show.
    if (alive) RequestToolBarUpdate();
}

void CMainFrame::RunCommand(int id) {
    // Asks for the state afresh rather than reading it from a menu item, whose state may date from
    // the last time its menu was opened. OnCommand itself does not check it.
    if (QueryCommand(id).enabled) OnCommand(id);
}

CmdState CMainFrame::QueryCommand(int id) {
    const auto command = m_commands.find(id);
    // Without a handler the default state is returned, and the update function is not asked.
    if (command == m_commands.end() || !command->second.handler) return {};
    CmdState state;
    // A command with a handler and no update function is thus always enabled.
    state.enabled = true;
    if (command->second.update) {
        CCmdUI ui(id, state);
        command->second.update(ui);
    }
    return state;
}
