/*
 * Checks the plan model against a real store: plans hold routes and placemarks, which stand on
 * stored lines and points and refer to each other by stored ids. Most facts are read twice,
 * through the getters and through sqlite3 or the stored field texts, so memory and store cannot
 * drift apart unnoticed. Loading into a second list builds new plan, route and placemark objects
 * over the same store objects, which lets old and new be compared by pointer. A placemark on a
 * route takes the position of the nearest vertex, so vertices are added before placemarks unless
 * their absence is the point.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "planner/plan_model.h"
#include "store/objects/delete_cascade.h"
#include "store/objects/field_definition.h"
#include "store/objects/field_value.h"
#include "store/objects/line.h"
#include "store/objects/poi.h"
#include "store/objects/view_point.h"
#include "store/objects/waypoint.h"
#include "tests/planner/planner_fixture.h"

namespace plannertest {
namespace {

// The names keep the order of the list, so comparing them checks the sorting as well as the
// content.
std::vector<std::string> Names(const PlanList& list) {
    std::vector<std::string> names;
    for (auto& plan : list) names.push_back(N(plan->GetName()));
    return names;
}

template <class T>
std::vector<std::string> Names(const std::vector<std::unique_ptr<T>>& items) {
    std::vector<std::string> names;
    for (auto& item : items) names.push_back(N(item->GetName()));
    return names;
}

// Gives 1 for a placemark sitting on a route vertex and 0 for one without a route or on a route
// that has no vertices.
int CountVPs(const CPlaceMark* placeMark) {
    wivObjList vps;
    return wivPOI_CollectVPs(placeMark->GetPOI(), vps);
}

using PlanModelTest = PlannerTest;

TEST_F(PlanModelTest, StoredPlansLoadAgainIntoEqualObjects) {
    // Zeta is made before Alpha, so the sorted list cannot be mistaken for the order of making.
    CPlanProject* zeta = NewPlan("Zeta");
    CPlanProject* alpha = NewPlan("Alpha");
    ASSERT_TRUE(zeta && alpha);
    EXPECT_EQ(Names(plans), (std::vector<std::string>{"Alpha", "Zeta"}));

    CPlanRoute* plain = alpha->AddNewRoute(false);
    plain->SetName(u"Ridge");
    AddEquatorVertices(plain->GetLine(), 4);
    CPlanRoute* road = alpha->AddNewRoute(true);
    road->SetName(u"Coast");
    // For a route along the road the active line is its companion, which carries the path; a plain
    // route answers with its own line. These vertices lie 10 km north, well away from Ridge on the
    // equator.
    AddVertices(road->GetActiveLine(), {{10, 0}, {10, 1}, {10, 2}});
    // The date is stored as six plain numbers without leading zeros, here "2024 3 5 7 5 0".
    road->SetStartDateTime({2024, 3, 5, 7, 5, 0});
    CPlaceMark* hut = AddPlacemarkAt(alpha, "Hut", plain, {0.05, 2.1}, 812);
    CPlaceMark* well = AddPlacemarkAt(alpha, "Well", road, {10.1, 1.05});
    CPlaceMark* camp = AddPlacemarkAt(alpha, "Camp", nullptr, {3, 3}, 40);
    hut->SetFinderNum(true, 7);
    hut->SetDescription(u"Water all year");
    road->SetDescription(u"Along the shore");
    // The first number goes into the key and the other two into the text, giving "3 4" under
    // Session_2. SetArriveTime below works alike: index 1 and 95 become "95" under
    // ArriveTimeField_1.
    road->SetSession(2, 3, 4);
    road->SetWidth(5);
    camp->SetFinderNum(true, 3);
    well->SetArriveTime(1, 95);
    ASSERT_TRUE(hut && well && camp);

    // The stored texts, read by sqlite3.
    EXPECT_EQ(Field(road->GetLine(), "RouteIsAlongRoadField"), "1");
    EXPECT_EQ(Field(plain->GetLine(), "RouteIsAlongRoadField"), "0");
    EXPECT_EQ(Field(road->GetLine(), "StartDateTime"), "2024 3 5 7 5 0");
    EXPECT_EQ(Field(well->GetPOI(), "ArriveTimeField_1"), "95");
    // These ids are what a later load has to go by: a route's line names its companion and its
    // plan, and a placemark names its plan and the line of its route.
    EXPECT_EQ(Field(road->GetLine(), "AlongRoadLineID"),
              std::to_string(wivObj_GetId(road->GetActiveLine())));
    EXPECT_EQ(Field(road->GetLine(), "PlanProjectID"),
              std::to_string(wivObj_GetId(alpha->GetPOI())));
    EXPECT_EQ(Field(hut->GetPOI(), "PMPlanProjectID"),
              std::to_string(wivObj_GetId(alpha->GetPOI())));
    EXPECT_EQ(Field(hut->GetPOI(), "PLACEMARK_ASSOCATED_ROUTE_ID"),
              std::to_string(wivObj_GetId(plain->GetLine())));
    // An id of 0 stands for no route.
    EXPECT_EQ(Field(camp->GetPOI(), "PLACEMARK_ASSOCATED_ROUTE_ID"), "0");
    EXPECT_EQ(Field(hut->GetPOI(), "FinderNum"), "7");
    EXPECT_EQ(Field(hut->GetPOI(), "Description"), "Water all year");
    EXPECT_EQ(Field(road->GetLine(), "Session_2"), "3 4");
    EXPECT_EQ(wivLine_GetVStyle(road->GetLine())->fVSWidth, 5);
    // Each route has a style of its own, so a new width for one does not widen the other.
    EXPECT_NE(wivLine_GetVStyle(road->GetLine()), wivLine_GetVStyle(plain->GetLine()));
    // Naming a route names its companion line too.
    EXPECT_EQ(Sql("SELECT fName FROM Line WHERE fZero = 0 AND fID = " +
                  std::to_string(wivObj_GetId(road->GetActiveLine())) + ";"),
              "Coast\n");
    // Snapped onto the vertex 2 km east, the altitude kept; one view point shows it there.
    EXPECT_EQ(hut->GetPOI()->fRealLong, 2 * kDegPerKm);
    EXPECT_EQ(Sql("SELECT fRealLati, fAltitude FROM POI WHERE fID = " +
                  std::to_string(wivObj_GetId(hut->GetPOI())) + ";"),
              "0.0|812.0\n");
    EXPECT_EQ(CountVPs(hut), 1);
    EXPECT_EQ(CountVPs(camp), 0);

    // The same plans, routes and placemarks again.
    const wivWayPoint_C* hutVertex = hut->GetNearestVertex();
    const double hutDistance = hut->GetDistanceAlong();
    // The companion and the hut's vertex are taken before loading, to show that the new objects
    // refer to the very same store objects.
    const wivLine_C* coastCompanion = road->GetActiveLine();
    PlanList loaded;
    PlanModel_LoadAll(loaded);
    ASSERT_EQ(Names(loaded), (std::vector<std::string>{"Alpha", "Zeta"}));
    CPlanProject* again = loaded[0].get();
    // Both lists now stand on one stored point per plan; the load makes no second copy in the
    // store.
    EXPECT_EQ(again->GetPOI(), alpha->GetPOI());
    // Ridge was added before Coast, so this order comes from sorting during the load. The indexes
    // used below rely on it.
    EXPECT_EQ(Names(again->GetRoutes()), (std::vector<std::string>{"Coast", "Ridge"}));
    EXPECT_EQ(Names(again->GetPlacemarks()), (std::vector<std::string>{"Camp", "Hut", "Well"}));
    EXPECT_TRUE(loaded[1]->GetRoutes().empty());
    EXPECT_TRUE(again->finderCountStale);

    CPlanRoute* coast = again->GetRoutes()[0].get();
    EXPECT_TRUE(coast->IsAlongRoad());
    EXPECT_EQ(coast->GetActiveLine(), coastCompanion);
    EXPECT_EQ(coast->GetPlan(), again);
    // After a load the lookup by line answers with the newly loaded route, not with the older
    // object for the same line; the lookup by point does the same for the hut below.
    EXPECT_EQ(FindPlanRoute(coast->GetLine()), coast);
    EXPECT_EQ(N(coast->GetName()), "Coast");
    const PlanDateTime start = coast->GetStartDateTime();
    EXPECT_EQ(std::vector<int>(
                  {start.year, start.month, start.day, start.hour, start.minute, start.second}),
              std::vector<int>({2024, 3, 5, 7, 5, 0}));
    CPlanRoute* ridge = again->GetRoutes()[1].get();
    EXPECT_FALSE(ridge->IsAlongRoad());
    EXPECT_EQ(ridge->GetActiveLine(), ridge->GetLine());

    CPlaceMark* hutAgain = again->GetPlacemarks()[1].get();
    EXPECT_EQ(FindPlaceMark(hut->GetPOI()), hutAgain);
    EXPECT_EQ(hutAgain->GetRoute(), ridge);
    EXPECT_EQ(hutAgain->GetNearestVertex(), hutVertex);
    // The distance has no stored text to come from in the checks above, yet the loaded placemark
    // must give the same value as the first one.
    EXPECT_DOUBLE_EQ(hutAgain->GetDistanceAlong(), hutDistance);
    EXPECT_NEAR(hutDistance, 2.0, 1e-6);
    EXPECT_EQ(hutAgain->GetFinderNum(), 7);
    EXPECT_EQ(N(hutAgain->GetDescription()), "Water all year");
    EXPECT_EQ(N(coast->GetDescription()), "Along the shore");
    EXPECT_EQ(CountVPs(hutAgain), 1);
    EXPECT_EQ(again->GetPlacemarks()[0]->GetRoute(), nullptr);
    EXPECT_EQ(again->GetPlacemarks()[0]->GetFinderNum(), 3);
    CPlaceMark* wellAgain = again->GetPlacemarks()[2].get();
    EXPECT_EQ(wellAgain->GetRoute(), coast);
    EXPECT_EQ(wellAgain->GetArriveTime(1), 95);
    // The tolerance is wider than for the hut because this route runs 10 km north, where a degree
    // of longitude is shorter by about one part in a million.
    EXPECT_NEAR(wellAgain->GetDistanceAlong(), 1.0, 1e-5);
}

// Numbers in names count by their value, as people read them; the rest goes unit by unit.
TEST(PlanNameOrder, NumbersInNamesGoByTheirValue) {
    // A run of digits is compared as one number, so 2 comes before 10 although the character 2 is
    // greater than 1. Outside the digits the character codes decide: B comes before a, and case is
    // not folded.
    const struct {
        const char16_t* a;
        const char16_t* b;
        bool less;
    } cases[] = {
        {u"New Project2", u"New Project10", true},
        {u"New Project10", u"New Project2", false},
        {u"New Project", u"New Project2", true},
        {u"Day 9 Hut", u"Day 10 Camp", true},
        {u"Leg 2b", u"Leg 2a", false},
        {u"2 Alps", u"Alps", true},
        {u"B", u"a", true},
        // Equal values: the one with leading zeros first (plain order), never equal.
        {u"Trip 007", u"Trip 7", true},
        {u"Trip 7", u"Trip 007", false},
        // Longer than any machine number.
        {u"x123456789012345678901", u"x123456789012345678902", true},
        {u"x99999999999999999999", u"x100000000000000000000", true},
        {u"Same", u"Same", false},
        {u"", u"0", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(N(c.a) + " < " + N(c.b));
        // The order must be strict, as sorting requires: a name is not less than itself, and of
        // two different names just one is less. Trip 007 and Trip 7 are tried both ways round for
        // that reason.
        EXPECT_EQ(PlanName_Less(c.a, c.b), c.less);
    }
}

TEST_F(PlanModelTest, PlansRoutesAndPlacemarksSortWithNumbersByValue) {
    for (const char* name : {"New Project10", "New Project", "New Project2", "New Project9"})
        ASSERT_NE(NewPlan(name), nullptr);
    EXPECT_EQ(Names(plans), (std::vector<std::string>{"New Project", "New Project2", "New Project9",
                                                      "New Project10"}));
    CPlanProject* plan = plans[0].get();
    // The larger number is added first here and in the next loop, so a list left in the order of
    // adding would fail.
    for (const char16_t* name : {u"Stage 12", u"Stage 3"}) plan->AddNewRoute(false)->SetName(name);
    for (const char* name : {"Stop 11", "Stop 1"}) AddPlacemarkAt(plan, name, nullptr, {1, 1});
    plan->SortRoutes();
    plan->SortPlacemarks();
    EXPECT_EQ(Names(plan->GetRoutes()), (std::vector<std::string>{"Stage 3", "Stage 12"}));
    EXPECT_EQ(Names(plan->GetPlacemarks()), (std::vector<std::string>{"Stop 1", "Stop 11"}));
}

TEST_F(PlanModelTest, RouteWithoutItsCompanionLoadsAsPlainAndKeepsTheStoredFlag) {
    CPlanProject* plan = NewPlan("Plan");
    CPlanRoute* route = plan->AddNewRoute(true);
    AddEquatorVertices(route->GetLine(), 2);
    // The companion is deleted past the route object, which leaves the route's stored flag and id
    // as they were.
    wivLine_Delete(route->GetActiveLine(), false);

    PlanList loaded;
    PlanModel_LoadAll(loaded);
    CPlanRoute* again = loaded[0]->GetRoutes()[0].get();
    // A pointer that is not null, and is never followed, shows that the call sets its output to
    // null when it finds no companion.
    wivLine_C* companion = reinterpret_cast<wivLine_C*>(1);
    EXPECT_FALSE(again->GetAlongRoadLine(&companion));
    EXPECT_EQ(companion, nullptr);
    EXPECT_EQ(again->GetActiveLine(), again->GetLine());
    // The fall back to a plain route happens in the loaded object alone; loading does not rewrite
    // the stored flag.
    EXPECT_EQ(Field(again->GetLine(), "RouteIsAlongRoadField"), "1");
}

TEST_F(PlanModelTest, PlacemarkOnARouteWithoutVerticesKeepsItsPlace) {
    CPlanProject* plan = NewPlan("Plan");
    CPlanRoute* route = plan->AddNewRoute(false);
    CPlaceMark* mark = AddPlacemarkAt(plan, "Mark", route, {1.5, 2.5}, 12);
    // The tie to the route stays even with nothing to snap to. The distance is then 0, there is no
    // view point, and the position is exactly the one given.
    EXPECT_EQ(mark->GetRoute(), route);
    EXPECT_EQ(mark->GetNearestVertex(), nullptr);
    EXPECT_EQ(mark->GetDistanceAlong(), 0.0);
    EXPECT_EQ(CountVPs(mark), 0);
    EXPECT_EQ(mark->GetPOI()->fRealLati, 1.5 * kDegPerKm);
    EXPECT_EQ(mark->GetPOI()->fRealLong, 2.5 * kDegPerKm);
    EXPECT_EQ(Field(mark->GetPOI(), "PLACEMARK_ASSOCATED_ROUTE_ID"),
              std::to_string(wivObj_GetId(route->GetLine())));
}

TEST_F(PlanModelTest, SnappingTakesTheEarlierOfEquallyNearVertices) {
    CPlanProject* plan = NewPlan("Plan");
    CPlanRoute* route = plan->AddNewRoute(false);
    // Vertices lie at 1 km west, 1 km east and 3 km east. The mark at 0 km is equally far from the
    // first two, about 1.04 km, and the earlier one must win.
    AddVertices(route->GetLine(), {{0, -1}, {0, 1}, {0, 3}});
    CPlaceMark* mark = AddPlacemarkAt(plan, "Middle", route, {0.3, 0});
    ASSERT_NE(mark->GetNearestVertex(), nullptr);
    EXPECT_EQ(mark->GetNearestVertex(), wivLine_GetFirstWayPoint(route->GetLine()));
    EXPECT_EQ(mark->GetPOI()->fRealLong, -1 * kDegPerKm);
    EXPECT_EQ(mark->GetPOI()->fRealLati, 0.0);

    // When its vertex moves away, snapping the plan again puts the placemark on the vertex now
    // nearest, with one fresh view point there.
    wivWayPoint_C* first = wivLine_GetFirstWayPoint(route->GetLine());
    wivWayPoint_C* second = wivWayPoint_GetNext(first, kLevelNone);
    wivGeoPos away;
    // The first vertex goes to 5 km west. Seen from the mark, now at 1 km west, it is 4 km away
    // while the second is 2 km away, so snapping must switch to the second.
    wivGeoPos_Set(away, -5 * kDegPerKm, 0, 0);
    wivWayPoint_Move(first, away);
    plan->ResnapPlacemarks();
    EXPECT_EQ(mark->GetNearestVertex(), second);
    EXPECT_EQ(mark->GetPOI()->fRealLong, 1 * kDegPerKm);
    wivObjList vps;
    ASSERT_EQ(wivPOI_CollectVPs(mark->GetPOI(), vps), 1);
    // The view point must hang on the new vertex; a count of one alone would also fit an old one
    // left behind.
    EXPECT_EQ(wivVP_GetWayPoint(static_cast<wivViewPoint_C*>(vps.GetHeadPosition()->data)), second);
}

TEST_F(PlanModelTest, FreeFinderSlotsLeaveOutTheNumbersHeld) {
    CPlanProject* plan = NewPlan("Plan");
    // The duplicate 3 takes one slot, 25 lies outside the slots 1 to 20, and 0 and -2 hold none.
    // That leaves 20 less 1, or 19.
    const int held[] = {3, 3, 25, 0, -2};
    for (int number : held) AddPlacemarkAt(plan, "P", nullptr, {0, 0})->SetFinderNum(true, number);
    // A number set with false does not hold its slot, so 5 stays free.
    AddPlacemarkAt(plan, "Off", nullptr, {0, 0})->SetFinderNum(false, 5);
    std::vector<int> slots;
    EXPECT_EQ(plan->GetFreeFinderSlots(slots), 19);
    std::vector<int> expected = {1, 2};
    for (int n = 4; n <= 20; ++n) expected.push_back(n);
    EXPECT_EQ(slots, expected);
}

TEST_F(PlanModelTest, RemovingARouteFreesItsPlacemarksAndDeletesItsLines) {
    CPlanProject* plan = NewPlan("Plan");
    CPlanRoute* route = plan->AddNewRoute(true);
    AddEquatorVertices(route->GetActiveLine(), 3);
    CPlaceMark* mark = AddPlacemarkAt(plan, "Mark", route, {0.1, 1});
    const wivLine_C* line = route->GetLine();
    // The ids and the line pointer are saved now because the route gives up its line when removed.
    // Afterwards the pointer serves as a lookup key and is not followed.
    const uint32_t lineId = wivObj_GetId(line), companionId = wivObj_GetId(route->GetActiveLine());
    // The flag is cleared so that finding it set afterwards proves that the removal did it.
    plan->finderCountStale = false;

    plan->RemoveRoute(route);
    EXPECT_TRUE(plan->GetRoutes().empty());
    EXPECT_TRUE(plan->finderCountStale);
    EXPECT_EQ(FindPlanRoute(line), nullptr);
    EXPECT_EQ(route->GetLine(), nullptr);  // the object stays, empty
    EXPECT_EQ(mark->GetRoute(), nullptr);
    EXPECT_EQ(CountVPs(mark), 0);
    EXPECT_EQ(Field(mark->GetPOI(), "PLACEMARK_ASSOCATED_ROUTE_ID"), "0");
    EXPECT_EQ(Sql("SELECT count(*) FROM Line WHERE fZero = 0 AND fID IN (" +
                  std::to_string(lineId) + ", " + std::to_string(companionId) + ");"),
              "0\n");
}

TEST_F(PlanModelTest, PlacemarkDefinitionsAreKeptForTheOpenProject) {
    wivFieldDef_C* description = PlanModel_GetDescriptionDef();
    ASSERT_NE(description, nullptr);
    EXPECT_EQ(N(wivValD_GetName(description)), "Description");
    EXPECT_FALSE(wivValD_IsSystem(description));
    EXPECT_EQ(wivValD_GetParentType(description), PlanModel_GetPlaceMarkType());
    // A second call must find the definition again and not make another.
    EXPECT_EQ(PlanModel_GetDescriptionDef(), description);
    EXPECT_EQ(N(wivValD_GetName(PlanModel_GetPlacemarkTypeDef())), "PlacemarkTypeField");
    CPlaceMark* mark = AddPlacemarkAt(NewPlan("Plan"), "Mark", nullptr, {0, 0});
    mark->SetDescription(u"Shade");
    // Reading through the definition itself shows that SetDescription stores its text under this
    // very definition.
    EXPECT_EQ(N(wivVal_GetText(wivObj_GetValue(description, mark->GetPOI()))), "Shade");

    plans.clear();
    mgr.CloseActiveProject();
    // A kept definition belongs to the store of the closed project, so it must be dropped with it;
    // otherwise this call would hand out a dead pointer.
    EXPECT_EQ(PlanModel_GetDescriptionDef(), nullptr);
    std::u16string other = u"Other";
    int32_t result = -1;
    ASSERT_NE(mgr.CreateNewProject(other, result), nullptr);
    // The new project gets a definition of its own. It is not compared with the old pointer, since
    // a freed address may be used again.
    wivFieldDef_C* again = PlanModel_GetDescriptionDef();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(wivValD_GetParentType(again), PlanModel_GetPlaceMarkType());
}

// More than five hundred routes and placemarks: a removed plan leaves nothing in the store.
TEST_F(PlanModelTest, RemovingAPlanDeletesAllItHolds) {
    CPlanProject* plan = NewPlan("Big");
    CPlanProject* kept = NewPlan("Kept");
    kept->AddNewRoute(false);
    AddPlacemarkAt(kept, "Stay", nullptr, {0, 0});
    constexpr int kMany = 503;
    for (int i = 0; i < kMany; ++i) {
        // Plain and along-road routes alternate, so the removal meets both kinds.
        plan->AddNewRoute(i % 2 == 0);
        AddPlacemarkAt(plan, "P" + std::to_string(i), nullptr, {0, 0});
    }
    const std::string poiCount = "SELECT count(*) FROM POI WHERE fZero = 0;";
    const std::string lineCount = "SELECT count(*) FROM Line WHERE fZero = 0;";
    // Two plans, the kept placemark and 503 more make 506 points, since each plan is itself stored
    // as one.
    EXPECT_EQ(Sql(poiCount), std::to_string(2 + 1 + kMany) + "\n");
    // Every route stores two lines, a plain one included: two for the kept route and 1006 for the
    // rest make 1008.
    EXPECT_EQ(Sql(lineCount), std::to_string(2 + 2 * kMany) + "\n");

    PlanList_RemovePlan(plans, plan);
    EXPECT_EQ(Names(plans), (std::vector<std::string>{"Kept"}));
    // The plan object can still be asked after its removal, but it no longer has a stored point.
    EXPECT_EQ(plan->GetPOI(), nullptr);
    // What remains is the kept plan's own point and its placemark; the two lines counted next
    // belong to its route.
    EXPECT_EQ(Sql(poiCount), "2\n");
    EXPECT_EQ(Sql(lineCount), "2\n");
    // A fresh load shows that the kept plan is still whole and that nothing of the removed one
    // comes back.
    PlanList loaded;
    PlanModel_LoadAll(loaded);
    ASSERT_EQ(Names(loaded), (std::vector<std::string>{"Kept"}));
    EXPECT_EQ(loaded[0]->GetRoutes().size(), 1u);
    EXPECT_EQ(loaded[0]->GetPlacemarks().size(), 1u);
}

}  // namespace
}  // namespace plannertest
