// Times of routes laid along roads: the hiking-time rule, the estimate of each section by the
// route's profile from its routed length and, walking, its climb from terrain heights, and the
// user's own arrivals, which always hold.
#include <gtest/gtest.h>

#include <cmath>

#include "planner/hiking_time.h"
#include "planner/place_mark.h"
#include "planner/plan_course.h"
#include "planner/plan_route.h"
#include "store/terrain/terrain_heights.h"
#include "tests/planner/planner_fixture.h"
#include "tests/store/srtm_test_util.h"
#include "tests/support/test_files.h"

namespace plannertest {
namespace {

TEST(HikingTime, TheLongerOfTheTwoTimesAndHalfTheShorter) {
    const struct {
        double km, up, down, minutes;
    } cases[] = {
        {4, 0, 0, 60},        // an hour on the flat
        {0, 300, 0, 60},      // an hour up
        {0, 0, 500, 60},      // an hour down
        {8, 600, 0, 180},     // two hours each way: two and a half of one
        {12, 300, 500, 240},  // three hours on, two up and down: 3 + 1
        {2, 900, 0, 195},     // half an hour on, three up: 3 + 0.25
        {-1, -5, 0, 0},       // nothing below nothing
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(HikingMinutes(c.km, c.up, c.down), c.minutes, 1e-9)
            << c.km << " km " << c.up << " up " << c.down << " down";
    }
    EXPECT_NEAR(ProfileMinutes("hiking", 8, 600, 0, 30), 180, 1e-9);
    EXPECT_NEAR(ProfileMinutes("bicycle", 10, 600, 0, 20), 30, 1e-9);
    EXPECT_NEAR(ProfileMinutes("motorcar", 60, 0, 0, 90), 40, 1e-9);
    EXPECT_GT(ProfileMinutes("bicycle", 10, 0, 0, 0), 0);
    EXPECT_LT(ProfileMinutes("ski", 10, 0, 0, 10), 0);
}

class RouteEstimateTest : public PlannerTest {
  protected:
    void SetUp() override {
        PlannerTest::SetUp();
        plan = NewPlan("Trip");
        route = plan->AddNewRoute(true);
        route->SetStartDateTime({2024, 3, 5, 9, 0, 0});
        wivLine_C* along = nullptr;
        ASSERT_TRUE(route->GetAlongRoadLine(&along));
        // The road: 8 km east along the equator, a vertex every 500 m.
        std::vector<KmPoint> points;
        for (int i = 0; i <= 16; ++i) points.push_back({0, 0.5 * i + 0.0001 * i});
        AddVertices(along, points);
        route->SetRouting("hiking", 4);
    }
    void TearDown() override {
        TerrainHeights::Instance().SetSrtmFolder("");
        PlannerTest::TearDown();
    }
    // Heights rising from 0 by the metres a km eastward up to km, flat after.
    // (The tile north-east of (0, 0), whose southern edge the road runs along.)
    void Slope(double metresAKm, double upToKm) {
        const int last = kSrtmSide3 - 1;
        ASSERT_TRUE(testsupport::WriteBytes(
            tiles.File("N00E000.hgt"),
            testsupport::HgtBytes(kSrtmSide3, [=](int, int column) {
                const double km = 1.0 * column / last / kDegPerKm;
                return static_cast<int>(std::lround(std::min(km, upToKm) * metresAKm));
            })));
        TerrainHeights::Instance().SetSrtmFolder(tiles.path());
    }
    // Another walking route of the plan from 09:00, its road through the points.
    CPlanRoute* Walk(const std::vector<KmPoint>& road) {
        CPlanRoute* walk = plan->AddNewRoute(true);
        walk->SetStartDateTime({2024, 3, 5, 9, 0, 0});
        walk->SetRouting("foot", 4);
        wivLine_C* along = nullptr;
        walk->GetAlongRoadLine(&along);
        AddVertices(along, road);
        return walk;
    }
    std::vector<int> Arrivals() {
        std::vector<int> arrivals;
        for (const auto& s : route->BuildSections()) arrivals.push_back(s->arrival);
        return arrivals;
    }

