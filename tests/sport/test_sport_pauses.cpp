// Tracks whose device's timer stopped and started again: the point that ends a pause keeps its
// mark from the reader to the store and back, and the activity, the track's summary and the
// profile chart's header tell the timer time from the elapsed time alike; the distance across
// a pause counts as the devices count it (checked against a real file's session).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "logger/files/fit/fit_reader.h"
#include "logger/import/points_to_project.h"
#include "sport/log/sport_track.h"
#include "store/projects/track_line.h"
#include "store/records/object_records.h"
#include "tests/logger/device_files_dir.h"
#include "tests/sport/chart_figures.h"
#include "tests/sport/sport_store_fixture.h"

namespace sporttest {
namespace {

using P = TrackPoint;

constexpr uint64_t kStart = 130000000000000000ULL;

// A point of the generated track ending a pause.
P Resumed(int64_t second, double step, double speed = 6) {
    P p{second, step, 400, 0, speed};
    p.flags = kPointEndsPause;
    return p;
}

TEST_F(SportStoreTest, TimerTimeLeavesThePausesOutOfTheElapsedTime) {
    // {second, step north (about 100 m), GPS altitude, barometric altitude, speed, bpm, rpm,
    // logged}; 6 km/h moves, 1 km/h and below stands, a step of more than 120 s stops.
    P unloggedResume = Resumed(300, 2);
    unloggedResume.logged = false;
    const struct {
        const char* name;
        std::vector<P> points;
        int64_t total, timer, moving, stopped;  // seconds
    } cases[] = {
        {"no pause", {{0, 0}, {60, 1}, {120, 2}, {180, 3}}, 180, 180, 180, 0},
        {"a pause of 5 min", {{0, 0}, {60, 1}, Resumed(360, 2), {420, 3}}, 420, 120, 120, 0},
        // Without its mark the hour would be a stop.
        {"a pause of an hour", {{0, 0}, {60, 1}, Resumed(3660, 2), {3720, 3}}, 3720, 120, 120, 0},
        {"a stop, then a pause",
         {{0, 0}, {60, 1}, {200, 2}, Resumed(500, 3), {560, 4}},
         560,
         260,
         120,
         140},
        {"standing where the timer started again",
         {{0, 0}, {60, 1}, Resumed(360, 2, 0.5), {420, 3, 400, 0, 0.5}},
         420,
         120,
         60,
         60},
        {"two pauses in a row",
         {{0, 0}, {60, 1}, Resumed(120, 2), Resumed(180, 3), {240, 4}},
         240,
         120,
         120,
         0},
        // No step leads to the first point: nothing to leave out.
        {"the first point marked", {Resumed(0, 0), {60, 1}, {120, 2}}, 120, 120, 120, 0},
        // A step back in time is no time at all, paused or not.
        {"a pause back in time", {{0, 0}, {60, 1}, Resumed(30, 2), {90, 3}}, 90, 90, 90, 0},
        // A point without a time is passed over, its mark with it: the step spans it.
        {"an untimed point marked", {{0, 0}, {60, 1}, unloggedResume, {360, 3}}, 360, 360, 60, 300},
    };
    auto store = OpenStore();
    CSportUser* user = store->CreateUser(u"Ann", true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        wivLine_C* line = Track(U(c.name), kStart, c.points);
        // The marks come back with the samples.
        const std::vector<TrackSample> samples = ListTrackSamples(line);
        ASSERT_EQ(samples.size(), c.points.size());
        double steps = 0;
        for (size_t i = 0; i < samples.size(); ++i) {
            EXPECT_EQ(samples[i].endsPause, c.points[i].flags == kPointEndsPause) << i;
            if (i > 0) steps += wivGeoPos_DistanceKm(samples[i - 1].pos, samples[i].pos);
        }
        CSportTrack* activity = user->AddActivity(line, u"Trips", 0, false);
        activity->ComputeStatistics();
        EXPECT_EQ(activity->GetTotalTime(), c.total * kTicksPerSecond);
        EXPECT_EQ(activity->GetTotalTimerTime(), c.timer * kTicksPerSecond);
        EXPECT_EQ(activity->GetTotalMovingTime(), c.moving * kTicksPerSecond);
        EXPECT_EQ(activity->GetTotalStoppedTime(), c.stopped * kTicksPerSecond);
        // The step across a pause is ridden distance, as the devices count it (the field
        // keeps six decimals).
        EXPECT_NEAR(activity->GetTotalDistance(), steps, 1e-6);
        for (int32_t i = 0; i < activity->GetSampleCount(); ++i) {
            CSportSample sample;
            activity->GetSample(sample, i);
            EXPECT_EQ(sample.endsPause, samples[i].endsPause) << i;
        }

        LineStatistics summary;
        ASSERT_TRUE(ComputeLineStatistics(line, &summary));
        EXPECT_EQ(summary.totalTime, c.total * kTicksPerSecond);
        EXPECT_EQ(summary.timerTime, c.timer * kTicksPerSecond);
        EXPECT_EQ(summary.movingTime, c.moving * kTicksPerSecond);
        EXPECT_EQ(summary.stoppedTime, c.stopped * kTicksPerSecond);

        const GraphHeaderTexts chart = RebuildChart(line).header;
        EXPECT_EQ(chart.rows[1][0], u"Moving Time: " + FormatSpanHrMin(c.moving * kTicksPerSecond));
        EXPECT_EQ(chart.rows[1][1],
                  u"Stopped Time: " + FormatSpanHrMin(c.stopped * kTicksPerSecond));
    }
}

// A GPX point whose action is "pause" ends a pause: the import keeps the mark, and the
// activity leaves the step to it out of its timer time.
TEST_F(SportStoreTest, APauseOfAGpxFileReachesTheActivity) {
    std::string gpx =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" creator=\"device\" "
        "xmlns=\"http://www.topografix.com/GPX/1/1\"><trk><name>Ride</name><trkseg>";
    const int seconds[] = {0, 10, 20, 320, 330};
    for (int i = 0; i < 5; ++i) {
        gpx += "<trkpt lat=\"" + std::to_string(47 + i * 0.0003) +
               "\" lon=\"8\"><time>2010-06-01T10:" + std::to_string(10 + seconds[i] / 60) + ":" +
               (seconds[i] % 60 < 10 ? "0" : "") + std::to_string(seconds[i] % 60) + "Z</time>" +
               (i == 3 ? "<extensions><action>pause</action></extensions>" : "") + "</trkpt>";
    }
    gpx += "</trkseg></trk></gpx>\n";
    const std::string path = File("paused.gpx");
    ASSERT_TRUE(testsupport::WriteBytes(path, gpx));
    wivLine_C* line = ImportGpxTrack(path);
    ASSERT_NE(line, nullptr);
    const std::vector<TrackSample> samples = ListTrackSamples(line);
    ASSERT_EQ(samples.size(), 5u);
    for (size_t i = 0; i < samples.size(); ++i) EXPECT_EQ(samples[i].endsPause, i == 3) << i;
    auto store = OpenStore();
    CSportTrack* activity = store->CreateUser(u"Ann", true)->AddActivity(line, u"Trips", 0, false);
    activity->ComputeStatistics();
    EXPECT_EQ(activity->GetTotalTime(), 330 * kTicksPerSecond);
    EXPECT_EQ(activity->GetTotalTimerTime(), 30 * kTicksPerSecond);
}

// A real ride with five stops of its timer, its pieces read as one track whose pauses are
// marked: the activity's distance, timer time and elapsed time are the device's session's.
// Leaving the steps across the pauses out would lose 42 m of the 10,208 the device counts.
TEST_F(SportStoreTest, TimerTimeAndDistanceOfARealFileAreTheDevicesOwn) {
    const std::string path = devicefiles::DeviceFilesDir() + "/garmin-forerunner-10.fit";
    LogPointBuf_C points(false);
    ASSERT_EQ(FitReader_Read(U(path).c_str(), points), kLoggerDone) << path;
    // A reader that begins a new track where the timer started again: that point ends a pause
    // of the one track.
    int pieces = 0;
    bool seenTrack = false;
    for (int32_t i = 0; i < points.GetCount(); ++i) {
        LogPoint_S& p = points.GetAt(i);
        if (p.kind == LogPoint_S::kWayPoint || p.activity == 0) continue;
        if (seenTrack) {
            p.activity = 0;
            p.pause = 1;
            ++pieces;
        }
        seenTrack = true;
    }
    EnsureTracks();
    LogPointsOptions options;
    options.target.db = trackDB_;
    options.target.lineType = trackType_;
    wivObjList lines, pois;
    ASSERT_EQ(LoggerPointsToProject(options, points, lines, pois), kLoggerDone);
    ASSERT_EQ(lines.GetCount(), 1);
    auto* line = static_cast<wivLine_C*>(lines.GetHeadPosition()->data);
    int marks = 0;
    for (const TrackSample& s : ListTrackSamples(line)) marks += s.endsPause ? 1 : 0;
    EXPECT_GE(marks, 5) << pieces << " pieces joined";

    auto store = OpenStore();
    CSportTrack* activity = store->CreateUser(u"Ann", true)->AddActivity(line, u"Trips", 0, false);
    activity->ComputeStatistics();
    // The session: 10,207.73 m, timer 1,499.417 s, elapsed 1,695.242 s.
    EXPECT_NEAR(activity->GetTotalDistance(), 10.20773, 0.01);
    EXPECT_NEAR(static_cast<double>(activity->GetTotalTimerTime()) / kTicksPerSecond, 1499.4, 1.5);
    EXPECT_NEAR(static_cast<double>(activity->GetTotalTime()) / kTicksPerSecond, 1695.2, 1.5);
    EXPECT_EQ(activity->GetTotalMovingTime() + activity->GetTotalStoppedTime(),
              activity->GetTotalTimerTime());
}

}  // namespace
}  // namespace sporttest
