// Plans out to GPX and KML files judged by xmllint and gpsbabel, GPX and KML files (some that
// gpsbabel wrote) read back into plans, and the KML reader's cases and bad input.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <future>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "logger/import/points_to_project.h"
#include "logger/points/log_point.h"
#include "logger/points/log_record.h"
#include "planner/kml_reader.h"
#include "planner/plan_exchange.h"
#include "store/exchange/export_file_name.h"
#include "store/objects/poi.h"
#include "store/objects/view_point.h"
#include "store/objects/visual_style.h"
#include "store/projects/track_line.h"
#include "tests/logger/fit_builder.h"
#include "tests/planner/planner_fixture.h"
#include "tests/store/writer_test_util.h"
#include "tests/support/degree_text.h"
#include "tests/support/ordinary_permissions.h"

namespace {

using namespace plannertest;

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
bool Exists(const std::string& path) {
    return access(path.c_str(), F_OK) == 0;
}

struct Row {
    std::string name;
    double lat = 0, lon = 0, alt = std::nan("");
    std::string time;  // date and time, empty without
};

// gpsbabel's unicsv of the file: "-w" waypoints, "-t" tracks, "-r" routes.
std::vector<Row> Babel(const std::string& format, const std::string& path, const char* what) {
    const auto r = writertest::RunTool(
        {"gpsbabel", what, "-i", format, "-f", path, "-o", "unicsv,utc=0", "-F", "-"});
    EXPECT_EQ(r.status, 0) << format << " " << path;
    std::istringstream in(r.out);
    std::string line;
    std::vector<std::string> columns;
    std::vector<Row> rows;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> cells;
        std::string cell;
        bool quoted = false;
        for (char c : line) {
            if (c == '"') {
                quoted = !quoted;
            } else if (c == ',' && !quoted) {
                cells.push_back(cell);
                cell.clear();
            } else {
                cell += c;
            }
        }
        cells.push_back(cell);
        if (columns.empty()) {
            columns = cells;
            continue;
        }
        Row row;
        for (size_t i = 0; i < columns.size() && i < cells.size(); ++i) {
            if (columns[i] == "Name") row.name = cells[i];
            if (columns[i] == "Latitude") row.lat = std::stod(cells[i]);
            if (columns[i] == "Longitude") row.lon = std::stod(cells[i]);
            if (columns[i] == "Altitude" && !cells[i].empty()) row.alt = std::stod(cells[i]);
            if (columns[i] == "Date" || columns[i] == "Time") row.time += cells[i];
        }
        rows.push_back(row);
    }
    return rows;
}

class PlanExchangeTest : public PlannerTest {
  protected:
    // Plan "Trip/1": route "A:B" along the equator over 3 km, a placemark "OnRoute" on it and
    // a free placemark "Free" at 5 km north, 1 km east.
    CPlanProject* MakeTrip() {
        CPlanProject* plan = NewPlan("Trip/1");
        CPlanRoute* route = plan->AddNewRoute(false);
        route->SetName(U("A:B"));
        AddEquatorVertices(route->GetLine(), 3);
        AddPlacemarkAt(plan, "OnRoute", route, {0.1, 2});
        AddPlacemarkAt(plan, "Free", nullptr, {5, 1}, 120);
        return plan;
    }
};

TEST_F(PlanExchangeTest, SingleGpxFileHoldsEveryVertexAndTheFreePlacemarks) {
    CPlanProject* plan = MakeTrip();
    const std::string path = tmp.File("trip.gpx");
    std::vector<std::u16string> captions;
    ASSERT_TRUE(PlanModel_ExportPlan(plan, U(path), kPlanFormatGpx, true,
                                     [&](const std::u16string& c, int) { captions.push_back(c); }));
    EXPECT_EQ(writertest::GpxSchemaProblems(path), "");
    const auto track = Babel("gpx", path, "-t");
    ASSERT_EQ(track.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(track[i].lat, 0, 1e-6);
        EXPECT_NEAR(track[i].lon, i * kDegPerKm, 1e-6);
        EXPECT_FALSE(std::isnan(track[i].alt)) << "elevation filled";
    }
    const auto waypoints = Babel("gpx", path, "-w");
    ASSERT_EQ(waypoints.size(), 1u) << "placemarks on a route go only through the route";
    EXPECT_EQ(waypoints[0].name, "Free");
    EXPECT_NEAR(waypoints[0].lat, 5 * kDegPerKm, 1e-6);
    EXPECT_NEAR(waypoints[0].lon, 1 * kDegPerKm, 1e-6);
    EXPECT_NE(std::find(captions.begin(), captions.end(), U("Save to file")), captions.end());
}

// Names no user should type, in the plan, its route and its placemarks: every GPX the planner
// writes still passes the GPX 1.1 schema and carries no markup of a name; a height without a
// number form is left out.
TEST_F(PlanExchangeTest, HostileNamesAndHeightsKeepTheGpxValid) {
    const std::u16string names[] = {
        u"x]]\u0001><evil/>y",
        u"\uFFFE]]\uFFFF><evil/>",
        std::u16string(u"a]]") + char16_t(0xD800) + u"><evil/>",
        std::u16string(u"b") + char16_t(0xDC00) + u"]]]]>>",
    };
    int n = 0;
    for (const std::u16string& name : names) {
        SCOPED_TRACE(n);
        CPlanProject* plan = NewPlan("Hostile " + std::to_string(++n));
        CPlanRoute* route = plan->AddNewRoute(false);
        route->SetName(name);
        AddEquatorVertices(route->GetLine(), 2);
        plan->AddPlacemark(name, route, 0, kDegPerKm, 10);
        plan->AddPlacemark(name, nullptr, 3 * kDegPerKm, kDegPerKm,
                           std::numeric_limits<double>::infinity());
        const std::string path = tmp.File("hostile" + std::to_string(n) + ".gpx");
        ASSERT_TRUE(PlanModel_ExportPlan(plan, U(path), kPlanFormatGpx, true, nullptr));
        EXPECT_EQ(writertest::GpxSchemaProblems(path), "");
        const auto evil =
            writertest::RunTool({"xmllint", "--xpath", "count(//*[local-name()='evil'])", path});
        EXPECT_EQ(evil.out, "0\n");
        EXPECT_EQ(ReadText(path).find("inf"), std::string::npos);
    }
}

TEST_F(PlanExchangeTest, SingleKmlFileIsReadByGpsbabel) {
    CPlanProject* plan = MakeTrip();
    const std::string path = tmp.File("trip.kml");
    ASSERT_TRUE(PlanModel_ExportPlan(plan, U(path), kPlanFormatKml, true));
    EXPECT_EQ(writertest::XmlLintProblems(path), "");
    const auto track = Babel("kml", path, "-t");
    ASSERT_EQ(track.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(track[i].lat, 0, 1e-6);
        EXPECT_NEAR(track[i].lon, i * kDegPerKm, 1e-6);
        EXPECT_FALSE(std::isnan(track[i].alt)) << "elevation filled";
    }
    const auto waypoints = Babel("kml", path, "-w");
    bool free = false;
    for (const Row& w : waypoints) free |= w.name == "Free";
    EXPECT_TRUE(free);
}

TEST_F(PlanExchangeTest, SingleKmlFileOfPlacemarksAloneIsReadByGpsbabel) {
    CPlanProject* plan = NewPlan("Places");
    AddPlacemarkAt(plan, "North", nullptr, {5, 1}, 120);
    AddPlacemarkAt(plan, "East", nullptr, {0, 7});
    const std::string path = tmp.File("places.kml");
    ASSERT_TRUE(PlanModel_ExportPlan(plan, U(path), kPlanFormatKml, true));
    EXPECT_EQ(writertest::XmlLintProblems(path), "");
    EXPECT_TRUE(Babel("kml", path, "-t").empty());
    std::map<std::string, std::pair<double, double>> seen;
    for (const Row& w : Babel("kml", path, "-w")) seen[w.name] = {w.lat, w.lon};
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NEAR(seen["North"].first, 5 * kDegPerKm, 1e-6);
    EXPECT_NEAR(seen["North"].second, 1 * kDegPerKm, 1e-6);
    EXPECT_NEAR(seen["East"].first, 0, 1e-6);
    EXPECT_NEAR(seen["East"].second, 7 * kDegPerKm, 1e-6);
}

// GPX and KML alike: a plan with nothing to write gives no file and no failure, and says that it
// wrote none; one with something says how many files it wrote.
TEST_F(PlanExchangeTest, AnEmptyPlanWritesNoFileInEitherFormat) {
    const std::string folder = tmp.File("out");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    CPlanProject* empty = NewPlan("Empty");
    CPlanProject* trip = MakeTrip();
    for (const PlanFileFormat format : {kPlanFormatGpx, kPlanFormatKml}) {
        for (const bool single : {true, false}) {
            SCOPED_TRACE(std::to_string(format) + (single ? " file" : " folder"));
            const std::string target = single ? folder + "/plan.x" : folder;
            PlanExportOutcome outcome;
            outcome.written = -1;
            EXPECT_TRUE(PlanModel_ExportPlan(empty, U(target), format, single, nullptr, &outcome));
            EXPECT_EQ(outcome.written, 0);
            EXPECT_TRUE(std::filesystem::is_empty(folder));
            EXPECT_TRUE(PlanModel_ExportPlan(trip, U(target), format, single, nullptr, &outcome));
            EXPECT_EQ(outcome.written, 1);
            std::filesystem::remove_all(folder);
            std::filesystem::create_directory(folder);
        }
    }
}

