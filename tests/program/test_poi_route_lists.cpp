// The POI and route lists as pages of the running tracker's main window: categories and the
// POI editor's stores, deletions through the recorded removal (and their replay), route check
// boxes and area units, routes made through chosen places, the report and GPX imports.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <fstream>

#include "app/options_store.h"
#include "app/ui/export_report_check_dlg.h"
#include "app/ui/tab_page_wnds.h"
#include "app/undo_manager.h"
#include "app/view_events.h"
#include "panels/gpx_poi_fields.h"
#include "panels/gpx_routes.h"
#include "panels/ui/create_route_by_poi.h"
#include "panels/ui/poi_edit_dlg.h"
#include "panels/ui/poi_list_dlg.h"
#include "panels/ui/route_edit_dlg.h"
#include "panels/ui/route_list_dlg.h"
#include "panels/ui/track_grids.h"
#include "store/objects/field_value.h"
#include "store/objects/line.h"
#include "store/objects/poi.h"
#include "store/objects/view_point.h"
#include "store/projects/project_lookups.h"
#include "tests/program/in_process_tracker.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;
using apptest::InProcessTrackerTest;
using platform::FromUtf8;
using platform::ToUtf8;
using testsupport::WhenModal;

// The list events on the program bus while it lives, as "code" or "code|detail".
class ListEvents {
  public:
    // Codes stand in the order the bus delivered them, so a test can compare the whole vector and
    // thereby check order and number as well as presence. Tests clear it between steps.
    std::vector<std::string> events;

  private:
    // An announcement without an object is what the end of a selection looks like, so it gets a
    // text of its own, "9|none", and cannot pass for the selection of a track or route.
    void OnSelect(const EvtTrackSelect& e) { events.push_back(e.object ? "9" : "9|none"); }
    void OnToggle(const EvtTrackDisplayToggle&) { events.push_back("23"); }
    // The operation goes into the text because one code serves several removals: the deletions
    // below expect "12|4" for a placemark and "12|2" for a route.
    void OnDBModified(const EvtDBModified& e) {
        events.push_back("12|" + std::to_string(e.operation));
    }
    void OnLog(const EvtLogChange&) { events.push_back("2"); }
    void OnPOIChange(const EvtPOIChange&) { events.push_back("26"); }
    void OnRouteChange(const EvtRouteChange&) { events.push_back("27"); }
    void OnPOIChoose(const EvtPOIChoose&) { events.push_back("25"); }
    // Declared after the vector, so the vector is built before a handler could write to it and is
    // destroyed after the listener is gone.
    CEventListener<&ListEvents::OnSelect, &ListEvents::OnToggle, &ListEvents::OnDBModified,
                   &ListEvents::OnLog, &ListEvents::OnPOIChange, &ListEvents::OnRouteChange,
                   &ListEvents::OnPOIChoose>
        m_events{this};
};

// The project "Lists" of four places and two routes through them, packed as
// <folder>/Lists.ulvom.
std::string MakeListsProject(const testsupport::TempFolder& folder) {
    // A manager of its own, with its folders under the test's temp folder, rather than the one
    // g_PrjMgr() returns. The tracker under test therefore meets this project first when it opens
    // the package.
    CProjectMgr manager;
    InstallProjectResources(manager);
    manager.InitWorkspace(FromUtf8(folder.File("maker")));
    EXPECT_EQ(manager.SetWorkspacePath(FromUtf8(folder.File("maker-workspace"))), 0);
    std::u16string used = u"Lists";
    int32_t code = 0;
    EXPECT_NE(manager.CreateNewProject(used, code, false), nullptr);
    wivProjectDB* db = manager.GetActiveDB();
    wivType_C* type = FindOrCreateTypeIn(db, kKindPOI, kTypeGpxPOI);
    std::vector<wivPOI_C*> made;
    for (const char16_t* name : {u"Mill", u"Bridge", u"Tower", u"Inn"}) {
        // The argument is evaluated before push_back runs, so made.size() is 0, 1, 2, 3 in turn
        // and the first coordinate becomes 8.50, 8.51, 8.52 and 8.53. No two places coincide.
        made.push_back(wivPOI_Create(db, name, type, apptest::NoMapPos(),
                                     apptest::Pos(8.5 + 0.01 * made.size(), 47, 100), nullptr, 0));
    }
    // Each value is the index of a route's first place: 0 gives "Low" through Mill and Bridge, 2
    // gives "High" through Tower and Inn. Each place thus lies on exactly one route.
    for (size_t first : {0u, 2u}) {
        GpxRouteBuilder route(db, first == 0 ? u"Low" : u"High");
        for (size_t i = first; i < first + 2; ++i)
            route.AddPlace(wivPOI_GetGeoPos(made[i]), made[i], wivObj_GetName(made[i]));
        route.Finish();
    }
    // Saved and closed before packing, so the export below names a stored project and not the one
    // still being worked on. The name passed there must match the one it was created under.
    EXPECT_EQ(manager.SaveActiveProject(), 0);
    manager.CloseActiveProject();
    const std::string file = folder.File("Lists.ulvom");
    EXPECT_EQ(ExportProjectPackage(manager, u"Lists", FromUtf8(file)), 0);
    return file;
}

