// Walk-throughs of the planner as a new user takes it, on a screen of 1024x700: every control is
// found by the text the user reads (menus, labels, buttons, the map page's tool bar, tabs and
// tree items) and must be shown, enabled and whole there; what comes out is judged by other
// programs. Routes along roads: Tools > Options makes the routing data from an OpenStreetMap
// extract, the map lays a route by clicks, Finish keeps it, the itinerary shows its hiking time
// and File > Export writes it as GPX; routino-router gives the same line for the same waypoints,
// xmllint finds the file valid, and the hiking-time rule on the terrain that gdallocationinfo
// reads under the line every 30 m gives the same time; File > Import takes the file back as a
// route along roads.
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTabBar>
#include <QTreeWidget>
#include <cmath>
#include <fstream>
#include <sstream>

#include "app/terrain_options.h"
#include "base/json_value.h"
#include "planner/plan_route.h"
#include "planner/ui/itinerary_dlg.h"
#include "planner/ui/line_prop_dlg.h"
#include "planner/ui/options_dlg.h"
#include "store/terrain/terrain_heights.h"
#include "tests/planner_program/planner_map_test.h"
#include "tests/store/srtm_test_util.h"
#include "tests/store/writer_test_util.h"
#include "tests/support/walk_through.h"

namespace plannerprogtest {
namespace {

using routingtest::LinePoints;
using testsupport::kWalkScreen;

// The terrain under the town: 200 m in the south-west, rising 20 m a km northward, with a ridge
// 60 m high running north and south between the town's second and third streets, 120 m wide
// on either side: a walk along a street crosses it between two corners.
constexpr double kRidgeLon = routingtest::kLon0 + 1.5 * routingtest::kStepLon;
constexpr double kRidgeHalfWidthDeg = 0.12 / (111.19 * 0.6293);  // 120 m at 51 degrees

double Terrain(double lat, double lon) {
    const double north = (lat - routingtest::kLat0) * 111.19;
    const double ridge = std::max(0.0, 1 - std::fabs(lon - kRidgeLon) / kRidgeHalfWidthDeg);
    return 200 + 20 * north + 60 * ridge;
}

// The tile of the town (SRTM, 3 arc-seconds) and the place of its samples.
constexpr int kSouth = 51, kWest = 7;
constexpr int kCells = kSrtmSide3 - 1;
double SampleLat(double row) {
    return kSouth + 1 - row / kCells;
}
double SampleLon(double column) {
    return kWest + column / kCells;
}

// The heights gdallocationinfo reads of the tile around each place, bilinear between the four
// samples around it; empty when the program failed.
std::vector<double> GdalHeights(const std::string& tile, const std::vector<RoutePoint>& places,
                                const std::string& folder) {
    std::ostringstream input;
    input.precision(12);
    // The cell of a place on the tile's southern or eastern edge is the last one inside.
    const auto cell = [](double at) { return std::min(std::floor(at), kCells - 1.0); };
    for (const RoutePoint& p : places) {
        const double row = cell((kSouth + 1 - p.lat) * kCells);
        const double column = cell((p.lon - kWest) * kCells);
        for (const auto& [dr, dc] : {std::pair{0, 0}, {0, 1}, {1, 0}, {1, 1}})
            input << SampleLon(column + dc) << " " << SampleLat(row + dr) << "\n";
    }
    const std::string query = folder + "/places.txt";
    EXPECT_TRUE(testsupport::WriteBytes(query, input.str()));
    std::string out;
    const int status =
        testsupport::RunTool({"gdallocationinfo", "-valonly", "-wgs84", tile}, &out, query);
    EXPECT_EQ(status, 0) << "the judge gdallocationinfo (Debian's gdal-bin) must be installed";
    std::istringstream lines(out);
    std::vector<double> values;
    for (double v = 0; lines >> v;) values.push_back(v);
    if (status != 0 || values.size() != 4 * places.size()) {
        ADD_FAILURE() << "gdallocationinfo gave " << values.size() << " heights for "
                      << 4 * places.size() << " samples:\n"
                      << out.substr(0, 2000) << "\nfor\n"
                      << input.str().substr(0, 2000);
        return {};
    }
    std::vector<double> heights;
    for (size_t i = 0; i < places.size(); ++i) {
        const double down = (kSouth + 1 - places[i].lat) * kCells;
        const double across = (places[i].lon - kWest) * kCells;
        const double fy = down - cell(down), fx = across - cell(across);
        const double* four = &values[4 * i];
        const double north = four[0] + (four[1] - four[0]) * fx;
        const double south = four[2] + (four[3] - four[2]) * fx;
        heights.push_back(north + (south - north) * fy);
    }
    return heights;
}

// Great-circle kilometres on a sphere of the earth's mean radius.
double Km(RoutePoint a, RoutePoint b) {
    constexpr double kRad = M_PI / 180;
    const double dlat = (b.lat - a.lat) * kRad, dlon = (b.lon - a.lon) * kRad;
    const double h =
        std::sin(dlat / 2) * std::sin(dlat / 2) +
        std::cos(a.lat * kRad) * std::cos(b.lat * kRad) * std::sin(dlon / 2) * std::sin(dlon / 2);
    return 2 * 6371.0 * std::asin(std::sqrt(h));
}

// The line's places at most 30 m apart: its points, and between two farther apart places evenly
// spaced on the straight line between them.
std::vector<RoutePoint> Every30m(const std::vector<RoutePoint>& line) {
    std::vector<RoutePoint> places;
    for (size_t i = 0; i < line.size(); ++i) {
        if (i > 0) {
            const double steps = std::ceil(Km(line[i - 1], line[i]) / 0.03);
            for (double k = 1; k < steps; ++k) {
                places.push_back({line[i - 1].lat + (line[i].lat - line[i - 1].lat) * k / steps,
                                  line[i - 1].lon + (line[i].lon - line[i - 1].lon) * k / steps});
            }
        }
        places.push_back(line[i]);
    }
    return places;
}

// The hiking-time rule: 4 km an hour on the flat, 300 m an hour up, 500 m an hour down; the
// longer of the two times and half the shorter, in minutes.
double HikingRuleMinutes(double km, double up, double down) {
    const double flat = km / 4, climb = up / 300 + down / 500;
    return (std::max(flat, climb) + std::min(flat, climb) / 2) * 60;
}

// The track points of a GPX file with their heights, as the file holds them.
struct FilePoint {
    RoutePoint at;
    double ele = std::nan("");
};
std::vector<FilePoint> GpxTrackPoints(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    const QString gpx = QString::fromStdString(text.str());
    static const QRegularExpression point(
        QStringLiteral(R"re(<trkpt lat="([-0-9.]+)" lon="([-0-9.]+)">(.*?)</trkpt>)re"),
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression ele(QStringLiteral(R"re(<ele>([-0-9.]+)</ele>)re"));
    std::vector<FilePoint> points;
    for (auto it = point.globalMatch(gpx); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        FilePoint p;
        p.at = {m.captured(1).toDouble(), m.captured(2).toDouble()};
        const QRegularExpressionMatch height = ele.match(m.captured(3));
        if (height.hasMatch()) p.ele = height.captured(1).toDouble();
        points.push_back(p);
    }
    return points;
}

class WalkPlanner : public PlannerMapTest {
  protected:
    void SetUp() override {
        PlannerMapTest::SetUp();
        extract = tmp.File("town.osm");
        ASSERT_TRUE(testsupport::WriteBytes(extract, town.osm.Text()));
        const std::string heights = tmp.File("srtm");
        std::filesystem::create_directories(heights);
        tile = heights + "/N51E007.hgt";
        ASSERT_TRUE(testsupport::WriteBytes(
            tile, testsupport::HgtBytes(kSrtmSide3, [](int row, int column) {
                return static_cast<int>(std::lround(Terrain(SampleLat(row), SampleLon(column))));
            })));
        // The folder as the Heights page of the tracker's options keeps it for both programs.
        TerrainOptions_S terrain = Opt_GetTerrainOptions();
        terrain.srtmFolder = U(heights);
        Opt_SetTerrainOptions(terrain);
    }
    void TearDown() override {
        PlannerMapTest::TearDown();
        Opt_SetTerrainOptions(TerrainOptions_S{});
        TerrainHeights::Instance().SetSrtmFolder("");
    }

    // Why the control of the map page's tool bar with the text is out of the user's reach (""
    // when it is not), and where its middle is.
    std::string PageControl(const QString& text, QPoint* middle) {
        const QVariantList got =
            Js(QStringLiteral(
                   "(function(t){var b=[].slice.call(document.querySelectorAll('button,select'))"
                   ".filter(function(e){return e.textContent.trim()===t;})[0];"
                   "if(!b)return ['no control '+t];if(b.disabled)return [t+' is disabled'];"
                   "var r=b.getBoundingClientRect();"
                   "if(!b.offsetParent||r.width<1||r.height<1)return [t+' is hidden'];"
                   "if(r.left<0||r.top<0||r.right>innerWidth||r.bottom>innerHeight)"
                   "return [t+' is cut: '+[r.left,r.top,r.right,r.bottom,innerWidth,"
                   "innerHeight].join(' ')];"
                   "var x=[r.left+2,r.left+r.width/2,r.right-2],y=[r.top+2,r.top+r.height/2,"
                   "r.bottom-2];for(var i=0;i<3;++i)for(var j=0;j<3;++j){"
                   "var e=document.elementFromPoint(x[i],y[j]);if(e!==b&&!b.contains(e))"
                   "return [t+' is covered by '+(e?e.tagName+'.'+e.className:'nothing')];}"
                   "return ['',Math.round(x[1]),Math.round(y[1])];})(%1)")
                   .arg(QString::fromStdU16String(quvoJsonQuote(text.toStdU16String()))))
                .toList();
        if (got.isEmpty()) return "the page gave no answer for " + text.toStdString();
        if (!got[0].toString().isEmpty()) return got[0].toString().toStdString();
        *middle = QPoint(got[1].toInt(), got[2].toInt());
        return testsupport::Unusable(&Map());
    }
    // Clicks the control of the map page's tool bar, which must be in reach.
    void ClickPageControl(const QString& text) {
        QPoint middle;
        const std::string why = PageControl(text, &middle);
        ASSERT_EQ(why, "") << text.toStdString();
        Click(middle);
    }
    // Clicks the widget in its middle, which must be in reach.
    static void ClickWidget(QWidget* widget, QPoint at = {}) {
        ASSERT_EQ(testsupport::Unusable(widget), "");
        QTest::mouseClick(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);
    }

    std::string extract;
    std::string tile;
};

TEST_F(WalkPlanner, RouteAlongRoadsFromAnExtractToAGpxFileAndItsHikingTime) {
    ASSERT_TRUE(Start());
    Frame().resize(kWalkScreen);
    Frame().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Frame()));
    ASSERT_TRUE(testsupport::WaitFor(
        [&] { return Js(QStringLiteral("!!window.gvoPlanMap && !!gvoPlanMap.map()")).toBool(); },
        kWaitMs));