TEST_F(PlanExchangeTest, FolderExportNamesFilesByPlanAndRouteAndNeverOverwrites) {
    CPlanProject* plan = MakeTrip();
    const std::string folder = tmp.File("out");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(PlanModel_ExportPlan(plan, U(folder), kPlanFormatGpx, false));
    for (const char* name : {"Trip_1_A_B.gpx", "Trip_1_A_B(2).gpx", "Trip_1_A_B(3).gpx"}) {
        const std::string path = folder + "/" + name;
        ASSERT_TRUE(Exists(path)) << name;
        EXPECT_EQ(writertest::GpxSchemaProblems(path), "") << name;
        EXPECT_EQ(Babel("gpx", path, "-t").size(), 4u) << name;
        EXPECT_TRUE(Babel("gpx", path, "-w").empty()) << "no placemarks in route files";
    }
    ASSERT_TRUE(PlanModel_ExportPlan(plan, U(folder), kPlanFormatKml, false));
    EXPECT_EQ(Babel("kml", folder + "/Trip_1_A_B.kml", "-t").size(), 4u);

    const std::string empty = tmp.File("empty");
    ASSERT_EQ(mkdir(empty.c_str(), 0755), 0);
    EXPECT_TRUE(PlanModel_ExportPlan(NewPlan("Nothing"), U(empty), kPlanFormatGpx, false));
    EXPECT_TRUE(std::filesystem::is_empty(empty));
}

TEST_F(PlanExchangeTest, FailedExportsLeaveExistingFilesAlone) {
    CPlanProject* plan = MakeTrip();
    // A folder that is missing: nothing is written and the route's name stays free.
    EXPECT_FALSE(PlanModel_ExportPlan(plan, U(tmp.File("missing")), kPlanFormatGpx, false));
    EXPECT_FALSE(Exists(tmp.File("missing")));
    const std::string folder = tmp.File("ro");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    WriteText(folder + "/old.gpx", "old");
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    {
        testsupport::OrdinaryPermissions asAUser;
        ASSERT_TRUE(asAUser.ok());
        EXPECT_FALSE(PlanModel_ExportPlan(plan, U(folder + "/old.gpx"), kPlanFormatGpx, true));
    }
    EXPECT_EQ(ReadText(folder + "/old.gpx"), "old");
    chmod(folder.c_str(), 0755);
}

TEST(PlanFileNames, SanitizeMakesSafeNames) {
    struct Case {
        std::u16string in, out;
    } cases[] = {
        {u"Trip/1", u"Trip_1"},
        {u"a\\b/c:d*e?f\"g<h>i|j", u"a_b_c_d_e_f_g_h_i_j"},
        {u"..", u"_.."},
        {u"tab\there\n", u"tab_here_"},
        {u"Zürich", u"Zürich"},
        {u".hidden", u"_.hidden"},
        {u"a\xD800"
         u"b\xDC00",
         u"a_b_"},
        {u"\xDC00\xD800", u"__"},
        {u"\U0001F600.\xD83D", u"\U0001F600._"},
    };
    for (const Case& c : cases) {
        std::u16string text = c.in;
        SanitizeFileName(text);
        EXPECT_EQ(text, c.out);
    }
    std::u16string longName(1000, u'x');
    SanitizeFileName(longName);
    EXPECT_EQ(longName.size(), 100u);
    std::u16string wide;
    for (int i = 0; i < 500; ++i) wide += u"\U0001F600";
    SanitizeFileName(wide);
    EXPECT_EQ(wide.size(), 50u) << "25 whole pairs of four bytes each";
}

// Names of plans and routes that no file could carry as they are, or that would hide the
// file: each export writes the one file it claimed, visible, and readable.
TEST_F(PlanExchangeTest, FolderExportOfOddNamesWritesTheFileItClaims) {
    const struct {
        std::u16string plan, route;
    } cases[] = {
        {u"Trip\xD800",
         u"A\xDC00"
         u"B"},
        {u"\xDBFF", u"\xDBFF\xDBFF"},
        {u".hidden", u"Route"},
        {u"..", u".r"},
        {u"", u".r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(N(c.plan) + "_" + N(c.route));
        const std::string folder = tmp.File("names");
        std::filesystem::remove_all(folder);
        ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
        CPlanProject* plan = PlanList_CreatePlan(plans, c.plan);
        CPlanRoute* route = plan->AddNewRoute(false);
        route->SetName(c.route);
        AddEquatorVertices(route->GetLine(), 3);
        for (const PlanFileFormat format : {kPlanFormatGpx, kPlanFormatKml}) {
            PlanExportOutcome outcome;
            EXPECT_TRUE(PlanModel_ExportPlan(plan, U(folder), format, false, nullptr, &outcome));
            EXPECT_EQ(outcome.written, 1);
        }
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        ASSERT_EQ(names.size(), 2u);
        for (const std::string& name : names) {
            EXPECT_NE(name[0], '.') << name;
            const std::string format = name.substr(name.size() - 3);
            EXPECT_EQ(Babel(format, folder + "/" + name, "-t").size(), 4u) << name;
        }
    }
}

TEST_F(PlanExchangeTest, LongNamesStillGiveAFile) {
    CPlanProject* plan = NewPlan(std::string(1000, 'p'));
    CPlanRoute* route = plan->AddNewRoute(false);
    route->SetName(std::u16string(1000, u'\u00e9'));
    AddEquatorVertices(route->GetLine(), 1);
    ASSERT_TRUE(PlanModel_ExportPlan(plan, U(tmp.File("")), kPlanFormatGpx, false));
    ASSERT_TRUE(PlanModel_ExportPlan(plan, U(tmp.File("")), kPlanFormatGpx, false));
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(tmp.path())) {
        if (entry.path().extension() == ".gpx") ++files;
    }
    EXPECT_EQ(files, 2);
}

constexpr const char* kGpx = R"(<?xml version="1.0" encoding="UTF-8"?>
<gpx version="1.1" creator="test" xmlns="http://www.topografix.com/GPX/1/1">
 <wpt lat="47.1" lon="8.1"><name>Hut</name></wpt>
 <rte><name>Tour</name>
  <rtept lat="47.0" lon="8.0"><ele>400</ele></rtept>
  <rtept lat="47.01" lon="8.01"><ele>410</ele><name>Bridge</name></rtept>
  <rtept lat="47.02" lon="8.02"><ele>420</ele></rtept>
 </rte>
</gpx>
)";

TEST_F(PlanExchangeTest, GpsbabelGpxBecomesARouteWithItsPlacemarks) {
    WriteText(tmp.File("in.gpx"), kGpx);
    const std::string path = tmp.File("babel.gpx");
    ASSERT_EQ(writertest::RunTool({"gpsbabel", "-w", "-r", "-t", "-i", "gpx", "-f",
                                   tmp.File("in.gpx"), "-o", "gpx", "-F", path})
                  .status,
              0);
    CPlanProject* plan = NewPlan("Import");
    std::vector<CPlanRoute*> routes;
    ASSERT_TRUE(PlanModel_ImportGpx(plan, U(path), routes));
    ASSERT_EQ(routes.size(), 1u);
    ASSERT_EQ(plan->GetRoutes().size(), 1u);
    CPlanRoute* route = routes[0];
    std::map<std::string, CPlaceMark*> byName;
    for (const auto& p : plan->GetPlacemarks()) byName[N(p->GetName())] = p.get();
    ASSERT_TRUE(byName.count("Bridge"));
    ASSERT_TRUE(byName.count("Hut"));
    EXPECT_EQ(byName["Bridge"]->GetRoute(), route);
    EXPECT_EQ(byName["Hut"]->GetRoute(), nullptr);
    EXPECT_EQ(Field(byName["Hut"]->GetPOI(), "PMPlanProjectID"),
              std::to_string(wivObj_GetId(plan->GetPOI())));
    // Every vertex keeps its height.
    std::vector<double> heights;
    for (wivWayPoint_C* wp = wivLine_GetFirstWayPoint(route->GetActiveLine()); wp;
         wp = wivWayPoint_GetNext(wp, -1))
        heights.push_back(wivWayPoint_GetGeoPos(wp).alt);
    EXPECT_EQ(heights, (std::vector<double>{400, 410, 420}));
}

// A FIT course (known by its content, whatever its name) becomes a route of its name through its
// points with their heights, its course point a placemark; a FIT file that cannot be read adds
// nothing, and the import says why.
TEST_F(PlanExchangeTest, FitCourseBecomesARouteWithItsPlacemark) {
    WriteText(tmp.File("course.dat"), fittest::SmallCourse(false));
    CPlanProject* plan = NewPlan("Course");
    std::vector<CPlanRoute*> routes;
    PlanImportNotes notes;
    ASSERT_TRUE(PlanModel_ImportGpx(plan, U(tmp.File("course.dat")), routes, nullptr, &notes));
    ASSERT_EQ(routes.size(), 1u);
    EXPECT_EQ(N(routes[0]->GetName()), "Ridge loop");
    std::vector<double> heights;
    for (wivWayPoint_C* wp = wivLine_GetFirstWayPoint(routes[0]->GetActiveLine()); wp;
         wp = wivWayPoint_GetNext(wp, -1))
        heights.push_back(wivWayPoint_GetGeoPos(wp).alt);
    EXPECT_EQ(heights, (std::vector<double>{420, 430, 440}));
    ASSERT_EQ(plan->GetPlacemarks().size(), 1u);
    EXPECT_EQ(N(plan->GetPlacemarks()[0]->GetName()), "Summit");
    // The record without a position, which no route takes.
    ASSERT_EQ(notes.messages.size(), 1u);
    EXPECT_NE(N(notes.messages[0]).find("1 record without a position"), std::string::npos);

    WriteText(tmp.File("broken.fit"), fittest::SmallCourse(true));
    EXPECT_FALSE(PlanModel_ImportGpx(plan, U(tmp.File("broken.fit")), routes, nullptr, &notes));
    EXPECT_EQ(plan->GetRoutes().size(), 1u);
    EXPECT_EQ(plan->GetPlacemarks().size(), 1u);
    ASSERT_FALSE(notes.messages.empty());
    EXPECT_NE(N(notes.messages.back()).find("broken.fit is no FIT file"), std::string::npos);
}

