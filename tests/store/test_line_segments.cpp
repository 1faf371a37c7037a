// The segment tree of lines: leaves built in one pass, and the cached counts, lengths and bounds
// through insertions, deletions, moves, splits and merges.
#include <gtest/gtest.h>

#include <random>

#include "store/objects/line_segment.h"
#include "store/objects/property.h"
#include "store/objects/store_creators.h"
#include "tests/store/line_test_util.h"

namespace {

using linetest::ExpectTreeMatchesChain;
using linetest::Pos;
using linetest::Project;
using linetest::Wander;

std::vector<int> LeafCounts(const wivLine_C* line) {
    std::vector<int> counts;
    for (const wivSegment* leaf = wivLine_GetGroup(line)->m_firstChild; leaf; leaf = leaf->m_next)
        counts.push_back(leaf->m_wpCount);
    return counts;
}

TEST(LineSegments, OnePassBuildFillsLeavesOf512SharingBoundaries) {
    struct {
        size_t points;
        std::vector<int> leaves;
    } cases[] = {
        {1, {1}},           {2, {2}},           {512, {512}},          {513, {512, 2}},
        {1000, {512, 489}}, {1023, {512, 512}}, {1024, {512, 512, 2}},
    };
    Project p;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points);
        wivLine_C* line = p.NewLine();
        std::vector<wivWayPoint_C*> wps = p.Append(line, Wander(c.points, 7));
        // Built the way a project is opened: in one pass over the chain.
        ASSERT_TRUE(wivLine_BuildSegments(line));
        EXPECT_EQ(c.leaves, LeafCounts(line));
        EXPECT_EQ(int(c.points), wivLine_CountWayPoints(line));
        if (c.points == 1000) {
            const wivSegment* second = wivLine_GetGroup(line)->m_lastChild;
            EXPECT_EQ(wps[511], second->m_firstWP);  // the 512th waypoint
            EXPECT_EQ(second, wps[511]->m_leaf);     // owned by the later leaf
        }
        ExpectTreeMatchesChain(line);
    }
}

TEST(LineSegments, ReopenedProjectBuildsTheSameTree) {
    Project p;
    wivLine_C* line = p.NewLine();
    p.Append(line, Wander(1500, 3));
    const double length = wivLine_GetLength(line, true);
    p.Reopen();
    line = static_cast<wivLine_C*>(wivStore_FirstObject(p.store(), kKindLine));
    ASSERT_NE(nullptr, line);
    EXPECT_EQ((std::vector<int>{512, 512, 478}), LeafCounts(line));
    EXPECT_DOUBLE_EQ(length, wivLine_GetLength(line, true));
    ExpectTreeMatchesChain(line);
}

// The levels of the line's points in chain order.
std::vector<int> Levels(const wivLine_C* line) {
    std::vector<int> levels;
    for (const wivWayPoint_C* wp : linetest::ChainOf(line))
        levels.push_back(wivWayPoint_GetLevel(wp));
    return levels;
}

// The points of a track read from the file lie side by side in id order, and an open finds them
// by their place instead of listing them; a chain that does not run through consecutive ids
// (a point put in later, one taken out) is listed. Either way the line must get the leaves and
// levels that a copy made in the session, which is always listed, gets.
TEST(LineSegments, LinesOfAnOpenedFileGetTheTreeAndLevelsOfTheirChain) {
    Project p;
    wivLine_C* inOrder = p.NewLine(u"in order");
    p.Append(inOrder, Wander(1300, 5));
    wivLine_C* insertedInto = p.NewLine(u"inserted into");
    std::vector<wivWayPoint_C*> b = p.Append(insertedInto, Wander(700, 6));
    wivLine_C* cutFrom = p.NewLine(u"cut from");
    std::vector<wivWayPoint_C*> c = p.Append(cutFrom, Wander(600, 7));
    wivNewWayPoint later{insertedInto, linetest::Px(1, 1), Pos(8.55, 47.31)};
    ASSERT_NE(nullptr, wivWayPoint_Create(&p.db, later, b[350]));
    wivWayPoint_Delete(c[300]);
    p.Reopen();

    wivObjList lines;
    wivProjectDB_ListLines(&p.db, lines, nullptr, true);
    std::vector<wivLine_C*> opened;
    for (auto* pos = lines.GetHeadPosition(); pos;)
        opened.push_back(static_cast<wivLine_C*>(lines.GetNext(pos)));
    ASSERT_EQ(3u, opened.size());
    for (wivLine_C* line : opened) {
        SCOPED_TRACE(testing::Message() << "line " << line->m_id);
        std::vector<std::pair<double, double>> at;
        for (const wivWayPoint_C* wp : linetest::ChainOf(line))
            at.emplace_back(wp->fLongitude, wp->fLatitude);
        wivLine_C* copy = p.NewLine(u"copy");
        p.Append(copy, at);
        ASSERT_TRUE(wivLine_BuildSegments(copy));
        wivLine_ComputeLevels(copy);
        EXPECT_EQ(LeafCounts(copy), LeafCounts(line));
        EXPECT_EQ(Levels(copy), Levels(line));
        ExpectTreeMatchesChain(line);
        // and once more, as a change of the line asks for them
        wivLine_ComputeLevels(line);
        EXPECT_EQ(Levels(copy), Levels(line));
    }
}