    // Tools > Options...: the folder of the routing data, made there from the extract, and the
    // hiking profile.
    const std::string data = tmp.File("routing");
    std::string why;
    QAction* options = testsupport::MenuItem(Frame().menuBar(), {"Tools", "Options..."}, &why);
    ASSERT_NE(options, nullptr) << why;
    std::vector<std::string> problems;
    bool optionsShown = false;
    testsupport::WhenModal<planner::COptionsDlg>([&](planner::COptionsDlg& dialog) {
        optionsShown = true;
        const auto need = [&](QWidget* control, const std::string& reason) {
            if (!control) problems.push_back(reason);
            return control != nullptr;
        };
        std::string reason;
        auto* folder = testsupport::FieldBeside<QLineEdit>(dialog, "Routing data folder:", &reason);
        if (need(folder, reason)) {
            folder->clear();
            QTest::keyClicks(folder, QString::fromStdString(data));
        }
        auto* profile = testsupport::FieldBeside<QComboBox>(dialog, "Profile:", &reason);
        if (need(profile, reason)) profile->setCurrentIndex(profile->findText("Hiking"));
        prompts.openPaths.push_back({QString::fromStdString(extract), 0});
        QAbstractButton* make =
            testsupport::ButtonWithText(dialog, "Make from Extract...", &reason);
        if (need(make, reason)) make->click();
        QAbstractButton* ok = testsupport::ButtonWithText(dialog, "OK", &reason);
        if (need(ok, reason)) {
            ok->click();
        } else {
            dialog.reject();
        }
    });
    options->trigger();
    ASSERT_TRUE(optionsShown);
    ASSERT_TRUE(problems.empty()) << problems.front();
    ASSERT_FALSE(prompts.messages.empty());
    EXPECT_TRUE(prompts.messages.back().startsWith("The routing data of"))
        << prompts.messages.back().toStdString();
    ASSERT_EQ(PlannerOpt_GetRoutingDataFolder(), U(data));
    ASSERT_TRUE(testsupport::WaitFor(
        [&] { return Js(QStringLiteral("gvoPlanMap.routing().profile")).toString() == "hiking"; },
        kWaitMs));