// A fixed time for the route dialog's clock and for routes made directly. tm_year counts from 1900
// and tm_mon from 0, so 124, 2 and 5 mean 5 March 2024, at 9:07:02. Single digits show whether a
// text is zero-padded: the create time is expected as "2024/3/5 9:7:2".
std::tm Noon() {
    std::tm t{};
    t.tm_year = 124;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 9;
    t.tm_min = 7;
    t.tm_sec = 2;
    return t;
}

// Fixture for both list pages. A test starts the tracker, fills a project, brings a page to the
// front with ShowPage and then works its grid and buttons, answering prompts through prompts_ and
// dialogs through WhenModal.
class PoiRouteListsTest : public InProcessTrackerTest {
  protected:
    void SetUp() override {
        InProcessTrackerTest::SetUp();
        CCreateRouteByPOI::SetClock(Noon);
    }
    void TearDown() override {
        // The clock belongs to the class and not to one dialog, so it would outlast this test and
        // give its fixed time to later tests in the same process.
        CCreateRouteByPOI::SetClock(nullptr);
        InProcessTrackerTest::TearDown();
    }
    // Makes the project in the running tracker and puts the four places straight into its store.
    // The order in places is the order of creation, which the lists show too, so index and row
    // agree until something is deleted.
    void StartWithPlaces(std::vector<std::string> args = {}) {
        Start(std::move(args));
        Commands().NewProject(u"Lists", true);
        const char16_t* names[] = {u"Mill", u"Bridge", u"Tower", u"Inn"};
        for (int i = 0; i < 4; ++i) {
            // The places form a square: i % 2 steps the first coordinate and i / 2 the second.
            // Tower, i = 2, gets 8.50 and 47.01. The altitudes 100 to 103 differ, so a test can
            // tell whose value it reads.
            places.push_back(wivPOI_Create(
                Db(), names[i], FindGpxType(kTypeGpxPOI), apptest::NoMapPos(),
                apptest::Pos(8.5 + 0.01 * (i % 2), 47 + 0.01 * (i / 2), 100 + i), nullptr, 0));
        }
        // Store calls alone do not fill the pages; this event makes them read the project again.
        // Tests that add routes with CreateRouteThroughPOIs fire it for the same reason.
        LogChange();
    }
    // The pane of the kind with its page the selected one of the panel tabs.
    template <class Pane>
    Pane* ShowPage(FramePaneKind kind) {
        auto* pane = dynamic_cast<Pane*>(Frame().Pane(kind));
        EXPECT_NE(pane, nullptr);
        CTabPageWnds* tabs = Frame().PanelTabs();
        // The pane may sit deeper inside a tab's widget, so the page is found by ancestry rather
        // than by comparing pointers. With a null pane the loop does not run and null is returned,
        // after the failed expectation above.
        for (int page = 0; pane && page < tabs->count(); ++page) {
            if (tabs->widget(page)->isAncestorOf(pane)) tabs->setCurrentIndex(page);
        }
        return pane;
    }
    static wivProjectDB* Db() { return CProjectMgr::g_PrjMgr().GetActiveDB(); }
    static void LogChange() { CEventTrigger::Instance().Fire(kAnonymousSender, EvtLogChange{}); }
    static void SetField(const wivPOI_C* poi, const char16_t* field, const char16_t* text) {
        wivPOI_SetFieldText(FindGpxType(kTypeGpxPOI), poi, field, text);
    }
    static std::string Field(const wivPOI_C* poi, const char16_t* field) {
        return ToUtf8(wivPOI_GetFieldText(FindGpxType(kTypeGpxPOI), poi, field));
    }
    // Counts in the store and not in the grid, so a test can tell a placemark that is gone from
    // one that is merely not listed.
    static int CountPOIs() {
        wivObjList list;
        return ListProjectPOIs(Db(), list);
    }
    static std::vector<std::string> Column(QTableView* grid, int column) {
        std::vector<std::string> texts;
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            texts.push_back(grid->model()->index(row, column).data().toString().toStdString());
        return texts;
    }
    // visualRect gives viewport coordinates, so the mouse events that use this point must be sent
    // to grid->viewport() and not to the grid itself.
    static QPoint Center(QTableView* grid, int row, int column) {
        return grid->visualRect(grid->model()->index(row, column)).center();
    }

