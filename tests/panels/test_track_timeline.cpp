// The played track's time line on tracks of a project in the test's folder: positions of
// times (also decades away), the point at a position, and tracks without a span.
#include "panels/track_timeline.h"

#include <gtest/gtest.h>

#include "store/objects/line.h"
#include "store/objects/line_segment.h"
#include "tests/panels/destination_fixture.h"
#include "tests/panels/track_fixture.h"

namespace {

using tracktest::kSecond;

class TrackTimelineTest : public testing::Test {
  protected:
    void SetUp() override {
        db = desttest::OpenNewProject(tmp, u"Trip");
        ASSERT_NE(db, nullptr);
    }
    void TearDown() override { CProjectMgr::g_PrjMgr().CloseActiveProject(); }

    testsupport::TempFolder tmp;
    wivProjectDB* db = nullptr;
    const int64_t start = tracktest::At(2012, 5, 6, 8, 0, 0);
};

int64_t TimeOf(const wivWayPoint_C* wp) {
    int64_t time = -1;
    WayPointTime(wp, &time);
    return time;
}

}  // namespace

TEST_F(TrackTimelineTest, PositionsOfTimes) {
    TrackTimeline line;
    line.SetTrack(tracktest::AddTrack(db, u"Hour", start, 61, 60));
    constexpr int64_t kYear = 365LL * 24 * 3600 * kSecond;
    const struct {
        int64_t time;
        int position;
    } cases[] = {
        {start - kSecond, 0},
        {start, 0},
        {start + 1800 * kSecond, 500},
        {start + 3600 * kSecond, 1000},
        {start + 1799 * kSecond, 499},  // truncated
        // Would overflow 64 bits once multiplied by 1000.
        {start + 80 * kYear, 80 * 365 * 24 * 1000},
    };
    for (const auto& c : cases) EXPECT_EQ(line.TimeToPosition(c.time), c.position) << c.position;
    EXPECT_EQ(line.GetElapsed(500), 1800 * kSecond);
    EXPECT_EQ(TimeOf(line.FindPointAtPosition(500)), start + 1800 * kSecond);
    // Between two points the later one is found.
    EXPECT_EQ(TimeOf(line.FindPointAtPosition(501)), start + 1860 * kSecond);
    EXPECT_EQ(TimeOf(line.FindPointAtPosition(1000)), start + 3600 * kSecond);
}

// A track without a start time, and one whose last point has no log data, have no span: no
// positions and no points, whatever track was set before.
TEST_F(TrackTimelineTest, TracksWithoutTimesHaveNoSpan) {
    TrackTimeline line;
    line.SetTrack(tracktest::AddTrack(db, u"Hour", start, 61, 60));
    ASSERT_TRUE(line.HasSpan());
    line.SetTrack(tracktest::AddTrack(db, u"Untimed end", start, 3, 60, 8.5, {2}));
    EXPECT_FALSE(line.HasSpan());
    EXPECT_EQ(line.TimeToPosition(start + 60 * kSecond), 0);
    EXPECT_EQ(line.FindPointAtPosition(500), nullptr);
    line.SetTrack(tracktest::AddTrack(db, u"Empty", start, 0, 60));
    EXPECT_FALSE(line.HasSpan());
    EXPECT_EQ(line.GetElapsed(500), 0);
}

// On a long track the point is found in the leaf that spans the time, the same as walking
// every point.
TEST_F(TrackTimelineTest, LongTracksFindThePointOfTheirLeaf) {
    wivLine_C* track = tracktest::AddTrack(db, u"Long", start, 3000, 1);
    ASSERT_NE(wivLine_GetFirstSegment(track)->m_next, nullptr);
    TrackTimeline line;
    line.SetTrack(track);
    for (int position : {0, 1, 170, 171, 333, 999, 1000}) {
        const int64_t t = start + line.GetElapsed(position);
        const int64_t expected = start + (t - start + kSecond - 1) / kSecond * kSecond;
        EXPECT_EQ(TimeOf(line.FindPointAtPosition(position)), expected) << position;
    }
}