    // On the map: Route along roads, three clicks, Finish, and the line's properties taken as
    // they come.
    ViewTown();
    ClickPageControl("Route along roads");
    // Over the ridge to the east and back, clear of the tile's edges, on which the town's
    // southern and western streets lie.
    LayRoute({town.At(1, 1), town.At(3, 2), town.At(1, 3)});
    QString title;
    testsupport::WhenModal<CLinePropDlg>([&](CLinePropDlg& dialog) {
        title = dialog.windowTitle();
        std::string reason;
        QAbstractButton* ok = testsupport::ButtonWithText(dialog, "OK", &reason);
        if (!ok) {
            problems.push_back(reason);
            dialog.reject();
            return;
        }
        ok->click();
    });
    ClickPageControl("Finish");
    ASSERT_TRUE(testsupport::WaitFor([&] { return g_curPlan->GetRoutes().size() == 1; }, kWaitMs))
        << (problems.empty() ? "" : problems.front());
    EXPECT_EQ(title, "Line Properties");
    CPlanRoute* route = g_curPlan->GetRoutes().front().get();
    ASSERT_TRUE(route->IsAlongRoad());
    EXPECT_EQ(route->GetRoutingProfile(), "hiking");
    const std::vector<RoutePoint> waypoints = LinePoints(route->GetLine());
    ASSERT_EQ(waypoints.size(), 3u);

