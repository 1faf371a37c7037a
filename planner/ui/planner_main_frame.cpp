/*
 * Builds the planner's main window and turns its menu commands into work on the active plan. The
 * constructor sets unit and language, then makes the map over the two lower panes, the menus and
 * status bar, and the docked tree; the panes come from factories in the application's parts, with
 * plain widgets in their place where a factory is absent. Menu actions are kept by command id and
 * all lead to one dispatcher. Import and export handlers ask for a file, run a job that the user
 * can cancel, report the result, and after a change fire bus events and mark the program modified.
 */
#include "planner/ui/planner_main_frame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStringList>
#include <QThread>
#include <algorithm>
#include <cstring>

#include "app/localized_strings.h"
#include "app/ui/localized_text.h"
#include "app/ui/tab_page_wnds.h"
#include "app/ui/ui_prompts.h"
#include "app/undo_manager.h"
#include "base/ui/progress_runner.h"
#include "base/x_message_box_params.h"
#include "logger/files/any/log_drive_files.h"
#include "logger/points/logger_result.h"
#include "logger/ui/activity_export_dlg.h"
#include "planner/plan_course.h"
#include "planner/plan_exchange.h"
#include "planner/plan_job.h"
#include "planner/plan_model.h"
#include "planner/plan_sync.h"
#include "planner/planner_options.h"
#include "planner/planner_prj_cmd.h"
#include "planner/ui/kalvermont_app.h"
#include "planner/ui/plan_device_read.h"
#include "planner/ui/plan_job_dialog.h"
#include "planner/ui/plan_map_view.h"
#include "planner/ui/planner_ids.h"
#include "platform/removable_drives.h"
#include "platform/ui_language.h"
#include "store/projects/project_manager.h"
#include "store/projects/project_result.h"
#include "store/records/object_records.h"
#include "store/ui/text_bitmap.h"
#include "store/values/unit_formatter.h"

using namespace plannerid;