// An open builds each leaf's length leg by leg along the chain; it must be the very sum the
// leaf gives when its legs are summed again one by one, across leaf boundaries and a point
// without a position.
TEST(LineSegments, LeavesBuiltOnOpenHoldTheSumOfTheirLegs) {
    Project p;
    wivLine_C* line = p.NewLine();
    std::vector<wivWayPoint_C*> first = p.Append(line, Wander(700, 11));
    wivNewWayPoint unplaced{line, linetest::Px(-1, -1), Pos(kGeoNoValue, kGeoNoValue)};
    unplaced.map = p.db.GetGlobalMap();
    unplaced.order = 700;
    ASSERT_NE(nullptr, wivWayPoint_Create(&p.db, unplaced, first.back()));
    p.Append(line, Wander(600, 12));
    p.Reopen();
    line = static_cast<wivLine_C*>(wivStore_FirstObject(p.store(), kKindLine));
    ASSERT_NE(nullptr, line);
    EXPECT_EQ((std::vector<int>{512, 512, 279}), LeafCounts(line));
    for (wivSegment* leaf = wivLine_GetGroup(line)->m_firstChild; leaf; leaf = leaf->m_next) {
        const double built = leaf->m_length;
        leaf->m_lengthValid = 0;
        EXPECT_EQ(built, wivSegment_GetLength(leaf));
    }
    ExpectTreeMatchesChain(line);
}

// Random edits of every kind on a line long enough to have full leaves; after each one the
// tree must still describe the chain exactly.
TEST(LineSegments, TreeFollowsRandomEdits) {
    Project p;
    wivLine_C* line = p.NewLine();
    p.Append(line, Wander(1100, 11));
    ASSERT_TRUE(wivLine_BuildSegments(line));
    std::mt19937 rng(5);
    auto pick = [&]() {
        std::vector<wivWayPoint_C*> chain = linetest::ChainOf(line);
        return chain[rng() % chain.size()];
    };
    for (int step = 0; step < 400; ++step) {
        SCOPED_TRACE(step);
        const int op = rng() % 6;
        std::uniform_real_distribution<double> jitter(-0.01, 0.01);
        wivWayPoint_C* wp = pick();
        switch (op) {
            case 0:
            case 1: {
                wivNewWayPoint spec{line, linetest::Px(1, 1),
                                    Pos(8.5 + jitter(rng), 47.3 + jitter(rng))};
                spec.order = step;
                ASSERT_NE(nullptr, wivWayPoint_Create(&p.db, spec, wp));
                break;
            }
            case 2: {
                wivNewWayPoint spec{line, linetest::Px(2, 2),
                                    Pos(8.5 + jitter(rng), 47.3 + jitter(rng))};
                spec.order = step;
                ASSERT_NE(nullptr, wivWayPoint_CreateOnLine(&p.db, spec));
                break;
            }
            case 3:
                if (wivLine_CountWayPoints(line) > 3) wivWayPoint_Delete(wp);
                break;
            case 4:
                // Half of the moves go far out, stretching every box above the waypoint.
                wivWayPoint_Move(wp, Pos(wp->fLongitude + jitter(rng) * (step % 2 ? 1 : 50),
                                         wp->fLatitude + jitter(rng)));
                break;
            default:
                wivWayPoint_MoveAfter(wp, rng() % 4 ? pick() : nullptr);
                break;
        }
        ExpectTreeMatchesChain(line);
        if (testing::Test::HasFatalFailure()) return;
    }
    // The project's bounds follow too.
    wivGeoBox project, own;
    ASSERT_TRUE(wivProjectDB_GetBounds(&p.db, project));
    wivLine_GetBounds(line, own);
    EXPECT_EQ(own.min.lon, project.min.lon);
    EXPECT_EQ(own.max.lat, project.max.lat);
}

