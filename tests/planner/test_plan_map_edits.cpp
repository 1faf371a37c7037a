// The plan edits behind the planner map's commands, without the page: what each writes into the
// store (read back with sqlite3), the page's point arrays they are fed, and what they refuse.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/json_reader.h"
#include "base/json_value.h"
#include "planner/plan_map_args.h"
#include "planner/plan_map_edits.h"
#include "store/objects/line.h"
#include "store/objects/poi.h"
#include "store/objects/visual_style.h"
#include "store/objects/waypoint.h"
#include "store/terrain/elevation_tiles.h"
#include "tests/planner/planner_fixture.h"

namespace plannertest {
namespace {

// Parses the text and hands the value tree to the caller. A parse error fails the test with the
// text shown, so even the inputs meant to be refused later must be well-formed JSON.
std::unique_ptr<quvoJsonValue_C> Json(const std::string& text) {
    quvoJsonReader_C reader;
    std::unique_ptr<quvoJsonValue_C> value(reader.ParseA(text.c_str()));
    EXPECT_EQ(reader.GetErrorCount(), 0) << text;
    return value;
}

// A place given in km from (0, 0), as the page sends it, altitude none.
wivGeoPos At(KmPoint p) {
    wivGeoPos pos;
    // wivGeoPos_Set takes the longitude before the latitude; -5000.0 is the altitude that stands
    // for none.
    wivGeoPos_Set(pos, p.east * kDegPerKm, p.north * kDegPerKm, -5000.0);
    return pos;
}

// Walks the line in memory from its first waypoint until there is no next one, so the order of the
// points is checked too. StoredPoints asks the database for the same line instead.
std::vector<wivGeoPos> Points(wivLine_C* line) {
    std::vector<wivGeoPos> points;
    for (wivWayPoint_C* wp = wivLine_GetFirstWayPoint(line); wp; wp = wivWayPoint_GetNext(wp, -1))
        points.push_back(wivWayPoint_GetGeoPos(wp));
    return points;
}

// The count is the collector's return value; the list is filled because the call needs somewhere
// to put the view points.
int CountVPs(const CPlaceMark* placeMark) {
    wivObjList vps;
    return wivPOI_CollectVPs(placeMark->GetPOI(), vps);
}

// Each test starts with the plan "Trip" and one plain route whose four vertices lie on the equator
// at 0, 1, 2 and 3 km east. A placemark near the equator therefore snaps to the closest whole
// kilometre, and its distance along the route is that same number.
class PlanMapEditsTest : public PlannerTest {
  protected:
    // The base set-up comes first because plans and routes can be made only while a project is
    // open.
    void SetUp() override {
        PlannerTest::SetUp();
        plan = NewPlan("Trip");
        route = plan->AddNewRoute(false);
        AddEquatorVertices(route->GetLine(), 4);
    }

    // The stored waypoints of a line, counted by sqlite3.
    std::string StoredPoints(wivLine_C* line) {
        // Rows count only while fZero is 0. The result keeps sqlite3's line end, which is why
        // expected values read "3\n".
        return Sql("SELECT count(*) FROM WP WHERE fZero = 0 AND fParentID = " +
                   std::to_string(wivObj_GetId(line)) + ";");
    }
    // The columns go into the SELECT as written, so several may be asked for at once; their values
    // come back joined by a bar, as in "46.05|8.05|420.0\n".
    std::string StoredPoi(CPlaceMark* mark, const std::string& columns) {
        return Sql("SELECT " + columns +
                   " FROM POI WHERE fID = " + std::to_string(wivObj_GetId(mark->GetPOI())) + ";");
    }