    std::vector<wivPOI_C*> places;
};

}  // namespace

// Categories by their keys (the later of two rows with one key wins); the editor stores the
// chosen category's key, a changed elevation (text that is no number as 0), and writes the
// disabled fields back as shown, while an unchanged dialog keeps the altitude and the key.
TEST_F(PoiRouteListsTest, CategoriesAndTheEditorsStores) {
    StartWithPlaces();
    SetField(places[0], kPoiTypeIndex, u"0x7000000");
    SetField(places[1], kPoiTypeIndex, u"0xE000000");
    // A key that matches no category. The Type column stays empty for it, as it does for Inn,
    // which has no key, yet the stored text must survive the editor unchanged.
    SetField(places[2], kPoiTypeIndex, u"bogus");
    SetField(places[2], kPoiEpe, u"3.5");
    // A fractional altitude: if an untouched editor wrote back a rounded text, the comparison with
    // 123.7 below would fail.
    wivObj_SetField(places[2], &wivPOI_C::fAltitude, 123.7, true);
    auto* pane = ShowPage<CPOIListDlg>(FramePaneKind::kPOIList);
    ASSERT_NE(pane, nullptr);
    CPOIListGridWnd* grid = pane->GetGrid();
    EXPECT_EQ(Column(grid, POIGridModel::kName),
              (std::vector<std::string>{"Mill", "Bridge", "Tower", "Inn"}));
    EXPECT_EQ(Column(grid, POIGridModel::kType),
              (std::vector<std::string>{"House & Living", "Social Service", "", ""}));

    // Taken after the fields are set up and before the first edit, so it is the state that four
    // undo steps must reach.
    const std::string before = apptest::DumpOfActiveProject();
    const std::vector<std::string> types = Column(grid, POIGridModel::kType);
    ListEvents events;
    // A press announces nothing, the release the row's placemark, which the page then shows.
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, Center(grid, 1, 0));
    EXPECT_TRUE(events.events.empty());
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, Center(grid, 1, 0));
    EXPECT_EQ(events.events, (std::vector<std::string>{"25"}));
    EXPECT_EQ(pane->GetPropGrid()->GetValue(CPOIPropGridWnd::kName), "Bridge");
    events.events.clear();
    // Row 2 changes nothing and keeps "bogus" and 123.7. Row 0 picks the category it already has
    // and keeps its altitude of 100. Row 1 keeps its key while "x" turns 101 into 0. Row 3 gets a
    // first key and goes from 103 to 250.
    const struct {
        int row;
        int category;        // -1: leave the list as it opened
        const char* height;  // null: leave the edit
        const char* key;
        double altitude;
    } cases[] = {
        {2, -1, nullptr, "bogus", 123.7},
        {0, 2, nullptr, "0x7000000", 100},
        {1, -1, "x", "0xE000000", 0},
        {3, 1, "250", "0x3000000", 250},
    };
    for (const auto& c : cases) {
        wivPOI_C* poi = places[static_cast<size_t>(c.row)];
        // Set up before the click, because the click that opens the modal editor comes back when
        // the editor has closed. The checks after it can therefore read the stored values at once.
        WhenModal<CPOIEditDlg>([&c](CPOIEditDlg& editor) {
            if (c.category >= 0) editor.GetCategoryList()->setCurrentIndex(c.category);
            if (c.height) editor.GetEdit(CPOIEditDlg::kElevationId)->setText(c.height);
            EXPECT_FALSE(editor.GetEdit(CPOIEditDlg::kEpeId)->isEnabled());
            // Buttons are found by their id as object name; "1" is OK.
            editor.findChild<QPushButton*>("1")->click();
        });
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->EditButtonRect(grid->GetModel()->RowOf(poi)).center());
        EXPECT_EQ(Field(poi, kPoiTypeIndex), c.key) << c.row;
        EXPECT_DOUBLE_EQ(wivPOI_GetAltitude(poi), c.altitude) << c.row;
    }
    EXPECT_EQ(Field(places[2], kPoiEpe), "3.5");
    // One change event for each OK, including the editor in which nothing was changed.
    EXPECT_EQ(std::count(events.events.begin(), events.events.end(), "26"), 4);
    EXPECT_EQ(Column(grid, POIGridModel::kType)[0], "House & Living");
    EXPECT_EQ(Column(grid, POIGridModel::kType)[3], "Food & Drink");
    EXPECT_EQ(pane->GetPropGrid()->GetValue(CPOIPropGridWnd::kName), "Inn");
    // Each editor's OK is a step of the history.
    const std::string after = apptest::DumpOfActiveProject();
    // Four steps for four editors: the unchanged one counts as well. The grid has to follow
    // without a LogChange from the test.
    for (int step = 0; step < 4; ++step) UndoMgr_Undo();
    EXPECT_EQ(apptest::DumpOfActiveProject(), before);
    EXPECT_EQ(Column(grid, POIGridModel::kType), types);
    for (int step = 0; step < 4; ++step) UndoMgr_Redo();
    EXPECT_EQ(apptest::DumpOfActiveProject(), after);
}