namespace {

constexpr int kTreeBarWidth = 250;
constexpr int kTreeBarHeight = 400;

// The wait cursor for the life of the object.
class WaitCursor {
  public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // Qt keeps override cursors on a stack, so each push needs exactly one pop; a copy would pop a
    // second time and take away a cursor set by someone else.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

QString Text(uint32_t id) {
    return LocalizedText(id);
}

// For texts shown as they stand in the resources; a text with a file name or number to fill in is
// built by the caller and goes to Prompts() directly.
int Message(QWidget* owner, uint32_t id, uint32_t style) {
    return Prompts().Message(owner, Text(id), style);
}

// Sync To Device's progress: the position on the bar of the modeless dialog.
bool SyncProgress(int position, void* progress, int, int64_t, int64_t) {
    // The untyped pointer has to be the progress dialog that OnSyncToDevice passes along with this
    // callback; nothing here can check it.
    static_cast<quvoModelessProgress_C*>(progress)->SetPos(position);
    // The sync runs inside a command handler, so events are pumped here to let the dialog repaint.
    // User input is held back, or a click could start another command in the middle of the
    // transfer.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return true;
}

}  // namespace

// Looks the code up in a fixed table and shows the text and icon of its row. A code without a row
// shows nothing, so a caller that needs a message for a new code must add a row.
void ShowDeviceResultMessage(QWidget* owner, int code) {
    struct Shown {
        int code;
        uint32_t text;
        uint32_t icon;
    };
    static constexpr Shown kShown[] = {
        {1, kStrFailedConnect, kXmbIconHand},
        {2, kStrFailedWriteModule, kXmbIconHand},
        {3, kStrFailedReadModule, kXmbIconHand},
        {10, kStrFailedWriteProject, kXmbIconHand},
        {13, kStrNoDataInDevice, kXmbIconExclamation},
        {14, kStrNotSwitchedOn, kXmbIconHand},
        {19, kStrTooBig, kXmbIconHand},
    };
    // The loop runs on after a match; one message at most appears because the codes in the table
    // are distinct. A repeated code would show two boxes.
    for (const Shown& shown : kShown) {
        if (shown.code == code) Message(owner, shown.text, kXmbOk | shown.icon);
    }
}

// The order matters: unit and language are set before the first caption is loaded, and the
// commands are updated last, when the menu actions they enable exist.
CPlannerMainFrame::CPlannerMainFrame(CKalvermontApp& app) : m_app(app) {
    // Closing only hides the window; the object lives until its owner destroys it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    GetUnitFormatter().m_nDistanceUnit = PlannerOpt_GetDistanceUnit();
    ChooseLanguage();
    CreateClientArea();
    CreateMenuAndStatusBar();
    CreateProjectTreeBar();
    resize(1024, 768);
    UpdateTitle();
    UpdateCommands();
}

CPlannerMainFrame::~CPlannerMainFrame() = default;

// A stored language of 0 stands for no choice yet: the system's interface language is taken and
// written back to the options, so the next call finds it there and no longer asks the system.
void CPlannerMainFrame::ChooseLanguage() {
    uint16_t language = PlannerOpt_GetDisplayLanguage();
    if (language == 0) {
        language = platform::UserDefaultUILanguage();
        PlannerOpt_SetDisplayLanguage(language);
    }
    SetDesiredUILanguage(language);
}

// Nests the widgets from the outside in: the client tabs hold the splitter, and the splitter holds
// the map's tabs above and the tabs of elevation and itinerary below. The Qt parents given here
// own them all.
void CPlannerMainFrame::CreateClientArea() {
    m_clientTabs = new CTabPageWnds(this);
    m_clientTabs->setObjectName(QString::number(plannerid::kCtlClientTabs));
    m_splitter = new QSplitter(Qt::Vertical, m_clientTabs);
    // Dragging the handle cannot fold a row away completely; the small minimum heights set below
    // are as far as it goes.
    m_splitter->setChildrenCollapsible(false);
    // The page draws the tiles of the map tile option, whoever makes them: the tab says "Map".
    m_clientTabs->addTab(m_splitter, QStringLiteral("Map"));

    m_upperTabs = CTabPageWnds::WithoutStrip(m_splitter);
    m_mapView = new CPlanMapView(m_upperTabs);
    m_upperTabs->addTab(m_mapView, QString());
    // The handler reads m_locationPane when the signal arrives, not when it is connected. The
    // label is made only in CreateMenuAndStatusBar, so the map view must send no text before that
    // has run.
    connect(m_mapView, &CPlanMapView::statusText, this,
            [this](const QString& text) { m_locationPane->setText(text); });

    m_lowerTabs = new CTabPageWnds(m_splitter);
    const PlannerParts& parts = m_app.Parts();
    // A plain widget stands in for a pane without a factory, so the tab exists either way and
    // ReloadTexts can look it up by its widget.
    m_graphPane = parts.graph ? parts.graph(m_lowerTabs) : new QWidget(m_lowerTabs);
    m_itineraryPane = parts.itinerary ? parts.itinerary(m_lowerTabs) : new QWidget(m_lowerTabs);
    m_lowerTabs->addTab(m_graphPane, Text(kStrElevation));
    m_lowerTabs->addTab(m_itineraryPane, Text(kStrItinerary));
    // The upper row is added first: ApplyRowHeights passes its sizes in this order.
    m_splitter->addWidget(m_upperTabs);
    m_splitter->addWidget(m_lowerTabs);
    m_upperTabs->setMinimumHeight(10);
    m_lowerTabs->setMinimumHeight(10);
    setCentralWidget(m_clientTabs);
}

void CPlannerMainFrame::CreateMenuAndStatusBar() {
    CreateMenus(LoadMenuResource(kMenuMain), nullptr);
    m_locationPane = new QLabel(Text(kStrLocationInfo), statusBar());
    // The width of the first text becomes the minimum, so the pane does not shrink when the map
    // view sends a shorter one.
    m_locationPane->setMinimumWidth(m_locationPane->sizeHint().width());
    // A permanent widget stays visible while showMessage puts a temporary text in the bar.
    statusBar()->addPermanentWidget(m_locationPane);
    statusBar()->setMinimumHeight(25);
    statusBar()->showMessage(Text(kStrReady));
}

void CPlannerMainFrame::CreateProjectTreeBar() {
    m_treeBar = new QDockWidget(QString(), this);
    m_treeBar->setObjectName(QString::number(plannerid::kBarProjectTree));
    m_treeBar->setAllowedAreas(Qt::LeftDockWidgetArea);
    // The closable feature is left out on purpose of the flags: the bar can be moved and floated
    // but has no close button, and docking is possible on the left side only.
    m_treeBar->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    m_treeTabs = CTabPageWnds::WithoutStrip(m_treeBar);
    const PlannerParts& parts = m_app.Parts();
    m_treePane = parts.projectTree ? parts.projectTree(m_treeTabs) : new QWidget(m_treeTabs);
    m_treeTabs->addTab(m_treePane, QString());
    m_treeTabs->resize(kTreeBarWidth, kTreeBarHeight);
    m_treeBar->setWidget(m_treeTabs);
    addDockWidget(Qt::LeftDockWidgetArea, m_treeBar);
    resizeDocks({m_treeBar}, {kTreeBarWidth}, Qt::Horizontal);
}

// Walks the menu resource recursively. A null menu means the top level, where popups go to the
// menu bar and separators or plain commands are passed over; below it, each command becomes an
// action stored in m_actions. Two items with one id would leave only the later one reachable
// through Action().
void CPlannerMainFrame::CreateMenus(const std::vector<MenuItemRes>& items, QMenu* menu) {
    for (const MenuItemRes& item : items) {
        const QString text = QString::fromStdU16String(item.text);
        if (item.popup) {
            QMenu* popup = menu ? menu->addMenu(text) : menuBar()->addMenu(text);
            // Refreshing as a popup opens brings the undo, redo and save items up to date even
            // when their state changed without an event that this window handles.
            connect(popup, &QMenu::aboutToShow, this, &CPlannerMainFrame::UpdateCommands);
            CreateMenus(item.items, popup);
        } else if (item.IsSeparator()) {
            if (menu) menu->addSeparator();
        } else if (menu) {
            const int id = static_cast<int>(item.id);
            QAction* action = menu->addAction(text);
            action->setObjectName(QString::number(id));
            connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
            m_actions[id] = action;
        }
    }
}

// Puts new texts on the existing actions instead of building the menus again, so connections and
// enabled states survive. Popups are matched by position and commands by id, which requires the
// same resource structure that CreateMenus walked. The parameter is a QWidget because both the
// menu bar and a popup are passed.
void CPlannerMainFrame::RetextMenus(const std::vector<MenuItemRes>& items, QWidget* menu) {
    QList<QMenu*> popups;
    // Only actions with a submenu are collected, so commands and separators between popups do not
    // shift the count: the second popup of the resource meets the second submenu.
    for (QAction* action : menu->actions()) {
        if (action->menu()) popups << action->menu();
    }
    qsizetype next = 0;
    for (const MenuItemRes& item : items) {
        const QString text = QString::fromStdU16String(item.text);
        if (item.popup) {
            // More popups in the resource than in the menu means the two no longer match; the rest
            // of this level keeps its old texts.
            if (next >= popups.size()) return;
            QMenu* popup = popups[next++];
            popup->setTitle(text);
            RetextMenus(item.items, popup);
        } else if (QAction* action = Action(static_cast<int>(item.id))) {
            action->setText(text);
        }
    }
}

// Null for an id that the loaded menu does not have; callers test for it, so a command may be
// missing from the menu.
QAction* CPlannerMainFrame::Action(int id) const {
    auto found = m_actions.find(id);
    return found == m_actions.end() ? nullptr : found->second;
}

void CPlannerMainFrame::OnCommand(int id) {
    switch (id) {
        case kCmdSaveWorkspace:
            return OnSaveWorkspace();
        case kCmdImportGpx:
            return OnImportGpx();
        case kCmdImportKml:
            return OnImportKml();
        case kCmdExportGpx:
            return OnExportGpx();
        case kCmdExportKml:
            return OnExportKml();
        case kCmdExportFitCourse:
            return OnExportCourses(ActivityFileFormat::kFit);
        case kCmdExportTcxCourse:
            return OnExportCourses(ActivityFileFormat::kTcx);
        case kCmdSendCourseToDevice:
            return OnSendCourseToDevice();
        case kCmdSyncToDevice:
            return OnSyncToDevice();
        case kCmdReadFromDevice:
            return OnReadFromDevice();
        case kCmdOptions:
            return OnOptions();
        case kCmdUndo:
        case kCmdRedo:
            // A step of the edit history (heights from terrain) changes the plans' records.
            if ((id == kCmdUndo ? UndoMgr_Undo() : UndoMgr_Redo())->status == kCmdSuccess)
                m_app.SetModified(true);
            // Runs after a failed step too, since the items have to follow whatever the history
            // now allows.
            return UpdateCommands();
        case kCmdAbout:
            return OnAbout();
        case kCmdExit:
            // Goes through closeEvent, so leaving by the menu can be refused there just like
            // closing the window.
            close();
            return;
        default:
            return;
    }
}

void CPlannerMainFrame::UpdateTitle() {
    setWindowTitle(QString::fromLatin1(kPlannerTitle) + (m_app.IsModified() ? "*" : ""));
}

// Saving depends on the modified flag, the exports, courses and sync on an active plan, undo and
// redo on the edit history. The handlers that need a plan test g_curPlan again themselves, so a
// stale enabled state does no harm there.
void CPlannerMainFrame::UpdateCommands() {
    const bool planActive = g_curPlan != nullptr;
    if (QAction* save = Action(kCmdSaveWorkspace)) save->setEnabled(m_app.IsModified());
    for (int id : {kCmdExportGpx, kCmdExportKml, kCmdExportFitCourse, kCmdExportTcxCourse,
                   kCmdSyncToDevice, kCmdSendCourseToDevice}) {
        if (QAction* action = Action(id)) action->setEnabled(planActive);
    }
    if (QAction* undo = Action(kCmdUndo)) undo->setEnabled(UndoMgr_CanUndo());
    if (QAction* redo = Action(kCmdRedo)) redo->setEnabled(UndoMgr_CanRedo());
}

// Meant to run after the display language has changed: everything is loaded again by id, and the
// ready text replaces whatever the status bar was showing.
void CPlannerMainFrame::ResetLocalizedResources() {
    ReloadTexts();
    statusBar()->showMessage(Text(kStrReady));
}

void CPlannerMainFrame::ReloadTexts() {
    RetextMenus(LoadMenuResource(kMenuMain), menuBar());
    // The tab is found through its pane, not by a fixed index, so the order of the tabs may change
    // without touching this.
    m_lowerTabs->setTabText(m_lowerTabs->indexOf(m_graphPane), Text(kStrElevation));
    m_lowerTabs->setTabText(m_lowerTabs->indexOf(m_itineraryPane), Text(kStrItinerary));
    // Puts the placeholder back; the map view's next status text replaces it.
    m_locationPane->setText(Text(kStrLocationInfo));
}

// Splits the height into upper and lower row. Below 601 the answer is a fixed 3 to 1 ratio: 450
// and 150. Above that the lower row gets a sixth, but no less than its minimum: 768 gives 768 -
// 640 = 128, raised to 175, hence 593 and 175; 1200 gives 1000 and 200. The sixth takes over once
// the height exceeds 1050.
std::pair<int, int> CPlannerMainFrame::RowHeights(int clientHeight) {
    if (clientHeight < 601) return {450, 150};
    // A sixth of a window of the default size would show the itinerary's head, its grid's
    // header and half a row: the lower row keeps room for three whole rows under its tabs.
    constexpr int kLowerRowAtLeast = 175;
    const int lower = std::max(clientHeight - clientHeight * 5 / 6, kLowerRowAtLeast);
    return {clientHeight - lower, lower};
}

void CPlannerMainFrame::ApplyRowHeights() {
    // Measured on the current page rather than the tab widget, whose height also includes the tab
    // strip.
    const auto [upper, lower] = RowHeights(m_clientTabs->currentWidget()->height());
    m_splitter->setSizes({upper, lower});
}

void CPlannerMainFrame::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The rows are set at the first show only, after the base class has handled it. Showing the
    // window again must not undo a split that the user has dragged.
    if (m_rowsSet) return;
    m_rowsSet = true;
    ApplyRowHeights();
}

