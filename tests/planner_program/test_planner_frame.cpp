// The planner's window in the test's process: start-up and exit with their prompts, the title's
// "*", and the menu commands run through their actions, files chosen and boxes answered by the
// scripted prompts; saved projects read back with sqlite3 and imports written by gpsbabel.
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <map>

#include "app/ui/tab_page_wnds.h"
#include "base/ui/progress_dialog.h"
#include "planner/plan_route.h"
#include "planner/planner_start.h"
#include "planner/ui/about_dlg.h"
#include "planner/ui/graph_dlg.h"
#include "planner/ui/itinerary_dlg.h"
#include "planner/ui/options_dlg.h"
#include "planner/ui/planner_ids.h"
#include "planner/ui/project_tree_dlg.h"
#include "platform/folder_lock.h"
#include "store/objects/line.h"
#include "store/objects/waypoint.h"
#include "store/projects/project_db.h"
#include "store/records/object_records.h"
#include "tests/base/text_test_util.h"
#include "tests/planner_program/planner_in_process.h"
#include "tests/support/ordinary_permissions.h"
#include "tests/support/run_tool.h"
#include "tests/webmap_ui/browser_test_util.h"
#include "webmap/ui/web_browser.h"

namespace plannerprogtest {
namespace {

using namespace plannerid;
using testsupport::ReadBytes;
using testsupport::RunTool;
using testsupport::WriteBytes;

// A GPX file as gpsbabel writes it, of two tracks ("North", "South") and a waypoint.
std::string GpsbabelGpx(const testsupport::TempFolder& tmp) {
    const std::string hand = tmp.File("hand.gpx");
    WriteBytes(hand,
               "<?xml version=\"1.0\"?><gpx version=\"1.1\" creator=\"t\" "
               "xmlns=\"http://www.topografix.com/GPX/1/1\">"
               "<wpt lat=\"47.1\" lon=\"8.1\"><name>Hut</name></wpt>"
               "<trk><name>North</name><trkseg><trkpt lat=\"47.0\" lon=\"8.0\"/>"
               "<trkpt lat=\"47.01\" lon=\"8.01\"/></trkseg></trk>"
               "<trk><name>South</name><trkseg><trkpt lat=\"46.0\" lon=\"8.0\"/>"
               "<trkpt lat=\"46.01\" lon=\"8.01\"/><trkpt lat=\"46.02\" lon=\"8.02\"/>"
               "</trkseg></trk></gpx>");
    const std::string out = tmp.File("babel.gpx");
    EXPECT_EQ(RunTool({"gpsbabel", "-t", "-i", "gpx", "-f", hand, "-o", "gpx", "-F", out}), 0);
    return out;
}

// The line of the last line-selected event since the object was made.
class SelectedLine {
  public:
    wivObject_C* line = nullptr;

  private:
    void OnTrackSelect(const EvtTrackSelect& event) { line = event.object; }
    CEventListener<&SelectedLine::OnTrackSelect> m_events{this};
};

// Every file and folder under the folder with its bytes ("<folder>" for folders).
std::map<std::string, std::string> Snapshot(const std::string& folder) {
    std::map<std::string, std::string> files;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        files[it->path().string()] = it->is_directory() ? "<folder>" : ReadBytes(it->path());
    }
    return files;
}

std::string CommandRecord(const std::string& workspace) {
    return ReadBytes(workspace + "/cmdLog.cmd");
}

using PlannerFrameTest = PlannerInProcessTest;

TEST_F(PlannerFrameTest, AFirstStartMakesThePlannerProjectAndClosesAtOnceWhenUnchanged) {
    ASSERT_TRUE(Start());
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(Frame().windowTitle(), "Pellamoor Planner");
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "Fyndel Planner");
    EXPECT_TRUE(std::filesystem::is_regular_file(ProjectDb()));
    EXPECT_EQ(N(PlannerOpt_GetWorkspaceLocation()), workspace);
    EXPECT_NE(PlannerOpt_GetDisplayLanguage(), 0);
    // The project tree made the first plan and made it active.
    ASSERT_EQ(g_planList.size(), 1u);
    EXPECT_EQ(N(g_planList.front()->GetName()), "New Project");
    EXPECT_EQ(g_curPlan, g_planList.front().get());
    // Without an active plan nothing can be exported or sent; nothing to save yet.
    g_curPlan = nullptr;
    Frame().UpdateCommands();
    for (int id : {kCmdExportGpx, kCmdExportKml, kCmdSyncToDevice, kCmdSaveWorkspace})
        EXPECT_FALSE(Frame().Action(id)->isEnabled()) << id;
    for (int id : {kCmdImportGpx, kCmdImportKml, kCmdReadFromDevice, kCmdOptions, kCmdAbout})
        EXPECT_TRUE(Frame().Action(id)->isEnabled()) << id;
    ActivePlan();
    for (int id : {kCmdExportGpx, kCmdExportKml, kCmdSyncToDevice})
        EXPECT_TRUE(Frame().Action(id)->isEnabled()) << id;
    EXPECT_TRUE(Frame().close());
    EXPECT_TRUE(prompts.messages.empty());
}