// Deleting placemarks announces the selection's end, then each placemark gone (operation 4, no
// line), and undoes as one step; a deleted route keeps the places it passed.
TEST_F(PoiRouteListsTest, DeletionsAreRemovalsThatKeepTheRoutesPlaces) {
    StartWithPlaces();
    auto* pane = ShowPage<CPOIListDlg>(FramePaneKind::kPOIList);
    CPOIListGridWnd* grid = pane->GetGrid();
    grid->clearSelection();
    EXPECT_FALSE(pane->GetDeleteButton()->isEnabled());
    // Select without Clear adds to the selection, so after the second call both Bridge and Tower
    // are selected.
    grid->selectionModel()->select(grid->model()->index(1, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    grid->selectionModel()->select(grid->model()->index(2, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_TRUE(pane->GetDeleteButton()->isEnabled());
    EXPECT_TRUE(pane->GetExportButton()->isEnabled());
    ListEvents events;
    // The answer must be waiting before the click, since the question is asked while the click is
    // handled.
    prompts_.answers = {kXmbIdYes};
    pane->GetDeleteButton()->click();
    EXPECT_EQ(events.events, (std::vector<std::string>{"9|none", "12|4", "12|4"}));
    EXPECT_EQ(Column(grid, POIGridModel::kName), (std::vector<std::string>{"Mill", "Inn"}));
    UndoMgr_Undo();
    EXPECT_EQ(CountPOIs(), 4);

    // Uses Mill and Inn, which were not among the deleted placemarks, so these pointers do not
    // depend on how the undo brought the other two back.
    CreateRouteThroughPOIs({places[0], places[3]}, Noon());
    LogChange();
    auto* routes = ShowPage<CRouteListDlg>(FramePaneKind::kRouteList);
    CRouteListGridWnd* routeGrid = routes->GetGrid();
    ASSERT_EQ(routeGrid->model()->rowCount(), 1);
    routeGrid->selectRow(0);
    events.events.clear();
    prompts_.answers = {kXmbIdYes};
    routes->GetDeleteButton()->click();
    EXPECT_EQ(events.events, (std::vector<std::string>{"9|none", "12|2"}));
    EXPECT_EQ(routeGrid->model()->rowCount(), 0);
    EXPECT_EQ(CountPOIs(), 4);
}

// Undo of a route deleted on its page gives it back with its view points and their links to
// the places, as sqlite3 reads the project; redo deletes again what the first deletion did.
TEST_F(PoiRouteListsTest, UndoingARouteDeletionGivesBackItsViewPoints) {
    StartWithPlaces();
    CreateRouteThroughPOIs({places[0], places[2], places[3]}, Noon());
    LogChange();
    auto* routes = ShowPage<CRouteListDlg>(FramePaneKind::kRouteList);
    CRouteListGridWnd* routeGrid = routes->GetGrid();
    ASSERT_EQ(routeGrid->model()->rowCount(), 1);
    // The places each view point of the project's routes shows, in their order.
    auto shown = [] {
        std::vector<std::string> names;
        wivObjList lines;
        wivProjectDB_ListLines(Db(), lines, nullptr, true);
        // GetNext returns the element at the position and moves the position on, to null after the
        // last, which is why neither loop has a step of its own.
        for (auto* pos = lines.GetHeadPosition(); pos;) {
            wivObjList vps;
            wivLine_ListVPs(static_cast<wivLine_C*>(lines.GetNext(pos)), vps);
            for (auto* at = vps.GetHeadPosition(); at;) {
                // A view point without its place yields "-" instead of being skipped, so a lost
                // link and a lost view point give different lists.
                const wivPOI_C* poi = wivVP_GetPOI(static_cast<wivViewPoint_C*>(vps.GetNext(at)));
                names.push_back(poi ? ToUtf8(wivObj_GetName(poi)) : "-");
            }
        }
        return names;
    };
    ASSERT_EQ(shown(), (std::vector<std::string>{"Mill", "Tower", "Inn"}));
    const std::string project = apptest::DumpOfActiveProject();
    routeGrid->selectRow(0);
    prompts_.answers = {kXmbIdYes};
    routes->GetDeleteButton()->click();
    ASSERT_EQ(routeGrid->model()->rowCount(), 0);
    EXPECT_TRUE(shown().empty());
    const std::string gone = apptest::DumpOfActiveProject();
    EXPECT_NE(gone, project);
    // The second round undoes a deletion made by redo, not by the button, so redo must also keep
    // what a later undo needs.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        UndoMgr_Undo();
        EXPECT_EQ(apptest::DumpOfActiveProject(), project);
        EXPECT_EQ(shown(), (std::vector<std::string>{"Mill", "Tower", "Inn"}));
        EXPECT_EQ(routeGrid->model()->rowCount(), 1);
        UndoMgr_Redo();
        EXPECT_EQ(apptest::DumpOfActiveProject(), gone);
        EXPECT_EQ(routeGrid->model()->rowCount(), 0);
    }
    EXPECT_EQ(CountPOIs(), 4);
}

// Check states survive a refill; the header's box sets every row and announces it without a
// selection; an area unit chosen with no focused row is stored and announced to no one.
TEST_F(PoiRouteListsTest, RouteChecksAndAreaUnits) {
    StartWithPlaces();
    CreateRouteThroughPOIs({places[0], places[1], places[3]}, Noon());
    CreateRouteThroughPOIs({places[2], places[3]}, Noon());
    LogChange();
    auto* pane = ShowPage<CRouteListDlg>(FramePaneKind::kRouteList);
    CRouteListGridWnd* grid = pane->GetGrid();
    ASSERT_EQ(grid->model()->rowCount(), 2);
    ListEvents events;
    // Clicks the check box column of the first route, which unticks it and selects its row: the
    // toggles are heard first, the selection last.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, Center(grid, 0, 0));
    EXPECT_EQ(events.events, (std::vector<std::string>{"23", "23", "9"}));
    EXPECT_FALSE(grid->GetModel()->IsChecked(0));
    // A third route forces a refill while row 0 is unticked. Row 0 must stay so, row 1 stay
    // ticked, and the new row 2 start ticked.
    CreateRouteThroughPOIs({places[1], places[2]}, Noon());
    LogChange();
    ASSERT_EQ(grid->model()->rowCount(), 3);
    EXPECT_FALSE(grid->GetModel()->IsChecked(0));
    EXPECT_TRUE(grid->GetModel()->IsChecked(1));
    EXPECT_TRUE(grid->GetModel()->IsChecked(2));

    events.events.clear();
    TrackGridHeader* header = grid->GetHeader();
    // Aims at the middle of the header's first section, where its box is. The rows are mixed at
    // this point, one off and two on, and the click turns them all off.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(0) + header->sectionSize(0) / 2,
                             header->height() / 2));
    EXPECT_EQ(events.events, (std::vector<std::string>{"23", "23"}));
    for (int row = 0; row < 3; ++row) EXPECT_FALSE(grid->GetModel()->IsChecked(row)) << row;

    // Takes the focused row away; the earlier click had left one, and with one the unit change
    // would be announced, as the end of this test shows.
    grid->setCurrentIndex({});
    events.events.clear();
    pane->GetAreaUnitList()->setCurrentIndex(3);
    EXPECT_EQ(Opt_GetRouteAreaUnit(), 3);
    EXPECT_TRUE(events.events.empty());
    EXPECT_EQ(pane->GetAreaUnitList()->currentText(), "Hectare (ha)");
    // Nobody was told of the new unit, so the area texts are read after a refill asked for here.
    LogChange();
    EXPECT_TRUE(grid->model()->index(0, RouteGridModel::kArea).data().toString().endsWith(" ha"));
    // With a focused row the lists hear of it.
    grid->selectRow(1);
    pane->GetAreaUnitList()->setCurrentIndex(0);
    EXPECT_EQ(events.events.back(), "27");
    EXPECT_TRUE(grid->model()->index(0, RouteGridModel::kArea).data().toString().endsWith(" m*m"));
}

// The places chosen in order make the route, which the list shows, and the other panes hear of.
TEST_F(PoiRouteListsTest, ARouteThroughChosenPlaces) {
    StartWithPlaces();
    auto* pane = ShowPage<CRouteListDlg>(FramePaneKind::kRouteList);
    ListEvents events;
    WhenModal<CCreateRouteByPOI>([](CCreateRouteByPOI& dialog) {
        QListWidget* all = dialog.GetAllList();
        EXPECT_EQ(all->count(), 4);
        // Each name moves from the left list to the chosen one, giving Tower, Mill, Inn as rows 0,
        // 1, 2. The list must hold each name, since front() takes the first match unchecked.
        for (const char* name : {"Tower", "Mill", "Inn"}) {
            all->setCurrentItem(all->findItems(name, Qt::MatchExactly).front());
            dialog.OnAdd();
        }
        dialog.GetSelectedList()->setCurrentRow(2);
        dialog.OnUp();  // Tower, Inn, Mill
        dialog.GetSelectedList()->setCurrentRow(0);
        dialog.OnRemove();  // Inn, Mill; Tower back at the end of all
        EXPECT_EQ(all->item(all->count() - 1)->text(), "Tower");
        dialog.findChild<QPushButton*>("1")->click();
    });
    pane->GetCreateButton()->click();
    CRouteListGridWnd* grid = pane->GetGrid();
    ASSERT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(grid->model()->index(0, RouteGridModel::kName).data().toString(), "New Route");
    EXPECT_EQ(pane->GetPropGrid()->GetValue(CRoutePropGridWnd::kStart), "Inn");
    EXPECT_EQ(pane->GetPropGrid()->GetValue(CRoutePropGridWnd::kEnd), "Mill");
    EXPECT_EQ(pane->GetPropGrid()->GetValue(CRoutePropGridWnd::kCreateTime), "2024/3/5 9:7:2");
    // Looks for the event anywhere in the list, as creating a route may announce other things too;
    // the edit below must give exactly one event.
    EXPECT_NE(std::find(events.events.begin(), events.events.end(), "2"), events.events.end());

    // The editor writes the names and the comment, and shows the figures it does not change.
    events.events.clear();
    WhenModal<CRouteEditDlg>([](CRouteEditDlg& editor) {
        EXPECT_FALSE(editor.GetEdit(CRouteEditDlg::kLengthId)->isEnabled());
        EXPECT_TRUE(editor.GetEdit(CRouteEditDlg::kAreaId)->text().endsWith(" m*m"));
        editor.GetEdit(CRouteEditDlg::kNameId)->setText("Evening walk");
        editor.GetEdit(CRouteEditDlg::kStartId)->setText("Inn yard");
        editor.GetEdit(CRouteEditDlg::kCommentId)->setText("short, flat");
        editor.findChild<QPushButton*>("1")->click();
    });
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->EditButtonRect(0).center());
    EXPECT_EQ(events.events, (std::vector<std::string>{"27"}));
    EXPECT_EQ(pane->GetPropGrid()->GetValue(CRoutePropGridWnd::kName), "Evening walk");
    EXPECT_EQ(pane->GetPropGrid()->GetValue(CRoutePropGridWnd::kStart), "Inn yard");
    EXPECT_EQ(pane->GetPropGrid()->GetValue(CRoutePropGridWnd::kComment), "short, flat");
    EXPECT_EQ(pane->GetPropGrid()->GetValue(CRoutePropGridWnd::kCreateTime), "2024/3/5 9:7:2");
    // The three texts were stored by one OK. The name is read from the grid, so this also checks
    // that the list follows undo and redo.
    UndoMgr_Undo();
    EXPECT_EQ(grid->model()->index(0, RouteGridModel::kName).data().toString(), "New Route");
    UndoMgr_Redo();
    EXPECT_EQ(grid->model()->index(0, RouteGridModel::kName).data().toString(), "Evening walk");
}

