// The running tracker's map edits see the maps' shared view: a point dragged after the web map
// changed its view takes the points that view hides, and gets its pixel from that view.
#include <gtest/gtest.h>

#include "app/map_viewport_link.h"
#include "app/track_cmd_object.h"
#include "tests/program/in_process_tracker.h"
#include "webmap/map_viewport.h"

namespace {

using apptest::InProcessTrackerTest;

// The line's point at the index, counting every point.
wivWayPoint_C* PointAt(const wivLine_C* line, int index) {
    wivWayPoint_C* wp = wivLine_GetFirstWayPoint(line);
    while (wp && index-- > 0) wp = wivWayPoint_GetNext(wp, kLevelNone);
    return wp;
}

// The points along the line's chain.
int Count(const wivLine_C* line) {
    int count = 0;
    while (PointAt(line, count)) ++count;
    return count;
}

// A logged track of seven points of which the second, third, fifth and sixth show from level 5
// on.
wivLine_C* SevenPoints(wivProjectDB* db) {
    wivLine_C* line =
        wivLine_Create(db, u"Ridge", apptest::TypeOfKind(db, kKindLine), nullptr, nullptr);
    for (int i = 0; i < 7; ++i) {
        wivLogValues log;
        log.timeHigh = 30000000;
        log.timeLow = 10000000u * uint32_t(i);
        log.speed = 5.0;
        wivPoint pixel;
        wivPoint_Set(pixel, i, i);
        wivWayPoint_CreateWithLog(db, line, pixel, apptest::Pos(8.5 + i * 0.01, 47.0, 400), nullptr,
                                  nullptr, wivWayPointValues{}, i + 1, 0, log);
    }
    wivLine_ComputeLevels(line);
    const int levels[] = {0, 5, 5, 0, 5, 5, 0};
    for (int i = 0; i < 7; ++i) PointAt(line, i)->m_level = levels[i];
    return line;
}

class SharedViewportTest : public InProcessTrackerTest {};

TEST_F(SharedViewportTest, EditsHideThePointsTheSharedViewHides) {
    Start();
    ASSERT_NE(GetMapViewportLink(), nullptr);
    wivProjectDB* db = CProjectMgr::g_PrjMgr().GetActiveDB();
    ASSERT_NE(db, nullptr);
    wivLine_C* line = SevenPoints(db);

    // The web map's page at level 12 (its view reaches the shared one as the page's "wndZoomTo"
    // command sets it) shows every point: a drag takes none of the others.
    wivGeoPos to;
    wivGeoPos_Set(to, 8.6, 47.1, 410);
    MapViewport::Instance().SetView(8.53, 47.0, 12, 800, 600);
    ASSERT_EQ(trackCmdObj_C::Instance()->MoveObject(PointAt(line, 3), to)->status, kCmdSuccess);
    EXPECT_EQ(Count(line), 7);

    // Zoomed out to level 3, the points of level 5 are hidden and go with the drag; the point
    // takes its pixel from the shared view.
    MapViewport::Instance().SetView(8.53, 47.0, 3, 800, 600);
    wivGeoPos_Set(to, 8.7, 47.2, 410);
    ASSERT_EQ(trackCmdObj_C::Instance()->MoveObject(PointAt(line, 3), to)->status, kCmdSuccess);
    ASSERT_EQ(Count(line), 3);
    int x = 0, y = 0;
    MapViewport::Instance().GeoToPixel(8.7, 47.2, &x, &y);
    EXPECT_EQ(PointAt(line, 1)->fPosX, x);
    EXPECT_EQ(PointAt(line, 1)->fPosY, y);
}

}  // namespace