// A logger's track with points it recorded twice (two points at one place and time), named
// twice, named on one copy only, or named differently: every name read is a placemark on its
// own point, and the plan's file names each point as the logger's file did.
TEST_F(PlanExchangeTest, PointsRecordedTwiceKeepTheirNames) {
    const char* points[][2] = {{"47.000", ""}, {"47.001", "A"}, {"47.001", "A"},
                               {"47.002", ""}, {"47.002", "B"}, {"47.003", "C"},
                               {"47.003", ""}, {"47.004", "D"}, {"47.004", "E"}};
    std::string gpx =
        "<?xml version=\"1.0\"?><gpx version=\"1.1\" creator=\"logger\" "
        "xmlns=\"http://www.topografix.com/GPX/1/1\"><trk><name>Log</name><trkseg>";
    std::vector<std::string> expected;
    for (size_t i = 0; i < std::size(points); ++i) {
        const std::string name = points[i][1];
        const std::string second = std::to_string(i / 2 * 2 + 10);
        gpx += std::string("<trkpt lat=\"") + points[i][0] +
               "\" lon=\"8\"><time>2024-05-01T08:00:" + second + "Z</time>" +
               (name.empty() ? "" : "<name>" + name + "</name>") + "</trkpt>";
        expected.push_back(name);
    }
    WriteText(tmp.File("log.gpx"), gpx + "</trkseg></trk></gpx>");
    CPlanProject* plan = NewPlan("Log");
    std::vector<CPlanRoute*> routes;
    ASSERT_TRUE(PlanModel_ImportGpx(plan, U(tmp.File("log.gpx")), routes));
    EXPECT_EQ(plan->GetPlacemarks().size(), 6u);
    const std::string path = tmp.File("plan.gpx");
    ASSERT_TRUE(PlanModel_ExportPlan(plan, U(path), kPlanFormatGpx, true));
    // gpsbabel gives a track point without a name of its own one it makes up: only the names
    // of the logger's file count.
    std::vector<std::string> names;
    for (const Row& row : Babel("gpx", path, "-t"))
        names.push_back(std::count(expected.begin(), expected.end(), row.name) ? row.name : "");
    EXPECT_EQ(names, expected);
}

// The import links each named point of a file to its route where the search of the route's
// vertices puts it: the plan it makes equals one whose placemarks were linked one by one through
// that search, on two tracks with points recorded twice (named on both copies, or on the second
// only) and a track that crosses a point of itself.
// Points of a GPX file without a position on the globe are left out, and the import says how
// many.
TEST_F(PlanExchangeTest, GpxPointsWithoutAPositionAreCounted) {
    std::string gpx =
        "<?xml version=\"1.0\"?><gpx version=\"1.1\" creator=\"logger\" "
        "xmlns=\"http://www.topografix.com/GPX/1/1\"><trk><name>Log</name><trkseg>";
    for (const char* lat : {"47.1", "x", "47.2", "95", "47.3"})
        gpx += std::string("<trkpt lat=\"") + lat + "\" lon=\"8\"/>";
    WriteText(tmp.File("bad.gpx"), gpx + "</trkseg></trk></gpx>");
    CPlanProject* plan = NewPlan("Bad");
    std::vector<CPlanRoute*> routes;
    PlanImportNotes notes;
    ASSERT_TRUE(PlanModel_ImportGpx(plan, U(tmp.File("bad.gpx")), routes, nullptr, &notes));
    EXPECT_EQ(notes.skippedCoordinates, 2);
    ASSERT_EQ(routes.size(), 1u);
}

TEST_F(PlanExchangeTest, NamedPointsLinkWhereTheSearchPutsThem) {
    std::string gpx =
        "<?xml version=\"1.0\"?><gpx version=\"1.1\" creator=\"logger\" "
        "xmlns=\"http://www.topografix.com/GPX/1/1\"><wpt lat=\"46.9\" lon=\"7.9\"><name>Hut"
        "</name></wpt>";
    // Per point: the step along the track (a repeated step is the same place) and its name.
    const std::vector<std::pair<int, std::string>> points = {
        {0, "Start"},       {1, ""}, {2, "Bridge"}, {2, "Bridge again"}, {3, ""},
        {3, "Second copy"}, {4, ""}, {5, "Mill"},   {4, "Back at four"}, {6, ""},
        {7, "End"}};
    for (int track = 0; track < 2; ++track) {
        gpx += "<trk><name>T" + std::to_string(track) + "</name><trkseg>";
        for (size_t i = 0; i < points.size(); ++i) {
            const auto& [step, name] = points[i];
            char at[120];
            std::snprintf(at, sizeof at,
                          "<trkpt lat=\"%.5f\" lon=\"%.5f\"><time>2024-05-0%dT08:00:%02zuZ</time>",
                          47 + step * 0.001, 8 + track * 0.1, track + 1, i);
            gpx += at + (name.empty() ? "" : "<name>" + name + "</name>") + "</trkpt>";
        }
        gpx += "</trkseg></trk>";
    }
    const std::string path = tmp.File("named.gpx");
    WriteText(path, gpx + "</gpx>");
    // "route: vertex:name ..." of each route's view points, then "name route vertex distance
    // lat lon" of each placemark (route and vertex by their place in the plan and the line).
    const auto describe = [this](CPlanProject* plan) {
        std::vector<std::string> out;
        std::map<const wivWayPoint_C*, int> vertexAt;
        std::map<const CPlanRoute*, int> routeAt;
        for (size_t r = 0; r < plan->GetRoutes().size(); ++r) {
            const CPlanRoute* route = plan->GetRoutes()[r].get();
            routeAt[route] = static_cast<int>(r);
            int i = 0;
            for (const wivWayPoint_C* wp = wivLine_GetFirstWayPoint(route->GetActiveLine()); wp;
                 wp = wivWayPoint_GetNext(wp, -1))
                vertexAt[wp] = i++;
            std::string chain = std::to_string(r) + ":";
            for (const wivViewPoint_C* vp = wivLine_GetFirstVP(route->GetActiveLine()); vp;
                 vp = wivVP_GetNext(vp))
                chain += " " + std::to_string(vertexAt[wivVP_GetWayPoint(vp)]) + ":" +
                         N(wivObj_GetName(wivVP_GetPOI(vp)));
            out.push_back(chain);
        }
        for (const auto& p : plan->GetPlacemarks()) {
            const wivGeoPos pos = wivPOI_GetGeoPos(p->GetPOI());
            std::ostringstream row;
            row.precision(12);
            row << N(p->GetName()) << " " << (p->GetRoute() ? routeAt[p->GetRoute()] : -1) << " "
                << (p->GetNearestVertex() ? vertexAt[p->GetNearestVertex()] : -1) << " "
                << p->GetDistanceAlong() << " " << pos.lat << " " << pos.lon << " "
                << (Field(p->GetPOI(), "PLACEMARK_ASSOCATED_ROUTE_ID") ==
                    (p->GetRoute() ? std::to_string(wivObj_GetId(p->GetRoute()->GetLine())) : "0"));
            out.push_back(row.str());
        }
        return out;
    };

    CPlanProject* imported = NewPlan("Imported");
    std::vector<CPlanRoute*> routes;
    ASSERT_TRUE(PlanModel_ImportGpx(imported, U(path), routes));
    CPlanProject* searched = NewPlan("Searched");
    wivObjList lines;
    wivObjList pois;
    ASSERT_EQ(PlanModel_ReadGpxFile(U(path), lines, pois), 0);
    for (auto* pos = lines.GetHeadPosition(); pos;) {
        auto* line = static_cast<wivLine_C*>(lines.GetNext(pos));
        CPlanRoute* route = searched->AddRoute(false, line);
        for (wivWayPoint_C* wp = wivLine_GetFirstWayPoint(line); wp;
             wp = wivWayPoint_GetNext(wp, -1)) {
            const wivViewPoint_C* vp = wivWayPoint_GetFirstLinked(wp);
            if (!vp || !wivVP_GetPOI(vp)) continue;
            auto placeMark = std::make_unique<CPlaceMark>(wivVP_GetPOI(vp));
            CPlaceMark* added = placeMark.get();
            searched->AttachPlacemark(std::move(placeMark));
            added->SetRoute(route);
        }
    }
    for (auto* pos = pois.GetHeadPosition(); pos;)
        searched->AttachPlacemark(
            std::make_unique<CPlaceMark>(static_cast<wivPOI_C*>(pois.GetNext(pos))));
    const std::vector<std::string> byImport = describe(imported);
    ASSERT_EQ(byImport.size(), 2u + 2 * 7 + 1);
    EXPECT_EQ(byImport, describe(searched));
    // Each name stays on its own point, the second copy's too.
    EXPECT_EQ(byImport[0],
              "0: 0:Start 2:Bridge 3:Bridge again 5:Second copy 7:Mill 8:Back at four 10:End");
}

TEST_F(PlanExchangeTest, UnreadableFilesAddNothing) {
    WriteText(tmp.File("neither.gpx"), "this is neither GPX nor KML");
    WriteText(tmp.File("bad.gpx"), "\xff\xfe\xfd<gpx>\xc3\x28</gpx>");
    CPlanProject* plan = NewPlan("Import");
    // The planner's types and fields, made on first use.
    ASSERT_NE(PlanModel_GetRouteType(), nullptr);
    ASSERT_NE(PlanModel_GetPlaceMarkType(), nullptr);
    ASSERT_NE(PlanModel_GetDescriptionDef(), nullptr);
    ASSERT_NE(PlanModel_GetPlacemarkTypeDef(), nullptr);
    const std::string before = Sql(".dump");
    // (A GPX file cut short gives what it completed: ImportsSayWhereAFileEndsEarly... of the
    // planner's window.)
    for (const char* name : {"missing.gpx", "neither.gpx", "bad.gpx"}) {
        std::vector<CPlanRoute*> routes;
        EXPECT_FALSE(PlanModel_ImportGpx(plan, U(tmp.File(name)), routes)) << name;
        EXPECT_FALSE(PlanModel_ImportKml(plan, U(tmp.File(name)), routes)) << name;
        EXPECT_TRUE(routes.empty());
    }
    EXPECT_TRUE(plan->GetRoutes().empty());
    EXPECT_TRUE(plan->GetPlacemarks().empty());
    EXPECT_EQ(Sql(".dump"), before);
}