void CPlannerMainFrame::closeEvent(QCloseEvent* event) {
    // A false answer keeps the window open, and with it the unsaved changes; nothing after this
    // point can stop the closing.
    if (!m_app.SaveAllModified()) {
        event->ignore();
        return;
    }
    event->accept();
    // The program ends with its window; a window closed before the event loop runs (as tests
    // do) only closes.
    if (QThread::currentThread()->loopLevel() > 0) QApplication::exit(0);
}

void CPlannerMainFrame::OnProjectChange(const EvtProjectChange&) {
    UpdateCommands();
}

void CPlannerMainFrame::OnActivePlanChange(const EvtActivePlanChange&) {
    UpdateCommands();
}

// --- Commands ------------------------------------------------------------------------------------

void CPlannerMainFrame::OnSaveWorkspace() {
    if (PlannerPrjCmdObj_C::Instance()->DoSaveProject()->status == kCmdSuccess) {
        m_app.SetModified(false);
        return;
    }
    // A save that failed keeps the "*": the changes are still only in the working copy.
    ShowPlannerPrjError(kPrjErrCommit, this);
}

void CPlannerMainFrame::OnImportGpx() {
    Import(false);
}

void CPlannerMainFrame::OnImportKml() {
    Import(true);
}

// Reads a file into the active plan as a job and then tells the outcome step by step: cancelled,
// failed, notes of the reader, and only for a successful import the warnings, events and modified
// flag.
void CPlannerMainFrame::Import(bool kml) {
    const QString path = Prompts().OpenFile(
        this,
        kml ? "KML File|*.KML|All files|*.*||" : "GPX File|*.GPX|FIT File|*.FIT|All files|*.*||",
        nullptr);
    if (path.isEmpty()) return;
    std::vector<CPlanRoute*> routes;
    bool imported = false;
    bool cancelled = false;
    PlanImportNotes notes;
    CPlanProject* plan = g_curPlan;
    const std::u16string file = path.toStdU16String();
    RunPlanJob(this, QFileInfo(path).fileName(), path, Text(kStrCancel), [&](PlanJobState& job) {
        imported = kml ? PlanModel_ImportKml(plan, file, routes, &job, &notes)
                       : PlanModel_ImportGpx(plan, file, routes, &job, &notes);
        // Cancelling counts only when the import did not succeed: if the job finishes before it
        // notices the request, the routes are in the plan and must be announced like any others.
        cancelled = !imported && job.IsCancelled();
    });
    // A stopped import added nothing: the plan is as it was.
    if (cancelled) return;
    if (!imported) Message(this, kml ? kStrFailedLoadKml : kStrFailedLoadGpx, kXmbOk);
    // What the reader of a FIT file said of it, whether it was read or not.
    if (!notes.messages.empty()) {
        QStringList lines;
        for (const std::u16string& line : notes.messages) lines << QString::fromStdU16String(line);
        Prompts().Message(this, lines.join('\n'), kXmbOk | kXmbIconExclamation);
    }
    // Placed after the reader's messages so that a failed import still shows them, and before the
    // events, which may be fired only when the plan has changed.
    if (!imported) return;
    // The three warnings are independent, and one file can raise several. A line number of 0 means
    // there is nothing to report.
    if (notes.endedEarlyAtLine > 0) {
        Prompts().Message(
            this, LocalizedFormat(kStrFileEndsEarly, QString::number(notes.endedEarlyAtLine)),
            kXmbOk | kXmbIconExclamation);
    }
    if (notes.damagedAtLine > 0) {
        Prompts().Message(this,
                          LocalizedFormat(kStrFileDamagedAt, QString::number(notes.damagedAtLine)),
                          kXmbOk | kXmbIconExclamation);
    }
    // One skipped coordinate has a text of its own without a number; with 3, the plural text is
    // filled with "3".
    if (notes.skippedCoordinates > 0) {
        Prompts().Message(this,
                          notes.skippedCoordinates == 1
                              ? LocalizedText(kStrCoordinateSkipped)
                              : LocalizedFormat(kStrCoordinatesSkipped,
                                                QString::number(notes.skippedCoordinates)),
                          kXmbOk | kXmbIconExclamation);
    }
    // The change of the project is announced before the selection, so listeners have heard of the
    // new content when the line arrives. Of several imported routes the last is selected; an
    // import without routes selects nothing but still marks the program modified.
    CEventTrigger::Instance().Fire(-1, EvtProjectChange{});
    if (!routes.empty())
        CEventTrigger::Instance().Fire(-1, EvtTrackSelect{routes.back()->GetLine(), true});
    m_app.SetModified(true);
}

