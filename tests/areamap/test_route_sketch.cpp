// The route sketch over a project of its own and a view that maps a thousandth of a degree to a
// pixel: the entries it keeps, the rubber segments it gives and what it writes into a line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "areamap/route_sketch.h"
#include "store/objects/poi.h"
#include "store/objects/type_record.h"
#include "store/objects/view_point.h"
#include "tests/store/line_test_util.h"

namespace {

class FakeView : public RouteSketchView_A {
  public:
    SketchPoint SketchGeoToScreen(const wivGeoPos& pos) const override {
        return {int(std::lround(pos.lon * 1000)), int(std::lround(-pos.lat * 1000))};
    }
    wivGeoPos SketchScreenToGeo(const SketchPoint& p) const override {
        wivGeoPos pos;
        wivGeoPos_Set(pos, p.x / 1000.0, -p.y / 1000.0, kGeoNoValue);
        return pos;
    }
    wivMap_C* GetMapObject() const override { return map; }
    int GetZoomLevel() const override { return level; }

    wivMap_C* map = nullptr;
    int level = 17;
};

class RouteSketchTest : public testing::Test {
  protected:
    RouteSketchTest() {
        line = project.NewLine(u"Walk");
        // The middle point off the line between the ends, so that it shows at every fine level.
        points = project.Append(line, {{8.5, 47.3}, {8.51, 47.315}, {8.52, 47.32}});
        wivLine_ComputeLevels(line);
        view.map = wivObj_GetMapOrFirst(line);
    }
    wivPOI_C* Placemark(const char16_t* name, double lon, double lat, const wivMap_C* map) {
        if (!placeType)
            placeType = wivStore_CreateType(project.store(), u"Place", u"place.png", nullptr,
                                            nullptr, kKindPOI, false);
        return wivPOI_Create(&project.db, name, placeType, linetest::Px(int(lon * 1000), 0),
                             linetest::Pos(lon, lat), map, 0);
    }
    std::vector<SketchPoint> Points() const {
        std::vector<SketchPoint> out;
        for (const WayPoint_S& e : sketch.Entries()) out.push_back(sketch.ScreenPos(e));
        return out;
    }