TEST_F(PlanExchangeTest, LargeGpxRouteComesInWhole) {
    constexpr int kPoints = 1000000;
    std::string gpx =
        "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"test\" "
        "xmlns=\"http://www.topografix.com/GPX/1/1\"><rte><name>Long</name>\n";
    gpx.reserve(size_t(kPoints) * 48);
    // Point i lies at 47 + i * 1e-6, 8 + i * 1e-6.
    for (int i = 0; i < kPoints; ++i) {
        gpx += "<rtept lat=\"";
        testsupport::AppendMicroDegrees(gpx, 47000000 + i);
        gpx += "\" lon=\"";
        testsupport::AppendMicroDegrees(gpx, 8000000 + i);
        gpx += "\"/>\n";
    }
    gpx += "</rte></gpx>\n";
    const std::string path = tmp.File("long.gpx");
    WriteText(path, gpx);
    // xmllint judges the file while the plan reads it.
    std::future<std::string> schemaProblems =
        std::async(std::launch::async, writertest::GpxSchemaProblems, path);
    CPlanProject* plan = NewPlan("Long");
    std::vector<CPlanRoute*> routes;
    const bool imported = PlanModel_ImportGpx(plan, U(path), routes);
    EXPECT_EQ(schemaProblems.get(), "");
    ASSERT_TRUE(imported);
    ASSERT_EQ(routes.size(), 1u);
    std::vector<wivGeoPos> vertices;
    for (wivWayPoint_C* wp = wivLine_GetFirstWayPoint(routes[0]->GetActiveLine()); wp;
         wp = wivWayPoint_GetNext(wp, -1))
        vertices.push_back(wivWayPoint_GetGeoPos(wp));
    ASSERT_EQ(vertices.size(), size_t(kPoints));
    for (int i : {0, 1, kPoints / 2, kPoints - 1}) {
        EXPECT_NEAR(vertices[i].lat, 47 + i * 1e-6, 1e-7) << i;
        EXPECT_NEAR(vertices[i].lon, 8 + i * 1e-6, 1e-7) << i;
    }
}

TEST_F(PlanExchangeTest, GpsbabelKmlGivesTheSameVertices) {
    WriteText(tmp.File("in.gpx"), kGpx);
    const std::string path = tmp.File("babel.kml");
    ASSERT_EQ(writertest::RunTool({"gpsbabel", "-r", "-i", "gpx", "-f", tmp.File("in.gpx"), "-o",
                                   "kml", "-F", path})
                  .status,
              0);
    CPlanProject* plan = NewPlan("Import");
    std::vector<CPlanRoute*> routes;
    ASSERT_TRUE(PlanModel_ImportKml(plan, U(path), routes));
    ASSERT_FALSE(routes.empty());
    std::vector<wivGeoPos> got;
    for (wivWayPoint_C* wp = wivLine_GetFirstWayPoint(routes.back()->GetActiveLine()); wp;
         wp = wivWayPoint_GetNext(wp, -1))
        got.push_back(wivWayPoint_GetGeoPos(wp));
    ASSERT_EQ(got.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(got[i].lat, 47.0 + 0.01 * i, 1e-6);
        EXPECT_NEAR(got[i].lon, 8.0 + 0.01 * i, 1e-6);
    }
}

// A KML file of a named point, a line, a placemark of two lines and an unnamed line.
constexpr const char* kKmlPlaces = R"(<?xml version="1.0" encoding="UTF-8"?>
<kml xmlns="http://www.opengis.net/kml/2.2"><Document>
 <Placemark><name>Zurich</name><Point><coordinates>8.5,47.3,410</coordinates></Point></Placemark>
 <Folder>
  <Placemark><name>Ride</name><LineString><coordinates>8,47,400 8.01,47.01,410 8.02,47.02,420
  </coordinates></LineString></Placemark>
  <Placemark><name>Two</name><MultiGeometry>
   <LineString><coordinates>9,46 9.01,46.01</coordinates></LineString>
   <LineString><coordinates>10,45 10.01,45.01</coordinates></LineString>
  </MultiGeometry></Placemark>
  <Placemark><LineString><coordinates>11,44 11.01,44.01</coordinates></LineString></Placemark>
 </Folder>
</Document></kml>
)";

// Points become placemarks of the plan as GPX waypoints do, each line a route of its own named
// after its placemark, and nothing takes a time the file never gave.
TEST_F(PlanExchangeTest, KmlPointsBecomePlacemarksAndEachLineARouteWithoutTimes) {
    const std::string path = tmp.File("places.kml");
    WriteText(path, kKmlPlaces);
    ASSERT_EQ(Babel("kml", path, "-w").size(), 1u);
    CPlanProject* plan = NewPlan("Import");
    std::vector<CPlanRoute*> routes;
    ASSERT_TRUE(PlanModel_ImportKml(plan, U(path), routes));
    ASSERT_EQ(routes.size(), 4u);
    std::vector<std::pair<std::string, int>> got;
    for (CPlanRoute* route : routes) {
        int vertices = 0;
        for (wivWayPoint_C* wp = wivLine_GetFirstWayPoint(route->GetActiveLine()); wp;
             wp = wivWayPoint_GetNext(wp, -1))
            ++vertices;
        got.emplace_back(N(route->GetName()), vertices);
    }
    EXPECT_EQ(got, (std::vector<std::pair<std::string, int>>{
                       {"Ride", 3}, {"Two", 2}, {"Two", 2}, {"Track", 2}}));
    ASSERT_EQ(plan->GetPlacemarks().size(), 1u);
    const CPlaceMark* zurich = plan->GetPlacemarks().front().get();
    EXPECT_EQ(N(zurich->GetName()), "Zurich");
    EXPECT_EQ(zurich->GetRoute(), nullptr);
    EXPECT_EQ(wivObj_GetType(zurich->GetPOI()), PlanModel_GetPlaceMarkType());
    EXPECT_EQ(Field(zurich->GetPOI(), "PMPlanProjectID"),
              std::to_string(wivObj_GetId(plan->GetPOI())));
    EXPECT_NEAR(wivPOI_GetGeoPos(zurich->GetPOI()).lat, 47.3, 1e-9);
    EXPECT_NEAR(wivPOI_GetGeoPos(zurich->GetPOI()).alt, 410, 1e-9);

    // The plan written again holds no time, neither on the vertices nor on the placemark.
    const std::string out = tmp.File("again.gpx");
    ASSERT_TRUE(PlanModel_ExportPlan(plan, U(out), kPlanFormatGpx, true));
    const auto track = Babel("gpx", out, "-t");
    ASSERT_EQ(track.size(), 9u);
    for (const Row& row : track) EXPECT_EQ(row.time, "") << row.lat;
    const auto waypoints = Babel("gpx", out, "-w");
    ASSERT_EQ(waypoints.size(), 1u);
    EXPECT_EQ(waypoints[0].name, "Zurich");
    EXPECT_EQ(waypoints[0].time, "");
}

// A KML file that gives nothing the plan can take is a failed import that adds nothing.
TEST_F(PlanExchangeTest, KmlWithNothingToTakeIsAFailedImport) {
    WriteText(tmp.File("polygon.kml"),
              "<?xml version=\"1.0\"?><kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document>"
              "<Placemark><name>Area</name><Polygon><outerBoundaryIs><LinearRing><coordinates>"
              "1,1 2,1 2,2 1,1</coordinates></LinearRing></outerBoundaryIs></Polygon></Placemark>"
              "<Placemark><LineString><coordinates>999,1 1,95</coordinates></LineString>"
              "</Placemark></Document></kml>");
    CPlanProject* plan = NewPlan("Import");
    std::vector<CPlanRoute*> routes;
    EXPECT_FALSE(PlanModel_ImportKml(plan, U(tmp.File("polygon.kml")), routes));
    EXPECT_TRUE(routes.empty());
    EXPECT_TRUE(plan->GetRoutes().empty());
    EXPECT_TRUE(plan->GetPlacemarks().empty());
}

// A KML file of a plan holds the styles of what it holds, not the thousands of a project.
TEST_F(PlanExchangeTest, KmlFilesHoldOnlyTheStylesTheirObjectsUse) {
    CPlanProject* other = NewPlan("Other");
    for (int i = 0; i < 40; ++i) AddPlacemarkAt(other, "P" + std::to_string(i), nullptr, {1, 1});
    for (int i = 0; i < 5; ++i) AddEquatorVertices(other->AddNewRoute(false)->GetLine(), 1);
    CPlanProject* plan = MakeTrip();
    const std::string file = tmp.File("trip.kml");
    const std::string folder = tmp.File("routes");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    ASSERT_TRUE(PlanModel_ExportPlan(plan, U(file), kPlanFormatKml, true));
    ASSERT_TRUE(PlanModel_ExportPlan(plan, U(folder), kPlanFormatKml, false));
    // The ids of the styles a file defines and of those its placemarks refer to, but the
    // waypoints' own.
    auto styles = [](const std::string& path) {
        const std::string text = ReadText(path);
        std::set<std::string> defined, used;
        for (size_t at = 0; (at = text.find("<Style id=\"", at)) != std::string::npos;) {
            at += 11;
            defined.insert(text.substr(at, text.find('"', at) - at));
        }
        for (size_t at = 0; (at = text.find("<styleUrl>#", at)) != std::string::npos;) {
            at += 11;
            used.insert(text.substr(at, text.find('<', at) - at));
        }
        defined.erase("wpIcon");
        used.erase("wpIcon");
        return std::make_pair(defined, used);
    };
    for (const std::string& path : {file, folder + "/Trip_1_A_B.kml"}) {
        const auto [defined, used] = styles(path);
        EXPECT_EQ(defined, used) << path;
        EXPECT_EQ(defined.size(), 1u) << path << ": the route's own, of the project's "
                                      << Sql("SELECT count(*) FROM VStyle WHERE fZero = 0;");
    }
    EXPECT_EQ(writertest::XmlLintProblems(file), "");
    EXPECT_EQ(Babel("kml", file, "-t").size(), 4u);
}

