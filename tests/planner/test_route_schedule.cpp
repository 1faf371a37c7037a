#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "planner/plan_clock.h"
#include "planner/plan_model.h"
#include "store/objects/line.h"
#include "store/objects/waypoint.h"
#include "store/records/object_records.h"
#include "store/terrain/elevation_tiles.h"
#include "tests/planner/planner_fixture.h"

namespace plannertest {
namespace {

// Departure, arrival and travel of every section, and which placemark ends it.
struct Row {
    int departure;
    int arrival;
    int travel;
    std::string end;  // "" for the tail

    bool operator==(const Row& o) const {
        return departure == o.departure && arrival == o.arrival && travel == o.travel &&
               end == o.end;
    }
};

void PrintTo(const Row& r, std::ostream* os) {
    *os << "{" << r.departure << ", " << r.arrival << ", " << r.travel << ", \"" << r.end << "\"}";
}

class RouteScheduleTest : public PlannerTest {
  protected:
    void SetUp() override {
        PlannerTest::SetUp();
        plan = NewPlan("Trip");
        route = plan->AddNewRoute(false);
        route->SetStartDateTime({2024, 3, 5, 9, 0, 0});
    }

    // The route from 0 to km along the equator, a vertex a km: each a little more than a km
    // apart, so that the whole minutes of the schedule do not fall on an edge of rounding.
    void AddRouteKm(int km) {
        std::vector<KmPoint> points = {{0, 0}};
        for (int i = 1; i <= km; ++i) points.push_back({0, 1.0001 * i + 0.001});
        AddVertices(route->GetLine(), points);
    }

    std::vector<Row> Rows() {
        std::vector<Row> rows;
        for (auto& s : route->BuildSections()) {
            rows.push_back({s->departure, s->arrival, s->travel,
                            s->endPlacemark ? N(s->endPlacemark->GetName()) : ""});
        }
        return rows;
    }
    // A placemark on the route, then moved off it by the km north.
    CPlaceMark* Beside(const std::string& name, double east, double north) {
        CPlaceMark* mark = AddPlacemarkAt(plan, name, route, {0, east});
        wivObj_SetField(mark->GetPOI(), &wivPOI_C::fRealLati, north * kDegPerKm, true);
        return mark;
    }

    CPlanProject* plan = nullptr;
    CPlanRoute* route = nullptr;
};

TEST_F(RouteScheduleTest, ThirtyKilometresFromNineArriveAtElevenAtFifteenKmH) {
    AddRouteKm(30);
    EXPECT_EQ(Rows(), (std::vector<Row>{{540, 660, 120, ""}}));
    EXPECT_EQ(Field(route->GetLine(), "ArriveTimeField"), "120");
    const auto& sections = route->GetSections();
    EXPECT_NEAR(sections[0]->length, 30.0, 0.01);
    EXPECT_EQ(sections[0]->startPlacemark, nullptr);
    int seconds = -1;
    EXPECT_NEAR(route->SpeedAtDistance(15, &seconds), 15.0, 0.01);
    EXPECT_NEAR(seconds, 3600, 1);
    // A section that took no time counts at 1 km/h.
    sections[0]->travel = 0;
    EXPECT_NEAR(route->SpeedAtDistance(5, &seconds), 1.0, 1e-12);
    EXPECT_NEAR(seconds, 18000, 1);
}

TEST_F(RouteScheduleTest, SpeedWithoutSectionsIsTwentyKmH) {
    int seconds = -1;
    EXPECT_EQ(route->SpeedAtDistance(3, &seconds), 20.0);
    EXPECT_EQ(seconds, 0);
    EXPECT_TRUE(route->BuildSections().empty());  // no vertices: no sections, no schedule
    EXPECT_EQ(Field(route->GetLine(), "ArriveTimeField"), "<none>");
}

// Only a placemark whose nearest vertex lies within 0.2 km ends a section.
TEST_F(RouteScheduleTest, NearPlacemarksEndSections) {
    struct Case {
        double north;
        size_t sections;
        std::string stored;
    } cases[] = {{0.15, 2, "60"}, {0.25, 1, "<none>"}, {0.0, 2, "60"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.north);
        plans.clear();
        SetUp();
        AddRouteKm(30);
        CPlaceMark* mark = Beside("Mark", 15, c.north);
        EXPECT_EQ(route->BuildSections().size(), c.sections);
        EXPECT_EQ(Field(mark->GetPOI(), "ArriveTimeField_0"), c.stored);
    }
}

TEST_F(RouteScheduleTest, ARoutePassingAPlacemarkTwiceStoresBothPasses) {
    // East along the equator, north, back west and down to 0.1 km beside the placemark.
    AddVertices(route->GetLine(), {{0, 0},
                                   {0, 1},
                                   {0, 2},
                                   {0, 3},
                                   {0, 4},
                                   {2, 4},
                                   {2, 3},
                                   {2, 2},
                                   {2, 1},
                                   {1.5, 1},
                                   {0.1, 1},
                                   {0.1, -1}});
    CPlaceMark* mark = AddPlacemarkAt(plan, "Well", route, {0, 1});
    const std::vector<Row> rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].end, "Well");
    EXPECT_EQ(rows[1].end, "Well");
    EXPECT_EQ(rows[2].end, "");
    const auto& sections = route->GetSections();
    EXPECT_EQ(sections[0]->pass, 0);
    EXPECT_EQ(sections[1]->pass, 1);
    EXPECT_EQ(sections[1]->startPlacemark, mark);
    EXPECT_EQ(sections[1]->sequence, 1);
    EXPECT_EQ(Field(mark->GetPOI(), "ArriveTimeField_0"), std::to_string(rows[0].arrival - 540));
    EXPECT_EQ(Field(mark->GetPOI(), "ArriveTimeField_1"), std::to_string(rows[1].arrival - 540));
}