// The plan that the first start makes is the one the next start finds, not only one of its
// name; when it cannot be kept at once, the exit asks as for any unsaved plan.
TEST_F(PlannerFrameTest, TheFirstStartsPlanIsKept) {
    const std::string plans =
        "SELECT p.fID || ' ' || p.fName FROM POI p JOIN TypeD t ON t.fID = p.fTypeID "
        "WHERE p.fZero = 0 AND t.fName = 'PlanProjectType';";
    ASSERT_TRUE(Start());
    ASSERT_EQ(g_planList.size(), 1u);
    const std::string made =
        std::to_string(wivObj_GetId(g_planList.front()->GetPOI())) + " New Project\n";
    EXPECT_EQ(storetest::Sqlite3Tool(ProjectDb(), plans), made);
    EXPECT_EQ(Frame().windowTitle(), "Pellamoor Planner");
    EXPECT_TRUE(Frame().close());
    EXPECT_TRUE(prompts.messages.empty());
    Stop();
    ASSERT_TRUE(Start());
    EXPECT_EQ(storetest::Sqlite3Tool(ProjectDb(), plans), made);
    ASSERT_EQ(g_planList.size(), 1u);
    EXPECT_EQ(std::to_string(wivObj_GetId(g_planList.front()->GetPOI())) + " New Project\n", made);
    Stop();

    // A project folder that cannot take the plan (a file where the folder goes once the
    // project is open).
    std::filesystem::remove_all(workspace);
    struct BreakTheFolder {
        std::string workspace;
        void OnProjectChange(const EvtProjectChange&) {
            std::filesystem::remove_all(workspace + "/plannerPrj");
            testsupport::WriteBytes(workspace + "/plannerPrj", "a file");
        }
        CEventListener<&BreakTheFolder::OnProjectChange> events{this};
    } breaking{workspace};
    ASSERT_TRUE(Start());
    EXPECT_EQ(Frame().windowTitle(), "Pellamoor Planner*");
    prompts.answers = {kXmbIdNo};
    EXPECT_TRUE(Frame().close());
    EXPECT_EQ(prompts.messages, std::vector<QString>{"Save changes?"});
}