    linetest::Project project;
    wivLine_C* line = nullptr;
    wivType_C* placeType = nullptr;
    std::vector<wivWayPoint_C*> points;
    FakeView view;
    RouteSketch sketch{view};
};

TEST_F(RouteSketchTest, APointRepeatedAtTheGrowingEndIsAddedOnce) {
    struct Case {
        int mode;
        std::vector<SketchPoint> added;
        std::vector<SketchPoint> kept;
    };
    const Case cases[] = {
        {RouteSketch::kAppend, {{1, 1}, {1, 1}, {2, 2}, {1, 1}}, {{1, 1}, {2, 2}, {1, 1}}},
        // New points go to the head, so the head is what a new point is compared with.
        {RouteSketch::kPrepend, {{1, 1}, {2, 2}, {2, 2}, {1, 1}}, {{1, 1}, {2, 2}, {1, 1}}},
    };
    for (const Case& c : cases) {
        // A line without points cannot be continued, but leaves the sketch in its mode.
        sketch.ContinueLine(project.NewLine(u"Empty"), nullptr, c.mode);
        ASSERT_TRUE(sketch.IsEmpty());
        for (const SketchPoint& p : c.added) sketch.AddPoint(p, nullptr);
        std::vector<SketchPoint> kept = Points();
        if (c.mode == RouteSketch::kPrepend) std::reverse(kept.begin(), kept.end());
        EXPECT_EQ(kept, c.kept) << c.mode;
    }
}

TEST_F(RouteSketchTest, APlacemarkOfAnotherMapAddsWhereItsPositionFalls) {
    wivPOI_C* own = Placemark(u"Own", 8.6, 47.4, nullptr);
    view.map = reinterpret_cast<wivMap_C*>(&view);  // another map than the placemark's
    sketch.AddPoint({5, 5}, own);
    ASSERT_EQ(sketch.Entries().size(), 1u);
    EXPECT_EQ(sketch.Entries().front().point, (SketchPoint{8600, -47400}));
    EXPECT_EQ(sketch.Entries().front().linked, own);
}

// A line's ends show at every level, so only a line without points shows none.
TEST_F(RouteSketchTest, ALineThatShowsNoPointCannotBeContinued) {
    EXPECT_FALSE(sketch.ContinueLine(project.NewLine(u"Empty"), nullptr, RouteSketch::kPrepend));
    EXPECT_TRUE(sketch.IsEmpty());
    EXPECT_EQ(sketch.GetMode(), RouteSketch::kPrepend);
    EXPECT_TRUE(sketch.ContinueLine(line, nullptr, RouteSketch::kAppend));
    EXPECT_EQ(sketch.Entries().size(), 3u);
}

TEST_F(RouteSketchTest, DraggingTheFirstPointRubberBandsToItsNextOnly) {
    ASSERT_TRUE(sketch.ContinueLine(line, points[0], RouteSketch::kMovePoint));
    ASSERT_EQ(sketch.Entries().size(), 2u);
    ASSERT_NE(sketch.Current(), nullptr);
    EXPECT_EQ(sketch.Current()->waypoint, points[0]);
    const std::vector<RouteSketch::Segment> segments = sketch.RubberSegments({100, 100});
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(segments[0].from, (SketchPoint{100, 100}));
    EXPECT_EQ(segments[0].to, (SketchPoint{8510, -47315}));

    ASSERT_TRUE(sketch.ContinueLine(line, points[1], RouteSketch::kMovePoint));
    EXPECT_EQ(sketch.RubberSegments({0, 0}).size(), 2u);
}

TEST_F(RouteSketchTest, NewPointsBeforeTheLineBecomeItsFirstAndSecond) {
    ASSERT_TRUE(sketch.ContinueLine(line, nullptr, RouteSketch::kPrepend));
    sketch.AddPoint({8480, -47280}, nullptr);  // the second new point
    sketch.AddPoint({8470, -47270}, nullptr);  // the first, added last at the head
    ASSERT_TRUE(sketch.CommitToLine());
    const std::vector<wivWayPoint_C*> chain = linetest::ChainOf(line);
    ASSERT_EQ(chain.size(), 5u);
    EXPECT_NEAR(wivWayPoint_GetGeoPos(chain[0]).lon, 8.47, 1e-9);
    EXPECT_NEAR(wivWayPoint_GetGeoPos(chain[1]).lon, 8.48, 1e-9);
    EXPECT_EQ(chain[2], points[0]);
    EXPECT_EQ(wivLine_GetFirstWayPoint(line), chain[0]);
}

TEST_F(RouteSketchTest, CommitLinksClickedPlacemarksAndDropsLostLinks) {
    wivPOI_C* hut = Placemark(u"Hut", 8.53, 47.33, wivObj_GetMapOrFirst(line));
    wivPOI_C* lake = Placemark(u"Lake", 8.5, 47.3, wivObj_GetMapOrFirst(line));
    wivVP_CreateAtWayPoint(project.store(), u"Lake", placeType, line, lake, points[0]);
    ASSERT_NE(wivWayPoint_GetFirstLinked(points[0]), nullptr);

    ASSERT_TRUE(sketch.ContinueLine(line, nullptr, RouteSketch::kAppend));
    ASSERT_EQ(sketch.Entries().front().linked, lake);
    // The entry of the first point loses its placemark; the new last point gets the hut.
    const_cast<WayPoint_S&>(sketch.Entries().front()).linked = nullptr;
    sketch.AddPoint({0, 0}, hut);
    ASSERT_TRUE(sketch.CommitToLine());
    EXPECT_EQ(wivWayPoint_GetFirstLinked(points[0]), nullptr);
    wivWayPoint_C* last = wivLine_GetLastWayPoint(line);
    ASSERT_NE(wivWayPoint_GetFirstLinked(last), nullptr);
    EXPECT_EQ(wivVP_GetPOI(wivWayPoint_GetFirstLinked(last)), hut);
}

}  // namespace
