// The Destinations and Finder List pages beside the track list in the running tracker's main
// window: what they enable, how they filter and store the info edits, that a removal is the
// recorded command a replay repeats to the same project, imports, routes, and the finder
// points they write to a fake logger on a pseudo-terminal.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

#include "app/options_store.h"
#include "app/ui/tab_page_wnds.h"
#include "app/view_events.h"
#include "base/ui/progress_dialog.h"
#include "panels/destination_db.h"
#include "panels/ui/dest_grid_list_wnd.h"
#include "panels/ui/dest_list_dlg.h"
#include "panels/ui/finder_list_dlg.h"
#include "panels/ui/route_prop_dlg.h"
#include "panels/ui/select_dest_item_dlg.h"
#include "tests/fakes/fake_logger_process.h"
#include "tests/logger/logger_test_util.h"
#include "tests/program/in_process_tracker.h"
#include "tests/support/run_tool.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;
using apptest::InProcessTrackerTest;
using apptest::NoMapPos;
using apptest::Pos;
using testsupport::RunTool;
using testsupport::WaitFor;

constexpr int kWaitMs = 20000;
constexpr uint8_t kNoteText = 12;

// The project "name" of destinations (a tag text each; the first two tagged "art"), packed as
// <folder>/<name>.ulvom.
std::string MakeDestinationProject(const testsupport::TempFolder& folder,
                                   const std::u16string& name,
                                   const std::vector<std::u16string>& places) {
    // A manager of its own with a workspace under "maker" builds the project, so the tracker's
    // workspace knows nothing of it and receives it only by opening the package.
    CProjectMgr manager;
    InstallProjectResources(manager);
    manager.InitWorkspace(platform::FromUtf8(folder.File("maker")));
    EXPECT_EQ(manager.SetWorkspacePath(platform::FromUtf8(folder.File("maker-workspace"))), 0);
    std::u16string used = name;
    int32_t code = 0;
    // Failures are reported with EXPECT because the function returns a value, and gtest's ASSERT
    // macros work only in functions returning void.
    EXPECT_NE(manager.CreateNewProject(used, code, false), nullptr);
    wivProjectDB* db = manager.GetActiveDB();
    wivStore* store = db->GetStore();
    wivType_C* dest =
        wivStore_CreateType(store, u"Dest", u"Dest", nullptr, nullptr, kKindPOI, true);
    wivFieldDef_C* tag = wivValD_Create(store, u"tag", dest, kNoteText, nullptr, false);
    // The places lie 0.01 degrees apart from west to east, so the fifth stands at 8.54. With five
    // places the tags are art, art, food, food, food, which makes two entries in the page's tag
    // list.
    for (size_t i = 0; i < places.size(); ++i) {
        wivPOI_C* poi =
            wivPOI_Create(db, places[i].c_str(), dest, NoMapPos(),
                          Pos(8.5 + 0.01 * static_cast<double>(i), 47.0, 400), nullptr, 0);
        wivVal_CreateIn(store, i < 2 ? u"art" : u"food", poi, tag);
    }
    // The project is saved and closed before it is packed, since the export takes it by name and
    // not from the open database.
    EXPECT_EQ(manager.SaveActiveProject(), 0);
    manager.CloseActiveProject();
    const std::string file = folder.File(platform::ToUtf8(name) + ".ulvom");
    EXPECT_EQ(ExportProjectPackage(manager, name, platform::FromUtf8(file)), 0);
    return file;
}

// Turns a database into SQL text, so that two of them can be compared by what they hold and not by
// the bytes of their files, which may differ for the same content.
std::string Dump(const std::string& database) {
    std::string out;
    EXPECT_EQ(RunTool({"sqlite3", database, ".dump"}, &out), 0) << database;
    return out;
}

// DBModified events with operation 4 and event 19 while it lives.
class RemovalLog {
  public:
    // The ids in the order the removals were announced, so a test can check the order as well as
    // the number.
    std::vector<uint32_t> removed;
    int imports = 0;
    int rebuilds = 0;