TEST_F(PlannerFrameTest, ImportSelectsTheLastNewRouteAndSaveClearsTheStar) {
    const std::string gpx = GpsbabelGpx(tmp);
    // The first start makes the workspace after the record could have been opened in it.
    ASSERT_TRUE(Start());
    EXPECT_FALSE(std::filesystem::exists(workspace + "/cmdLog.cmd"));
    Stop();
    ASSERT_TRUE(Start());
    ActivePlan();
    SelectedLine selected;
    prompts.openPaths.push_back({QString::fromStdString(gpx), 0});
    Run(kCmdImportGpx);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(prompts.lastFilter, "GPX File|*.GPX|FIT File|*.FIT|All files|*.*||");
    ASSERT_EQ(g_curPlan->GetRoutes().size(), 2u);
    EXPECT_EQ(selected.line, g_curPlan->GetRoutes().back()->GetLine());
    EXPECT_EQ(N(wivLine_GetName(g_curPlan->GetRoutes().back()->GetLine())), "South");
    EXPECT_EQ(Frame().windowTitle(), "Pellamoor Planner*");
    EXPECT_TRUE(Frame().Action(kCmdSaveWorkspace)->isEnabled());

    // A file that is no GPX adds nothing and leaves the title as it was.
    WriteBytes(tmp.File("not.gpx"), "just text");
    prompts.openPaths.push_back({QString::fromStdString(tmp.File("not.gpx")), 0});
    Run(kCmdImportGpx);
    EXPECT_EQ(prompts.messages, std::vector<QString>{"Failed to load GPX file!"});
    EXPECT_EQ(g_curPlan->GetRoutes().size(), 2u);

    Run(kCmdSaveWorkspace);
    EXPECT_EQ(Frame().windowTitle(), "Pellamoor Planner");
    EXPECT_EQ(SavedLines(), "North\nSouth\n");
    prompts.openPaths.push_back({QString::fromStdString(gpx), 0});
    Run(kCmdImportGpx);
    Run(kCmdSaveWorkspace);
    // One line a save, as the tracker's recorder writes them, in the record of this run only.
    const std::u16string line = u"saveProject( {  } );\r\r\n";
    EXPECT_EQ(CommandRecord(workspace), "\xFF\xFE" + texttest::Utf16LE(line + line));
    // A KML file that gpsbabel wrote of the same tracks.
    const std::string kml = tmp.File("babel.kml");
    ASSERT_EQ(RunTool({"gpsbabel", "-t", "-i", "gpx", "-f", gpx, "-o", "kml", "-F", kml}), 0);
    prompts.openPaths.push_back({QString::fromStdString(kml), 0});
    const size_t before = g_curPlan->GetRoutes().size();
    Run(kCmdImportKml);
    EXPECT_EQ(prompts.lastFilter, "KML File|*.KML|All files|*.*||");
    // Each of the file's two paths a route of its own; the one made last is selected.
    EXPECT_EQ(g_curPlan->GetRoutes().size(), before + 2);
    const wivLine_C* last = nullptr;
    for (const auto& route : g_curPlan->GetRoutes()) {
        if (N(route->GetName()) == "Path" &&
            (!last || wivObj_GetId(route->GetLine()) > wivObj_GetId(last)))
            last = route->GetLine();
    }
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(selected.line, last);
    EXPECT_EQ(Frame().windowTitle(), "Pellamoor Planner*");
    Stop();
    ASSERT_TRUE(Start());
    EXPECT_EQ(CommandRecord(workspace), "");
    ASSERT_EQ(g_planList.size(), 2u);
    EXPECT_EQ(N(g_planList.back()->GetName()), "Trip");
    EXPECT_EQ(g_planList.back()->GetRoutes().size(), 4u);
}

// The number of route lines of the open project.
size_t StoredRouteLines() {
    wivObjList lines;
    wivProjectDB_ListLines(CProjectMgr::g_PrjMgr().GetActiveDB(), lines, nullptr, true);
    return static_cast<size_t>(lines.GetCount());
}

