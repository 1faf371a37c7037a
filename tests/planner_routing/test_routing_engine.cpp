// The routing engine over the routing data of a small town made by planetsplitter, judged by the
// town's own ways and by routino-router, the routing library's own program, run on the same data
// for the same points and profile.
#include <gtest/gtest.h>

#include <cmath>

#include "planner/routing/routing_engine.h"
#include "store/values/geo_pos.h"
#include "tests/planner_routing/road_network.h"
#include "tests/support/run_tool.h"
#include "tests/support/test_files.h"

namespace routingtest {
namespace {

// The library keeps positions as single-precision radians: about 0.4 m.
constexpr double kNodeTolerance = 1e-5;

// The data is made once for the suite, but each test gets a new fixture and so opens an engine of
// its own. As a process can have only one engine open, the one of the test before must have let go
// by then.
class RoutingEngineTest : public TownDataTest {
  protected:
    void SetUp() override {
        // The base goes first: it checks that planetsplitter made the data which the engine then
        // opens.
        TownDataTest::SetUp();
        ASSERT_EQ(engine.Open(*data, CRoutingEngine::kInstalledProfiles),
                  CRoutingEngine::OpenResult::kOk);
    }

    // The order differs from the engine's: quickest comes last here so that it can default to
    // false, the shortest route.
    RouteLeg Route(const char* profile, RoutePoint from, RoutePoint to, bool quickest = false) {
        return engine.Route(profile, quickest, from, to);
    }
    // The leg, which must be found.
    RouteLeg Found(const char* profile, RoutePoint from, RoutePoint to, bool quickest = false) {
        RouteLeg leg = Route(profile, from, to, quickest);
        // EXPECT and not ASSERT, as a fatal assertion cannot stand in a function that returns a
        // value. A failed leg is therefore still returned, and the caller's checks run on it.
        EXPECT_EQ(leg.failure, RouteFailure::kNone) << profile;
        return leg;
    }
    static bool Passes(const RouteLeg& leg, RoutePoint node) {
        // The qualified name is needed: within the class, plain Passes finds this member, which
        // takes a leg and not a path.
        return routingtest::Passes(leg.path, node);
    }