void CPlannerMainFrame::OnExportGpx() {
    Export(false);
}

void CPlannerMainFrame::OnExportKml() {
    Export(true);
}

void CPlannerMainFrame::Export(bool kml) {
    const QString path = Prompts().SaveFile(
        this, kml ? "KML File (*.kml)|*.kml||" : "GPX File (*.gpx)|*.gpx||", kml ? "kml" : "gpx");
    // The plan is looked at only after the file dialog has closed, and it must still be there
    // then.
    if (path.isEmpty() || !g_curPlan) return;
    CPlanProject* plan = g_curPlan;
    // Tells an export that succeeded with nothing to write from one that failed: both leave the
    // user without a new file, but they get different messages.
    PlanExportOutcome outcome;
    bool written = false;
    bool cancelled = false;
    RunPlanJob(this, QFileInfo(path).fileName(), QString::fromStdU16String(plan->GetName()),
               Text(kStrCancel), [&](PlanJobState& job) {
                   written = PlanModel_ExportPlan(plan, path.toStdU16String(),
                                                  kml ? kPlanFormatKml : kPlanFormatGpx, true,
                                                  nullptr, &outcome, &job);
                   cancelled = !written && job.IsCancelled();
               });
    // A stopped export leaves the file as it was.
    if (cancelled) return;
    // The file is written beside its place and put there when complete: a failure leaves
    // what was there.
    if (!written)
        Prompts().Message(this, LocalizedFormat(kStrFailedCreateFile, path), kXmbOk | kXmbIconHand);
    else if (outcome.written == 0)
        Message(this, kStrNothingToExport, kXmbOk | kXmbIconAsterisk);
}