    testsupport::TempFolder tiles;
    CPlanProject* plan = nullptr;
    CPlanRoute* route = nullptr;
};

TEST_F(RouteEstimateTest, WithoutHeightsSectionsGoByDistance) {
    CPlaceMark* hut = AddPlacemarkAt(plan, "Hut", route, {0, 4.0004});
    ASSERT_NE(hut, nullptr);
    // 4 km to the hut and 4 km on at 4 km/h, not 15.
    EXPECT_EQ(Arrivals(), (std::vector<int>{600, 660}));
    EXPECT_EQ(Field(hut->GetPOI(), "ArriveTimeField_0"), "60");
    EXPECT_EQ(Field(route->GetLine(), "ArriveTimeField"), "120");
}

TEST_F(RouteEstimateTest, WalkingClimbsByTheHikingRule) {
    // 75 m a km for the first 4 km: 300 m up, then flat.
    Slope(75, 4);
    CPlaceMark* hut = AddPlacemarkAt(plan, "Hut", route, {0, 4.0004});
    ASSERT_NE(hut, nullptr);
    // One hour on and one hour up: 90 minutes to the hut; an hour on the flat after it. (The
    // tile holds whole metres a sample apart, so the arrivals may fall a minute short.)
    const std::vector<int> arrivals = Arrivals();
    ASSERT_EQ(arrivals.size(), 2u);
    EXPECT_NEAR(arrivals[0], 630, 1);
    EXPECT_NEAR(arrivals[1], 690, 1);
    const auto& sections = route->GetSections();
    EXPECT_NEAR(sections[0]->estimate, 90, 0.5);
    EXPECT_NEAR(sections[1]->estimate, 60, 0.5);

    // Cycling goes by the routed speed, whatever the heights.
    route->SetRouting("bicycle", 16);
    EXPECT_EQ(Arrivals(), (std::vector<int>{555, 570}));
}

// A straight road of 5 km over a ridge, its corners only at its ends 7 m apart: the climb is
// the terrain's along the road, not the difference of its corners.
TEST_F(RouteEstimateTest, WalkingClimbsTheRidgeBetweenTheCorners) {
    // 100 m at the start, 170 m on the ridge at 2.5 km, 107 m at 5 km.
    const int last = kSrtmSide3 - 1;
    ASSERT_TRUE(testsupport::WriteBytes(
        tiles.File("N00E000.hgt"), testsupport::HgtBytes(kSrtmSide3, [=](int, int column) {
            const double km = 1.0 * column / last / kDegPerKm;
            const double height =
                km < 2.5 ? 100 + km * 28 : std::max(107.0, 170 - (km - 2.5) * 25.2);
            return static_cast<int>(std::lround(height));
        })));
    TerrainHeights::Instance().SetSrtmFolder(tiles.path());
    CPlanRoute* leg = Walk({{0, 0}, {0, 5}});
    const auto& sections = leg->BuildSections();
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0]->elevationDiff, 7);
    // 75 minutes on, 14 up and 7.56 down: 85.78 minutes, to the minute 86.
    EXPECT_NEAR(sections[0]->estimate, HikingMinutes(5, 70, 63), 0.3);
    EXPECT_EQ(sections[0]->travel, 86);
}

// An estimate is the nearest minute: 71.98 minutes are 1:12, not 1:11.
TEST_F(RouteEstimateTest, EstimatedTimesRoundToTheNearestMinute) {
    // 4.7987 km at 4 km an hour: 71.98 minutes.
    CPlanRoute* leg = Walk({{0, 0}, {0, 4.7987}});
    const auto& sections = leg->BuildSections();
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_NEAR(sections[0]->estimate, 71.98, 0.01);
    EXPECT_EQ(sections[0]->travel, 72);
    EXPECT_EQ(sections[0]->arrival, 9 * 60 + 72);
}

TEST_F(RouteEstimateTest, TheUsersOwnTimesWinAndTheEstimatesFollowThem) {
    CPlaceMark* hut = AddPlacemarkAt(plan, "Hut", route, {0, 2.0002});
    CPlaceMark* inn = AddPlacemarkAt(plan, "Inn", route, {0, 6.0006});
    ASSERT_NE(inn, nullptr);
    EXPECT_EQ(Arrivals(), (std::vector<int>{570, 630, 660}));
    // The user sets the arrival at the inn 130 minutes later than estimated.
    route->GetSections()[1]->SetArrivalClock(12, 40);
    EXPECT_EQ(Field(inn->GetPOI(), "UserArriveTimeField_0"), "1");
    // The hut keeps its share of the way to the inn (2 of 6 km estimated): a third of 220
    // minutes; the last section takes its own estimate after the inn.
    EXPECT_EQ(Arrivals(), (std::vector<int>{613, 760, 790}));
    EXPECT_EQ(Field(hut->GetPOI(), "UserArriveTimeField_0"), "<none>");

    // A longer road: the estimates move, the user's arrival stays.
    wivLine_C* along = nullptr;
    route->GetAlongRoadLine(&along);
    AddVertices(along, {{0, 10.005}});
    EXPECT_EQ(Arrivals(), (std::vector<int>{613, 760, 820}));

    // Without a profile of the planner's routing, the route keeps its times as every other.
    route->SetAttr(u"RoutingProfileField", u"<b>ski</b>");
    EXPECT_FALSE(route->HasEstimates());
    EXPECT_EQ(Arrivals(), (std::vector<int>{613, 760, 820}));
}

TEST_F(RouteEstimateTest, StartTimeEditMovesEveryEstimatedArrival) {
    AddPlacemarkAt(plan, "Hut", route, {0, 4.0004});
    EXPECT_EQ(Arrivals(), (std::vector<int>{600, 660}));
    route->SetStartDateTime({2024, 3, 5, 7, 30, 0});
    EXPECT_EQ(Arrivals(), (std::vector<int>{510, 570}));
}

// What goes to a sport device is the road path, not the waypoints the user set.
TEST_F(RouteEstimateTest, TheCourseForTheDeviceFollowsTheRoadPath) {
    wivLine_C* own = route->GetLine();
    AddVertices(own, {{0, 0}, {0, 8.0016}});
    const ActivityDescription course = PlanModel_CourseOfRoute(route);
    ASSERT_EQ(course.samples.size(), 17u);
    EXPECT_NEAR(course.samples[8].lon, 4.0008 * kDegPerKm, 1e-9);
}

}  // namespace
}  // namespace plannertest