    // The route chosen in the project tree, its itinerary on the Itinerary tab.
    auto* tree = Frame().ProjectTreePane()->findChild<QTreeWidget*>();
    ASSERT_NE(tree, nullptr);
    QTreeWidgetItem* item = testsupport::TreeItemWithText(*tree, "My Route", &why);
    ASSERT_NE(item, nullptr) << why;
    ClickWidget(tree->viewport(), tree->visualItemRect(item).center());
    int tab = -1;
    QTabBar* tabs = testsupport::TabWithText(Frame(), "Itinerary", &tab, &why);
    ASSERT_NE(tabs, nullptr) << why;
    ClickWidget(tabs, tabs->tabRect(tab).center());
    auto* itinerary = Frame().ItineraryPane()->findChild<CItineraryWebWnd*>();
    ASSERT_NE(itinerary, nullptr);
    // The travel time of the route's one section, which the user reads where the pane shows
    // it: whole inside the page's view.
    const QString travelCell = QStringLiteral(
        "(function(){var c=document.querySelector('tr.grid-row[data-row=\"0\"] "
        "td.grid-col-totalTime');if(!c)return '';var r=c.getBoundingClientRect();"
        "if(r.left<0||r.top<0||r.right>innerWidth||r.bottom>innerHeight)"
        "return 'cut: '+[r.left,r.top,r.right,r.bottom,innerWidth,innerHeight].join(' ');"
        "return c.textContent;})()");
    QString travel;
    ASSERT_TRUE(testsupport::WaitFor(
        [&] {
            travel = Eval(*itinerary, travelCell).toString();
            return !travel.isEmpty();
        },
        kWaitMs));
    EXPECT_EQ(testsupport::Unusable(itinerary), "");
    ASSERT_FALSE(travel.startsWith("cut")) << "the travel time is " << travel.toStdString();
    const QStringList hoursMinutes = travel.split(':');
    ASSERT_EQ(hoursMinutes.size(), 2) << travel.toStdString();
    const int shownMinutes = hoursMinutes[0].toInt() * 60 + hoursMinutes[1].toInt();