// A GPX file a logger left cut short, or one damaged amid its points, keeps what it completed,
// and the user hears where it ends or is damaged; a KML file's unreadable coordinates are counted
// in one message.
TEST_F(PlannerFrameTest, ImportsSayWhereAFileEndsEarlyAndHowManyCoordinatesWereSkipped) {
    ASSERT_TRUE(Start());
    ActivePlan();
    WriteBytes(tmp.File("cut.gpx"),
               "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"logger\">\n"
               "<trk><name>Cut</name><trkseg>\n"
               "<trkpt lat=\"47.0\" lon=\"8.0\"></trkpt>\n"
               "<trkpt lat=\"47.1\" lon=\"8.1\"></trkpt>\n"
               "<trkpt lat=\"47.2\" lon=\"8.2\"><ele>4");
    prompts.openPaths.push_back({QString::fromStdString(tmp.File("cut.gpx")), 0});
    Run(kCmdImportGpx);
    EXPECT_EQ(prompts.messages,
              std::vector<QString>{
                  "The file ends early, at line 6: the plan got what the file held before."});
    ASSERT_EQ(g_curPlan->GetRoutes().size(), 1u);
    EXPECT_EQ(wivLine_CountWayPoints(g_curPlan->GetRoutes()[0]->GetLine()), 2);
    EXPECT_EQ(Frame().windowTitle(), "Pellamoor Planner*");

    prompts.messages.clear();
    WriteBytes(tmp.File("damaged.gpx"),
               "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"logger\">\n"
               "<trk><name>Damaged</name><trkseg>\n"
               "<trkpt lat=\"47.0\" lon=\"8.0\"></trkpt>\n"
               "<trkpt lat=\"47.1\" lon=\"8.1\"></trkpt>\n"
               "<trkpt lat=\"47.2\" lon=\"8.2\"></ele></trkpt>\n"
               "<trkpt lat=\"47.3\" lon=\"8.3\"></trkpt>\n</trkseg></trk></gpx>\n");
    prompts.openPaths.push_back({QString::fromStdString(tmp.File("damaged.gpx")), 0});
    Run(kCmdImportGpx);
    EXPECT_EQ(prompts.messages,
              std::vector<QString>{"The file is damaged at line 6, where it is no well-formed "
                                   "XML: the plan got what the file held before."});
    ASSERT_EQ(g_curPlan->GetRoutes().size(), 2u);
    EXPECT_EQ(wivLine_CountWayPoints(g_curPlan->GetRoutes()[1]->GetLine()), 2);

    prompts.messages.clear();
    WriteBytes(tmp.File("bad.kml"),
               "<?xml version=\"1.0\"?><kml><Document><Placemark><name>Bad</name><LineString>"
               "<coordinates>8,47 nan,47 8.1,47.1 200,1</coordinates></LineString></Placemark>"
               "</Document></kml>");
    prompts.openPaths.push_back({QString::fromStdString(tmp.File("bad.kml")), 0});
    Run(kCmdImportKml);
    EXPECT_EQ(
        prompts.messages,
        std::vector<QString>{"2 coordinates of the file could not be read and were left out."});
    EXPECT_EQ(g_curPlan->GetRoutes().size(), 3u);

    prompts.messages.clear();
    WriteBytes(tmp.File("one-bad.kml"),
               "<?xml version=\"1.0\"?><kml><Document><Placemark><name>Bad</name><LineString>"
               "<coordinates>8,47 nan,47 8.1,47.1</coordinates></LineString></Placemark>"
               "</Document></kml>");
    prompts.openPaths.push_back({QString::fromStdString(tmp.File("one-bad.kml")), 0});
    Run(kCmdImportKml);
    EXPECT_EQ(
        prompts.messages,
        std::vector<QString>{"One coordinate of the file could not be read and was left out."});
}

// An import runs beside the window with a progress dialog; Cancel leaves the plan and the
// project as they were, and says nothing.
TEST_F(PlannerFrameTest, ACancelledImportLeavesThePlanAsItWas) {
    ASSERT_TRUE(Start());
    ActivePlan();
    // Long enough to be cancelled while it reads.
    std::string kml = "<?xml version=\"1.0\"?><kml><Document>";
    for (int line = 0; line < 400; ++line) {
        kml += "<Placemark><name>L" + std::to_string(line) + "</name><LineString><coordinates>";
        for (int i = 0; i < 500; ++i)
            kml += std::to_string(8 + i * 1e-4) + "," + std::to_string(47 + line * 1e-3) + ",400 ";
        kml += "</coordinates></LineString></Placemark><Placemark><name>P" + std::to_string(line) +
               "</name><Point><coordinates>8.01,47.01</coordinates></Point></Placemark>";
    }
    WriteBytes(tmp.File("long.kml"), kml + "</Document></kml>");
    const size_t lines = StoredRouteLines();
    bool sawDialog = false;
    WhenShown<CPDlg>([&sawDialog](CPDlg& dialog) {
        sawDialog = true;
        dialog.m_cancelButton->click();
    });
    prompts.openPaths.push_back({QString::fromStdString(tmp.File("long.kml")), 0});
    Run(kCmdImportKml);
    EXPECT_TRUE(sawDialog);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_TRUE(g_curPlan->GetRoutes().empty());
    EXPECT_TRUE(g_curPlan->GetPlacemarks().empty());
    EXPECT_EQ(StoredRouteLines(), lines);
    EXPECT_EQ(Frame().windowTitle(), "Pellamoor Planner");
}