TEST_F(RouteScheduleTest, OfTwoPlacemarksOnOneVertexTheLaterEndsTheSection) {
    AddRouteKm(30);
    CPlaceMark* first = AddPlacemarkAt(plan, "First", route, {0, 15});
    CPlaceMark* later = AddPlacemarkAt(plan, "Later", route, {0.05, 15});
    EXPECT_EQ(first->GetNearestVertex(), later->GetNearestVertex());
    EXPECT_EQ(Rows(), (std::vector<Row>{{540, 600, 60, "Later"}, {600, 660, 60, ""}}));
    EXPECT_EQ(Field(first->GetPOI(), "ArriveTimeField_0"), "<none>");
}

TEST_F(RouteScheduleTest, PlacemarksOnTheFirstAndTheLastVertex) {
    AddRouteKm(30);
    CPlaceMark* start = AddPlacemarkAt(plan, "Start", route, {0, 0});
    CPlaceMark* end = AddPlacemarkAt(plan, "End", route, {0, 30});
    // The first section has no length: ten minutes, nothing stored; the last vertex ends the
    // route, so there is no tail and no arrival of the route.
    EXPECT_EQ(Rows(), (std::vector<Row>{{540, 550, 10, "Start"}, {550, 660, 110, "End"}}));
    EXPECT_EQ(route->GetSections()[0]->length, 0.0);
    EXPECT_EQ(Field(start->GetPOI(), "ArriveTimeField_0"), "<none>");
    EXPECT_EQ(Field(end->GetPOI(), "ArriveTimeField_0"), "120");
    EXPECT_EQ(Field(route->GetLine(), "ArriveTimeField"), "<none>");
}

TEST_F(RouteScheduleTest, AStoredArrivalSetsTheSpeedBeforeIt) {
    AddRouteKm(30);
    CPlaceMark* ten = AddPlacemarkAt(plan, "Ten", route, {0, 10});
    CPlaceMark* twenty = AddPlacemarkAt(plan, "Twenty", route, {0, 20});
    twenty->SetArriveTime(0, 40);  // 20 km in 40 minutes: 30 km/h up to it
    EXPECT_EQ(Rows(), (std::vector<Row>{
                          {540, 560, 20, "Ten"}, {560, 580, 20, "Twenty"}, {580, 620, 40, ""}}));
    EXPECT_EQ(Field(ten->GetPOI(), "ArriveTimeField_0"), "20");
    EXPECT_EQ(Field(route->GetLine(), "ArriveTimeField"), "80");

    // Rest at a placemark delays what follows; the itinerary's edit becomes the new anchor.
    ten->SetRestTime(0, 15);
    EXPECT_EQ(Rows(), (std::vector<Row>{
                          {540, 560, 20, "Ten"}, {575, 580, 5, "Twenty"}, {580, 620, 40, ""}}));
    route->GetSections()[0]->SetArrivalClock(9, 45);
    EXPECT_EQ(Field(ten->GetPOI(), "ArriveTimeField_0"), "45");
}