// Asks for the targets before any work starts: no names means the plan has nothing to export as a
// course, no paths means there is nowhere to write, and either ends the command here.
void CPlannerMainFrame::OnExportCourses(ActivityFileFormat format) {
    CPlanProject* plan = g_curPlan;
    if (!plan) return;
    const std::vector<std::u16string> names = PlanModel_CourseFileNames(plan, format);
    if (names.empty()) {
        Message(this, kStrNoRoutesForCourses, kXmbOk | kXmbIconAsterisk);
        return;
    }
    ExportFileQuestions questions;
    const bool tcx = format == ActivityFileFormat::kTcx;
    questions.filter = tcx ? "TCX Course File (*.tcx)|*.tcx||" : "FIT Course File (*.fit)|*.fit||";
    questions.extension = QString::fromUtf16(ActivityFileExtension(format));
    questions.folderTitle = Text(kStrChooseCourseFolder);
    questions.askReplace = LocalizedMessage(kStrAskReplaceCourses);
    const std::vector<std::u16string> paths = AskExportFiles(this, names, questions);
    if (paths.empty()) return;
    const ActivityBatchOutcome outcome = WriteCourses(plan, paths, format);
    // A stopped export keeps what it wrote before and says nothing; a failure names the file.
    if (outcome.last.result != kLoggerDone && outcome.last.result != kLoggerCancelled) {
        Prompts().Message(this, QString::fromStdU16String(outcome.last.message),
                          kXmbOk | kXmbIconHand);
    }
}