// The report's datum is asked for first (a choice is needed); the file is written and said so.
TEST_F(PoiRouteListsTest, TheReportAsksForItsDatumThenWrites) {
    StartWithPlaces();
    auto* pane = ShowPage<CPOIListDlg>(FramePaneKind::kPOIList);
    // Export needs a selected row.
    pane->GetGrid()->selectRow(0);
    const std::string path = tmp_.File("PoiReport.csv");
    prompts_.savePaths = {QString::fromStdString(path)};
    WhenModal<CExportReportCheckDlg>([this](CExportReportCheckDlg& dialog) {
        // The first OK comes with no datum chosen and must leave the dialog open with a message.
        // The second, after a choice, closes it and lets the export go on.
        dialog.findChild<QPushButton*>("1")->click();
        EXPECT_TRUE(dialog.isVisible());
        ASSERT_EQ(prompts_.messages.size(), 1u);
        EXPECT_EQ(prompts_.messages[0], "Please chose one of the following coordinate datum");
        dialog.GetButton(2)->setChecked(true);
        dialog.findChild<QPushButton*>("1")->click();
    });
    pane->GetExportButton()->click();
    EXPECT_EQ(prompts_.lastFileName, "PoiReport");
    EXPECT_EQ(prompts_.lastExtension, "csv");
    ASSERT_EQ(prompts_.messages.size(), 2u);
    EXPECT_EQ(prompts_.messages[1], "Successfully export report");
    // The heading is enough here: it names the datum picked with button 2.
    std::ifstream report(path);
    std::string header;
    std::getline(report, header);
    EXPECT_NE(header.find("Latitude(WGS 1984)"), std::string::npos) << header;
}