    CRoutingEngine engine;
};

// One side of a block: 0.0018 degrees of latitude, or 0.00286 of longitude at 51 degrees north, is
// about 0.2 km.
constexpr double kBlockKm = 0.2;

TEST_F(RoutingEngineTest, FootTakesTheFootpathTheCarDoesNot) {
    const RoutePoint from = town->At(0, 4), to = town->At(1, 3);
    const RouteLeg foot = Found("foot", from, to);
    const RouteLeg hiking = Found("hiking", from, to);
    const RouteLeg car = Found("motorcar", from, to);
    const RoutePoint bend = town->osm.At(town->footpathBend);
    EXPECT_TRUE(Passes(foot, bend));
    EXPECT_TRUE(Passes(hiking, bend));
    EXPECT_FALSE(Passes(car, bend));
    // The footpath cuts the corner in about 0.284 km, under the limit of 0.32. By the streets it
    // is two blocks, 0.4 km, over the car's limit of 0.38, so no route can meet both bounds.
    EXPECT_LT(foot.distanceKm, 1.6 * kBlockKm);
    EXPECT_GT(car.distanceKm, 1.9 * kBlockKm);
}

// Row 4 of the east bank runs one way, from column 5 to column 7; the car drives it both ways
// round, the walker only against it.
TEST_F(RoutingEngineTest, OneWayStreetIsFollowedOneWayByCar) {
    const RoutePoint west = town->At(5, 4), east = town->At(7, 4);
    const RouteLeg along = Found("motorcar", west, east);
    const RouteLeg against = Found("motorcar", east, west);
    const RouteLeg walking = Found("foot", east, west);
    EXPECT_NEAR(along.distanceKm, 2 * kBlockKm, 0.02);
    EXPECT_NEAR(walking.distanceKm, 2 * kBlockKm, 0.02);
    // Against the one-way the car goes round by the street to the south.
    EXPECT_GT(against.distanceKm, 3.5 * kBlockKm);
    EXPECT_TRUE(Passes(against, town->At(6, 3)));
    EXPECT_FALSE(Passes(along, town->At(6, 3)));
}

TEST_F(RoutingEngineTest, StreetClosedToCarsIsLeftToWalkersAndCyclists) {
    const RoutePoint from = town->At(0, 0), to = town->At(3, 0);
    const RouteLeg car = Found("motorcar", from, to);
    const RouteLeg bicycle = Found("bicycle", from, to);
    EXPECT_NEAR(bicycle.distanceKm, 3 * kBlockKm, 0.03);
    // The car goes up to row 1, three blocks along it and down again: five blocks, 1.0 km, over
    // the limit of 0.9. The bicycle keeps to the closed street, three blocks or 0.6 km.
    EXPECT_GT(car.distanceKm, 4.5 * kBlockKm);
    EXPECT_FALSE(Passes(car, town->At(1, 0)));
}

TEST_F(RoutingEngineTest, TheRiverIsCrossedOnTheBridge) {
    for (const char* profile : {"foot", "hiking", "bicycle", "motorcar"}) {
        SCOPED_TRACE(profile);
        const RouteLeg leg = Found(profile, town->At(1, 0), town->At(6, 4), true);
        // The middle node belongs to no other way, so a path that holds it went over the bridge.
        EXPECT_TRUE(Passes(leg, town->osm.At(town->bridgeMiddle)));
    }
}

TEST_F(RoutingEngineTest, PointsLieOnTheWaysNodesAndTheDistanceIsTheirSum) {
    const RouteLeg leg = Found("bicycle", town->At(0, 1), town->At(7, 3));
    // Keeps the loop from passing on an empty or tiny path. The bar is low: the shortest way needs
    // nine steps from node to node, two of them on the bridge.
    ASSERT_GE(leg.path.size(), 5u);
    double sum = 0;
    for (size_t i = 0; i < leg.path.size(); ++i) {
        bool onNode = false;
        for (const RoutePoint& node : town->osm.Nodes()) {
            onNode = onNode || (std::fabs(node.lat - leg.path[i].lat) < kNodeTolerance &&
                                std::fabs(node.lon - leg.path[i].lon) < kNodeTolerance);
        }
        EXPECT_TRUE(onNode) << "point " << i;
        if (i > 0) {
            // Longitude comes before latitude here, the reverse of RoutePoint's order.
            sum += GeoDistanceKm(leg.path[i - 1].lon, leg.path[i - 1].lat, leg.path[i].lon,
                                 leg.path[i].lat);
        }
    }
    // Half a percent and a metre of room: for this leg of about 1.8 km, some 10 m.
    EXPECT_NEAR(leg.distanceKm, sum, sum * 0.005 + 0.001);
    EXPECT_GT(leg.minutes, 0);
}

TEST_F(RoutingEngineTest, EqualsWhatTheLibrarysOwnRouterPrints) {
    const struct {
        const char* profile;
        bool quickest;
        std::pair<int, int> from, to;
    } cases[] = {
        {"foot", false, {0, 4}, {1, 3}},     {"hiking", false, {0, 0}, {6, 4}},
        {"bicycle", true, {7, 0}, {0, 3}},   {"motorcar", true, {7, 4}, {5, 4}},
        {"motorcar", false, {0, 0}, {3, 0}}, {"foot", true, {2, 1}, {7, 2}},
    };
    // Corners are (column, row). The cases take up the footpath, the one-way street and the closed
    // street again, and add routes over the bridge, by both shortest and quickest.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.profile) + (c.quickest ? " quickest" : " shortest"));
        const RoutePoint from = town->At(c.from.first, c.from.second);
        const RoutePoint to = town->At(c.to.first, c.to.second);
        const RouteLeg ours = Found(c.profile, from, to, c.quickest);
        const JudgedRoute judged = RouterJudge(*data, c.profile, c.quickest, {from, to});
        // Fatal, because the loop below uses one index for both paths.
        ASSERT_EQ(ours.path.size(), judged.path.size());
        for (size_t i = 0; i < ours.path.size(); ++i) {
            // 2e-6 degrees is about 0.2 m, tighter than kNodeTolerance: both sides read the same
            // data, so they share its rounding.
            EXPECT_NEAR(ours.path[i].lat, judged.path[i].lat, 2e-6) << "point " << i;
            EXPECT_NEAR(ours.path[i].lon, judged.path[i].lon, 2e-6) << "point " << i;
        }
        // The program prints the total with two decimals.
        EXPECT_NEAR(ours.distanceKm, judged.distanceKm, 0.006);
    }
}

TEST_F(RoutingEngineTest, LegsThatCannotBeRoutedSayWhy) {
    // Far out in the fields, out at sea, and on the island no road reaches: each says why.
    const RouteLeg field = Route("foot", town->At(0, 0), {kLat0 + 0.2, kLon0 + 0.2});
    EXPECT_EQ(field.failure, RouteFailure::kNoRoad);
    // The waypoint tells which end has no road near it: 0 for the start, as with the sea below, 1
    // for the destination.
    EXPECT_EQ(field.waypoint, 1);
    const RouteLeg sea = Route("foot", {kLat0 - 0.2, kLon0}, town->At(0, 0));
    EXPECT_EQ(sea.failure, RouteFailure::kNoRoad);
    EXPECT_EQ(sea.waypoint, 0);
    // Both ends lie on streets here, so the failure is kNoWay and not kNoRoad: the points are
    // found, but nothing links them.
    const RouteLeg island = Route("bicycle", town->At(0, 4), town->osm.At(town->island[0]));
    EXPECT_EQ(island.failure, RouteFailure::kNoWay);
    EXPECT_TRUE(island.path.empty());
    // Latitude 91 does not exist; it is answered like a place without roads.
    const RouteLeg offGlobe = Route("foot", {91, 0}, town->At(0, 0));
    EXPECT_EQ(offGlobe.failure, RouteFailure::kNoRoad);
    EXPECT_EQ(Route("ski", town->At(0, 0), town->At(1, 0)).failure, RouteFailure::kBadProfiles);
    EXPECT_TRUE(Route("ski", town->At(0, 0), town->At(1, 0)).path.empty());
}

TEST_F(RoutingEngineTest, OneEngineAProcess) {
    CRoutingEngine second;
    EXPECT_EQ(second.Open(*data, CRoutingEngine::kInstalledProfiles),
              CRoutingEngine::OpenResult::kBusy);
    // The order matters: the second engine is refused while the fixture's is open, and the same
    // object must open once that one is closed, so a refusal does not spoil it.
    engine.Close();
    EXPECT_EQ(second.Open(*data, CRoutingEngine::kInstalledProfiles),
              CRoutingEngine::OpenResult::kOk);
}

}  // namespace
}  // namespace routingtest