  private:
    void OnDBModified(const EvtDBModified& change) {
        if (change.operation == kDBModPOIRemoved) removed.push_back(change.deletedId);
    }
    void OnImport(const EvtDestinationFileImport&) { ++imports; }
    void OnReload(const EvtDestinationReload&) { ++rebuilds; }
    // Declared last, because members are built in the order of declaration and destroyed in
    // reverse. The counters are ready before the first event can arrive and are still there when
    // the listener goes.
    CEventListener<&RemovalLog::OnDBModified, &RemovalLog::OnImport, &RemovalLog::OnReload>
        m_events{this};
};

template <class Widget>
Widget* Child(QWidget* pane, int id) {
    // The panes' controls carry their numeric id, written in decimal, as the object name. The
    // result is null if there is no such control or if it is of another class.
    return pane->findChild<Widget*>(QString::number(id));
}

class DestinationPagesTest : public InProcessTrackerTest {
  protected:
    void SetUp() override {
        InProcessTrackerTest::SetUp();
        // The unit is a global that outlives the tracker of one test, so its value is kept here
        // and put back for the tests that follow.
        latLongUnit_ = g_LatLongUnit;
    }
    void TearDown() override {
        // The base class shuts down first, so that nothing done while the tracker stops can change
        // the unit after it has been restored.
        InProcessTrackerTest::TearDown();
        g_LatLongUnit = latLongUnit_;
    }