    // File > Export > GPX File...
    const std::string gpx = tmp.File("walk.gpx");
    QAction* exportGpx =
        testsupport::MenuItem(Frame().menuBar(), {"File", "Export", "GPX File..."}, &why);
    ASSERT_NE(exportGpx, nullptr) << why;
    const size_t messages = prompts.messages.size();
    prompts.savePaths = {QString::fromStdString(gpx)};
    exportGpx->trigger();
    EXPECT_EQ(prompts.messages.size(), messages);
    EXPECT_EQ(writertest::GpxSchemaProblems(gpx), "");
    const std::vector<FilePoint> file = GpxTrackPoints(gpx);

    // The line is routino-router's for the same waypoints and profile.
    const routingtest::JudgedRoute judged =
        routingtest::RouterJudge(data, "hiking", false, waypoints);
    std::vector<RoutePoint> line;
    for (const FilePoint& p : file) line.push_back(p.at);
    routingtest::ExpectSamePoints(line, judged.path, 2e-6);

    // Every height written is the terrain's there, and the hiking time is the rule's over the
    // terrain under the line every 30 m.
    const std::vector<double> written = GdalHeights(tile, line, tmp.path());
    ASSERT_EQ(written.size(), file.size());
    for (size_t i = 0; i < file.size(); ++i) EXPECT_NEAR(file[i].ele, written[i], 0.01) << i;
    const std::vector<RoutePoint> places = Every30m(line);
    const std::vector<double> heights = GdalHeights(tile, places, tmp.path());
    ASSERT_EQ(heights.size(), places.size());
    double km = 0, up = 0, down = 0;
    for (size_t i = 1; i < places.size(); ++i) {
        km += Km(places[i - 1], places[i]);
        const double rise = heights[i] - heights[i - 1];
        (rise > 0 ? up : down) += std::fabs(rise);
    }
    // The ridge is crossed twice between corners: the corners alone climb far less.
    EXPECT_GT(up, 80) << "the walk crosses no ridge";
    const double judgedMinutes = HikingRuleMinutes(km, up, down);
    EXPECT_NEAR(shownMinutes, judgedMinutes, 0.55)
        << travel.toStdString() << " for " << km << " km, " << up << " m up and " << down
        << " m down";

    // File > Import > GPX File... takes the route back along roads, through its waypoints.
    QAction* importGpx =
        testsupport::MenuItem(Frame().menuBar(), {"File", "Import", "GPX File..."}, &why);
    ASSERT_NE(importGpx, nullptr) << why;
    prompts.openPaths.push_back({QString::fromStdString(gpx), 0});
    importGpx->trigger();
    ASSERT_EQ(g_curPlan->GetRoutes().size(), 2u);
    CPlanRoute* back = g_curPlan->GetRoutes().back().get();
    ASSERT_TRUE(back->IsAlongRoad());
    EXPECT_EQ(back->GetRoutingProfile(), "hiking");
    routingtest::ExpectSamePoints(LinePoints(back->GetLine()), waypoints, 1e-8);
    EXPECT_EQ(LinePoints(back->GetActiveLine()).size(), file.size());
}

}  // namespace
}  // namespace plannerprogtest