TEST_F(PlannerFrameTest, ExitAfterAnImportAsksToSave) {
    const std::string gpx = GpsbabelGpx(tmp);
    struct Case {
        int answer;
        bool closes;
        std::string saved;
    };
    for (const Case& c : {Case{kXmbIdCancel, false, ""}, Case{kXmbIdNo, true, ""},
                          Case{kXmbIdYes, true, "North\nSouth\n"}}) {
        SCOPED_TRACE(c.answer);
        ASSERT_TRUE(Start());
        if (g_planList.empty()) ActivePlan();
        g_curPlan = g_planList.front().get();
        Run(kCmdSaveWorkspace);  // the plan itself is kept in every case
        prompts.openPaths.push_back({QString::fromStdString(gpx), 0});
        Run(kCmdImportGpx);
        prompts.messages.clear();
        prompts.answers = {c.answer};
        EXPECT_EQ(Frame().close(), c.closes);
        EXPECT_EQ(prompts.messages, std::vector<QString>{"Save changes?"});
        EXPECT_EQ(Frame().isVisible(), !c.closes);
        Stop();
        EXPECT_EQ(SavedLines(), c.saved) << prompts.openDialogs;
        // A reopen finds what was saved.
        ASSERT_TRUE(Start());
        size_t routes = 0;
        for (const auto& plan : g_planList) routes += plan->GetRoutes().size();
        EXPECT_EQ(routes, c.saved.empty() ? 0u : 2u);
        Stop();
        std::filesystem::remove_all(workspace);
    }
}

TEST_F(PlannerFrameTest, ExportWritesTheActivePlanAndNamesAFileItCouldNotWrite) {
    const std::string gpx = GpsbabelGpx(tmp);
    ASSERT_TRUE(Start());
    ActivePlan();
    prompts.openPaths.push_back({QString::fromStdString(gpx), 0});
    Run(kCmdImportGpx);
    prompts.savePaths = {QString::fromStdString(tmp.File("out.gpx")),
                         QString::fromStdString(tmp.File("missing/out.kml"))};
    Run(kCmdExportGpx);
    EXPECT_EQ(prompts.lastExtension, "gpx");
    std::string csv;
    EXPECT_EQ(RunTool({"gpsbabel", "-t", "-i", "gpx", "-f", tmp.File("out.gpx"), "-o", "unicsv",
                       "-F", "-"},
                      &csv),
              0);
    EXPECT_NE(csv.find("47.010000"), std::string::npos) << csv;
    EXPECT_TRUE(prompts.messages.empty());
    Run(kCmdExportKml);
    EXPECT_EQ(prompts.lastFilter, "KML File (*.kml)|*.kml||");
    EXPECT_EQ(prompts.messages,
              std::vector<QString>{QString::fromStdString("Failed to create file - " +
                                                          tmp.File("missing/out.kml") + "!")});
}

// GPX or KML alike: a plan without routes or placemarks gives no file, and the user is told.
TEST_F(PlannerFrameTest, ExportOfAnEmptyPlanWritesNoFileAndSaysSo) {
    ASSERT_TRUE(Start());
    ActivePlan();
    prompts.savePaths = {QString::fromStdString(tmp.File("empty.gpx")),
                         QString::fromStdString(tmp.File("empty.kml"))};
    Run(kCmdExportGpx);
    Run(kCmdExportKml);
    const QString told = "The plan has no routes or placemarks: no file was written.";
    EXPECT_EQ(prompts.messages, (std::vector<QString>{told, told}));
    EXPECT_FALSE(std::filesystem::exists(tmp.File("empty.gpx")));
    EXPECT_FALSE(std::filesystem::exists(tmp.File("empty.kml")));
}

TEST_F(PlannerFrameTest, AFailedSaveKeepsTheStarAndSaysSo) {
    const std::string gpx = GpsbabelGpx(tmp);
    ASSERT_TRUE(Start());
    ActivePlan();
    prompts.openPaths.push_back({QString::fromStdString(gpx), 0});
    Run(kCmdImportGpx);
    // A file where the project's folder was: the save cannot put the project there, whoever
    // runs it.
    std::filesystem::remove_all(workspace + "/plannerPrj");
    WriteBytes(workspace + "/plannerPrj", "a file");
    Run(kCmdSaveWorkspace);
    EXPECT_EQ(prompts.messages, std::vector<QString>{"Failed to save project - plannerPrj."});
    EXPECT_EQ(Frame().windowTitle(), "Pellamoor Planner*");
    // Yes at the exit with a save that fails keeps the window.
    prompts.messages.clear();
    prompts.answers = {kXmbIdYes};
    EXPECT_FALSE(Frame().close());
    EXPECT_EQ(prompts.messages,
              (std::vector<QString>{"Save changes?", "Failed to save project - plannerPrj."}));
}

