// A small town as an OpenStreetMap file, and its routing data made with planetsplitter: two
// banks of a river joined by one bridge, each bank a grid of residential streets 200 m apart.
// On the west bank a footpath cuts a block corner, and the southern street is closed to motor
// vehicles; on the east bank the northern street is one-way eastward. An island 2 km to the
// north has streets of its own that no road joins to the town. Each network is big enough that
// the program keeps it (it drops networks of less than 500 m).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "planner/routing/route_leg.h"
#include "store/objects/line.h"
#include "store/objects/waypoint.h"
#include "tests/support/run_tool.h"
#include "tests/support/test_files.h"

namespace routingtest {

// The grid: a street every kStep degrees of latitude and kStepLon of longitude.
constexpr double kLat0 = 51.0;
constexpr double kLon0 = 7.0;
constexpr double kStep = 0.0018;      // about 200 m
constexpr double kStepLon = 0.00286;  // about 200 m at 51 degrees

// An OpenStreetMap XML file built way by way.
class OsmFile {
  public:
    long long Node(double lat, double lon) {
        m_nodes.push_back({lat, lon});
        return static_cast<long long>(m_nodes.size());
    }
    void Way(const std::vector<long long>& nodes,
             const std::vector<std::pair<std::string, std::string>>& tags) {
        m_ways.push_back({nodes, tags});
    }
    RoutePoint At(long long node) const { return m_nodes[node - 1]; }
    std::string Text() const {
        std::string t = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<osm version=\"0.6\">\n";
        char line[160];
        for (size_t i = 0; i < m_nodes.size(); ++i) {
            std::snprintf(line, sizeof line,
                          " <node id=\"%zu\" version=\"1\" lat=\"%.7f\" "
                          "lon=\"%.7f\"/>\n",
                          i + 1, m_nodes[i].lat, m_nodes[i].lon);
            t += line;
        }
        for (size_t w = 0; w < m_ways.size(); ++w) {
            t += " <way id=\"" + std::to_string(w + 1) + "\" version=\"1\">\n";
            for (long long n : m_ways[w].nodes) t += "  <nd ref=\"" + std::to_string(n) + "\"/>\n";
            for (const auto& tag : m_ways[w].tags)
                t += "  <tag k=\"" + tag.first + "\" v=\"" + tag.second + "\"/>\n";
            t += " </way>\n";
        }
        return t + "</osm>\n";
    }
    const std::vector<RoutePoint>& Nodes() const { return m_nodes; }

  private:
    struct WayRecord {
        std::vector<long long> nodes;
        std::vector<std::pair<std::string, std::string>> tags;
    };
    std::vector<RoutePoint> m_nodes;
    std::vector<WayRecord> m_ways;
};

// The town: columns 0 to 3 are the west bank, 4 the river, 5 to 7 the east bank; rows 0 to 4
// from south to north.
struct Town {
    OsmFile osm;
    std::map<std::pair<int, int>, long long> corner;  // (column, row) -> node
    long long footpathBend = 0;                       // the footpath's middle
    long long bridgeMiddle = 0;
    std::vector<long long> island;

    RoutePoint At(int column, int row) const { return osm.At(corner.at({column, row})); }