TEST_F(PlanExchangeTest, DeviceTracksBecomeRoutesWithTheirNamedPointsAsPlacemarks) {
    // What a download of the device's tracks gives: a track whose second point is named, and a
    // waypoint.
    LogPointBuf_C points(false);
    for (int i = 0; i < 3; ++i) {
        LogPoint_S p;
        p.InitTrackPoint(1700000000 + i * 60, 47 + i * 0.01, 8 + i * 0.01, 400, 10, false,
                         i == 1 ? u"Summit" : nullptr, nullptr);
        if (i == 0) p.SetActivity(u"Morning", 1);
        if (i == 1) p.kind = LogPoint_S::kNamedTrackPoint;
        points.Add(p);
    }
    LogPoint_S hut;
    hut.InitPoi(u"Hut", 46.5, 7.5, 2000, 0, 1700000000, nullptr);
    points.Add(hut);
    LogPointsOptions options;
    options.target.db = DB();
    options.target.lineType = PlanModel_GetRouteType();
    options.target.poiType = PlanModel_GetPlaceMarkType();
    wivObjList lines, pois;
    ASSERT_EQ(LoggerPointsToProject(options, points, lines, pois), kLoggerDone);
    ASSERT_EQ(lines.GetCount(), 1);

    CPlanProject* plan = NewPlan("Device");
    std::vector<CPlanRoute*> routes;
    EXPECT_TRUE(PlanModel_AddDeviceData(plan, lines, pois, routes));
    ASSERT_EQ(routes.size(), 1u);
    std::map<std::string, CPlaceMark*> byName;
    for (const auto& p : plan->GetPlacemarks()) byName[N(p->GetName())] = p.get();
    ASSERT_EQ(byName.size(), 2u);
    ASSERT_TRUE(byName.count("Summit") && byName.count("Hut"));
    EXPECT_EQ(byName["Summit"]->GetRoute(), routes[0]);
    EXPECT_NEAR(wivPOI_GetGeoPos(byName["Summit"]->GetPOI()).lat, 47.01, 1e-9);
    EXPECT_EQ(byName["Hut"]->GetRoute(), nullptr);
    EXPECT_EQ(Field(byName["Hut"]->GetPOI(), "PMPlanProjectID"),
              std::to_string(wivObj_GetId(plan->GetPOI())));
}

// ---- The KML reader ---------------------------------------------------------------------

struct KmlCase {
    const char* what;
    std::string body;  // inside <kml>, or the whole file when it starts with "<?"
    int result;
    // kind, lat, lon, elevation, name ("-" none) of every record.
    std::vector<std::tuple<int, double, double, double, std::string>> records;
};

std::string Kml(const std::string& body) {
    if (body.rfind("<?", 0) == 0) return body;
    return "<?xml version=\"1.0\"?><kml xmlns=\"http://www.opengis.net/kml/2.2\">" + body +
           "</kml>";
}

TEST(KmlReaderCases, RecordsOfEachCase) {
    const std::vector<KmlCase> cases = {
        {"point",
         "<Document><Placemark><name>Zurich</name><Point><coordinates>8.5,47.3,410"
         "</coordinates></Point></Placemark></Document>",
         0,
         {{2, 47.3, 8.5, 410, "Zurich"}}},
        {"altitude carried",
         "<Document><Placemark><LineString><coordinates>1,2,10 3,4,20 5,6</coordinates>"
         "</LineString></Placemark></Document>",
         0,
         {{0, 2, 1, 10, "-"}, {0, 4, 3, 20, "-"}, {0, 6, 5, 20, "-"}}},
        {"name after the line",
         "<Document><Placemark><LineString><coordinates>1,2 3,4</coordinates></LineString>"
         "<name>Late</name></Placemark></Document>",
         0,
         {{0, 2, 1, -5000, "Late"}, {0, 4, 3, -5000, "-"}}},
        {"multi geometry",
         "<Document><Folder><Placemark><name>Two</name><MultiGeometry><Point><coordinates>1,2"
         "</coordinates></Point><Point><coordinates>3,4</coordinates></Point></MultiGeometry>"
         "</Placemark></Folder></Document>",
         0,
         {{2, 2, 1, -5000, "Two"}, {2, 4, 3, -5000, "-"}}},
        {"prefixed root",
         "<?xml version=\"1.0\"?><kml:kml xmlns:kml=\"http://www.opengis.net/kml/2.2\">"
         "<kml:Document/></kml:kml>",
         13,
         {}},
        {"stops at a token without comma",
         "<Document><Placemark><LineString><coordinates>1,2 x 3,4</coordinates></LineString>"
         "</Placemark><Placemark><Point><coordinates>1,2 x 3,4</coordinates></Point>"
         "</Placemark></Document>",
         0,
         {{0, 2, 1, -5000, "-"}, {2, 2, 1, -5000, "-"}}},
        {"placemark under the root",
         "<Placemark><name>Top</name><Point><coordinates>7,8"
         "</coordinates></Point></Placemark>",
         0,
         {{2, 8, 7, -5000, "Top"}}},
        {"nan and inf skipped",
         "<Document><Placemark><LineString><coordinates>nan,inf 200,1 1,95 1,2"
         "</coordinates></LineString></Placemark></Document>",
         0,
         {{0, 2, 1, -5000, "-"}}},
        {"old 2.0 namespace",
         "<?xml version=\"1.0\"?><kml xmlns=\"http://earth.google.com/kml/2.0\"><Document>"
         "<Placemark><name>Old</name><Point><coordinates>1,2</coordinates></Point></Placemark>"
         "</Document></kml>",
         0,
         {{2, 2, 1, -5000, "Old"}}},
        {"2.1 namespace",
         "<?xml version=\"1.0\"?><kml xmlns=\"http://earth.google.com/kml/2.1\"><Placemark>"
         "<name>Mid</name><Point><coordinates>3,4</coordinates></Point></Placemark></kml>",
         0,
         {{2, 4, 3, -5000, "Mid"}}},
        {"not kml", "<?xml version=\"1.0\"?><gpx/>", 13, {}},
        {"cut file", "<?xml version=\"1.0\"?><kml><Document><Placemark>", 11, {}},
        {"entity bomb",
         "<?xml version=\"1.0\"?><!DOCTYPE kml [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">"
         "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
         "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
         "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
         "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">"
         "<!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">"
         "<!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\">]>"
         "<kml><Document><Placemark><name>&g;</name></Placemark></Document></kml>",
         11,
         {}},
    };
    testsupport::TempFolder tmp;
    for (const KmlCase& c : cases) {
        WriteText(tmp.File("case.kml"), Kml(c.body));
        LogPointBuf_C points(false);
        LogPoint_S earlier;
        earlier.lat = 9;
        points.Add(earlier);
        KmlReader reader;
        EXPECT_EQ(reader.Read(U(tmp.File("case.kml")).c_str(), points), c.result) << c.what;
        ASSERT_EQ(points.GetCount(), static_cast<int>(c.records.size()) + 1) << c.what;
        EXPECT_EQ(points.GetAt(0).lat, 9) << "records already there stay";
        for (size_t i = 0; i < c.records.size(); ++i) {
            const LogPoint_S& p = points.GetAt(static_cast<int>(i) + 1);
            const auto& [kind, lat, lon, ele, name] = c.records[i];
            EXPECT_EQ(p.kind, kind) << c.what << " " << i;
            EXPECT_DOUBLE_EQ(p.lat, lat) << c.what << " " << i;
            EXPECT_DOUBLE_EQ(p.lon, lon) << c.what << " " << i;
            EXPECT_FLOAT_EQ(p.elevation, static_cast<float>(ele)) << c.what << " " << i;
            EXPECT_EQ(p.name ? N(p.name.get()) : "-", name) << c.what << " " << i;
            EXPECT_EQ(p.time, 0) << c.what << ": KML gives no time";
        }
    }
}

// Every number reads as the C library reads it, to the last bit: plain decimals, exponents,
// long fractions, signs and what trails them.
TEST(KmlReaderCases, NumbersReadExactly) {
    const char* numbers[] = {"8.123456",
                             "-47.000000000001",
                             "0.1",
                             "+12.5",
                             "410.",
                             ".5",
                             "-0",
                             "1e2",
                             "2.5E-3",
                             "123456789012345678",
                             "8.12345678901234567",
                             "0.0000000000000001",
                             "47.3abc",
                             "1.2.3"};
    for (const char* number : numbers) {
        const std::u16string text = U(std::string(number) + ",1,2");
        KmlReader reader;
        reader.SetText(text.data(), text.data() + text.size());
        wivGeoPos pos;
        wivGeoPos_Set(pos, 0, 0, 0);
        ASSERT_TRUE(reader.ParseCoordinates(pos)) << number;
        EXPECT_EQ(pos.lon, std::strtod(number, nullptr)) << number;
        EXPECT_EQ(std::signbit(pos.lon), std::signbit(std::strtod(number, nullptr))) << number;
        EXPECT_EQ(pos.lat, 1) << number;
    }
    // Fields: a TAB and a plus sign before a number, an empty field keeps its part, a fourth
    // field is dropped, and the next tuple starts after the blank.
    const std::u16string text = u"\t+7.5,,3,99 ,5";
    KmlReader reader;
    reader.SetText(text.data(), text.data() + text.size());
    wivGeoPos pos;
    wivGeoPos_Set(pos, 0, 9, 0);
    ASSERT_TRUE(reader.ParseCoordinates(pos));
    EXPECT_EQ(pos.lon, 7.5);
    EXPECT_EQ(pos.lat, 9);
    EXPECT_EQ(pos.alt, 3);
    ASSERT_TRUE(reader.ParseCoordinates(pos));
    EXPECT_EQ(pos.lon, 7.5);
    EXPECT_EQ(pos.lat, 5);
    EXPECT_FALSE(reader.ParseCoordinates(pos));
}