TEST_F(PlannerFrameTest, TheMapRowTakesFiveSixthsOfTallWindows) {
    EXPECT_EQ(CPlannerMainFrame::RowHeights(600), std::make_pair(450, 150));
    EXPECT_EQ(CPlannerMainFrame::RowHeights(1200), std::make_pair(1000, 200));
    // The lower row keeps room for whole rows of the itinerary.
    EXPECT_EQ(CPlannerMainFrame::RowHeights(601), std::make_pair(426, 175));
    EXPECT_EQ(CPlannerMainFrame::RowHeights(690), std::make_pair(515, 175));
    ASSERT_TRUE(Start());
    QWidget* page = Frame().ClientTabs()->currentWidget();
    Frame().resize(1000, 1400);
    testsupport::ServeEvents(50);
    Frame().ApplyRowHeights();
    const auto [upper, lower] = CPlannerMainFrame::RowHeights(page->height());
    const QList<int> sizes = Frame().Splitter()->sizes();
    ASSERT_EQ(sizes.size(), 2);
    EXPECT_NEAR(sizes[0], upper, 8);
    EXPECT_NEAR(sizes[1], lower, 8);
    EXPECT_EQ(Frame().ClientTabs()->tabText(0), "Map");
    EXPECT_EQ(Frame().LowerTabs()->tabText(0), "Elevation");
    EXPECT_EQ(Frame().LowerTabs()->tabText(1), "Itinerary");
}

// In the window's default size the itinerary pane shows its head, the grid's header and whole
// rows of a route's sections, not half of one.
TEST_F(PlannerFrameTest, TheItineraryShowsWholeRowsInTheDefaultLayout) {
    ASSERT_TRUE(Start());
    CPlanProject* plan = ActivePlan();
    CPlanRoute* route = plan->AddNewRoute(false);
    route->SetName(u"Coast");
    wivLine_C* line = route->GetLine();
    for (int i = 0; i <= 6; ++i) {
        wivGeoPos pos;
        wivGeoPos_Set(pos, 8.0 + i * 0.01, 47.0, 400);
        ASSERT_NE(wivWayPoint_Create(CProjectMgr::g_PrjMgr().GetActiveDB(),
                                     wivNewWayPoint(line, wivPoint{}, pos), nullptr),
                  nullptr);
    }
    for (int i : {2, 4})
        plan->AddPlacemark(u"Stop " + U(std::to_string(i)), route, 47.0, 8.0 + i * 0.01, 0);
    Frame().show();
    ASSERT_EQ(Frame().size(), QSize(1024, 768));
    testsupport::ServeEvents(50);
    Frame().LowerTabs()->setCurrentWidget(Frame().ItineraryPane());
    CEventTrigger::Instance().Fire(-1, EvtProjectChange{});
    CEventTrigger::Instance().Fire(-1, EvtTrackSelect{line, true});
    auto* page =
        Frame().ItineraryPane()->findChild<CWebBrowser2*>(QString::number(kCtlItineraryPage));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(testsupport::WaitFor(
        [&] {
            return browsertest::Eval(*page, "document.querySelectorAll('tr.grid-row').length")
                       .toInt() == 3;
        },
        browsertest::kWaitMs));
    const QString rows =
        browsertest::Eval(
            *page,
            "(function(){var r=[].map.call(document.querySelectorAll('tr.grid-row'),"
            "function(e){var b=e.getBoundingClientRect();return b.top+'-'+b.bottom;});"
            "return window.innerHeight+':'+r.join(',');})()")
            .toString();
    const QStringList parts = rows.split(':');
    ASSERT_EQ(parts.size(), 2) << rows.toStdString();
    const double height = parts[0].toDouble();
    int whole = 0;
    for (const QString& row : parts[1].split(',')) {
        const double bottom = row.split('-').last().toDouble();
        const double top = row.split('-').first().toDouble();
        EXPECT_FALSE(top < height && bottom > height)
            << "a row cut by the pane: " << rows.toStdString();
        whole += bottom <= height;
    }
    EXPECT_GE(whole, 2) << rows.toStdString();
}

