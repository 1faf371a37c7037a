// One track's stopped time as the activity statistics store it, as the profile chart's header
// shows it and as the track's own summary gives it: all count by one rule, so a track shows one
// stopped time.
#include <gtest/gtest.h>

#include "sport/log/sport_track.h"
#include "store/projects/track_line.h"
#include "tests/sport/chart_figures.h"
#include "tests/sport/sport_store_fixture.h"

namespace sporttest {
namespace {

using P = TrackPoint;

// The chart of the line, rebuilt as its pane rebuilds it.
int64_t ChartStoppedTime(wivLine_C* line, std::u16string* headerText) {
    const ChartFigures chart = RebuildChart(line);
    *headerText = chart.header.rows[1][1];
    return chart.stats.stoppedTime;
}

TEST_F(SportStoreTest, ActivityStatisticsProfileChartAndTrackSummaryShowOneStoppedTime) {
    // {second, step north, GPS altitude, barometric altitude, speed, bpm, rpm, logged}
    const struct {
        const char* name;
        std::vector<P> points;
        int64_t stopped;  // seconds
    } cases[] = {
        {"moving", {{0, 0}, {60, 1}, {120, 2}}, 0},
        {"gap of 140 s", {{0, 0}, {60, 1}, {200, 2}, {260, 3}}, 140},
        {"slow at 1.0 km/h", {{0, 0}, {60, 1, 400, 0, 1.0}, {120, 2}}, 60},
        // A point without a logger record is passed over: the next step spans it.
        {"unlogged between", {{0, 0}, {60, 1, 400, 0, 6, 0, 0, false}, {1000, 2}, {1060, 3}}, 1000},
        {"unlogged before a slow one",
         {{0, 0}, {30, 1, 400, 0, 6, 0, 0, false}, {90, 2, 400, 0, 0.5}, {150, 3}},
         90},
        {"implausible speed", {{0, 0}, {60, 1, 400, 0, 3500}, {120, 2}}, 60},
        {"step back in time", {{0, 0}, {60, 1}, {30, 2, 400, 0, 0}, {90, 3}}, 0},
    };
    auto store = OpenStore();
    CSportUser* user = store->CreateUser(u"Ann", true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        wivLine_C* line = Track(U(c.name), 130000000000000000ULL, c.points);
        CSportTrack* activity = user->AddActivity(line, u"Trips", 0, false);
        activity->ComputeStatistics();
        EXPECT_EQ(activity->GetTotalStoppedTime(), c.stopped * kTicksPerSecond);
        std::u16string header;
        EXPECT_EQ(ChartStoppedTime(line, &header), c.stopped * kTicksPerSecond);
        EXPECT_EQ(header, u"Stopped Time: " + FormatSpanHrMin(c.stopped * kTicksPerSecond));
        LineStatistics summary;
        ASSERT_TRUE(ComputeLineStatistics(line, &summary));
        EXPECT_EQ(summary.stoppedTime, c.stopped * kTicksPerSecond);
        EXPECT_EQ(summary.movingTime, summary.totalTime - summary.stoppedTime);
    }
}

}  // namespace
}  // namespace sporttest