ActivityBatchOutcome CPlannerMainFrame::WriteCourses(CPlanProject* plan,
                                                     const std::vector<std::u16string>& paths,
                                                     ActivityFileFormat format) {
    ActivityBatchOutcome outcome;
    // The first file's name is the caption of the job, so paths must not be empty; both callers
    // leave early when there are no names.
    const QString first = QFileInfo(QString::fromStdU16String(paths.front())).fileName();
    // The job fills the local outcome by reference, which relies on RunPlanJob returning only when
    // the job has ended.
    RunPlanJob(
        this, first, QString::fromStdU16String(plan->GetName()), Text(kStrCancel),
        [&](PlanJobState& job) { outcome = PlanModel_ExportCourses(plan, paths, format, &job); });
    return outcome;
}

// Works like the FIT export, but the folder comes from a connected device and not from the user,
// so no question about files is asked here.
void CPlannerMainFrame::OnSendCourseToDevice() {
    CPlanProject* plan = g_curPlan;
    if (!plan) return;
    const std::vector<std::u16string> names =
        PlanModel_CourseFileNames(plan, ActivityFileFormat::kFit);
    if (names.empty()) {
        Message(this, kStrNoRoutesForCourses, kXmbOk | kXmbIconAsterisk);
        return;
    }
    const DeviceNewFilesFolder device = FindDeviceNewFilesFolder(platform::RemovableDrives());
    const QString folder = QString::fromStdU16String(device.folder);
    // An empty folder is tested before the error, because the error message needs the folder's
    // name. A folder together with an error number means the place was found but could not be
    // made.
    if (device.folder.empty()) {
        Message(this, kStrNoSportDevice, kXmbOk | kXmbIconHand);
        return;
    }
    if (device.error != 0) {
        Prompts().Message(this,
                          LocalizedMessage(kStrDeviceFolderNotMade)
                              .arg(folder, QString::fromLocal8Bit(std::strerror(device.error))),
                          kXmbOk | kXmbIconHand);
        return;
    }
    const std::vector<std::u16string> paths = ActivityExportPaths(device.folder, names);
    const ActivityBatchOutcome outcome = WriteCourses(plan, paths, ActivityFileFormat::kFit);
    // One box covers both parts of a mixed result. If one course is written and the next fails,
    // the text is the failure, a blank line and the list with the one file name, under the error
    // icon. A cancelled run with nothing written leaves the text empty and shows no box.
    const bool done = outcome.last.result == kLoggerDone;
    QString text;
    if (!done && outcome.last.result != kLoggerCancelled)
        text = QString::fromStdU16String(outcome.last.message);
    if (outcome.written > 0) {
        if (!text.isEmpty()) text += "\n\n";
        text += LocalizedMessage(kStrCoursesSentToDevice)
                    .arg(folder,
                         QString::fromStdU16String(ActivityFileNameLines(paths, outcome.written)));
    }
    if (!text.isEmpty())
        Prompts().Message(this, text, kXmbOk | (done ? kXmbIconAsterisk : kXmbIconHand));
}