    // Both pointers are borrowed from the plan list of the fixture and must not be used after a
    // test clears that list.
    CPlanProject* plan = nullptr;
    CPlanRoute* route = nullptr;
};

TEST(PlanMapArgs, PagePointsAreReadInOrderOrRefusedWhole) {
    const std::string two = R"([{"Lat":1.5,"Lng":-2},{"Lng":3}])";
    // Builds an array of n equal points, with a comma before each but the first, to reach both
    // sides of the 100000 point limit.
    auto many = [](int n) {
        std::string text = "[";
        for (int i = 0; i < n; ++i) text += i ? ",{\"Lat\":1,\"Lng\":1}" : "{\"Lat\":1,\"Lng\":1}";
        return text + "]";
    };
    struct Case {
        std::string json;
        bool read;
        size_t count;
    };
    // One bad element refuses the whole array: a number in place of an object, a text latitude, or
    // a coordinate beyond 90 or 180 degrees, even when the points before it are good. An empty
    // array is valid and differs from a refusal only in the returned flag.
    const Case cases[] = {
        {two, true, 2},
        {"[]", true, 0},
        {many(100000), true, 100000},
        {many(100001), false, 0},
        {"{}", false, 0},
        {"\"x\"", false, 0},
        {R"([{"Lat":1,"Lng":1},5])", false, 0},
        {R"([{"Lat":"a","Lng":1}])", false, 0},
        {R"([{"Lat":90.5,"Lng":0}])", false, 0},
        {R"([{"Lat":0,"Lng":-180.01}])", false, 0},
        {R"([{"Lat":1,"Lng":1},{"Lat":1e308,"Lng":0}])", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json.substr(0, 60));
        // The seven points left in the list must be gone after either outcome: a read replaces
        // them and a refusal empties the list.
        std::vector<wivGeoPos> points(7);
        EXPECT_EQ(ReadPagePoints(Json(c.json).get(), points), c.read);
        EXPECT_EQ(points.size(), c.count);
    }
    std::vector<wivGeoPos> points;
    EXPECT_FALSE(ReadPagePoints(nullptr, points));
    ASSERT_TRUE(ReadPagePoints(Json(two).get(), points));
    EXPECT_EQ(points[0].lat, 1.5);
    EXPECT_EQ(points[0].lon, -2);
    // The page sends no altitude, so the reader fills in the none value.
    EXPECT_EQ(points[0].alt, -5000.0);
    // A missing latitude reads 0.
    EXPECT_EQ(points[1].lat, 0);
    EXPECT_EQ(points[1].lon, 3);
}

// Valid ids run from 1 to 4294967295. One more would wrap to 0 if it were cut to 32 bits, so the
// range has to be checked before narrowing; texts, fractions and a missing Id are refused as well.
TEST(PlanMapArgs, IdsAreWholeStoreIds) {
    const std::pair<const char*, bool> cases[] = {
        {R"({"Id":5})", true},    {R"({"Id":4294967295})", true},
        {R"({"Id":"5"})", false}, {R"({"Id":0})", false},
        {R"({"Id":1.5})", false}, {R"({"Id":4294967296})", false},
        {R"({"Id":-3})", false},  {"{}", false},
    };
    for (const auto& [json, valid] : cases) {
        uint32_t id = 0;
        EXPECT_EQ(PageId(*Json(json), id), valid) << json;
    }
    // The largest id does not fit a signed 32-bit integer, so reading it back exactly shows that
    // it is not squeezed through one.
    uint32_t id = 0;
    ASSERT_TRUE(PageId(*Json(R"({"Id":4294967295})"), id));
    EXPECT_EQ(id, 4294967295u);
}

TEST_F(PlanMapEditsTest, AddedPlacemarkTakesTheWholeRecord) {
    PlacemarkPropData data;
    data.name = u"Hut";
    // The place is 0.05 km north and 2.1 km east, so the nearest vertex is the one at 2 km.
    data.latitude = 0.05 * kDegPerKm;
    data.longitude = 2.1 * kDegPerKm;
    data.altitude = 812;
    data.description = u"Water all year";
    data.finderNum = 4;
    data.route = route;
    CPlaceMark* hut = PlanEdit_AddPlacemark(*plan, data);
    ASSERT_NE(hut, nullptr);
    ASSERT_EQ(plan->GetPlacemarks().size(), 1u);
    EXPECT_EQ(hut->GetPlan(), plan);
    EXPECT_EQ(hut->GetRoute(), route);
    EXPECT_NEAR(hut->GetDistanceAlong(), 2.0, 0.01);
    EXPECT_EQ(CountVPs(hut), 1);
    EXPECT_EQ(N(hut->GetName()), "Hut");
    EXPECT_EQ(Field(hut->GetPOI(), "FinderNum"), "4");
    EXPECT_EQ(Field(hut->GetPOI(), "Description"), "Water all year");
    // The route is stored as the id of its line. The key is spelled as the store has it and must
    // match letter for letter.
    EXPECT_EQ(Field(hut->GetPOI(), "PLACEMARK_ASSOCATED_ROUTE_ID"),
              std::to_string(wivObj_GetId(route->GetLine())));
    // Snapping changes the latitude and longitude but leaves the given altitude alone.
    EXPECT_EQ(StoredPoi(hut, "fAltitude"), "812.0\n");

    // A route of another plan, and a removed one, are no place for it: it stays where it was put.
    CPlanProject* other = NewPlan("Other");
    CPlanRoute* foreign = other->AddNewRoute(false);
    // The foreign route gets vertices, so it is turned down for belonging to another plan and not
    // for lack of a place to snap to.
    AddEquatorVertices(foreign->GetLine(), 2);
    CPlanRoute* removed = plan->AddNewRoute(false);
    plan->RemoveRoute(removed);
    data.finderNum = 0;
    for (CPlanRoute* offered : {foreign, removed}) {
        data.route = offered;
        CPlaceMark* camp = PlanEdit_AddPlacemark(*plan, data);
        ASSERT_NE(camp, nullptr);
        EXPECT_EQ(camp->GetRoute(), nullptr);
        EXPECT_EQ(CountVPs(camp), 0);
        EXPECT_EQ(Field(camp->GetPOI(), "PLACEMARK_ASSOCATED_ROUTE_ID"), "0");
        EXPECT_EQ(Field(camp->GetPOI(), "FinderNum"), "0");
        // The longitude is compared exactly: it is still 2.1 km east, where a snap would have made
        // it 2.
        EXPECT_EQ(wivPOI_GetGeoPos(camp->GetPOI()).lon, data.longitude);
    }
    EXPECT_EQ(plan->GetPlacemarks().size(), 3u);
    EXPECT_TRUE(other->GetPlacemarks().empty());
}

TEST_F(PlanMapEditsTest, PropertiesOpenFromThePlacemarkAndOnlyTheEditsComeBack) {
    CPlaceMark* hut = AddPlacemarkAt(plan, "Hut", route, {0.1, 1}, 40);
    hut->SetFinderNum(true, 3);
    hut->SetDescription(u"Dry");
    // The placemark was put 0.1 km north of the route, so the position it has now is that of the
    // vertex and not the one given.
    const wivGeoPos snapped = wivPOI_GetGeoPos(hut->GetPOI());

    PlacemarkPropData data = PlanEdit_PlacemarkData(*hut);
    EXPECT_EQ(N(data.name), "Hut");
    EXPECT_EQ(data.latitude, snapped.lat);
    EXPECT_EQ(data.longitude, snapped.lon);
    // The placemark was made with altitude 40, yet the record for the dialog carries the none
    // value.
    EXPECT_EQ(data.altitude, -5000.0);
    EXPECT_EQ(N(data.description), "Dry");
    EXPECT_EQ(data.finderNum, 3);
    EXPECT_EQ(data.route, route);

    data.name = u"Shelter";
    data.description = u"Water in spring";
    data.finderNum = 0;
    data.route = nullptr;
    // This far-off position goes into the edited record to show that applying it leaves the
    // placemark where it is.
    data.latitude = 10;
    data.longitude = 10;
    PlanEdit_ApplyPlacemarkData(*hut, data);
    EXPECT_EQ(N(hut->GetName()), "Shelter");
    EXPECT_EQ(Field(hut->GetPOI(), "Description"), "Water in spring");
    EXPECT_EQ(Field(hut->GetPOI(), "FinderNum"), "0");
    EXPECT_EQ(Field(hut->GetPOI(), "PLACEMARK_ASSOCATED_ROUTE_ID"), "0");
    EXPECT_EQ(hut->GetRoute(), nullptr);
    // Leaving the route also takes away the view point that tied the placemark to its vertex.
    EXPECT_EQ(CountVPs(hut), 0);
    // The dialog shows the position; it does not move the placemark.
    EXPECT_EQ(wivPOI_GetGeoPos(hut->GetPOI()).lat, snapped.lat);
    EXPECT_EQ(wivPOI_GetGeoPos(hut->GetPOI()).lon, snapped.lon);

    // Back onto the route; a finder number below 1 opens as none.
    data.route = route;
    PlanEdit_ApplyPlacemarkData(*hut, data);
    EXPECT_EQ(hut->GetRoute(), route);
    EXPECT_EQ(CountVPs(hut), 1);
    // A negative number can be set on the placemark itself; it is brought to 0 when the record for
    // the dialog is filled.
    hut->SetFinderNum(true, -2);
    EXPECT_EQ(PlanEdit_PlacemarkData(*hut).finderNum, 0);
}

TEST_F(PlanMapEditsTest, MovedPlacemarkTakesTheGroundHeightAndSnapsAgain) {
    // The tile covers the cell from 8 degrees east and 46 north, which holds the point 46.05, 8.05
    // used below. Its height of 420 must replace the altitude 0 the camp starts with.
    PutTile(tmp.File("grid"), "e008/n46/000_000.dt", 420);
    // The tile cache is one instance shared by the whole process, so a path set here stays in
    // force until it is set again.
    DtedTileCache::Instance().SetWorkspacePath(tmp.File("grid"));
    CPlaceMark* camp = plan->AddPlacemark(u"Camp", nullptr, 1, 1, 0);
    ASSERT_TRUE(PlanEdit_MovePlacemark(*camp, 46.05, 8.05));
    EXPECT_EQ(wivPOI_GetGeoPos(camp->GetPOI()).lat, 46.05);
    EXPECT_EQ(wivPOI_GetGeoPos(camp->GetPOI()).lon, 8.05);
    EXPECT_EQ(StoredPoi(camp, "fRealLati, fRealLong, fAltitude"), "46.05|8.05|420.0\n");
    DtedTileCache::Instance().SetWorkspacePath("");

    // On a route it snaps to the vertex nearest its new place and keeps one view point there.
    CPlaceMark* hut = AddPlacemarkAt(plan, "Hut", route, {0.1, 1});
    ASSERT_NEAR(hut->GetDistanceAlong(), 1.0, 0.01);
    // From 2.9 km east the vertex at 3 km is nearest, and the 0.2 km north vanish because the
    // route runs along the equator.
    ASSERT_TRUE(PlanEdit_MovePlacemark(*hut, 0.2 * kDegPerKm, 2.9 * kDegPerKm));
    EXPECT_EQ(hut->GetRoute(), route);
    EXPECT_NEAR(hut->GetDistanceAlong(), 3.0, 0.01);
    EXPECT_EQ(wivPOI_GetGeoPos(hut->GetPOI()).lat, 0);
    EXPECT_NEAR(wivPOI_GetGeoPos(hut->GetPOI()).lon, 3 * kDegPerKm, 1e-12);
    EXPECT_EQ(CountVPs(hut), 1);

    // A place off the globe moves nothing.
    const std::string before = StoredPoi(hut, "fRealLati, fRealLong, fAltitude");
    // NAN is false in every comparison, so a check that only asks whether a value is too small or
    // too large would let it through; the range test has to refuse it as well.
    for (const auto& [lat, lon] :
         std::vector<std::pair<double, double>>{{90.5, 0}, {0, -181}, {NAN, 0}, {0, INFINITY}}) {
        EXPECT_FALSE(PlanEdit_MovePlacemark(*hut, lat, lon)) << lat << " " << lon;
    }
    EXPECT_EQ(StoredPoi(hut, "fRealLati, fRealLong, fAltitude"), before);
    EXPECT_NEAR(hut->GetDistanceAlong(), 3.0, 0.01);
}

TEST_F(PlanMapEditsTest, DrawnLineBecomesAStyledRouteThroughItsPoints) {
    LinePropData data;
    data.name = u"Ridge";
    data.color = 0x0000FF;  // red
    data.width = 6;
    data.description = u"Steep";
    // A KmPoint is written north first, then east, so this line runs 1 km north of the equator
    // from 0 to 3 km east.
    const std::vector<wivGeoPos> drawn = {At({1, 0}), At({1, 1}), At({1, 3})};
    CPlanRoute* ridge = PlanEdit_AddLine(*plan, data, drawn);
    ASSERT_NE(ridge, nullptr);
    // The new route goes to the end of the list, behind the one from SetUp.
    EXPECT_EQ(plan->GetRoutes().back().get(), ridge);
    EXPECT_FALSE(ridge->IsAlongRoad());
    EXPECT_EQ(N(ridge->GetName()), "Ridge");
    EXPECT_EQ(Field(ridge->GetLine(), "Description"), "Steep");
    const std::vector<wivGeoPos> points = Points(ridge->GetLine());
    ASSERT_EQ(points.size(), 3u);
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(points[i].lon, drawn[i].lon) << i;
        EXPECT_EQ(points[i].lat, drawn[i].lat) << i;
    }
    EXPECT_EQ(StoredPoints(ridge->GetLine()), "3\n");
    uint8_t r = 0, g = 0, b = 0, a = 0;
    wivVStyle_GetColor(wivLine_GetVStyle(ridge->GetLine()), &r, &g, &b, &a);
    // Red sits in the lowest byte of the colour, so 0x0000FF reads back as red 255; the alpha is
    // full although the record has none.
    EXPECT_EQ((std::vector<int>{r, g, b, a}), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(Sql("SELECT fVSWidth FROM VStyle WHERE fID = " +
                  std::to_string(wivObj_GetId(wivLine_GetVStyle(ridge->GetLine()))) + ";"),
              "6\n");

    // The dialog opens with what was stored, and the line's length.
    const LinePropData shown = PlanEdit_LineData(*ridge);
    EXPECT_EQ(N(shown.name), "Ridge");
    EXPECT_EQ(shown.color, 0x0000FFu);
    EXPECT_EQ(shown.width, 6);
    EXPECT_NEAR(shown.distance, 3.0, 0.01);
    EXPECT_EQ(N(shown.description), "Steep");

    // Redrawn without points, the line is empty.
    PlanEdit_ReshapeLine(*ridge, {});
    EXPECT_TRUE(Points(ridge->GetLine()).empty());
    EXPECT_EQ(StoredPoints(ridge->GetLine()), "0\n");
}

TEST_F(PlanMapEditsTest, RoadRouteKeepsTheUsersPointsAndTheRoadPathApart) {
    LinePropData data;
    data.name = u"My Route";
    data.width = 5;
    wivLine_C* along = nullptr;
    // The first list is the path along the road and the second the points the user set. Their
    // sizes differ, three against two, so a swap would show.
    CPlanRoute* road = PlanEdit_AddRoadRoute(*plan, data, {At({0, 0}), At({0.5, 1}), At({0, 2})},
                                             {At({0, 0}), At({0, 2})});
    ASSERT_NE(road, nullptr);
    ASSERT_TRUE(road->GetAlongRoadLine(&along));
    EXPECT_EQ(Points(road->GetLine()).size(), 2u);
    EXPECT_EQ(Points(along).size(), 3u);
    EXPECT_EQ(StoredPoints(along), "3\n");
    EXPECT_EQ(N(wivObj_GetName(along)), "My Route");
    // The style is the route line's own: the road path keeps its own width.
    EXPECT_EQ(wivLine_GetVStyle(road->GetLine())->fVSWidth, 5);
    EXPECT_NE(wivLine_GetVStyle(along)->fVSWidth, 5);

    // Both lists are replaced in one call, and an empty one clears its line without touching the
    // other.
    PlanEdit_ReshapeRoadRoute(*road, {At({0, 0}), At({0, 1})}, {});
    EXPECT_TRUE(Points(road->GetLine()).empty());
    EXPECT_EQ(Points(along).size(), 2u);
    EXPECT_EQ(StoredPoints(along), "2\n");
    EXPECT_EQ(StoredPoints(road->GetLine()), "0\n");
}

TEST_F(PlanMapEditsTest, WithoutAnOpenProjectNothingIsMade) {
    // The plan objects go before the project closes, because they point to objects of its store.
    plans.clear();
    mgr.CloseActiveProject();
    CPlanProject orphan;
    PlacemarkPropData mark;
    mark.name = u"Hut";
    mark.latitude = 1;
    mark.longitude = 1;
    EXPECT_EQ(PlanEdit_AddPlacemark(orphan, mark), nullptr);
    // The name, colour and points are no reason to refuse, so the null comes from the missing
    // project.
    EXPECT_EQ(PlanEdit_AddLine(orphan, LinePropData{}, {At({0, 0}), At({0, 1})}), nullptr);
    EXPECT_EQ(PlanEdit_AddRoadRoute(orphan, LinePropData{}, {At({0, 0})}, {At({0, 0})}), nullptr);
    // A refusal must not leave a half-made placemark or route in the plan's lists.
    EXPECT_TRUE(orphan.GetPlacemarks().empty());
    EXPECT_TRUE(orphan.GetRoutes().empty());
}

}  // namespace
}  // namespace plannertest