TEST_F(RouteScheduleTest, DeparturesPastMidnightCountOn) {
    route->SetStartDateTime({2024, 3, 5, 23, 0, 0});
    AddRouteKm(30);
    AddPlacemarkAt(plan, "Half", route, {0, 15});
    EXPECT_EQ(Rows(), (std::vector<Row>{{1380, 1440, 60, "Half"}, {1440, 1500, 60, ""}}));
}

// A schedule longer than a day: a section that leaves on the next day later than the start's
// time of day leaves then, not on the first day (where its travel would span a day).
TEST_F(RouteScheduleTest, SectionsLeavingDaysAfterTheStartLeaveOnTheirDay) {
    AddRouteKm(600);
    AddPlacemarkAt(plan, "Day", route, {0, 360});
    AddPlacemarkAt(plan, "Later", route, {0, 450});
    // 360 km at 15 km/h: 24 hours, so the second section leaves at 09:00 of the next day.
    EXPECT_EQ(Rows(),
              (std::vector<Row>{
                  {540, 1980, 1440, "Day"}, {1980, 2340, 360, "Later"}, {2340, 2940, 600, ""}}));
}

TEST_F(RouteScheduleTest, ElevationsComeFromTheGrid) {
    // West of 7.1 degrees east the ground lies at 300 m, east of it at 420 m.
    PutTile(tmp.File("grid"), "e007/n45/000_000.dt", 300);
    PutTile(tmp.File("grid"), "e007/n45/006_000.dt", 420);
    DtedTileCache::Instance().SetWorkspacePath(tmp.File("grid"));
    wivWayPoint_C* last = nullptr;
    for (int i = 0; i < 10; ++i) {
        wivGeoPos pos;
        wivGeoPos_Set(pos, 7.055 + 0.01 * i, 45.05, 1);
        last = wivWayPoint_Create(DB(), wivNewWayPoint(route->GetLine(), wivPoint{}, pos), last);
    }
    plan->AddPlacemark(u"Top", route, 45.05, 7.145, 0);

    const auto& sections = route->BuildSections();
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0]->elevationDiff, 120);
    route->FillElevations();
    EXPECT_EQ(wivWayPoint_GetGeoPos(wivLine_GetFirstWayPoint(route->GetLine())).alt, 300);
    EXPECT_EQ(wivWayPoint_GetGeoPos(last).alt, 420);
    DtedTileCache::Instance().SetWorkspacePath("");
}

std::time_t FixedNow() {
    return 1718000000;  // June 2024
}

TEST_F(RouteScheduleTest, AStartBefore2000BecomesTodayAtNine) {
    PlanClock_Set(FixedNow);
    const std::time_t now = FixedNow();
    std::tm today{};
    ASSERT_NE(localtime_r(&now, &today), nullptr);
    const std::string expected = std::to_string(today.tm_year + 1900) + " " +
                                 std::to_string(today.tm_mon + 1) + " " +
                                 std::to_string(today.tm_mday) + " 9 0 0";
    AddRouteKm(15);
    for (const char16_t* stored : {u"1999 12 31 18 30 0", u"", u"abc 7 7"}) {
        SCOPED_TRACE(N(stored));
        route->SetAttr(u"StartDateTime", stored);
        route->SetArriveTime(0);
        EXPECT_EQ(Rows(), (std::vector<Row>{{540, 600, 60, ""}}));
        EXPECT_EQ(Field(route->GetLine(), "StartDateTime"), expected);
    }
    PlanClock_Set(nullptr);
}

}  // namespace
}  // namespace plannertest