void CPlannerMainFrame::OnSyncToDevice() {
    // Sends the active plan; without one there is nothing to send.
    CPlanProject* plan = g_curPlan;
    if (!plan) return;
    int result = 0;
    {
        // The inner block ends before the result is evaluated, so the wait cursor is gone by the
        // time a message box asks for a click.
        WaitCursor wait;
        quvoModelessProgress_C progress;
        const std::u16string title = Text(kStrConnectingModule).toStdU16String();
        progress.SetTitle(title.c_str());
        progress.SetText(1, title.c_str());
        progress.SetPos(0, 100);
        progress.Show();
        result =
            PlanModel_SyncToDevice(plan, PlannerOpt_GetGPSAutoScan(), PlannerOpt_GetGPSComPort(),
                                   SyncProgress, &progress, RenderTextBitmap);
        progress.Close();
    }
    std::u16string failedFile;
    // The raw result is first judged together with the plan; failedFile is only used for the
    // failed export. The default case falls back to the table of ShowDeviceResultMessage, where a
    // code without a row stays silent.
    switch (PlanModel_SyncOutcome(plan, result, &failedFile)) {
        case PlanSyncOutcome::kSynchronized:
            Message(this, kStrSynchronized, kXmbOk | kXmbIconAsterisk);
            return;
        case PlanSyncOutcome::kExportFailed:
            // No logger answered and the device's drive took not all of the plan: the user
            // learns where, instead of finding the routes missing on the device.
            Prompts().Message(
                this, LocalizedFormat(kStrFailedCreateFile, QString::fromStdU16String(failedFile)),
                kXmbOk | kXmbIconHand);
            return;
        case PlanSyncOutcome::kNoDevice:
            Message(this, kStrNoDevice, kXmbOk);
            return;
        case PlanSyncOutcome::kNotSwitchedOn:
            // Passes the fixed code of the table row for a device that is not switched on, instead
            // of the raw result.
            ShowDeviceResultMessage(this, 14);
            return;
        case PlanSyncOutcome::kNothing:
            return;
        default:
            ShowDeviceResultMessage(this, result);
            return;
    }
}

void CPlannerMainFrame::OnReadFromDevice() {
    // The read shows its own progress and dialogs.
    std::vector<CPlanRoute*> routes;
    const int result = PlanReadFromDevice(this, g_curPlan, PlannerOpt_GetGPSAutoScan(),
                                          PlannerOpt_GetGPSComPort(), routes);
    // A read that was declined ends without a message; any other result but done goes to the
    // message table, and neither path marks the program modified.
    if (result == kPlanReadDeclined) return;
    if (result != kLoggerDone) {
        ShowDeviceResultMessage(this, result);
        return;
    }
    CEventTrigger::Instance().Fire(-1, EvtProjectChange{});
    m_app.SetModified(true);
}

void CPlannerMainFrame::OnOptions() {
    // Without an options part the command does nothing; the same holds for the about box.
    if (m_app.Parts().options) m_app.Parts().options(*this);
}

void CPlannerMainFrame::OnAbout() {
    if (m_app.Parts().about) m_app.Parts().about(*this);
}