// Tuples parted by any white space of XML, as gpsbabel reads them.
TEST(KmlReaderCases, AnyWhiteSpacePartsTuplesAsGpsbabelReadsThem) {
    testsupport::TempFolder tmp;
    for (const std::string separator : {"\t", "\r\n", "\r", "   ", "\n\t\t", " \t "}) {
        SCOPED_TRACE(testing::PrintToString(separator));
        const std::string path = tmp.File("tabs.kml");
        WriteText(path, Kml("<Document><Placemark><name>Line</name><LineString><coordinates>" +
                            separator + "8.1,47.1,400" + separator + "8.2,47.2,410" + separator +
                            "8.3,47.3,420" + separator +
                            "</coordinates></LineString></Placemark></Document>"));
        const auto babel = Babel("kml", path, "-t");
        ASSERT_EQ(babel.size(), 3u);
        LogPointBuf_C points(false);
        KmlReader reader;
        ASSERT_EQ(reader.Read(U(path).c_str(), points), KmlReader::kRead);
        ASSERT_EQ(points.GetCount(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_DOUBLE_EQ(points.GetAt(i).lat, babel[i].lat) << i;
            EXPECT_DOUBLE_EQ(points.GetAt(i).lon, babel[i].lon) << i;
            EXPECT_FLOAT_EQ(points.GetAt(i).elevation, static_cast<float>(babel[i].alt)) << i;
        }
    }
}

// Each line string starts a track of its own (activity 1) named after its placemark, however
// many a placemark or a file holds; the other records start nothing.
TEST(KmlReaderCases, EachLineStringStartsATrackOfItsPlacemarksName) {
    testsupport::TempFolder tmp;
    WriteText(tmp.File("lines.kml"),
              Kml("<Document><Placemark><name>Ride</name><LineString><coordinates>1,2 3,4"
                  "</coordinates></LineString></Placemark>"
                  "<Placemark><MultiGeometry><LineString><coordinates>200,1 5,6 7,8</coordinates>"
                  "</LineString><Point><coordinates>9,10</coordinates></Point><LineString>"
                  "<coordinates>11,12</coordinates></LineString></MultiGeometry><name>Two</name>"
                  "</Placemark><Folder><Placemark><LineString><coordinates>13,14</coordinates>"
                  "</LineString></Placemark></Folder></Document>"));
    LogPointBuf_C points(false);
    KmlReader reader;
    ASSERT_EQ(reader.Read(U(tmp.File("lines.kml")).c_str(), points), KmlReader::kRead);
    // lat, activity, track name ("-" none) of every record.
    const std::vector<std::tuple<double, int, std::string>> expected = {
        {2, 1, "Ride"}, {4, 0, "-"},    {6, 1, "Two"}, {8, 0, "-"},
        {10, 0, "-"},   {12, 1, "Two"}, {14, 1, "-"},
    };
    ASSERT_EQ(points.GetCount(), static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        const LogPoint_S& p = points.GetAt(static_cast<int>(i));
        const auto& [lat, activity, track] = expected[i];
        EXPECT_EQ(p.lat, lat) << i;
        EXPECT_EQ(p.activity, activity) << i;
        EXPECT_EQ(p.trackName ? N(p.trackName.get()) : "-", track) << i;
        EXPECT_EQ(p.time, 0) << i;
    }
}

// The point buffer grows with the points a line string gives, not with the tokens of its text:
// millions of tokens that give no point leave it as small as the points it holds.
TEST(KmlReaderCases, RoomGrowsWithThePointsReadNotWithTheTokens) {
    testsupport::TempFolder tmp;
    const struct {
        const char* what;
        std::string token;
    } cases[] = {{"tokens that end the line", "x "}, {"tuples off the globe", "999,1 "}};
    for (const auto& c : cases) {
        std::string coordinates = "8,47 ";
        coordinates.reserve(10u << 20);
        while (coordinates.size() < (10u << 20)) coordinates += c.token;
        WriteText(tmp.File("tokens.kml"),
                  Kml("<Document><Placemark><LineString><coordinates>" + coordinates +
                      "</coordinates></LineString></Placemark></Document>"));
        LogPointBuf_C points(false);
        KmlReader reader;
        ASSERT_EQ(reader.Read(U(tmp.File("tokens.kml")).c_str(), points), KmlReader::kRead);
        EXPECT_EQ(points.GetCount(), 1) << c.what;
        EXPECT_LE(points.GetCapacity(), LogRecordBuf_C::kFirstBlock) << c.what;
    }
}

TEST(KmlReaderCases, DeepAndLargeDocuments) {
    testsupport::TempFolder tmp;
    std::string deep;
    for (int i = 0; i < 10000; ++i) deep += "<Folder>";
    for (int i = 0; i < 10000; ++i) deep += "</Folder>";
    WriteText(tmp.File("deep.kml"), Kml("<Document>" + deep + "</Document>"));
    LogPointBuf_C points(false);
    KmlReader reader;
    EXPECT_EQ(reader.Read(U(tmp.File("deep.kml")).c_str(), points), KmlReader::kParseFailed);
    EXPECT_EQ(points.GetCount(), 0);

    // About 50 MB of coordinates in one line string.
    std::string coordinates;
    coordinates.reserve(52u << 20);
    const std::string tuple = "8.123456,47.123456,410.5 ";
    while (coordinates.size() < (50u << 20)) coordinates += tuple;
    const int count = static_cast<int>(coordinates.size() / tuple.size());
    WriteText(tmp.File("big.kml"),
              Kml("<Document><Placemark><LineString><coordinates>" + coordinates +
                  "</coordinates></LineString></Placemark></Document>"));
    coordinates.clear();
    EXPECT_EQ(reader.Read(U(tmp.File("big.kml")).c_str(), points), KmlReader::kRead);
    EXPECT_EQ(points.GetCount(), count);
}

}  // namespace

namespace {

using namespace plannertest;

// Coordinates that give no position are counted, once each, whatever made them unreadable.
TEST(KmlReaderCases, SkippedCoordinatesAreCounted) {
    const struct {
        const char* what;
        const char* coordinates;  // of a LineString, then of a Point
        int64_t skipped;
    } cases[] = {
        {"all good", "1,2,10 3,4,20", 0},
        {"off the globe and unreadable", "nan,inf 200,1 1,95 1,2", 3},
        {"a token ends the line", "1,2 x 3,4", 1},
        {"the ending token is the last", "1,2 x", 1},
        {"blanks only", "  \n ", 0},
    };
    testsupport::TempFolder tmp;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteText(tmp.File("case.kml"),
                  Kml(std::string("<Document><Placemark><LineString><coordinates>") +
                      c.coordinates + "</coordinates></LineString></Placemark></Document>"));
        LogPointBuf_C points(false);
        KmlReadDetails details;
        ASSERT_EQ(KmlReader().Read(U(tmp.File("case.kml")).c_str(), points, &details), 0);
        EXPECT_EQ(details.skippedCoordinates, c.skipped);
    }
    // A point reads its first tuple alone: what follows it is no skipped coordinate.
    WriteText(tmp.File("points.kml"),
              Kml("<Document><Placemark><Point><coordinates>1,2 x</coordinates></Point>"
                  "</Placemark><Placemark><Point><coordinates>200,1</coordinates></Point>"
                  "</Placemark><Placemark><Point><coordinates>x</coordinates></Point>"
                  "</Placemark></Document>"));
    LogPointBuf_C points(false);
    KmlReadDetails details;
    ASSERT_EQ(KmlReader().Read(U(tmp.File("points.kml")).c_str(), points, &details), 0);
    EXPECT_EQ(points.GetCount(), 1);
    EXPECT_EQ(details.skippedCoordinates, 2);
}

// The vertex's place among the line's vertices, from 0; -1 when it is none of them.
int VertexIndex(const wivLine_C* line, const wivWayPoint_C* vertex) {
    int i = 0;
    for (const wivWayPoint_C* wp = wivLine_GetFirstWayPoint(line); wp;
         wp = wivWayPoint_GetNext(wp, -1), ++i) {
        if (wp == vertex) return i;
    }
    return -1;
}

wivWayPoint_C* VertexOf(const wivLine_C* line, int index) {
    wivWayPoint_C* wp = wivLine_GetFirstWayPoint(line);
    for (int i = 0; wp && i < index; ++i) wp = wivWayPoint_GetNext(wp, -1);
    return wp;
}

// Each route as "name colour width start", each placemark as "name@route#vertex" (free ones
// "name@-"), in name order.
std::vector<std::string> PlanShape(CPlanProject* plan) {
    std::vector<std::string> shape;
    for (const auto& route : plan->GetRoutes()) {
        const wivVStyle_C* style = wivLine_GetVStyle(route->GetLine());
        const PlanDateTime t = route->GetStartDateTime();
        char text[160];
        std::snprintf(text, sizeof text, "%s %08x %d %04d-%02d-%02d %02d:%02d:%02d",
                      N(route->GetName()).c_str(), style ? style->fVSFColor : 0u,
                      style ? style->fVSWidth : 0, t.year, t.month, t.day, t.hour, t.minute,
                      t.second);
        shape.push_back(text);
    }
    for (const auto& placeMark : plan->GetPlacemarks()) {
        CPlanRoute* route = placeMark->GetRoute();
        shape.push_back(N(placeMark->GetName()) + "@" +
                        (route ? N(route->GetName()) + "#" +
                                     std::to_string(VertexIndex(route->GetActiveLine(),
                                                                placeMark->GetNearestVertex()))
                               : std::string("-")));
    }
    std::sort(shape.begin(), shape.end());
    return shape;
}

