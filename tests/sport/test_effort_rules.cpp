// The rules an activity's effort is counted by, through the sport log as its views read it: a
// recording every few seconds counts as one every second, no best effort bridges a pause, the
// load counts the seconds with power (the heart-rate load standing in where power covers too
// little), a heart rate of 0 is none; and the timer time of real rides and swims is their
// device's, by the pauses their files give.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "sport/figures/activity_effort.h"
#include "sport/log/sport_user.h"
#include "store/objects/line_laps.h"
#include "store/projects/track_line.h"
#include "tests/logger/device_files_dir.h"
#include "tests/sport/sport_store_fixture.h"
#include "tests/support/format_decoders.h"

namespace sporttest {
namespace {

constexpr uint64_t kStart = 128809692000000000ull;  // 2009-03-08 07:00 UTC

// A stretch of a generated ride: seconds long, recorded every `every` seconds at a power and a
// heart rate (a reading of 0 where given so).
struct Stretch {
    int seconds = 0;
    int every = 1;
    double watts = -1;  // below 0: no power read
    double bpm = -1;    // below 0: no heart rate read
};

class EffortRulesTest : public SportStoreTest {
  protected:
    void SetUp() override {
        store = OpenStore();
        user = store->CreateUser(u"Ann", true);
        CAthleteThresholds thresholds;
        thresholds.Set(ThresholdKind::Power, {2009, 1, 1}, 250);
        thresholds.Set(ThresholdKind::HeartRate, {2009, 1, 1}, 160);
        thresholds.Set(ThresholdKind::MaxHeartRate, {2009, 1, 1}, 190);
        thresholds.Set(ThresholdKind::RestingHeartRate, {2009, 1, 1}, 50);
        user->SetThresholds(thresholds);
    }

    // The stretches one after the other, a pause of the timer (from its stop to its start, with
    // no point within) between those that pausesAfter names by index.
    const ActivityEffort& Ride(const std::vector<Stretch>& stretches,
                               const std::vector<std::pair<size_t, int>>& pausesAfter = {}) {
        std::vector<TrackPoint> points;
        std::vector<std::pair<int, int>> pauses;
        int t = 0;
        for (size_t i = 0; i < stretches.size(); ++i) {
            const Stretch& s = stretches[i];
            for (int at = 0; at < s.seconds; at += s.every) points.push_back(Point(t + at, s));
            t += s.seconds;
            for (const auto& [after, seconds] : pausesAfter) {
                if (after != i) continue;
                pauses.push_back({t, t + seconds});
                t += seconds;
            }
        }
        points.push_back(Point(t, {}));
        wivLine_C* line = Track(u"Ride " + std::u16string(1, u'A' + rides++), kStart, points);
        for (const auto& [stop, start] : pauses) {
            wivLapValues pause;
            pause.type = kLapPause;
            pause.start = kStart + static_cast<uint64_t>(stop) * kTicksPerSecond;
            pause.end = kStart + static_cast<uint64_t>(start) * kTicksPerSecond;
            EXPECT_NE(wivLine_AddLap(line, pause), nullptr);
        }
        CSportTrack* activity = user->AddActivity(line, u"Trips", CSportObj::Cycling, false);
        activity->ComputeStatistics();
        return activity->GetEffort();
    }

    static TrackPoint Point(int second, const Stretch& s) {
        TrackPoint p;
        p.second = second;
        p.step = second / 100.0;
        if (s.watts >= 0) {
            p.watts = s.watts;
            p.flags |= kPointPowerRead;
        }
        if (s.bpm >= 0) {
            p.bpm = s.bpm;
            p.flags |= kPointHeartRateRead;
        }
        return p;
    }

