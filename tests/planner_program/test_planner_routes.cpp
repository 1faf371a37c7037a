// Routes along roads in the planner program: laid by mouse clicks on its map page over the
// routing data of a small town (made by planetsplitter) through the real routing helper, kept
// when the workspace is saved and the planner started again, and exported as GPX (judged by
// xmllint against the GPX 1.1 schema and read back by gpsbabel) and KML with the road path.
#include <QAbstractButton>
#include <QTest>
#include <algorithm>
#include <sstream>

#include "planner/plan_route.h"
#include "planner/routing/routing_process.h"
#include "planner/ui/line_prop_dlg.h"
#include "planner/ui/plan_map_view.h"
#include "planner/ui/planner_ids.h"
#include "store/objects/line.h"
#include "store/objects/waypoint.h"
#include "tests/planner_program/planner_map_test.h"
#include "tests/planner_routing/road_network.h"
#include "tests/store/writer_test_util.h"
#include "tests/webmap_ui/browser_test_util.h"

namespace plannerprogtest {
namespace {

using browsertest::Eval;
using browsertest::kWaitMs;
using routingtest::LinePoints;
using routingtest::Passes;
using routingtest::Town;
using namespace plannerid;

// The positions gpsbabel reads from the file's routes, or its tracks when it has no routes.
std::vector<RoutePoint> BabelPoints(const std::string& format, const std::string& path) {
    std::vector<RoutePoint> points;
    for (const char* what : {"-r", "-t"}) {
        const auto r = writertest::RunTool(
            {"gpsbabel", what, "-i", format, "-f", path, "-o", "unicsv", "-F", "-"});
        EXPECT_EQ(r.status, 0) << "gpsbabel must be installed and read " << path;
        std::istringstream lines(r.out);
        std::string line;
        std::getline(lines, line);
        // The heading names the columns.
        std::vector<std::string> columns;
        std::istringstream heading(line);
        for (std::string column; std::getline(heading, column, ',');) {
            if (!column.empty() && column.back() == '\r') column.pop_back();
            columns.push_back(column);
        }
        const auto index = [&](const char* name) {
            return std::find(columns.begin(), columns.end(), name) - columns.begin();
        };
        const size_t lat = index("Latitude"), lon = index("Longitude");
        while (std::getline(lines, line)) {
            std::vector<std::string> cells;
            std::istringstream row(line);
            for (std::string cell; std::getline(row, cell, ',');) cells.push_back(cell);
            if (lat < cells.size() && lon < cells.size())
                points.push_back({std::stod(cells[lat]), std::stod(cells[lon])});
        }
        if (!points.empty()) break;
    }
    return points;
}

class PlannerRoutesTest : public PlannerMapTest {
  protected:
    void SetUp() override {
        PlannerMapTest::SetUp();
        data = routingtest::MakeTownData(town, tmp.path());
        ASSERT_FALSE(data.empty());
        PlannerOpt_SetRoutingDataFolder(U(data));
        PlannerOpt_SetRoutingProfile("foot");
    }

    // The page shows the town, its map ready for clicks.
    void ShowTown() {
        ASSERT_TRUE(testsupport::WaitFor(
            [&] {
                return Js(QStringLiteral("!!window.gvoPlanMap && !!gvoPlanMap.map() && "
                                         "gvoPlanMap.routing().profile === 'foot'"))
                    .toBool();
            },
            kWaitMs));
        Frame().MapView()->resize(900, 700);
        ViewTown();
    }

    std::string data;
};

TEST_F(PlannerRoutesTest, ARouteLaidByClicksFollowsRoadsAndIsKeptSavedAndExported) {
    ASSERT_TRUE(Start());
    ActivePlan();
    ShowTown();
    ClickElement("#toolRoute");
    // From the north-west corner by the footpath to the corner across it, and over the bridge.
    LayRoute({town.At(0, 4), town.At(1, 3), town.At(6, 4)});
    EXPECT_EQ(Js(QStringLiteral("document.querySelectorAll('.route-leg').length")).toInt(), 2);
    int dialogs = 0;
    WhenShown<CLinePropDlg>([&dialogs](CLinePropDlg& dialog) {
        ++dialogs;
        dialog.findChild<QAbstractButton*>(QStringLiteral("ok"))->click();
    });
    ClickElement("#toolFinish");
    ASSERT_TRUE(testsupport::WaitFor([&] { return g_curPlan->GetRoutes().size() == 1; }, kWaitMs));
    EXPECT_EQ(dialogs, 1);
    CPlanRoute* route = g_curPlan->GetRoutes().front().get();
    ASSERT_TRUE(route->IsAlongRoad());
    EXPECT_EQ(N(route->GetName()), "My Route");
    EXPECT_EQ(route->GetRoutingProfile(), "foot");
    EXPECT_GT(route->GetRoutingSpeed(), 0);
    EXPECT_EQ(LinePoints(route->GetLine()).size(), 3u);
    const std::vector<RoutePoint> road = LinePoints(route->GetActiveLine());
    ASSERT_GE(road.size(), 6u);
    EXPECT_TRUE(Passes(road, town.osm.At(town.footpathBend)));
    EXPECT_TRUE(Passes(road, town.osm.At(town.bridgeMiddle)));
    // The page draws what the plan keeps.
    EXPECT_TRUE(testsupport::WaitFor(
        [&] { return Js(QStringLiteral("gvoPlanMap.lineCount()")).toInt() == 1; }, kWaitMs));
    EXPECT_EQ(Js(QStringLiteral("gvoPlanMap.routeSession()")).isNull(), true);

    // Saved, and found again by the next start.
    Run(kCmdSaveWorkspace);
    Stop();
    ASSERT_TRUE(Start());
    CPlanRoute* again = nullptr;
    for (const auto& plan : g_planList) {
        if (N(plan->GetName()) == "Trip" && !plan->GetRoutes().empty()) {
            g_curPlan = plan.get();
            again = plan->GetRoutes().front().get();
        }
    }
    ASSERT_NE(again, nullptr);
    CEventTrigger::Instance().Fire(-1, EvtActivePlanChange{});
    ASSERT_TRUE(again->IsAlongRoad());
    EXPECT_EQ(again->GetRoutingProfile(), "foot");
    routingtest::ExpectSamePoints(LinePoints(again->GetActiveLine()), road, 1e-7);

    // Out as GPX and KML: the road path, point by point.
    const std::string gpx = tmp.File("route.gpx");
    const std::string kml = tmp.File("route.kml");
    prompts.savePaths = {QString::fromStdString(gpx), QString::fromStdString(kml)};
    Run(kCmdExportGpx);
    Run(kCmdExportKml);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(writertest::GpxSchemaProblems(gpx), "");
    for (const auto& [format, path] : {std::pair<std::string, std::string>{"gpx", gpx},
                                       std::pair<std::string, std::string>{"kml", kml}}) {
        SCOPED_TRACE(format);
        const std::vector<RoutePoint> back = BabelPoints(format, path);
        ASSERT_EQ(back.size(), road.size());
        for (size_t i = 0; i < back.size(); ++i) {
            EXPECT_NEAR(back[i].lat, road[i].lat, 1e-6) << i;
            EXPECT_NEAR(back[i].lon, road[i].lon, 1e-6) << i;
        }
    }
}

}  // namespace
}  // namespace plannerprogtest
