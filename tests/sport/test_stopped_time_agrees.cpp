// One track's stopped time as the activity statistics store it and as the profile chart's header
// shows it: both count by one rule, so a track shows one stopped time.
#include <gtest/gtest.h>

#include "areamap/graph_model.h"
#include "areamap/graph_series.h"
#include "areamap/photo_graph_rebuild.h"
#include "sport/sport_track.h"
#include "tests/sport/sport_store_fixture.h"

namespace sporttest {
namespace {

using P = TrackPoint;

// The chart of the line, rebuilt as its pane rebuilds it.
int64_t ChartStoppedTime(wivLine_C* line, std::u16string* headerText) {
    GraphModel model{0};
    model.SetLine(line);
    model.SetAxisSeries(0, kSeriesSpeed);
    model.SetAxisSeries(1, kSeriesAltitude);
    model.SetPlotRect({45, 35, 555, 380});
    model.ResetXRange();
    RebuildPhotoGraph(model);
    *headerText = model.HeaderTexts().rows[1][1];
    return model.Stats().stoppedTime;
}

TEST_F(SportStoreTest, ActivityStatisticsAndProfileChartShowOneStoppedTime) {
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
    }
}

}  // namespace
}  // namespace sporttest