// A plan exported by the planner and imported again keeps its routes, their stops (on the
// vertex they had, the second pass of a loop too), names, colours, widths and start times, and
// its free placemarks, in KML as in GPX; the itinerary of a route of two stops has three legs
// again. What gpsbabel reads of the files is unchanged by what the planner adds.
TEST_F(PlanExchangeTest, ExportedPlanComesBackWholeInBothFormats) {
    CPlanProject* plan = NewPlan("Tour");
    CPlanRoute* coast = plan->AddNewRoute(false);
    coast->SetName(u"Coast");
    AddEquatorVertices(coast->GetLine(), 6);
    wivVStyle_SetColor(wivLine_GetVStyle(coast->GetLine()), 0x12, 0x34, 0x56, 255);
    coast->SetWidth(7);
    coast->SetStartDateTime({2024, 5, 1, 9, 30, 0});
    CPlanRoute* loop = plan->AddNewRoute(false);
    loop->SetName(u"Loop");
    AddVertices(loop->GetLine(), {{10, 0}, {10, 1}, {10, 2}, {10, 1}, {10, 0}});
    wivVStyle_SetColor(wivLine_GetVStyle(loop->GetLine()), 0xaa, 0xbb, 0xcc, 255);
    loop->SetStartDateTime({2025, 12, 31, 23, 59, 58});
    AddPlacemarkAt(plan, "Hut", coast, {0, 2});
    AddPlacemarkAt(plan, "Well", coast, {0, 5});
    // On the way back: the second pass of the loop's place.
    CPlaceMark* turn = AddPlacemarkAt(plan, "Turn", loop, {10, 1});
    turn->SetRoute(nullptr);
    turn->SetRoute(loop, VertexOf(loop->GetActiveLine(), 3));
    AddPlacemarkAt(plan, "Camp", nullptr, {3, 3});
    plan->SortPlacemarks();
    const std::vector<std::string> shape = PlanShape(plan);
    ASSERT_EQ(shape, (std::vector<std::string>{"Camp@-", "Coast ff563412 7 2024-05-01 09:30:00",
                                               "Hut@Coast#2", "Loop ffccbbaa 0 2025-12-31 23:59:58",
                                               "Turn@Loop#3", "Well@Coast#5"}))
        << "the plan as made";

    for (const PlanFileFormat format : {kPlanFormatKml, kPlanFormatGpx}) {
        const bool kml = format == kPlanFormatKml;
        SCOPED_TRACE(kml ? "KML" : "GPX");
        const std::string path = tmp.File(kml ? "tour.kml" : "tour.gpx");
        ASSERT_TRUE(PlanModel_ExportPlan(plan, U(path), format, true));
        if (kml) {
            EXPECT_EQ(writertest::RunTool({"xmllint", "--noout", path}).status, 0);
        } else {
            writertest::ExpectValidGpx11(path);
        }
        EXPECT_EQ(Babel(kml ? "kml" : "gpx", path, "-t").size(), 7u + 5u);

        CPlanProject* back = NewPlan(kml ? "Back KML" : "Back GPX");
        std::vector<CPlanRoute*> routes;
        ASSERT_TRUE(kml ? PlanModel_ImportKml(back, U(path), routes)
                        : PlanModel_ImportGpx(back, U(path), routes));
        back->SortRoutes();
        back->SortPlacemarks();
        EXPECT_EQ(PlanShape(back), shape);
        CPlanRoute* coastBack = back->GetRoutes()[0].get();
        ASSERT_EQ(N(coastBack->GetName()), "Coast");
        EXPECT_EQ(coastBack->BuildSections().size(), 3u);
    }
}

// The positions of a line's vertices, in order.
std::vector<std::pair<double, double>> VertexPositions(const wivLine_C* line) {
    std::vector<std::pair<double, double>> points;
    for (const wivWayPoint_C* wp = wivLine_GetFirstWayPoint(line); wp;
         wp = wivWayPoint_GetNext(wp, -1)) {
        points.emplace_back(wp->fLatitude, wp->fLongitude);
    }
    return points;
}

// A route along roads exported as GPX and read back is a route along roads again: its
// waypoints, its road path, its routing and its legs without a road, and the placemark on it
// at its vertex; what other programs read of the file is the road path alone.
TEST_F(PlanExchangeTest, ARouteAlongRoadsComesBackFromGpxWithItsWaypoints) {
    CPlanProject* plan = NewPlan("Walks");
    CPlanRoute* route = plan->AddNewRoute(true);
    route->SetName(u"Ridge");
    wivLine_C* along = nullptr;
    ASSERT_TRUE(route->GetAlongRoadLine(&along));
    // Three waypoints set by the user; the road path between them, 321.5 m high, bends through
    // five vertices, its last leg straight where no road was.
    AddVertices(route->GetLine(), {{0, 0}, {0.2, 1.1}, {0.9, 2.4}});
    AddVertices(along, {{0.01, 0}, {0.3, 0.4}, {0.21, 1.1}, {0.2, 1.1}, {0.9, 2.4}}, 321.5);
    route->SetRouting("hiking", 4);
    route->SetFailedLegs({{1, RouteFailure::kNoRoad, 1}});
    route->SetStartDateTime({2024, 6, 1, 8, 15, 0});
    CPlaceMark* hut = AddPlacemarkAt(plan, "Hut", route, {0.3, 0.4});
    ASSERT_EQ(hut->GetRoute(), route);
    const auto waypoints = VertexPositions(route->GetLine());
    const auto road = VertexPositions(along);

    const std::string path = tmp.File("walks.gpx");
    ASSERT_TRUE(PlanModel_ExportPlan(plan, U(path), kPlanFormatGpx, true));
    writertest::ExpectValidGpx11(path);
    const std::vector<Row> track = Babel("gpx", path, "-t");
    ASSERT_EQ(track.size(), road.size());
    // gpsbabel writes six decimals.
    for (size_t i = 0; i < road.size(); ++i) {
        EXPECT_NEAR(track[i].lat, road[i].first, 1e-6) << i;
        EXPECT_NEAR(track[i].lon, road[i].second, 1e-6) << i;
    }
    EXPECT_TRUE(Babel("gpx", path, "-r").empty());

    CPlanProject* back = NewPlan("Back");
    std::vector<CPlanRoute*> routes;
    ASSERT_TRUE(PlanModel_ImportGpx(back, U(path), routes));
    ASSERT_EQ(routes.size(), 1u);
    ASSERT_EQ(back->GetRoutes().size(), 1u);
    CPlanRoute* again = back->GetRoutes().front().get();
    EXPECT_EQ(routes[0], again);
    ASSERT_TRUE(again->IsAlongRoad());
    EXPECT_EQ(N(again->GetName()), "Ridge");
    const auto waypointsBack = VertexPositions(again->GetLine());
    ASSERT_EQ(waypointsBack.size(), waypoints.size());
    for (size_t i = 0; i < waypoints.size(); ++i) {
        EXPECT_NEAR(waypointsBack[i].first, waypoints[i].first, 1e-9) << i;
        EXPECT_NEAR(waypointsBack[i].second, waypoints[i].second, 1e-9) << i;
    }
    // The road path keeps its heights.
    for (const wivWayPoint_C* wp = wivLine_GetFirstWayPoint(again->GetActiveLine()); wp;
         wp = wivWayPoint_GetNext(wp, -1)) {
        EXPECT_NEAR(wp->fAltitude, 321.5, 1e-6);
    }
    const auto roadBack = VertexPositions(again->GetActiveLine());
    ASSERT_EQ(roadBack.size(), road.size());
    for (size_t i = 0; i < road.size(); ++i) {
        EXPECT_NEAR(roadBack[i].first, road[i].first, 1e-7) << i;
        EXPECT_NEAR(roadBack[i].second, road[i].second, 1e-7) << i;
    }
    EXPECT_EQ(again->GetRoutingProfile(), "hiking");
    EXPECT_EQ(again->GetRoutingSpeed(), 4);
    EXPECT_EQ(again->GetFailedLegs(), (std::vector<PlanFailedLeg>{{1, RouteFailure::kNoRoad, 1}}));
    EXPECT_EQ(again->GetStartDateTime().hour, 8);
    EXPECT_EQ(again->GetStartDateTime().minute, 15);
    ASSERT_EQ(back->GetPlacemarks().size(), 1u);
    const CPlaceMark* hutBack = back->GetPlacemarks().front().get();
    EXPECT_EQ(N(hutBack->GetName()), "Hut");
    EXPECT_EQ(hutBack->GetRoute(), again);
    EXPECT_EQ(VertexIndex(again->GetActiveLine(), hutBack->GetNearestVertex()), 1);
    // The estimates come back with the routing: a section from the start to the end.
    EXPECT_TRUE(again->HasEstimates());
    EXPECT_EQ(again->BuildSections().size(), 2u);
}

// A waypoint that is no position, or a single one, leaves the file's route a plain route along
// its points.
TEST_F(PlanExchangeTest, AGpxRouteWithDamagedWaypointsComesBackPlain) {
    const std::string head =
        R"(<?xml version="1.0" encoding="UTF-8"?>
<gpx version="1.1" creator="t" xmlns="http://www.topografix.com/GPX/1/1"><trk><name>R</name><trkseg>
<trkpt lat="1" lon="2"><extensions>)";
    const std::string tail =
        R"(</extensions></trkpt><trkpt lat="1.01" lon="2.01"/></trkseg></trk></gpx>)";
    const auto value = [](const char* name, const char* text) {
        return std::string("<plan:") + name + " xmlns:plan=\"" + N(kPlanXmlNamespace) + "\">" +
               text + "</plan:" + name + ">";
    };
    const struct {
        const char* what;
        std::string extensions;
    } cases[] = {
        {"one waypoint", value("waypoint", "1 2")},
        {"a waypoint off the globe", value("waypoint", "1 2") + value("waypoint", "91 2")},
        {"a waypoint of words", value("waypoint", "1 2") + value("waypoint", "one two")},
        {"a waypoint of three numbers",
         value("waypoint", "1 2") + value("waypoint", "1.01 2.01 3")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteText(tmp.File("damaged.gpx"), head + c.extensions + tail);
        CPlanProject* plan = NewPlan(c.what);
        std::vector<CPlanRoute*> routes;
        ASSERT_TRUE(PlanModel_ImportGpx(plan, U(tmp.File("damaged.gpx")), routes));
        ASSERT_EQ(routes.size(), 1u);
        EXPECT_FALSE(routes[0]->IsAlongRoad());
        EXPECT_EQ(VertexPositions(routes[0]->GetLine()).size(), 2u);
    }
}