TEST(LineSegments, InsertingIntoFullLeaves) {
    struct {
        const char* name;
        size_t points;
        size_t after;  // index of the predecessor
        std::vector<int> leaves;
    } cases[] = {
        {"inside the only, full leaf", 512, 100, {260, 254}},
        {"after the last of a full leaf", 512, 511, {512, 2}},
        {"inside a full leaf with one after it", 700, 400, {259, 255, 189}},
        {"after the boundary of two leaves", 700, 511, {512, 190}},
        {"inside the first half of a full leaf", 700, 10, {260, 254, 189}},
    };
    Project p;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        wivLine_C* line = p.NewLine();
        std::vector<wivWayPoint_C*> wps = p.Append(line, Wander(c.points, 9));
        ASSERT_NE(nullptr, wivWayPoint_Create(&p.db, {line, linetest::Px(5, 5), Pos(8.6, 47.4)},
                                              wps[c.after]));
        EXPECT_EQ(c.leaves, LeafCounts(line));
        ExpectTreeMatchesChain(line);
    }
}

TEST(LineSegments, DeletingDownToNothingAndBuildingUpAgain) {
    Project p;
    wivLine_C* line = p.NewLine();
    std::vector<wivWayPoint_C*> wps = p.Append(line, Wander(1030, 2));
    ASSERT_TRUE(wivLine_BuildSegments(line));
    // From the back, so that the shared boundaries go one after the other.
    for (size_t i = wps.size(); i-- > 0;) {
        wivWayPoint_Delete(wps[i]);
        if (i % 97 == 0) ExpectTreeMatchesChain(line);
    }
    EXPECT_EQ(0u, line->f1stWPID);
    EXPECT_EQ(0u, line->fLstWPID);
    EXPECT_EQ(0, wivLine_CountWayPoints(line));
    EXPECT_EQ(nullptr, wivLine_GetGroup(line)->m_firstChild);
    // Waypoints put in front of one another fill the first leaf, then a new one before it.
    for (int i = 0; i < 600; ++i) {
        wivNewWayPoint wp{line, linetest::Px(i, i), Pos(9 + i * 0.001, 47 - i * 0.0005)};
        wp.order = i;
        ASSERT_NE(nullptr, wivWayPoint_CreateOnLine(&p.db, wp));
    }
    ExpectTreeMatchesChain(line);
    EXPECT_EQ(600, wivLine_CountWayPoints(line));
}

TEST(LineSegments, BoundsFlagsFollowTheBorder) {
    Project p;
    wivLine_C* line = p.NewLine();
    // A diamond around (10, 50) with inner points; the second waypoint is the northern edge.
    std::vector<wivWayPoint_C*> wps = p.Append(line, {{10.0, 49.0},
                                                      {10.0, 51.0},
                                                      {10.2, 50.1},
                                                      {10.1, 49.9},
                                                      {11.0, 50.0},
                                                      {9.0, 50.0},
                                                      {10.3, 50.2}});
    wivGeoBox box;
    ASSERT_TRUE(wivProjectDB_GetBounds(&p.db, box));
    wivSegment* leaf = wivLine_GetGroup(line)->m_firstChild;
    ASSERT_TRUE(leaf->m_boundsValid && wivLine_GetGroup(line)->m_boundsValid &&
                p.db.GetRoot()->m_boundsValid);

    wivWayPoint_Delete(wps[3]);  // strictly inside
    EXPECT_TRUE(leaf->m_boundsValid && wivLine_GetGroup(line)->m_boundsValid &&
                p.db.GetRoot()->m_boundsValid);

    wivWayPoint_Delete(wps[1]);  // the northern edge
    EXPECT_FALSE(leaf->m_boundsValid);
    EXPECT_FALSE(wivLine_GetGroup(line)->m_boundsValid);
    EXPECT_FALSE(p.db.GetRoot()->m_boundsValid);
    ASSERT_TRUE(wivProjectDB_GetBounds(&p.db, box));
    EXPECT_EQ(50.2, box.max.lat);
    ExpectTreeMatchesChain(line);
}

