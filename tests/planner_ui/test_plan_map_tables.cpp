// The planner map page's tables without the browser: the command order, the page of a language,
// the location text, the page's colours and the arguments that draw placemarks and routes.
#include <gtest/gtest.h>

#include "app/program_resources.h"
#include "planner/place_mark.h"
#include "planner/plan_route.h"
#include "planner/ui/plan_map_tables.h"
#include "tests/planner/planner_fixture.h"
#include "webmap/coordinate_text.h"
#include "webmap/map_page_language.h"

namespace plannertest {
namespace {

// The test pins positions as well as the count: a command added, dropped or moved among the 16
// shifts an index here, so the table and these lines have to change together.
TEST(PlanMapTables, CommandsInTheirSearchOrder) {
    std::vector<std::u16string> names(std::begin(kPlanMapCommands), std::end(kPlanMapCommands));
    ASSERT_EQ(names.size(), 16u);
    EXPECT_EQ(names.front(), u"mapMouseMove");
    EXPECT_EQ(names[2], u"userAddPlacemark");
    EXPECT_EQ(names[12], u"onInitGMap");
    EXPECT_EQ(names.back(), u"showDebugMessage");
}

// A display language of 0 leaves the choice to the user's language, so 0 with 0x0404 gives index
// 2. A display language that is set wins: 1042 with 0x0409 gives 11. A user language without a
// table, 0x0405, falls back to index 0 and the EN script.
TEST(PlanMapTables, LanguageIndexChoosesPageAndStringTable) {
    const struct {
        uint16_t display;
        uint16_t user;
        int index;
        std::u16string page;
        std::u16string script;
    } cases[] = {
        {0, 0x0404, 2, u"plannerMain_Pellamoor.htm", u"web/js/gmap/stbl/TraditionalChinese.js"},
        {2052, 0x0409, 1, u"plannerMain_Pellamoor_CN.htm",
         u"web/js/gmap/stbl/SimplifiedChinese.js"},
        {0, 0x0405, 0, u"plannerMain_Pellamoor.htm", u"web/js/gmap/stbl/EN.js"},
        {1042, 0x0409, 11, u"plannerMain_Pellamoor.htm", u"web/js/gmap/stbl/Korean.js"},
    };
    // The index found first is the key to both lookups, so a wrong index shows up as a wrong page
    // or script as well.
    for (const auto& c : cases) {
        const int index = MapLanguageId(c.display, c.user);
        EXPECT_EQ(index, c.index) << c.display;
        EXPECT_EQ(PlanMapPageFile(index), c.page);
        EXPECT_EQ(GetMapLanguageScript(index), c.script);
    }
}

// Unit 0 splits the fraction into minutes and seconds, so 25.5 becomes 25 degrees 30'0", and unit
// 1 writes six decimals. Both texts end in padding spaces that belong to the expected value.
TEST(PlanMapTables, LocationTextInBothUnits) {
    // GTS_BINARY_DIR must be set in the environment, because a std::string cannot be built from
    // the null that getenv returns otherwise.
    SetProgramResourceFolder(std::string(getenv("GTS_BINARY_DIR")) + "/resources/");
    EXPECT_EQ(LocationIndicatorText(25.5, 121.25, 0),
              u"Latitude: 25\u00B030'0\"N \t Longitude: 121\u00B015'0\"E            ");
    EXPECT_EQ(LocationIndicatorText(25.5, 121.25, 1),
              u"Latitude: 25.500000\u00B0 \t Longitude: 121.250000\u00B0            ");
    SetProgramResourceFolder("");
}

// The page writes red first and the number holds blue highest, so the bytes change places: #123456
// becomes 0x563412. Text without the hash, with a wrong digit or of the wrong length gives 0,
// which is also the value of black.
TEST(PlanMapTables, PageColours) {
    const struct {
        std::u16string text;
        uint32_t bgr;
    } cases[] = {
        {u"#ff0000", 0x0000FF},
        {u"#00FF00", 0x00FF00},
        {u"#123456", 0x563412},
        {u"ff0000", 0},
        {u"#", 0},
        {u"#12x456", 0},
        {u"", 0},
        {u"#ffffffffff", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlanMapColorToBgr(c.text), c.bgr) << std::string(c.text.begin(), c.text.end());
    }
}

using PlanMapArgs = PlannerTest;

// The length of the argument list carries meaning: a finder number adds a third argument to a
// placemark, and a route along roads adds a fourth to a route.
TEST_F(PlanMapArgs, PlacemarkAndRouteArguments) {
    CPlanProject* plan = NewPlan("Trip");
    CPlanRoute* route = plan->AddNewRoute(false);
    AddEquatorVertices(route->GetLine(), 3);
    route->SetDescription(u"</script><img onerror=x>");
    CPlaceMark* finder = AddPlacemarkAt(plan, "Finder", route, {0.1, 1});
    finder->SetFinderNum(true, 3);
    CPlaceMark* loose = AddPlacemarkAt(plan, "Loose", nullptr, {2, 2});

    std::vector<std::u16string> args = PlacemarkPageArgs(finder, nullptr);
    ASSERT_EQ(args.size(), 3u);
    EXPECT_NE(args[0].find(u"'name'"), std::u16string::npos);
    EXPECT_EQ(args[1], u"true");
    EXPECT_EQ(args[2], u"3");
    args = PlacemarkPageArgs(loose, nullptr);
    ASSERT_EQ(args.size(), 2u);
    EXPECT_EQ(args[1], u"false");

    // The description comes out exactly as typed, markup included, so quoting it for a script is
    // left to whoever builds the call.
    args = RoutePageArgs(route);
    ASSERT_EQ(args.size(), 3u);
    EXPECT_NE(args[0].find(u"'pathAry'"), std::u16string::npos);
    EXPECT_EQ(args[1], u"</script><img onerror=x>");
    EXPECT_EQ(args[2], u"false");

    // The waypoints and the road path are separate lines of one route; the path goes last as a
    // record of its own.
    CPlanRoute* road = plan->AddNewRoute(true);
    AddEquatorVertices(road->GetLine(), 2);
    wivLine_C* along = nullptr;
    ASSERT_TRUE(road->GetAlongRoadLine(&along));
    AddEquatorVertices(along, 4);
    args = RoutePageArgs(road);
    ASSERT_EQ(args.size(), 4u);
    EXPECT_EQ(args[2], u"true");
    EXPECT_NE(args[3].find(u"'pathAry'"), std::u16string::npos);
}

}  // namespace
}  // namespace plannertest