// The folder and every folder in it made read-only (or writable again): no file can be added,
// removed or renamed there, as in a folder of another user.
void SetWritable(const std::string& folder, bool writable) {
    namespace fs = std::filesystem;
    const auto set = [writable](const fs::path& path) {
        fs::permissions(path, fs::perms::owner_write,
                        writable ? fs::perm_options::add : fs::perm_options::remove);
    };
    set(folder);
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_directory()) set(entry.path());
}

// The paths whose contents differ between two snapshots.
std::string Changed(const std::map<std::string, std::string>& before,
                    const std::map<std::string, std::string>& after) {
    std::string changed;
    for (const auto& [path, bytes] : before) {
        const auto found = after.find(path);
        if (found == after.end() || found->second != bytes) changed += path + "\n";
    }
    for (const auto& [path, bytes] : after)
        if (!before.count(path)) changed += path + "\n";
    return changed;
}

// A workspace the user cannot write: a first start cannot make the project there and says so;
// the project of an earlier start opens, and a save says it failed and keeps the "*"; nothing in
// the workspace changes.
TEST_F(PlannerFrameTest, AWorkspaceThatCannotBeWrittenSaysSoAndStaysAsItWas) {
    std::filesystem::create_directories(workspace);
    SetWritable(workspace, false);
    {
        testsupport::OrdinaryPermissions asAUser;
        ASSERT_TRUE(asAUser.ok());
        EXPECT_FALSE(Start());
        EXPECT_EQ(prompts.messages,
                  std::vector<QString>{"Fail to create directory - plannerPrj !"});
        Stop();
    }
    SetWritable(workspace, true);
    EXPECT_TRUE(std::filesystem::is_empty(workspace));

    // A project with a plan of two routes, saved by an earlier start.
    const std::string gpx = GpsbabelGpx(tmp);
    ASSERT_TRUE(Start());
    ActivePlan();
    prompts.openPaths.push_back({QString::fromStdString(gpx), 0});
    Run(kCmdImportGpx);
    Run(kCmdSaveWorkspace);
    Stop();
    ASSERT_EQ(SavedLines(), "North\nSouth\n");
    const auto before = Snapshot(workspace);
    SetWritable(workspace, false);
    {
        testsupport::OrdinaryPermissions asAUser;
        prompts.messages.clear();
        ASSERT_TRUE(Start());
        EXPECT_TRUE(prompts.messages.empty());
        size_t routes = 0;
        for (const auto& plan : g_planList) routes += plan->GetRoutes().size();
        EXPECT_EQ(routes, 2u);
        ActivePlan("More");
        prompts.openPaths.push_back({QString::fromStdString(gpx), 0});
        Run(kCmdImportGpx);
        Run(kCmdSaveWorkspace);
        EXPECT_EQ(prompts.messages, std::vector<QString>{"Failed to save project - plannerPrj."});
        EXPECT_EQ(Frame().windowTitle(), "Pellamoor Planner*");
        Stop();
    }
    SetWritable(workspace, true);
    EXPECT_EQ(Changed(before, Snapshot(workspace)), "");
}