// Each placemark as "name|description|lat,lon|route" (route "-" for a free one), and each
// route as "route name colour width", in text order.
std::vector<std::string> PlanContent(CPlanProject* plan) {
    std::vector<std::string> rows;
    for (const auto& route : plan->GetRoutes()) {
        const wivVStyle_C* style = wivLine_GetVStyle(route->GetLine());
        char text[120];
        std::snprintf(text, sizeof text, "route %s %08x %d", N(route->GetName()).c_str(),
                      style ? style->fVSFColor : 0u, style ? style->fVSWidth : 0);
        rows.push_back(text);
    }
    for (const auto& placeMark : plan->GetPlacemarks()) {
        const wivGeoPos pos = wivPOI_GetGeoPos(placeMark->GetPOI());
        char at[64];
        std::snprintf(at, sizeof at, "%.6f,%.6f", pos.lat, pos.lon);
        rows.push_back(N(placeMark->GetName()) + "|" + N(placeMark->GetDescription()) + "|" + at +
                       "|" + (placeMark->GetRoute() ? N(placeMark->GetRoute()->GetName()) : "-"));
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

// A plan in China comes back from each format as it was: every position where it was (no map
// offset taken off on the way out or put on on the way in, and gpsbabel reads it there too),
// placemarks without a name still without one, on their route or free, every description, and
// a route of no colour of its own without one. A file of one route holds no free placemark.
// The KML is OGC KML 2.2 without a byte-order mark.
TEST_F(PlanExchangeTest, PlanComesBackAsItWasInEveryFormat) {
    CPlanProject* plan = NewPlan("Yunnan");
    CPlanRoute* road = plan->AddNewRoute(false);
    road->SetName(u"Road");
    for (int i = 0; i < 4; ++i) {
        wivGeoPos pos;
        wivGeoPos_Set(pos, 101.32 + 0.01 * i, 21.78 + 0.01 * i, 600);
        ASSERT_NE(
            wivWayPoint_Create(DB(), wivNewWayPoint(road->GetLine(), wivPoint{}, pos), nullptr),
            nullptr);
    }
    struct Mark {
        const char* name;
        const char* description;
        bool onRoad;
        double lat, lon;
    };
    const Mark marks[] = {
        {"Tea house", "Open late\nsecond floor", true, 21.79, 101.33},
        {"", "a stop without a name", true, 21.81, 101.35},
        {"", "", false, 21.78, 101.32},
        {"Market", "<b>fish & rice</b> ]]> done", false, 21.5, 101.1},
    };
    for (const Mark& m : marks) {
        CPlaceMark* placeMark =
            plan->AddPlacemark(U(m.name), m.onRoad ? road : nullptr, m.lat, m.lon, 600);
        ASSERT_NE(placeMark, nullptr);
        placeMark->SetDescription(U(m.description));
    }
    const std::vector<std::string> made = PlanContent(plan);
    std::vector<std::string> expected = {
        "route Road 00000000 0",
        "Tea house|Open late\nsecond floor|21.790000,101.330000|Road",
        "|a stop without a name|21.810000,101.350000|Road",
        "||21.780000,101.320000|-",
        "Market|<b>fish & rice</b> ]]> done|21.500000,101.100000|-",
    };
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(made, expected) << "the plan as made";

    struct Format {
        const char* what;
        PlanFileFormat format;
        bool singleFile;
    };
    const Format formats[] = {{"GPX file", kPlanFormatGpx, true},
                              {"GPX folder", kPlanFormatGpx, false},
                              {"KML file", kPlanFormatKml, true},
                              {"KML folder", kPlanFormatKml, false}};
    for (const Format& f : formats) {
        SCOPED_TRACE(f.what);
        const bool kml = f.format == kPlanFormatKml;
        const std::string folder = tmp.File(std::string("out ") + f.what);
        ASSERT_TRUE(std::filesystem::create_directory(folder));
        const std::string target =
            f.singleFile ? folder + (kml ? "/plan.kml" : "/plan.gpx") : folder;
        ASSERT_TRUE(PlanModel_ExportPlan(plan, U(target), f.format, f.singleFile));
        CPlanProject* back = NewPlan(std::string("Back ") + f.what);
        int files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            ++files;
            const std::string path = entry.path().string();
            if (kml) {
                const std::string text = ReadText(path);
                EXPECT_EQ(text.rfind("<?xml", 0), 0u) << "no byte-order mark";
                EXPECT_NE(text.find("<kml xmlns=\"http://www.opengis.net/kml/2.2\">"),
                          std::string::npos);
                EXPECT_EQ(writertest::XmlLintProblems(path), "");
            } else {
                writertest::ExpectValidGpx11(path);
            }
            const auto track = Babel(kml ? "kml" : "gpx", path, "-t");
            ASSERT_EQ(track.size(), 4u);
            EXPECT_NEAR(track[0].lat, 21.78, 1e-7);
            EXPECT_NEAR(track[0].lon, 101.32, 1e-7);
            std::vector<CPlanRoute*> routes;
            ASSERT_TRUE(kml ? PlanModel_ImportKml(back, U(path), routes)
                            : PlanModel_ImportGpx(back, U(path), routes));
        }
        EXPECT_EQ(files, 1);
        std::vector<std::string> kept;
        for (const std::string& row : made) {
            const bool free = row.size() > 2 && row.compare(row.size() - 2, 2, "|-") == 0;
            if (f.singleFile || !free) kept.push_back(row);
        }
        EXPECT_EQ(PlanContent(back), kept);
    }
}
// Another program's KML: a line takes the colour and width of its style, whether its styleUrl
// names a Style or a StyleMap, or it holds its own Style; a colour that is no colour is none.
TEST_F(PlanExchangeTest, ForeignKmlLinesTakeTheirStylesColours) {
    WriteText(tmp.File("styled.kml"),
              Kml("<Document>"
                  "<Style id=\"red\"><LineStyle><color>ff0000ff</color><width>4.4</width>"
                  "</LineStyle></Style>"
                  "<Style id=\"blueNormal\"><LineStyle><color>#ffff0000</color></LineStyle></Style>"
                  "<StyleMap id=\"blue\"><Pair><key>highlight</key><styleUrl>#red</styleUrl></Pair>"
                  "<Pair><key>normal</key><styleUrl>#blueNormal</styleUrl></Pair></StyleMap>"
                  "<Placemark><name>Red</name><styleUrl>#red</styleUrl><LineString>"
                  "<coordinates>1,2 3,4</coordinates></LineString></Placemark>"
                  "<Placemark><name>Blue</name><styleUrl>#blue</styleUrl><LineString>"
                  "<coordinates>1,3 3,5</coordinates></LineString></Placemark>"
                  "<Placemark><name>Green</name><Style><LineStyle><color>7f00ff00</color>"
                  "</LineStyle></Style><LineString><coordinates>1,4 3,6</coordinates>"
                  "</LineString></Placemark>"
                  "<Placemark><name>Odd</name><styleUrl>#missing</styleUrl><Style><LineStyle>"
                  "<color>red</color></LineStyle></Style><LineString><coordinates>1,5 3,7"
                  "</coordinates></LineString></Placemark>"
                  "</Document>"));
    CPlanProject* plan = NewPlan("Styled");
    std::vector<CPlanRoute*> routes;
    ASSERT_TRUE(PlanModel_ImportKml(plan, U(tmp.File("styled.kml")), routes));
    ASSERT_EQ(routes.size(), 4u);
    std::map<std::string, std::pair<uint32_t, int>> styles;
    for (CPlanRoute* route : routes) {
        const wivVStyle_C* style = wivLine_GetVStyle(route->GetLine());
        ASSERT_NE(style, nullptr);
        styles[N(route->GetName())] = {style->fVSFColor, style->fVSWidth};
    }
    EXPECT_EQ(styles["Red"], std::make_pair(0xff0000ffu, 4));
    EXPECT_EQ(styles["Blue"].first, 0xffff0000u);
    EXPECT_EQ(styles["Green"].first, 0x7f00ff00u);
    // Unreadable: the colour the import gives every new line stays.
    EXPECT_NE(styles["Odd"].first, 0u);
    EXPECT_NE(styles["Odd"].first, 0xff0000ffu);
}

// A plan with a route read from a GPX file and one drawn with heights of its own (the terrain's)
// goes out with every vertex at the height it holds (gpsbabel reads the file), never one route's
// kind of height taken for the other's.
TEST_F(PlanExchangeTest, EveryRouteGoesOutWithTheHeightsItHoldsAfterAGpxImport) {
    WriteText(tmp.File("in.gpx"), kGpx);
    CPlanProject* plan = NewPlan("Mixed");
    CPlanRoute* drawn = plan->AddNewRoute(false);
    drawn->SetName(U("Drawn"));
    AddVertices(drawn->GetLine(), {{0, 0}, {0, 1}, {0, 2}}, 1234.5);
    std::vector<CPlanRoute*> routes;
    ASSERT_TRUE(PlanModel_ImportGpx(plan, U(tmp.File("in.gpx")), routes));
    ASSERT_EQ(routes.size(), 1u);
    // The height each vertex holds, by its place.
    std::map<std::pair<long, long>, double> held;
    const auto place = [](double lat, double lon) {
        return std::pair{std::lround(lat * 1e5), std::lround(lon * 1e5)};
    };
    for (CPlanRoute* route : {drawn, routes[0]}) {
        const bool barometric = HasTrackBaroHeight(route->GetActiveLine());
        for (wivWayPoint_C* wp = wivLine_GetFirstWayPoint(route->GetActiveLine()); wp;
             wp = wivWayPoint_GetNext(wp, -1)) {
            const double baro = wivWayPoint_GetSensor(wp, kSensorMBarAlti);
            held[place(wp->fLatitude, wp->fLongitude)] =
                barometric && baro != 0 ? baro : wp->fAltitude;
        }
    }
    const std::string path = tmp.File("mixed.gpx");
    ASSERT_TRUE(PlanModel_ExportPlan(plan, U(path), kPlanFormatGpx, true,
                                     [](const std::u16string&, int) {}));
    const auto rows = Babel("gpx", path, "-t");
    ASSERT_EQ(rows.size(), 6u);
    for (const Row& row : rows) {
        const auto found = held.find(place(row.lat, row.lon));
        ASSERT_NE(found, held.end()) << row.lat << " " << row.lon;
        EXPECT_NEAR(row.alt, found->second, 0.051) << row.lat << " " << row.lon;
    }
    EXPECT_EQ(held[place(0, 0)], 1234.5);
    EXPECT_EQ(held[place(47.01, 8.01)], 410);
}

}  // namespace
