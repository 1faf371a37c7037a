/*
 * Writes unusable texts into the fields of routes and placemarks, loads the same project into a
 * second plan list and checks what the loaded objects make of them. The objects made first stay
 * alive beside the loaded ones; their lines and points are the keys by which FindPlanRoute and
 * FindPlaceMark give the loaded counterparts. The stored rows are compared before and after
 * loading. Further tests read and rewrite the list of failed legs on a single route, and load a
 * thousand plans to check their order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "planner/plan_model.h"
#include "planner/plan_route.h"
#include "store/objects/line.h"
#include "tests/planner/planner_fixture.h"

namespace plannertest {
namespace {

using DamagedFieldsTest = PlannerTest;

// The id as decimal text, the form in which a field refers to another object.
std::u16string Id(const wivObject_C* obj) {
    return U(std::to_string(wivObj_GetId(obj)));
}

// Compares addresses, so a route of the first list does not count as part of the loaded plan even
// if both stand for the same line.
bool InPlan(const CPlanProject* plan, const CPlanRoute* route) {
    for (auto& r : plan->GetRoutes()) {
        if (r.get() == route) return true;
    }
    return false;
}

// Fields that hold no numbers, numbers out of range, or ids of the wrong objects load by the
// same rules as sound ones, and loading writes nothing.
TEST_F(DamagedFieldsTest, LoadByTheRulesAndRewriteNothing) {
    CPlanProject* plan = NewPlan("Plan");
    // Spare lines, so that line ids run past the plan's point of interest id.
    for (int i = 0; i < 4; ++i) plan->AddNewRoute(false)->SetName(u"Spare");
    // An undamaged route, which has to keep its placemark and its sections among the damaged ones.
    CPlanRoute* good = plan->AddNewRoute(true);
    good->SetName(u"Good");
    AddEquatorVertices(good->GetActiveLine(), 3);
    CPlaceMark* mark = AddPlacemarkAt(plan, "Mark", good, {0.05, 1});
    // No number at the start reads as 0, and the arrival below the range of int becomes the
    // smallest int.
    mark->SetAttr(u"FinderNum", u"x7");
    mark->SetAttr(u"ArriveTimeField_0", u"-99999999999");
    CPlaceMark* stray = AddPlacemarkAt(plan, "Stray", nullptr, {0, 0});
    // A plan id that is no number leaves the placemark loaded but in no plan, so the loaded plan
    // lists one placemark, not two.
    stray->SetAttr(u"PMPlanProjectID", u"zz");

    // An empty text stands for the id of the route's own line, which is known only once the route
    // exists. The two flags are what the route must be after loading.
    struct Case {
        const char* name;
        const char16_t* field;
        std::u16string text;
        bool inPlan;
        bool alongRoad;
    };
    // If this line had the plan's id, the case PlanIsALine would name the real plan and prove
    // nothing. The next check makes sure of the opposite for CompanionIsAPoint: its id does name a
    // line.
    CPlanRoute* spare = plan->GetRoutes()[3].get();
    ASSERT_NE(wivObj_GetId(spare->GetLine()), wivObj_GetId(plan->GetPOI()));
    ASSERT_EQ(wivObj_GetId(plan->GetRoutes()[0]->GetLine()), wivObj_GetId(plan->GetPOI()));
    // A bad companion id costs only the road, a bad plan id only the place in the plan; bad times
    // or a long description cost neither.
    const std::vector<Case> cases = {
        // Ids count per kind: the plan's point of interest has the id of the first spare line,
        // which is a route, no companion.
        {"CompanionIsAPoint", u"AlongRoadLineID", Id(plan->GetPOI()), true, false},
        {"CompanionIsItself", u"AlongRoadLineID", u"", true, false},
        {"CompanionNoNumber", u"AlongRoadLineID", u"line", true, false},
        {"PlanNoNumber", u"PlanProjectID", u"abc", false, true},
        {"PlanIsALine", u"PlanProjectID", Id(spare->GetLine()), false, true},
        {"PlanTenDigits", u"PlanProjectID", u"9999999999", false, true},
        {"StartTwoNumbers", u"StartDateTime", u"2024 3", true, true},
        {"StartTenDigits", u"StartDateTime", u"9999999999 99999999999 5 -9999999999 9999999999 0",
         true, true},
        {"ArriveTenDigits", u"ArriveTimeField", u"9999999999", true, true},
        {"LongDescription", u"Description", std::u16string(10240, u'd'), true, true},
    };
    std::vector<CPlanRoute*> routes;
    for (const Case& c : cases) {
        CPlanRoute* route = plan->AddNewRoute(true);
        route->SetName(U(c.name));
        // Both lines get vertices, so the route has a section to build whether or not it loads as
        // one along roads.
        AddEquatorVertices(route->GetLine(), 2);
        AddEquatorVertices(route->GetActiveLine(), 2);
        route->SetAttr(c.field, c.text.empty() ? Id(route->GetLine()) : c.text);
        routes.push_back(route);
    }

    // Rows come in id order so that two dumps compare as text, and quote() keeps NULL apart from
    // an empty text.
    const std::string dump =
        "SELECT fID, fStartType, fStartID, fEndID, quote(fValue) FROM Val WHERE fZero = 0 "
        "ORDER BY fID; SELECT fID, fName, fRealLong, fRealLati, fAltitude FROM POI "
        "WHERE fZero = 0 ORDER BY fID; SELECT fID, fName FROM Line WHERE fZero = 0 ORDER BY fID;";
    // Sql commits before it asks, so a write made by the loading would show up in the second dump.
    const std::string before = Sql(dump);
    PlanList loaded;
    PlanModel_LoadAll(loaded);
    EXPECT_EQ(Sql(dump), before);

    ASSERT_EQ(loaded.size(), 1u);
    CPlanProject* again = loaded[0].get();
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        CPlanRoute* route = FindPlanRoute(routes[i]->GetLine());
        ASSERT_NE(route, nullptr);  // built and registered, in a plan or not
        EXPECT_EQ(InPlan(again, route), cases[i].inPlan);
        EXPECT_EQ(route->IsAlongRoad(), cases[i].alongRoad);
        EXPECT_EQ(route->GetAttr(cases[i].field),
                  cases[i].text.empty() ? Id(route->GetLine()) : cases[i].text);
        // A schedule over whatever the fields hold.
        EXPECT_EQ(route->BuildSections().size(), 1u);
    }
    // Indexes 6 and 7 are the places of StartTwoNumbers and StartTenDigits among the cases.
    // Numbers missing from the text read as 0.
    const PlanDateTime two = FindPlanRoute(routes[6]->GetLine())->GetStartDateTime();
    EXPECT_EQ(std::vector<int>({two.year, two.month, two.day, two.hour, two.minute}),
              std::vector<int>({2024, 3, 0, 0, 0}));
    const PlanDateTime ten = FindPlanRoute(routes[7]->GetLine())->GetStartDateTime();
    EXPECT_EQ(ten.year, 2147483647);
    // The fourth number, -9999999999, is held at the smallest int. It is written as a difference
    // because 2147483648 does not fit an int.
    EXPECT_EQ(ten.hour, -2147483647 - 1);

    CPlaceMark* markAgain = FindPlaceMark(mark->GetPOI());
    ASSERT_NE(markAgain, nullptr);
    EXPECT_EQ(markAgain->GetFinderNum(), 0);
    EXPECT_EQ(markAgain->GetRoute(), FindPlanRoute(good->GetLine()));
    EXPECT_EQ(markAgain->GetArriveTime(0), -2147483647 - 1);
    EXPECT_EQ(FindPlaceMark(stray->GetPOI())->GetPlan(), nullptr);
    EXPECT_EQ(again->GetPlacemarks().size(), 1u);
    EXPECT_FALSE(FindPlanRoute(good->GetLine())->BuildSections().empty());
}

// The legs of a route along roads that follow no road: a sound field reads back as written, and
// of a damaged one only its sound entries are read.
TEST_F(DamagedFieldsTest, LegsWithoutARoadReadTheirSoundEntries) {
    using F = RouteFailure;
    // An entry is a leg, a reason and, for no-road, a number. Dropped are no-road without a number
    // or with 2, unknown reasons, legs that are negative or no number, and legs not above the last
    // one kept: after leg 2, a second 2 and a 1 go, 4 stays.
    const struct {
        const char16_t* text;
        std::vector<PlanFailedLeg> legs;
    } cases[] = {
        {u"", {}},
        {u"0 no-way", {{0, F::kNoWay, -1}}},
        {u"1 no-road 1;3 no-data", {{1, F::kNoRoad, 1}, {3, F::kNoData, -1}}},
        {u"2 no-road 0;2 no-way;1 no-way;4 timeout", {{2, F::kNoRoad, 0}, {4, F::kTimeout, -1}}},
        {u"1 no-road;2 no-road 2;3 no-road 1", {{3, F::kNoRoad, 1}}},
        {u"-1 no-way;x no-way;5 ok;6 lost;7 bad-data", {{7, F::kBadData, -1}}},
        {u";;8 no-engine;", {{8, F::kNoEngine, -1}}},
    };
    CPlanRoute* route = NewPlan("Plan")->AddNewRoute(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(N(c.text));
        route->SetAttr(u"RoutingFailedLegsField", c.text);
        EXPECT_EQ(route->GetFailedLegs(), c.legs);
        // Writing the sound entries back replaces the damaged text, and they must read the same
        // again.
        route->SetFailedLegs(c.legs);
        EXPECT_EQ(route->GetFailedLegs(), c.legs);
    }
    route->SetFailedLegs({});
    EXPECT_EQ(N(route->GetAttr(u"RoutingFailedLegsField")), "");
}

TEST_F(DamagedFieldsTest, AThousandPlansLoadInNameOrder) {
    constexpr int kPlans = 1000;
    // Created from 1000 down to 1, so that loading in order of creation would fail.
    for (int i = kPlans; i > 0; --i) {
        char name[16];
        // The zeros in front make the order of the texts that of the numbers; without them "Plan
        // 1000" would come before "Plan 2".
        std::snprintf(name, sizeof name, "Plan %04d", i);
        ASSERT_NE(NewPlan(name), nullptr);
    }
    PlanList loaded;
    PlanModel_LoadAll(loaded);
    ASSERT_EQ(loaded.size(), static_cast<size_t>(kPlans));
    EXPECT_EQ(N(loaded.front()->GetName()), "Plan 0001");
    EXPECT_EQ(N(loaded.back()->GetName()), "Plan 1000");
    for (size_t i = 1; i < loaded.size(); ++i)
        ASSERT_LT(loaded[i - 1]->GetName(), loaded[i]->GetName());
}

}  // namespace
}  // namespace plannertest