// A GPX file read in on either page: its places or its route are listed, and the maps hear it;
// one damaged part way gives what came before and says where.
TEST_F(PoiRouteListsTest, GpxFilesReadInOnThePages) {
    StartWithPlaces();
    const std::string path = tmp_.File("walk.gpx");
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the import reads it. The second route point has no name on purpose of the count: both
    // points must arrive.
    std::ofstream(path) << "<?xml version=\"1.0\"?><gpx version=\"1.1\" creator=\"t\"><rte>"
                           "<name>Walk</name><rtept lat=\"47\" lon=\"8\"><name>Gate</name>"
                           "</rtept><rtept lat=\"47.01\" lon=\"8.01\"/></rte></gpx>";
    auto* pois = ShowPage<CPOIListDlg>(FramePaneKind::kPOIList);
    ListEvents events;
    prompts_.openPaths = {{QString::fromStdString(path), 0}};
    pois->GetImportButton()->click();
    EXPECT_EQ(prompts_.lastFilter, "GPX File(*.gpx)|*.gpx||");
    // Four places from the start and the two route points make six: this page takes the points of
    // a route as places.
    EXPECT_EQ(pois->GetGrid()->model()->rowCount(), 6);
    EXPECT_EQ(events.events, (std::vector<std::string>{"2"}));

    auto* routes = ShowPage<CRouteListDlg>(FramePaneKind::kRouteList);
    prompts_.openPaths = {{QString::fromStdString(path), 0}};
    routes->GetImportButton()->click();
    // The same file has now been read on both pages, yet there is one route, so the POI page's
    // import added places and no route.
    ASSERT_EQ(routes->GetGrid()->model()->rowCount(), 1);
    EXPECT_EQ(routes->GetPropGrid()->GetValue(CRoutePropGridWnd::kName), "Walk");

    // A file damaged after places gives them, and says where it is damaged.
    const std::string damaged = tmp_.File("damaged.gpx");
    std::ofstream(damaged) << "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"t\"><rte>"
                              "<name>Half</name><rtept lat=\"47\" lon=\"8\"/><rtept lat=\"47.01\" "
                              "lon=\"8.01\"/>\n<rtept lat=\"47.02\" lon=\"8.02\"></name></rtept>"
                              "</rte></gpx>";
    prompts_.openPaths = {{QString::fromStdString(damaged), 0}};
    routes->GetImportButton()->click();
    EXPECT_EQ(prompts_.messages.back(),
              QString::fromStdString(damaged +
                                     ": It is damaged at line 3; what it held before was kept."));
    EXPECT_EQ(routes->GetGrid()->model()->rowCount(), 2);

    const std::string broken = tmp_.File("broken.gpx");
    // Breaks off inside the first tag, so there is nothing before the damage to keep: the message
    // is the plain failure and the route count stays at 2.
    std::ofstream(broken) << "<gpx><wpt";
    prompts_.openPaths = {{QString::fromStdString(broken), 0}};
    routes->GetImportButton()->click();
    EXPECT_EQ(prompts_.messages.back(),
              QString::fromStdString("Failed to read the GPX file - " + broken + "!"));
    EXPECT_EQ(routes->GetGrid()->model()->rowCount(), 2);
}