    // The pane of the kind, its page made the selected one of the panel tabs.
    template <class Pane>
    Pane* ShowPage(FramePaneKind kind) {
        auto* pane = dynamic_cast<Pane*>(Frame().Pane(kind));
        EXPECT_NE(pane, nullptr);
        // EXPECT_NE reports a missing pane but does not stop, so null is returned before the walk
        // below uses it; the callers can assert on it.
        if (!pane) return nullptr;
        for (QWidget* window = pane; window->parentWidget(); window = window->parentWidget()) {
            // A QTabWidget keeps its pages in an inner stacked widget, so the tabs are the page's
            // grandparent, not its parent. The walk goes up from the pane until that holds, and by
            // then the window is the very page setCurrentWidget wants.
            if (auto* tabs = qobject_cast<CTabPageWnds*>(window->parentWidget()->parentWidget())) {
                tabs->setCurrentWidget(window);
                break;
            }
        }
        return pane;
    }
    // Needs a started tracker, as the package is opened through its command interface. A failed
    // assertion leaves only this helper, and the calling test goes on.
    void OpenDestinations(const std::vector<std::u16string>& places) {
        const std::string file = MakeDestinationProject(tmp_, u"Dests", places);
        ASSERT_EQ(Commands().OpenProject(platform::FromUtf8(file))->status, kCmdSuccess);
    }
    // Needs at least one row, since the first becomes the current one. The current index is set
    // last and with NoUpdate, because a plain change of the current row would replace the
    // selection just built.
    static void SelectRows(CDestGridListWnd* grid, std::vector<int> rows) {
        grid->clearSelection();
        for (int row : rows)
            grid->selectionModel()->select(grid->model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        grid->selectionModel()->setCurrentIndex(grid->model()->index(rows.front(), 0),
                                                QItemSelectionModel::NoUpdate);
    }
    // A click on the row, as the user makes it (the release announces the row).
    static void ClickRow(CDestGridListWnd* grid, int row) {
        // visualRect gives viewport coordinates, which is why the click goes to the viewport and
        // not to the grid.
        const QPoint at = grid->visualRect(grid->model()->index(row, 1)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    }
    static std::vector<std::u16string> Names(CDestGridListWnd* grid) {
        std::vector<std::u16string> names;
        for (int row = 0; row < grid->RowCount(); ++row)
            names.push_back(grid->Model()
                                ->item(row, grid->ColumnOf(CDestGridListWnd::kName))
                                ->text()
                                .toStdU16String());
        return names;
    }

  private:
    int latLongUnit_ = 1;
};

TEST_F(DestinationPagesTest, TheDestinationsPageFiltersAndStoresTheInfoOfOneDestination) {
    Start();
    auto* pane = ShowPage<CDestListDlg>(FramePaneKind::kDestinationList);
    ASSERT_NE(pane, nullptr);
    CDestGridListWnd* grid = pane->Grid();
    // The empty project's page.
    for (int id : {CDestListDlg::kExportId, CDestListDlg::kWriteId, CDestListDlg::kRemoveId,
                   CDestListDlg::kPropertiesId})
        EXPECT_FALSE(Child<QPushButton>(pane, id)->isEnabled()) << id;
    auto* brief = Child<QLineEdit>(pane, CDestListDlg::kBriefId);
    auto* tags = Child<QLineEdit>(pane, CDestListDlg::kTagsId);
    EXPECT_FALSE(brief->isEnabled());

    OpenDestinations({u"Museum", u"Gallery", u"Bakery", u"Market", u"Harbour"});
    ShowPage<CDestListDlg>(FramePaneKind::kDestinationList);
    ASSERT_EQ(grid->RowCount(), 5);
    EXPECT_TRUE(Child<QPushButton>(pane, CDestListDlg::kExportId)->isEnabled());
    EXPECT_TRUE(Child<QPushButton>(pane, CDestListDlg::kWriteId)->isEnabled());
    // A real click is needed here: the info fields follow the row announced on release. Row 1 is
    // Gallery, whose tag is "art".
    ClickRow(grid, 1);
    EXPECT_TRUE(brief->isEnabled());
    EXPECT_EQ(tags->text(), "art");
    SelectRows(grid, {0, 1});
    EXPECT_FALSE(brief->isEnabled());
    // Both selected destinations carry "art", yet the field stays empty: the info belongs to one
    // destination only, even where several agree.
    EXPECT_TRUE(tags->text().isEmpty());
    EXPECT_TRUE(Child<QPushButton>(pane, CDestListDlg::kRemoveId)->isEnabled());
    ClickRow(grid, 1);
    EXPECT_EQ(tags->text(), "art");

    // A tag click filters and empties the search text; typing lets go of the tag; the current
    // destination stays selected.
    auto* search = Child<QLineEdit>(pane, CDestListDlg::kSearchId);
    auto* tagList = Child<QListWidget>(pane, CDestListDlg::kTagListId);
    // No name matches, so the grid runs empty while the tag list keeps both its tags. The tag
    // click below thus starts from a page without rows.
    search->setText("zzz");
    EXPECT_EQ(grid->RowCount(), 0);
    ASSERT_EQ(tagList->count(), 2);
    QListWidgetItem* art = tagList->item(0);
    ASSERT_EQ(art->text(), "art");
    QTest::mouseClick(tagList->viewport(), Qt::LeftButton, {},
                      tagList->visualItemRect(art).center());
    EXPECT_TRUE(search->text().isEmpty());
    EXPECT_EQ(Names(grid), (std::vector<std::u16string>{u"Museum", u"Gallery"}));
    // Gallery was clicked before the search emptied the grid. It is the focused entry again once
    // its row returns, so the page remembers the destination and not the row number.
    EXPECT_EQ(grid->GetFocusedEntry()->GetName(), u"Gallery");
    // Typed in lower case, "gal" still finds Gallery. It leaves Museum out although that shares
    // the tag, which shows that the text alone filters now.
    QTest::keyClicks(search, "gal");
    EXPECT_TRUE(tagList->selectedItems().isEmpty());
    EXPECT_EQ(Names(grid), std::vector<std::u16string>{u"Gallery"});
    EXPECT_EQ(grid->GetFocusedEntry()->GetName(), u"Gallery");

    // The info edits are stored two seconds after the last keystroke.
    prompts_.messages.clear();
    brief->setText(QString::fromUtf16(u"Open \u4e2d"));
    QTimer* briefTimer = pane->CommitTimer(CDestListDlg::kBriefTimer);
    EXPECT_TRUE(briefTimer->isActive());
    EXPECT_EQ(briefTimer->interval(), 2000);
    // Calls the timer's handler directly, which spares the test the two seconds. The checks above
    // have already shown that the edit started the timer and what its interval is.
    pane->OnTimer(CDestListDlg::kBriefTimer);
    ASSERT_EQ(prompts_.messages.size(), 1u);
    DestEntry* gallery = grid->GetFocusedEntry();
    // The refused text brings one message and leaves the stored info as it was, here empty.
    // Nothing of it is kept, not even the part before the refused character.
    EXPECT_EQ(gallery->GetBrief(), u"");
    brief->setText(QString::fromUtf16(u"Caf\u00e9 cr\u00e8me"));
    pane->OnTimer(CDestListDlg::kBriefTimer);
    EXPECT_EQ(gallery->GetBrief(), u"Caf\u00e9 cr\u00e8me");
    EXPECT_EQ(prompts_.messages.size(), 1u);
    // A space parts two tags, and quotes hold one with a space together, so this text makes the
    // two tags art and Old Town. Only the second is new to the list; food comes from the other
    // destinations.
    tags->setText("art \"Old Town\"");
    EXPECT_TRUE(pane->CommitTimer(CDestListDlg::kTagsTimer)->isActive());
    pane->OnTimer(CDestListDlg::kTagsTimer);
    QStringList listed;
    for (int row = 0; row < tagList->count(); ++row) listed << tagList->item(row)->text();
    EXPECT_EQ(listed, (QStringList{"art", "food", "Old Town"}));
}

// Three destinations removed on the page: three removals announced, and the recorded session
// played by the tracker gives the same project.
TEST_F(DestinationPagesTest, ARemovalOnThePageReplaysToTheSameProject) {
    const std::string record = tmp_.File("session.cmd");
    Start({"-log:" + record});
    OpenDestinations({u"Museum", u"Gallery", u"Bakery", u"Market", u"Harbour"});
    // Opening a project shows the track list: the page is chosen afterwards.
    auto* pane = ShowPage<CDestListDlg>(FramePaneKind::kDestinationList);
    ASSERT_NE(pane, nullptr);
    CDestGridListWnd* grid = pane->Grid();
    ASSERT_EQ(grid->RowCount(), 5);
    std::vector<uint32_t> ids;
    // GetFocusedEntry knows only the current row, so the ids are collected one row at a time, and
    // before the removal takes the entries away. Rows 0, 2 and 3 are Museum, Bakery and Market.
    for (int row : {0, 2, 3}) {
        SelectRows(grid, {row});
        ids.push_back(grid->GetFocusedEntry()->GetPoiId());
    }
    SelectRows(grid, {0, 2, 3});
    // Created only now, so it hears nothing of the project's opening.
    RemovalLog log;
    prompts_.answers = {kXmbIdYes};
    Child<QPushButton>(pane, CDestListDlg::kRemoveId)->click();
    EXPECT_EQ(log.removed, ids);
    EXPECT_EQ(Names(grid), (std::vector<std::u16string>{u"Gallery", u"Harbour"}));
    EXPECT_FALSE(Child<QPushButton>(pane, CDestListDlg::kRemoveId)->isEnabled());
    // Saving is part of the recorded session, so the replay saves as well. The tracker is stopped
    // before the file is read and the record is played, so both are finished by then.
    ASSERT_EQ(Commands().SaveProject()->status, kCmdSuccess);
    Stop();
    const std::string saved = Dump(apptest::Workspace() + "Dests/ulvouser.poi");
    // Makes sure the saved file does show the removal. Otherwise two projects from which nothing
    // was removed would pass the comparison at the end.
    EXPECT_EQ(saved.find("Museum"), std::string::npos);
    EXPECT_NE(saved.find("Gallery"), std::string::npos);

    const std::string home = tmp_.File("replay-home");
    fs::create_directories(home);
    std::string out;
    // The replay is a separate process with a home of its own, and its settings, state and data
    // folders lie there too. It starts without the project and has to get it from the recorded
    // commands alone; its output is shown if it fails.
    EXPECT_EQ(RunTool({"env", "HOME=" + home, "XDG_CONFIG_HOME=" + home + "/.config",
                       "XDG_STATE_HOME=" + home + "/.local/state",
                       "XDG_DATA_HOME=" + home + "/.local/share",
                       "GTS_HOST_RESOURCES=" + apptest::Env("GTS_SOURCE_DIR") + "/resources",
                       "LSAN_OPTIONS=suppressions=" + apptest::Env("GTS_SOURCE_DIR") +
                           "/tests/webmap_ui/web_engine.lsan",
                       testsupport::BuildFile(TRACKER_HOST), "-play:" + record},
                      &out),
              0)
        << out;
    // The whole dumps have to agree, so the replay must arrive at the same ids and values and not
    // just the same names.
    EXPECT_EQ(Dump(home + "/Documents/Fyndel_Workspace/db.v2/Dests/ulvouser.poi"), saved);
}

TEST_F(DestinationPagesTest, ImportingTwoFilesRefreshesOnceAndAnnouncesOnce) {
    Start();
    OpenDestinations({u"Museum", u"Gallery"});
    auto* pane = ShowPage<CDestListDlg>(FramePaneKind::kDestinationList);
    ASSERT_NE(pane, nullptr);
    std::vector<DestEntry*> entries;
    DestinationDB::Instance().ListEntries(entries);
    const QString first = QString::fromStdString(tmp_.File("one.dst"));
    const QString second = QString::fromStdString(tmp_.File("two.dst"));
    // The first file holds one destination and the second holds both. Importing them adds three to
    // the two already there, which makes the five rows below: destinations the project already has
    // are added again, not merged.
    ASSERT_TRUE(DestinationDB::Instance().ExportFile(first.toStdU16String(), {entries[0]}));
    ASSERT_TRUE(DestinationDB::Instance().ExportFile(second.toStdU16String(), entries));
    RemovalLog log;
    prompts_.files = {first, second};
    Child<QPushButton>(pane, CDestListDlg::kImportId)->click();
    // Two files were chosen in one go, yet the import is announced once and the page rebuilt once,
    // not once for each file.
    EXPECT_EQ(log.imports, 1);
    EXPECT_EQ(log.rebuilds, 1);
    EXPECT_EQ(pane->Grid()->RowCount(), 5);
}

TEST_F(DestinationPagesTest, RoutesMadeOnThePageAreStoredAndRemovalsKeepThem) {
    Start();
    OpenDestinations({u"Museum", u"Gallery", u"Bakery"});
    auto* pane = ShowPage<CDestListDlg>(FramePaneKind::kDestinationList);
    ASSERT_NE(pane, nullptr);
    testsupport::WhenModal<CDialogQuabRouteProp>([](CDialogQuabRouteProp& dialog) {
        // Row 2 is Bakery. Adding it takes it out of the available list, and the current row falls
        // back to Gallery, which the second call adds. That gives the stops in the order Bakery,
        // Gallery.
        dialog.Available()->setCurrentRow(2);
        dialog.OnAdd();
        dialog.OnAdd();
        dialog.OnOK();
    });
    Child<QToolButton>(pane, CDestListDlg::kRoutesId)->click();
    DestinationDB& store = DestinationDB::Instance();
    ASSERT_EQ(store.GetRouteCount(), 1);
    // Each route stands in its own brackets, with the name first and then the stops in order. The
    // test enters no name, so Route001 is the one the dialog gave.
    EXPECT_EQ(store.BuildRouteText(), u"((Route001)(Bakery)(Gallery))");
    // The removal of the destination that holds the routes' text writes it into the next one;
    // the removal of one on the route takes it off the route.
    for (const char16_t* routes : {u"((Route001)(Bakery)(Gallery))", u"((Route001)(Bakery))"}) {
        // Row 0 is a different destination each time. First it is Museum, which is on no route, so
        // the text stays whole; then Gallery has moved up, and its removal leaves Bakery as the
        // only stop.
        SelectRows(pane->Grid(), {0});
        prompts_.answers = {kXmbIdYes};
        Child<QPushButton>(pane, CDestListDlg::kRemoveId)->click();
        // Sets the store up again before the text is read, so a removal that changed the routes
        // only in memory would show here.
        store.Init(Opt_GetDefaultCategories(), false);
        EXPECT_EQ(store.BuildRouteText(), routes);
    }
}

// Finder points go to the device from either page: the first five of seven to a logger of the
// family that takes them; another family is refused with its message.
TEST_F(DestinationPagesTest, BothPagesWriteTheFirstFiveDestinationsToTheDevice) {
    loggertest::ShortSpans spans;
    Start();
    // With the scan off and the port fixed, the write goes to the port that the fake loggers below
    // are mapped to.
    Opt_SetGPSAutoScan(false);
    Opt_SetGPSComPort(loggertest::kFakePort);
    auto* finder = ShowPage<CFinderListDlg>(FramePaneKind::kFinderList);
    ASSERT_NE(finder, nullptr);
    // No destinations: nothing at all.
    prompts_.messages.clear();
    Child<QPushButton>(finder, CFinderListDlg::kWriteId)->click();
    EXPECT_TRUE(prompts_.messages.empty());

    OpenDestinations({u"Alpha", u"Bravo", u"Charlie", u"Delta", u"Echo", u"Foxtrot", u"Golf"});
    ShowPage<CFinderListDlg>(FramePaneKind::kFinderList);
    ASSERT_EQ(finder->Grid()->RowCount(), 7);
    // Keeps the finder point sentences and cuts each to 22 characters: 12 for the start, as in
    // "PKWD700,1,1,", and 10 for the name. What follows the name is not compared.
    const auto finderPoints = [](const FakeLoggerProcess& fake) {
        std::vector<std::string> sent;
        for (const std::string& body : fake.Received()) {
            if (body.rfind("PKWD700,", 0) == 0) sent.push_back(body.substr(0, 22));
        }
        return sent;
    };
    // Short names are filled up with blanks to ten characters. Foxtrot and Golf, the sixth and
    // seventh, must not be sent.
    const std::vector<std::string> expected = {"PKWD700,1,1,Alpha     ", "PKWD700,1,2,Bravo     ",
                                               "PKWD700,1,3,Charlie   ", "PKWD700,1,4,Delta     ",
                                               "PKWD700,1,5,Echo      "};
    {
        // Each block has a fake logger of its own, which is gone before the next one takes over
        // the port. The sentences received therefore start from nothing each time.
        FakeLoggerProcess fake(loggertest::FamilyIdentity(7));
        ASSERT_TRUE(fake.Started());
        fake.MapToPort(loggertest::kFakePort);
        Child<QPushButton>(finder, CFinderListDlg::kWriteId)->click();
        EXPECT_TRUE(prompts_.messages.empty());
        EXPECT_EQ(finderPoints(fake), expected);
    }
    {
        FakeLoggerProcess fake(loggertest::FamilyIdentity(7));
        fake.MapToPort(loggertest::kFakePort);
        auto* pane = ShowPage<CDestListDlg>(FramePaneKind::kDestinationList);
        // Unlike the finder page, this one asks first which destinations to write. The dialog is
        // accepted as it opens, so its own choice has to be the first five.
        testsupport::WhenModal<CSelectDestItemDlg>(
            [](CSelectDestItemDlg& dialog) { dialog.accept(); });
        Child<QPushButton>(pane, CDestListDlg::kWriteId)->click();
        EXPECT_TRUE(prompts_.messages.empty());
        EXPECT_EQ(finderPoints(fake), expected);
    }
    {
        FakeLoggerProcess fake(loggertest::FamilyIdentity(5));
        fake.MapToPort(loggertest::kFakePort);
        ShowPage<CFinderListDlg>(FramePaneKind::kFinderList);
        Child<QPushButton>(finder, CFinderListDlg::kWriteId)->click();
        EXPECT_EQ(prompts_.messages, std::vector<QString>{"Do not support this device"});
        // The refusal has to come before any finder point is sent, not after the device has failed
        // to take one.
        EXPECT_TRUE(finderPoints(fake).empty());
    }
}

// Counts the paint events of the widget it watches.
class PaintCount : public QObject {
  public:
    int paints = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        // The base class lets the event through, so the watched window still paints; the filter
        // only counts.
        return QObject::eventFilter(watched, event);
    }
};

// Finds the progress window among the program's top-level windows, as the write opens it itself
// and hands it to nobody. Null means that none is visible at the moment.
CPDlg* ShownProgress() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<CPDlg*>(window); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// A device that stops answering after two finder points: the progress window stays up and
// paints while the write waits, and Cancel ends the write at once, without a message.
TEST_F(DestinationPagesTest, CancelEndsAWriteTheDeviceStoppedAnswering) {
    Start();
    Opt_SetGPSAutoScan(false);
    Opt_SetGPSComPort(loggertest::kFakePort);
    OpenDestinations({u"Alpha", u"Bravo", u"Charlie", u"Delta"});
    auto* finder = ShowPage<CFinderListDlg>(FramePaneKind::kFinderList);
    ASSERT_NE(finder, nullptr);
    std::vector<std::string> options = loggertest::FamilyIdentity(7);
    // The fake logger falls silent at the sentence for the third point, so the first two are
    // answered and the write then hangs in the middle of its work.
    options.insert(options.end(), {"--fault", "silent:PKWD700,1,3"});
    FakeLoggerProcess fake(options);
    ASSERT_TRUE(fake.Started());
    fake.MapToPort(loggertest::kFakePort);
    const auto asked = [&fake](const std::string& point) {
        const std::vector<std::string> received = fake.Received();
        return std::any_of(received.begin(), received.end(),
                           [&](const std::string& body) { return body.rfind(point, 0) == 0; });
    };

    PaintCount painted;
    int paintsWhileWaiting = 0;
    QElapsedTimer sinceCancel;
    QTimer look;
    // The click on Write returns only when the write is over, so everything done meanwhile has to
    // happen in this timer's callback. It fires only if the write keeps the event loop running
    // while it waits.
    QObject::connect(&look, &QTimer::timeout, [&] {
        CPDlg* progress = ShownProgress();
        if (!progress) return;
        // Done again on each tick, which is harmless: Qt moves a filter that is already installed
        // and does not add a second one, so a paint is still counted once.
        progress->installEventFilter(&painted);
        // Only asks for a paint. It is carried out when the waiting write lets events through,
        // which is what the count is to show.
        progress->update();
        // The third point went out and stays unanswered; the window paints meanwhile.
        if (!asked("PKWD700,1,3,") || painted.paints < 2) return;
        // Stopped before the click, so that a further tick cannot press Cancel a second time or
        // restart the clock.
        look.stop();
        paintsWhileWaiting = painted.paints;
        sinceCancel.start();
        QTest::mouseClick(progress->m_cancelButton, Qt::LeftButton);
    });
    look.start(20);
    prompts_.messages.clear();
    Child<QPushButton>(finder, CFinderListDlg::kWriteId)->click();
    // The clock runs only if Cancel was really clicked. A write that ended by itself, or whose
    // window never painted, stops the test here.
    ASSERT_TRUE(sinceCancel.isValid());
    // Unanswered, the device would hold the write for ten seconds and more; a cancel that works
    // ends it far sooner even on a loaded machine.
    EXPECT_LT(sinceCancel.elapsed(), 8000);
    EXPECT_GE(paintsWhileWaiting, 2);
    EXPECT_TRUE(prompts_.messages.empty());
    EXPECT_TRUE(asked("PKWD700,1,2,Bravo"));
    // The third point was never answered, so the fourth must not have gone out: the cancel ends
    // the write and does not just skip the point it was waiting for.
    EXPECT_FALSE(asked("PKWD700,1,4,"));
}

}  // namespace