    Town() {
        for (int c = 0; c < 8; ++c) {
            if (c == 4) continue;
            for (int r = 0; r < 5; ++r)
                corner[{c, r}] = osm.Node(kLat0 + r * kStep, kLon0 + c * kStepLon);
        }
        const auto street = [&](int c0, int r0, int c1, int r1, const char* name,
                                std::vector<std::pair<std::string, std::string>> extra) {
            std::vector<long long> nodes;
            const int dc = c1 > c0 ? 1 : c1 < c0 ? -1 : 0, dr = r1 > r0 ? 1 : r1 < r0 ? -1 : 0;
            for (int c = c0, r = r0;; c += dc, r += dr) {
                nodes.push_back(corner.at({c, r}));
                if (c == c1 && r == r1) break;
            }
            extra.push_back({"highway", "residential"});
            extra.push_back({"name", name});
            osm.Way(nodes, extra);
        };
        for (int r = 0; r < 5; ++r) {
            const std::string west = "West Row " + std::to_string(r);
            if (r == 0) {
                street(0, 0, 3, 0, west.c_str(), {{"motor_vehicle", "no"}});
            } else {
                street(0, r, 3, r, west.c_str(), {});
            }
            const std::string east = "East Row " + std::to_string(r);
            street(5, r, 7, r, east.c_str(),
                   r == 4 ? std::vector<std::pair<std::string, std::string>>{{"oneway", "yes"}}
                          : std::vector<std::pair<std::string, std::string>>{});
        }
        for (int c = 0; c < 8; ++c) {
            if (c == 4) continue;
            street(c, 0, c, 4, ("Column " + std::to_string(c)).c_str(), {});
        }
        // The footpath from the corner (0, 4) to (1, 3), bent so that the program keeps its
        // middle node.
        footpathBend = osm.Node(kLat0 + 3.5 * kStep + 0.0003, kLon0 + 0.5 * kStepLon - 0.0003);
        osm.Way({corner.at({0, 4}), footpathBend, corner.at({1, 3})}, {{"highway", "footway"}});
        // The river, which no one routes along, and its one bridge at row 2.
        const long long south = osm.Node(kLat0 - kStep, kLon0 + 4 * kStepLon);
        const long long north = osm.Node(kLat0 + 5 * kStep, kLon0 + 4 * kStepLon);
        osm.Way({south, north}, {{"waterway", "river"}});
        bridgeMiddle = osm.Node(kLat0 + 2 * kStep + 0.0002, kLon0 + 4 * kStepLon);
        osm.Way({corner.at({3, 2}), bridgeMiddle, corner.at({5, 2})}, {{"highway", "residential"},
                                                                       {"bridge", "yes"},
                                                                       {"layer", "1"},
                                                                       {"name", "Bridge Street"}});
        // The island: a ring road and a street across it.
        for (const auto& [north, east] :
             std::vector<std::pair<double, double>>{{0, 0}, {0, 3}, {3, 3}, {3, 0}}) {
            island.push_back(osm.Node(kLat0 + 20 * kStep + north * kStep, kLon0 + east * kStepLon));
        }
        osm.Way({island[0], island[1], island[2], island[3], island[0]},
                {{"highway", "residential"}, {"name", "Island Ring"}});
        osm.Way({island[0], island[2]}, {{"highway", "residential"}, {"name", "Island Cross"}});
    }
};

// Writes the town's file into the folder and makes its routing data in "<folder>/data" with
// planetsplitter; the data folder, or empty when the program failed (the test fails).
inline std::string MakeTownData(const Town& town, const std::string& folder) {
    const std::string osm = folder + "/town.osm";
    EXPECT_TRUE(testsupport::WriteBytes(osm, town.osm.Text()));
    const std::string data = folder + "/data";
    std::filesystem::create_directories(data);
    std::string out;
    const int status = testsupport::RunTool(
        {"planetsplitter", "--dir=" + data, "--tagging=/usr/share/routino/tagging.xml", osm}, &out);
    EXPECT_EQ(status, 0) << "planetsplitter (Debian's routino) must be installed: " << out;
    return status == 0 ? data : std::string();
}

// What routino-router, the routing library's own program, prints with --output-text-all for the
// profile and the waypoints in turn: the route's points and its total distance.
struct JudgedRoute {
    std::vector<RoutePoint> path;
    double distanceKm = -1;
};

inline JudgedRoute RouterJudge(const std::string& data, const std::string& profile, bool quickest,
                               const std::vector<RoutePoint>& waypoints) {
    std::vector<std::string> args = {"routino-router",  "--dir=" + data,
                                     "--quiet",         "--output-text-all",
                                     "--output-stdout", quickest ? "--quickest" : "--shortest"};
    if (profile == "hiking") {
        // The walking profile with the hiking preferences, as the engine derives it.
        for (const char* option :
             {"--profile=foot", "--highway-trunk=10", "--highway-primary=20",
              "--highway-secondary=30", "--highway-tertiary=40", "--highway-unclassified=60",
              "--highway-residential=60", "--highway-service=60", "--highway-track=100",
              "--highway-cycleway=80", "--highway-path=100", "--highway-steps=90",
              "--property-paved=30", "--property-footroute=80"}) {
            args.push_back(option);
        }
    } else {
        args.push_back("--profile=" + profile);
    }
    for (size_t i = 0; i < waypoints.size(); ++i) {
        char number[64];
        std::snprintf(number, sizeof number, "%.7f", waypoints[i].lat);
        args.push_back("--lat" + std::to_string(i + 1) + "=" + number);
        std::snprintf(number, sizeof number, "%.7f", waypoints[i].lon);
        args.push_back("--lon" + std::to_string(i + 1) + "=" + number);
    }
    std::string out;
    JudgedRoute judged;
    const int status = testsupport::RunTool(args, &out);
    EXPECT_EQ(status, 0) << "routino-router (Debian's routino) must be installed";
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        RoutePoint p;
        std::string node, type;
        double segment = 0, duration = 0, total = 0;
        if (fields >> p.lat >> p.lon >> node) {
            // A node number is followed by a mark when it is a junction; the type follows.
            fields >> type >> segment >> duration >> total;
            judged.path.push_back(p);
            judged.distanceKm = total;
        }
    }
    return judged;
}

// Whether the path passes the node (within the library's single precision).
inline bool Passes(const std::vector<RoutePoint>& path, RoutePoint node) {
    for (const RoutePoint& p : path) {
        if (std::fabs(p.lat - node.lat) < 1e-5 && std::fabs(p.lon - node.lon) < 1e-5) return true;
    }
    return false;
}

// The positions of a store line's waypoints, in order: the path a route keeps.
inline std::vector<RoutePoint> LinePoints(const wivLine_C* line) {
    std::vector<RoutePoint> points;
    for (const wivWayPoint_C* wp = wivLine_GetFirstWayPoint(line); wp;
         wp = wivWayPoint_GetNext(wp, -1)) {
        points.push_back({wp->fLatitude, wp->fLongitude});
    }
    return points;
}

// The paths hold the same points in turn, each within the tolerance in degrees.
inline void ExpectSamePoints(const std::vector<RoutePoint>& got,
                             const std::vector<RoutePoint>& expected, double tolerance) {
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].lat, expected[i].lat, tolerance) << "point " << i;
        EXPECT_NEAR(got[i].lon, expected[i].lon, tolerance) << "point " << i;
    }
}

// The town and its routing data, made once for the tests of a suite.
class TownDataTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        folder = new testsupport::TempFolder();
        town = new Town();
        data = new std::string(MakeTownData(*town, folder->path()));
    }
    static void TearDownTestSuite() {
        delete data;
        delete town;
        delete folder;
    }
    void SetUp() override { ASSERT_FALSE(data->empty()); }

    static inline testsupport::TempFolder* folder = nullptr;
    static inline Town* town = nullptr;
    static inline std::string* data = nullptr;
};

}  // namespace routingtest