// Deletions from both lists are recorded: the session played by the tracker gives the same
// project.
TEST_F(PoiRouteListsTest, DeletionsFromBothListsReplayToTheSameProject) {
    // The project comes from a package opened by a command, not from StartWithPlaces, whose places
    // are made by store calls. The replay can then open the same file and start from the same
    // places and routes.
    const std::string file = MakeListsProject(tmp_);
    const std::string record = tmp_.File("session.cmd");
    Start({"-log:" + record});
    ASSERT_EQ(Commands().OpenProject(FromUtf8(file))->status, kCmdSuccess);
    auto* pois = ShowPage<CPOIListDlg>(FramePaneKind::kPOIList);
    ASSERT_EQ(pois->GetGrid()->model()->rowCount(), 4);
    pois->GetGrid()->selectRow(1);
    prompts_.answers = {kXmbIdYes};
    pois->GetDeleteButton()->click();
    auto* routes = ShowPage<CRouteListDlg>(FramePaneKind::kRouteList);
    ASSERT_EQ(routes->GetGrid()->model()->rowCount(), 2);
    routes->GetGrid()->selectRow(1);
    prompts_.answers = {kXmbIdYes};
    routes->GetDeleteButton()->click();
    ASSERT_EQ(routes->GetGrid()->model()->rowCount(), 1);
    // The dumps read the files on disk, so the project is saved, and the tracker stopped, before
    // the first one is taken. The save is part of the session too.
    ASSERT_EQ(Commands().SaveProject()->status, kCmdSuccess);
    Stop();
    const std::string saved = apptest::Dump(apptest::Workspace() + "Lists/ulvouser.poi");
    EXPECT_EQ(saved.find("'Bridge'"), std::string::npos);
    EXPECT_NE(saved.find("'Tower'"), std::string::npos);

    // A home folder of its own keeps the replay away from the first session's workspace and
    // settings, so an equal result must come from playing the record.
    const std::string home = tmp_.File("replay-home");
    fs::create_directories(home);
    std::string out;
    // Plays the record in a separate tracker process and expects exit code 0; its output is shown
    // if it fails.
    EXPECT_EQ(
        testsupport::RunTool(
            {"env", "HOME=" + home, "XDG_CONFIG_HOME=" + home + "/.config",
             "XDG_STATE_HOME=" + home + "/.local/state", "XDG_DATA_HOME=" + home + "/.local/share",
             "GTS_HOST_RESOURCES=" + apptest::Env("GTS_SOURCE_DIR") + "/resources",
             "LSAN_OPTIONS=suppressions=" + apptest::Env("GTS_SOURCE_DIR") +
                 "/tests/webmap_ui/web_engine.lsan",
             testsupport::BuildFile(TRACKER_HOST), "-play:" + record},
            &out),
        0)
        << out;
    // The same project file under the new home. Comparing whole dumps covers the removed
    // placemark, the removed route and everything that had to stay.
    EXPECT_EQ(apptest::Dump(home + "/Documents/Fyndel_Workspace/db.v2/Lists/ulvouser.poi"), saved);
}