TEST(LineSegments, LeafAlongOneParallelHasNoValidBoxButStaysInTheLineBounds) {
    Project p;
    wivLine_C* line = p.NewLine();
    std::vector<std::pair<double, double>> at;
    for (int i = 0; i < 512; ++i) at.emplace_back(5.0 + i * 0.001, 45.0 + (i % 2) * 0.001);
    for (int i = 0; i < 300; ++i) at.emplace_back(5.511 + i * 0.01, 45.001);  // due east
    p.Append(line, at);
    ASSERT_TRUE(wivLine_BuildSegments(line));
    const wivSegment* second = wivLine_GetGroup(line)->m_lastChild;
    wivGeoBox leafBox, lineBox;
    EXPECT_FALSE(wivSegment_GetBox(second, leafBox));
    EXPECT_TRUE(wivLine_GetBounds(line, lineBox));
    EXPECT_DOUBLE_EQ(5.511 + 299 * 0.01, lineBox.max.lon);
}

TEST(LineSegments, ListingAtLevel18ListsEveryWaypoint) {
    Project p;
    wivLine_C* line = p.NewLine();
    std::vector<wivWayPoint_C*> wps = p.Append(line, Wander(20, 4));
    for (size_t i = 0; i < wps.size(); ++i) wps[i]->m_level = double(int(i % 4) - 1);
    const wivSegment* leaf = wivLine_GetGroup(line)->m_firstChild;
    struct {
        int level;
        int count;
    } cases[] = {{-1, 20}, {18, 20}, {40, 20}, {0, 5}, {1, 10}, {2, 15}, {17, 15}};
    for (const auto& c : cases) {
        wivObjList list;
        EXPECT_EQ(c.count, wivSegment_ListWayPoints(leaf, list, c.level)) << c.level;
        EXPECT_EQ(c.count, list.GetCount());
    }
}

TEST(LineSegments, MovingLengthSkipsLegsEndingBelowTheThreshold) {
    Project p;
    wivLine_C* line = p.NewLine();
    const double speeds[] = {5.0, 1.0, 1.01, 0.0};
    wivWayPoint_C* prev = nullptr;
    std::vector<wivWayPoint_C*> wps;
    for (int i = 0; i < 4; ++i) {
        wivLogValues log;
        log.speed = speeds[i];
        wivNewWayPoint wp{line, linetest::Px(i, 0), Pos(7.0 + i * 0.01, 46.0)};
        wp.order = i;
        prev = wivWayPoint_CreateWithLog(&p.db, wp, prev, log);
        ASSERT_NE(nullptr, prev);
        wps.push_back(prev);
    }
    wivSegment* leaf = wivLine_GetGroup(line)->m_firstChild;
    const double leg = GeoDistanceKm(7.0, 46.0, 7.01, 46.0);
    // Legs end at 1.0 (skipped), 1.01 (kept) and 0.0 (skipped).
    EXPECT_NEAR(leg, wivSegment_GetMovingLength(leaf), 1e-9);
    EXPECT_NEAR(3 * leg, wivSegment_GetLength(leaf), 1e-9);
    EXPECT_NEAR(3 * leg, wivLine_GetLength(line, false), 1e-9);
    wivLine_SetMovingLengthMode(true);
    EXPECT_NEAR(leg, wivLine_GetLength(line, false), 1e-9);
    EXPECT_NEAR(3 * leg, wivLine_GetLength(line, true), 1e-9);
    wivLine_SetMovingLengthMode(false);
}

TEST(LineSegments, MissingPositionsNeverStretchBounds) {
    Project p;
    wivLine_C* line = p.NewLine();
    wivNewWayPoint spec{line, linetest::Px(-1, -1), Pos(0.0, 0.5)};
    wivWayPoint_C* a = wivWayPoint_Create(&p.db, spec, nullptr);
    // Without a position it can only go on a map.
    spec.pos = Pos(kGeoNoValue, kGeoNoValue);
    spec.map = p.db.GetGlobalMap();
    spec.order = 1;
    wivWayPoint_C* b = wivWayPoint_Create(&p.db, spec, a);
    spec.pos = Pos(1.0, 0.0);
    spec.map = nullptr;
    spec.order = 2;
    wivWayPoint_C* c = wivWayPoint_Create(&p.db, spec, b);
    ASSERT_TRUE(a && b && c);
    wivGeoBox box;
    // The prime meridian and the equator are places like any other.
    ASSERT_TRUE(wivLine_GetBounds(line, box));
    EXPECT_EQ(0.0, box.min.lon);
    EXPECT_EQ(0.0, box.min.lat);
    EXPECT_EQ(1.0, box.max.lon);
    EXPECT_EQ(0.5, box.max.lat);
    // A leg to a point without a position has no length.
    EXPECT_EQ(0.0, wivLine_GetLength(line, true));
    ExpectTreeMatchesChain(line);
}

}  // namespace