// Start-ups that cannot open the project say so and end, leaving the project folder as it was.
TEST_F(PlannerFrameTest, AProjectThatDoesNotOpenIsNeverReplaced) {
    struct Case {
        const char* name;
        std::function<void(const std::string& workspace)> arrange;
        const char* message;
    };
    platform::FolderLock otherPlanner;
    const Case cases[] = {
        {"garbage database",
         [](const std::string& ws) {
             std::filesystem::create_directories(ws + "/plannerPrj");
             WriteBytes(ws + "/plannerPrj/ulvouser.poi", std::string(4096, 'x'));
         },
         "Failed to open project - plannerPrj."},
        {"folder without database",
         [](const std::string& ws) {
             std::filesystem::create_directories(ws + "/plannerPrj/icon");
         },
         "Failed to open project - plannerPrj."},
        {"held by a running planner",
         [&otherPlanner](const std::string& ws) {
             std::filesystem::create_directories(ws);
             ASSERT_TRUE(otherPlanner.TryLock(U(ws)));
         },
         "Another planner is already working in the workspace @WS@.\nSwitch to that window, "
         "or close it before you start the planner again."},
        {"workspace is a file", [](const std::string& ws) { WriteBytes(ws, "a file"); },
         "Failed to open project - plannerPrj."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange(workspace);
        const auto before = Snapshot(workspace + "/plannerPrj");
        prompts.messages.clear();
        EXPECT_FALSE(Start());
        EXPECT_EQ(prompts.messages,
                  std::vector<QString>{QString(c.message).replace("@WS@", workspace.c_str())});
        Stop();
        EXPECT_EQ(Snapshot(workspace + "/plannerPrj"), before);
        otherPlanner.Unlock();
        std::filesystem::remove_all(workspace);
    }
}

// A second planner started beside a running one (which holds the workspace and writes its
// record and dump there) says so and ends, leaving every file of the workspace as it was.
TEST_F(PlannerFrameTest, ASecondPlannerTouchesNothingOfTheRunningOnesWorkspace) {
    ASSERT_TRUE(Start());
    Stop();
    platform::FolderLock running;
    ASSERT_TRUE(running.TryLock(U(workspace)));
    WriteBytes(workspace + "/cmdLog.cmd", "the running planner's record");
    WriteBytes(workspace + "/dump.log", "the running planner's dump");
    const auto before = Snapshot(workspace);
    EXPECT_FALSE(Start());
    // Which folder is held, so that the user can find the planner that holds it; no window of
    // this planner shows.
    EXPECT_EQ(prompts.messages,
              std::vector<QString>{QString::fromStdString(
                  "Another planner is already working in the workspace " + workspace +
                  ".\nSwitch to that window, or close it before you start the planner again.")});
    EXPECT_EQ(app->MainFrame(), nullptr);
    EXPECT_EQ(app->ExitInstance(), 1);
    Stop();
    EXPECT_EQ(Snapshot(workspace), before);
    // Once the other has ended, the next start records anew.
    running.Unlock();
    ASSERT_TRUE(Start());
    EXPECT_EQ(CommandRecord(workspace), "");
}

}  // namespace
}  // namespace plannerprogtest

namespace plannerprogtest {
namespace {

using namespace plannerid;

TEST_F(PlannerInProcessTest, TheWindowHostsThePanesAndDialogsOfThePlanner) {
    ASSERT_TRUE(Start());
    EXPECT_NE(qobject_cast<CGraphDlg*>(Frame().GraphPane()), nullptr);
    EXPECT_NE(qobject_cast<CItineraryDlg*>(Frame().ItineraryPane()), nullptr);
    EXPECT_EQ(Frame().LowerTabs()->widget(0), Frame().GraphPane());
    // The tree's edits mark the planner modified.
    auto* tree = qobject_cast<CPrjTreeDlg*>(Frame().ProjectTreePane());
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(Frame().windowTitle(), "Pellamoor Planner");
    tree->OnNewProject();
    EXPECT_EQ(Frame().windowTitle(), "Pellamoor Planner*");
    EXPECT_TRUE(Frame().Action(kCmdSaveWorkspace)->isEnabled());
    QString product;
    QSize picture;
    WhenShown<planner::CAboutDlg>([&product, &picture](planner::CAboutDlg& about) {
        product = about.findChild<QLabel*>(QString::number(planner::CAboutDlg::kProductId))->text();
        const auto* label =
            about.findChild<QLabel*>(QString::number(planner::CAboutDlg::kPictureId));
        if (label && label->isVisible()) picture = label->pixmap().size();
        about.accept();
    });
    Run(kCmdAbout);
    EXPECT_EQ(product, "Pellamoor Planner V1.4.1");
    EXPECT_EQ(picture, QSize(64, 64));
    bool optionsShown = false;
    WhenShown<planner::COptionsDlg>([&optionsShown](planner::COptionsDlg& options) {
        optionsShown = true;
        options.reject();
    });
    Run(kCmdOptions);
    EXPECT_TRUE(optionsShown);
    EXPECT_TRUE(prompts.messages.empty());
}

}  // namespace
}  // namespace plannerprogtest