    std::unique_ptr<CSportDB> store;
    CSportUser* user = nullptr;
    int rides = 0;
};

double Sum(const std::vector<double>& values) {
    return std::accumulate(values.begin(), values.end(), 0.0);
}

// Smart recording: an hour at 250 W and 150 bpm recorded every 5, 15 or 30 s counts as one
// recorded every second; a step past 30 s holds its values for its first second only.
TEST_F(EffortRulesTest, ARideRecordedEveryFewSecondsCountsEverySecond) {
    const ActivityEffort every = Ride({{3600, 1, 250, 150}});
    EXPECT_NEAR(every.workKj, 900, 1e-9);
    for (int step : {5, 15, 30}) {
        SCOPED_TRACE(step);
        const ActivityEffort sparse = Ride({{3600, step, 250, 150}});
        EXPECT_NEAR(sparse.workKj, 900, 1e-9);
        EXPECT_NEAR(sparse.bests.power[0].value, 250, 1e-9);  // 5 s
        EXPECT_NEAR(sparse.bests.power[3].value, 250, 1e-9);  // 20 min
        EXPECT_NEAR(sparse.weightedPower, 250, 1e-9);
        EXPECT_NEAR(Sum(sparse.powerZones), 3600, 1e-9);
        EXPECT_NEAR(Sum(sparse.heartRateZones), 3600, 1e-9);
        EXPECT_NEAR(sparse.heartRateLoad, every.heartRateLoad, 1e-9);
        EXPECT_NEAR(sparse.load, every.load, 1e-9);
    }
    // Steps of 31 s are gaps: a second of 250 W each.
    const ActivityEffort gaps = Ride({{31 * 100, 31, 250, 150}});
    EXPECT_NEAR(gaps.workKj, 100 * 0.25, 1e-9);
    EXPECT_NEAR(Sum(gaps.heartRateZones), 100, 1e-9);
}

// A real ride recorded when something changes (steps of 1 to 69 s, no pause): each record's
// heart rate holds over its step up to 30 s, and a longer step's only over its first second, as
// its decoder's records give them.
TEST_F(EffortRulesTest, ARealSmartRecordedRidesZonesCoverItsSteps) {
    const std::string path = devicefiles::DeviceFilesDir() + "/sessions/ride-smart-recording.fit";
    const testsupport::DecodedFile decoded = testsupport::DecodeFitFile(path, testsupport::Keep::kShared);
    ASSERT_EQ(decoded.problem, "");
    double held = 0;
    for (size_t i = 0; i < decoded.records.size(); ++i) {
        const testsupport::DecodedRecord& r = decoded.records[i];
        if (!r.heartRate || !(*r.heartRate > 0) || !r.time) continue;
        const bool next = i + 1 < decoded.records.size() && decoded.records[i + 1].time;
        const double step = next ? *decoded.records[i + 1].time - *r.time : 1;
        held += step > 30 ? 1 : step;
    }
    const std::vector<wivLine_C*> lines = ImportTracks(path);
    ASSERT_EQ(lines.size(), 1u);
    CSportTrack* activity = user->AddActivity(lines[0], u"Trips", CSportObj::Cycling, false);
    activity->ComputeStatistics();
    const double zones = Sum(activity->GetEffort().heartRateZones);
    std::printf("heart-rate zones %.0f s, the records hold %.0f s\n", zones, held);
    EXPECT_NEAR(zones, held, held * 0.005);
}

// 10 min at 300 W, a stop of 30 min, 10 min at 300 W and 20 min at 100 W: the best 20 min are
// after the stop (200 W); none bridges it (299.8 W).
TEST_F(EffortRulesTest, NoBestPowerBridgesAPause) {
    const ActivityEffort effort =
        Ride({{600, 1, 300, -1}, {600, 1, 300, -1}, {1200, 1, 100, -1}}, {{0, 1800}});
    EXPECT_NEAR(effort.timerSeconds, 2400, 1e-9);
    EXPECT_NEAR(effort.bests.power[2].value, 300, 1e-9);  // 5 min
    EXPECT_NEAR(effort.bests.power[3].value, 200, 1e-9);  // 20 min
    EXPECT_FALSE(effort.bests.power[4].found);            // 60 min
    EXPECT_EQ(effort.curve.back().seconds, 1800);
    EXPECT_NEAR(effort.CurveAt(1800), 500.0 / 3, 1e-9);
}

// Power in the first hour of two at the threshold: a load of 100, not 200. Power over less than
// half the ride: the heart-rate load is the day's.
TEST_F(EffortRulesTest, TheLoadCountsTheSecondsWithPower) {
    const ActivityEffort half = Ride({{3600, 1, 250, 160}, {3600, 1, -1, 160}});
    EXPECT_NEAR(half.powerSeconds, 3600, 1e-9);
    EXPECT_NEAR(half.load, 100, 1e-6);
    EXPECT_TRUE(half.PowerCoversTheLoad());
    EXPECT_NEAR(half.DailyLoad(), half.load, 1e-9);
    EXPECT_NEAR(half.heartRateLoad, 200, 1e-6);

    const ActivityEffort little = Ride({{2400, 1, 250, 160}, {4800, 1, -1, 160}});
    EXPECT_NEAR(little.load, 2400.0 / 3600 * 100, 1e-6);
    EXPECT_FALSE(little.PowerCoversTheLoad());
    EXPECT_NEAR(little.DailyLoad(), little.heartRateLoad, 1e-9);
    EXPECT_NEAR(little.DailyLoad(), 200, 1e-6);
}

// A heart rate of 0 (a strap that lost contact) is none: no time in the zones, no load.
TEST_F(EffortRulesTest, AHeartRateOfZeroIsNone) {
    const ActivityEffort effort = Ride({{600, 1, -1, 150}, {600, 1, -1, 0}, {600, 1, -1, 150}});
    ASSERT_EQ(effort.heartRateZones.size(), 5u);
    EXPECT_NEAR(Sum(effort.heartRateZones), 1200, 1e-9);
    EXPECT_NEAR(effort.heartRateZones[0], 0, 1e-9);
    const ActivityEffort read = Ride({{600, 1, -1, 150}, {600, 1, -1, 150}});
    EXPECT_NEAR(effort.heartRateLoad, read.heartRateLoad, 1e-9);
    const ActivityEffort none = Ride({{600, 1, -1, 0}});
    EXPECT_TRUE(none.heartRateZones.empty());
    EXPECT_EQ(none.heartRateLoad, 0);
}

// Real files whose device stopped its timer: a ride that writes a record within most stops, and
// pool swims that write a record at each length's end (the time before the first belongs to the
// session). The activity's timer time is the session's within 2 s.
TEST_F(EffortRulesTest, TheTimerTimeOfRealFilesIsTheDevicesOwn) {
    const std::string folder = devicefiles::DeviceFilesDir() + "/sessions";
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << "no folder " << folder;
    for (const char* name :
         {"ride-record-inside-stop.fit", "pool-swim-lengths.fit", "pool-swim-hr-strap.fit",
          "ride-smart-recording.fit", "road-ride-laps-power.fit"}) {
        SCOPED_TRACE(name);
        const std::string path = folder + "/" + name;
        const testsupport::DecodedFile decoded = testsupport::DecodeFitFile(path, testsupport::Keep::kShared);
        ASSERT_EQ(decoded.problem, "");
        ASSERT_EQ(decoded.sessions.size(), 1u);
        ASSERT_TRUE(decoded.sessions[0].timerTime);
        const std::vector<wivLine_C*> lines = ImportTracks(path);
        ASSERT_EQ(lines.size(), 1u);
        CSportTrack* activity = user->AddActivity(lines[0], u"Trips", 0, false);
        activity->ComputeStatistics();
        const double timer = static_cast<double>(activity->GetTotalTimerTime()) / kTicksPerSecond;
        const double device = *decoded.sessions[0].timerTime;
        std::printf("%s: timer %.0f s, the device's %.1f s\n", name, timer, device);
        EXPECT_NEAR(timer, device, 2);
        EXPECT_EQ(activity->GetTotalMovingTime() + activity->GetTotalStoppedTime(),
                  activity->GetTotalTimerTime());
    }
}

// The ride's ten stops are kept with its track as its device's events give them, and the last,
// after which it wrote records for 24 s more; its points within and after each are marked as
// ending a pause (where its chart breaks), and its lap's timer time is the device's as its
// session's is.
TEST_F(EffortRulesTest, AFilesStopsAreKeptWithItsTrack) {
    const std::string path =
        devicefiles::DeviceFilesDir() + "/sessions/ride-record-inside-stop.fit";
    const testsupport::DecodedFile decoded = testsupport::DecodeFitFile(path, testsupport::Keep::kShared);
    ASSERT_EQ(decoded.problem, "");
    ASSERT_EQ(decoded.laps.size(), 1u);
    const std::vector<wivLine_C*> lines = ImportTracks(path);
    ASSERT_EQ(lines.size(), 1u);
    const std::vector<wivLapValues> pauses = wivLine_GetLaps(lines[0], kLapPause);
    EXPECT_EQ(pauses.size(), 11u);
    int marks = 0;
    for (const TrackSample& s : ListTrackSamples(lines[0])) marks += s.endsPause ? 1 : 0;
    // Nine stops with a record within them, one without, and the record after the last stop.
    EXPECT_EQ(marks, 9 * 2 + 1 + 1);
    CSportTrack* activity = user->AddActivity(lines[0], u"Trips", 0, false);
    const std::vector<SportLapFigures> laps = activity->ComputeLapFigures(kLapLap);
    ASSERT_EQ(laps.size(), 1u);
    EXPECT_NEAR(static_cast<double>(laps[0].timer) / kTicksPerSecond, *decoded.laps[0].timerTime,
                2);
}

// A ride whose device gives its threshold power and maximum heart rate, imported by a user who
// set none: its figures count against the device's.
TEST_F(EffortRulesTest, TheDevicesThresholdsHoldWhereTheUserSetNone) {
    CSportUser* rider = store->CreateUser(u"Bo", true);
    const std::vector<wivLine_C*> lines =
        ImportTracks(devicefiles::DeviceFilesDir() + "/sessions/road-ride-laps-power.fit");
    ASSERT_EQ(lines.size(), 1u);
    store->AddActivitiesFromTracks(lines, {}, {});
    ASSERT_EQ(rider->GetActivities().size(), 1u);
    const ActivityEffort& effort = rider->GetActivities()[0]->GetEffort();
    EXPECT_EQ(effort.thresholds.power, 233);
    EXPECT_EQ(effort.thresholds.maxHeartRate, 180);
    EXPECT_NEAR(effort.intensity, effort.weightedPower / 233, 1e-9);
    const ThresholdValue power = rider->GetThresholds().SetOn(
        ThresholdKind::Power, rider->GetActivities()[0]->GetStartDate(true));
    EXPECT_TRUE(power.device);
}

}  // namespace
}  // namespace sporttest
