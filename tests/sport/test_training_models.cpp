// The training models of the sport log on rides written by the format maker's own encoder, read
// as Read Device Log reads them and kept by the activities: the critical-power model of a season
// whose best efforts follow the model exactly, the W' balance of a ride of a hard and an easy
// half (with and without a pause between them), and the intervals found in a ride of two efforts
// and a climb, each against its closed form; and every figure of the shared real rides against a
// script of its own (tests/support/training_models.mjs) that works them out from their
// definitions on the records the maker's decoder reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/json_reader.h"
#include "sport/activity/activity_compare.h"
#include "sport/figures/activity_effort.h"
#include "sport/figures/training_texts.h"
#include "sport/log/activity_effort_fields.h"
#include "sport/log/sport_fields.h"
#include "sport/log/sport_user.h"
#include "sport/log/training_summary.h"
#include "store/values/track_figures.h"
#include "tests/logger/device_files_dir.h"
#include "tests/sport/sport_store_fixture.h"
#include "tests/support/fit_json.h"
#include "tests/support/format_decoders.h"
#include "tests/support/run_tool.h"

namespace sporttest {
namespace {

using testsupport::FitMessages;

constexpr long kS = 1700000000;  // 2023-11-14 22:13:20 UTC
constexpr long kDaySeconds = 86400;
constexpr double kFileTimeOf1970 = 11644473600.0;
constexpr double kSpeed = 5;  // m/s

// One second of a ride: its power, height and speed (m/s).
struct RideSecond {
    int watts = 0;
    double height = 100;
    double speed = kSpeed;
};

// The seconds at the watts, on flat ground.
void Flat(std::vector<RideSecond>& ride, int seconds, int watts) {
    for (int i = 0; i < seconds; ++i)
        ride.push_back({watts, ride.empty() ? 100 : ride.back().height});
}

// A ride's FIT file: a record a second from `start` (seconds since 1970) going north, each
// second's power, height and speed, the last record one second after the last second, and the
// timer stopped for the pause's seconds after the given second (none for a pause of 0); the
// timer started and the session begins the lead's seconds before the first record.
FitMessages RideMessages(long start, const std::vector<RideSecond>& ride, int pauseAfter = 0,
                         int pause = 0, const char* sport = "cycling", int lead = 0) {
    FitMessages m;
    m.Add("fileId", {{"type", "activity"},
                     {"manufacturer", "development"},
                     {"product", 1},
                     {"timeCreated", start - lead}});
    m.Add("event", {{"timestamp", start - lead}, {"event", "timer"}, {"eventType", "start"}});
    const int n = static_cast<int>(ride.size());
    double metres = 0;
    for (int k = 0; k <= n; ++k) {
        const RideSecond& s = ride[static_cast<size_t>(std::min(k, n - 1))];
        if (k > 0) metres += ride[static_cast<size_t>(k - 1)].speed;
        const long at = start + k + (pause > 0 && k > pauseAfter ? pause : 0);
        if (pause > 0 && k == pauseAfter + 1) {
            m.Add("event", {{"timestamp", at - pause}, {"event", "timer"}, {"eventType", "stop"}});
            m.Add("event", {{"timestamp", at}, {"event", "timer"}, {"eventType", "start"}});
        }
        m.Add("record", {{"timestamp", at},
                         {"positionLat", 47 + metres / 111195.0},
                         {"positionLong", 8.0},
                         {"distance", metres},
                         {"speed", s.speed},
                         {"altitude", s.height},
                         {"power", s.watts}});
    }
    const long end = start + n + pause;
    m.Add("event", {{"timestamp", end}, {"event", "timer"}, {"eventType", "stopAll"}});
    m.Add("session", {{"timestamp", end},
                      {"startTime", start - lead},
                      {"totalElapsedTime", n + pause + lead},
                      {"totalTimerTime", n + lead},
                      {"sport", sport}});
    m.Add("activity", {{"timestamp", end}, {"numSessions", 1}, {"totalTimerTime", n + lead}});
    return m;
}

class TrainingModels : public SportStoreTest {
  protected:
    void SetUp() override {
        store = OpenStore();
        user = store->CreateUser(u"Ann", true);
        ASSERT_NE(user, nullptr);
    }

    // The ride written by the maker's encoder, read and kept as an activity of the user.
    CSportTrack* Ride(const std::string& name, const FitMessages& messages,
                      int32_t sportType = CSportObj::Cycling) {
        const std::string path = File(name + ".fit");
        const std::string problem = testsupport::EncodeFitFile(messages.Json(), path);
        EXPECT_EQ(problem, "");
        if (!problem.empty()) return nullptr;
        const std::vector<wivLine_C*> lines = ImportTracks(path);
        EXPECT_EQ(lines.size(), 1u) << name;
        if (lines.size() != 1) return nullptr;
        CSportTrack* activity = user->AddActivity(lines[0], U("Rides"), sportType, false);
        EXPECT_NE(activity, nullptr);
        if (activity) activity->ComputeStatistics();
        return activity;
    }

    void SetThresholds(double criticalPower, double wPrimeKj, double power = 0) {
        CAthleteThresholds thresholds;
        if (criticalPower > 0)
            thresholds.Set(ThresholdKind::CriticalPower, {2000, 1, 1}, criticalPower);
        if (wPrimeKj > 0) thresholds.Set(ThresholdKind::WPrime, {2000, 1, 1}, wPrimeKj);
        if (power > 0) thresholds.Set(ThresholdKind::Power, {2000, 1, 1}, power);
        user->SetThresholds(thresholds);
    }

    // The effort as the activity's fields keep it.
    ActivityEffort Kept(CSportTrack* activity) {
        SportFields fields(store.get(), kSportActivityKind, activity->GetRecord());
        return ReadActivityEffort(fields);
    }

    std::unique_ptr<CSportDB> store;
    CSportUser* user = nullptr;
};

// A ride of a best effort of d seconds by the model CP = 250 W, W' = 24 kJ: the work CP d + W'
// in whole watts, the first seconds one watt above the rest. No window of it beats the model at
// a shorter duration: W' / t grows by more than a watt from each whole minute to the one before.
std::vector<RideSecond> ModelEffort(int d) {
    constexpr int kCp = 250, kWPrime = 24000;
    const int work = kCp * d + kWPrime;
    std::vector<RideSecond> ride;
    for (int k = 0; k < d; ++k) ride.push_back({work / d + (k < work % d ? 1 : 0)});
    return ride;
}

TEST_F(TrainingModels, ASeasonOfBestEffortsOnTheModelGivesItsCpAndWPrime) {
    // A ride a day, each with its best effort at one whole minute from 2 to 20.
    for (int minutes = 2; minutes <= 20; ++minutes) {
        ASSERT_NE(Ride("day" + std::to_string(minutes),
                       RideMessages(kS + minutes * kDaySeconds, ModelEffort(minutes * 60))),
                  nullptr);
    }
    const CSportDate last{2023, 12, 4};
    const CriticalPowerModel model = CriticalPowerOn(user, last);
    std::cout << "CP " << model.criticalPower << " W, W' " << model.wPrime << " J\n";
    ASSERT_TRUE(model.fitted);
    EXPECT_EQ(model.durations, 19);
    EXPECT_NEAR(model.criticalPower, 250, 0.5);
    EXPECT_NEAR(model.wPrime, 24000, 200);
    // The best second: the first of the two minutes' effort, 250 + 24000 / 120 W.
    EXPECT_EQ(model.peakPower, 450);
    // Without a threshold power of the user's or a device's, CP stands in for it.
    const ThresholdsOn on = UserThresholdsOn(user, last);
    EXPECT_TRUE(on.power.model);
    EXPECT_NEAR(on.power.value, 250, 0.5);
    EXPECT_TRUE(on.criticalPower.model);
    EXPECT_NEAR(on.wPrime.value, 24, 0.2);
    // The days after the season's last count it for 90 days, and no more.
    EXPECT_TRUE(CriticalPowerOn(user, {2024, 2, 20}).fitted);
    EXPECT_FALSE(CriticalPowerOn(user, {2024, 3, 5}).fitted);
    // A threshold power of the user's holds.
    CAthleteThresholds thresholds;
    thresholds.Set(ThresholdKind::Power, {2000, 1, 1}, 230);
    user->SetThresholds(thresholds);
    EXPECT_FALSE(UserThresholdsOn(user, last).power.model);
    EXPECT_EQ(UserThresholdsOn(user, last).power.value, 230);
}

TEST_F(TrainingModels, FewerThanFourMinutesWithAnEffortGiveNoModel) {
    const CSportDate day{2023, 12, 4};
    // A ride of 3 min: efforts at 2 and 3 min, with a minute at 100 W after it at 4 min too.
    std::vector<RideSecond> ride = ModelEffort(180);
    Flat(ride, 60, 100);
    ASSERT_NE(Ride("three", RideMessages(kS + 2 * kDaySeconds, ride)), nullptr);
    CriticalPowerModel model = CriticalPowerOn(user, day);
    EXPECT_EQ(model.durations, 3);
    EXPECT_FALSE(model.fitted);
    EXPECT_EQ(model.criticalPower, 0);
    EXPECT_FALSE(UserThresholdsOn(user, day).power.model);
    EXPECT_FALSE(UserThresholdsOn(user, day).criticalPower.model);
    // A fourth minute fits it.
    ASSERT_NE(Ride("five", RideMessages(kS + 3 * kDaySeconds, ModelEffort(300))), nullptr);
    model = CriticalPowerOn(user, day);
    EXPECT_EQ(model.durations, 4);
    EXPECT_TRUE(model.fitted);
    EXPECT_TRUE(UserThresholdsOn(user, day).power.model);
}

TEST_F(TrainingModels, TheModelIsFittedOnTheRidesAlone) {
    // Rides of best efforts on the model, and a run whose foot-pod power beats each of them.
    std::vector<CSportTrack*> rides;
    for (int minutes : {2, 5, 10, 20}) {
        rides.push_back(Ride("day" + std::to_string(minutes),
                             RideMessages(kS + minutes * kDaySeconds, ModelEffort(minutes * 60))));
        ASSERT_NE(rides.back(), nullptr);
    }
    std::vector<RideSecond> run;
    Flat(run, 1500, 400);
    ASSERT_NE(Ride("run", RideMessages(kS + 21 * kDaySeconds, run, 0, 0, "running"),
                   CSportObj::Running),
              nullptr);
    const CSportDate last{2023, 12, 5};
    const CriticalPowerModel ridden = CriticalPowerOf(rides);
    ASSERT_TRUE(ridden.fitted);
    const CriticalPowerModel model = CriticalPowerOn(user, last);
    ASSERT_TRUE(model.fitted);
    EXPECT_EQ(model.criticalPower, ridden.criticalPower);
    EXPECT_EQ(model.wPrime, ridden.wPrime);
    EXPECT_EQ(model.peakPower, 450);
    EXPECT_EQ(UserThresholdsOn(user, last).criticalPower.value, ridden.criticalPower);
}

struct BalanceCase {
    const char* name;
    int pause;  // seconds between the halves
};

class WPrimeBalanceOfARide : public TrainingModels,
                             public testing::WithParamInterface<BalanceCase> {};

TEST_P(WPrimeBalanceOfARide, IsItsClosedForm) {
    // 10 min at CP + 100 W, then 10 min at CP - 100 W, against CP 250 W and W' 80 kJ.
    constexpr double kCp = 250, kWPrime = 80000;
    SetThresholds(kCp, kWPrime / 1000);
    std::vector<RideSecond> ride;
    Flat(ride, 600, 350);
    Flat(ride, 600, 150);
    const int pause = GetParam().pause;
    CSportTrack* activity = Ride(GetParam().name, RideMessages(kS, ride, 599, pause));
    ASSERT_NE(activity, nullptr);
    const ActivityEffort& effort = activity->GetEffort();
    ASSERT_TRUE(effort.hasBalance);
    EXPECT_EQ(effort.zoneThresholds.criticalPower, kCp);
    EXPECT_EQ(effort.zoneThresholds.wPrime, kWPrime);
    const double lowest = kWPrime - 600 * 100;
    // A second at P below CP gives back (CP - P) / W' of what is spent; a pause's second is one
    // at 0 W.
    const double spent =
        600 * 100 * std::pow(1 - kCp / kWPrime, pause) * std::pow(1 - 100 / kWPrime, 600);
    EXPECT_NEAR(effort.balance.lowest, lowest, 1);
    EXPECT_EQ(effort.balance.lowestAt, 600);
    EXPECT_NEAR(effort.balance.end, kWPrime - spent, 1);
    EXPECT_NEAR(effort.balance.spent, 60000, 1);
    EXPECT_EQ(effort.balance.matches, 1);
    // As kept in the activity's fields.
    const ActivityEffort kept = Kept(activity);
    ASSERT_TRUE(kept.hasBalance);
    EXPECT_NEAR(kept.balance.lowest, lowest, 1);
    EXPECT_NEAR(kept.balance.end, kWPrime - spent, 1);
    EXPECT_EQ(kept.balance.matches, 1);
}

TEST_F(TrainingModels, AnActivityKeptBeforeTheModelsReadsItsFiguresAsTheyWere) {
    SetThresholds(250, 20, 240);
    std::vector<RideSecond> ride;
    Flat(ride, 300, 200);
    Flat(ride, 300, 300);
    CSportTrack* activity = Ride("kept", RideMessages(kS, ride));
    ASSERT_NE(activity, nullptr);
    const ActivityEffort now = Kept(activity);
    ASSERT_TRUE(now.hasBalance);
    ASSERT_FALSE(now.found.empty());
    // As an older build kept it: thresholds of five figures, neither a balance nor intervals.
    SportFields fields(store.get(), kSportActivityKind, activity->GetRecord());
    fields.SetText(u"EffortThresholds", u"240 0 0 0 0");
    fields.SetText(u"EffortZoneThresholds", u"240 0 0 0 0");
    fields.SetText(u"WPrimeBalance", u"");
    fields.SetText(u"FoundIntervals", u"");
    const ActivityEffort old = ReadActivityEffort(fields);
    EXPECT_FALSE(old.hasBalance);
    EXPECT_TRUE(old.found.empty());
    EXPECT_EQ(old.thresholds.power, 240);
    EXPECT_EQ(old.thresholds.criticalPower, 0);
    EXPECT_EQ(old.weightedPower, now.weightedPower);
    EXPECT_EQ(old.load, now.load);
    EXPECT_EQ(old.workKj, now.workKj);
    EXPECT_EQ(old.powerZones, now.powerZones);
    ASSERT_EQ(old.curve.size(), now.curve.size());
    for (size_t i = 0; i < old.curve.size(); ++i) EXPECT_EQ(old.curve[i].watts, now.curve[i].watts);
    // A run's best times kept before the 400 m was among them: 1 km to the marathon.
    fields.SetText(u"BestRunTimes", u"245 1185 -1 -1 -1");
    const ActivityEffort before400 = ReadActivityEffort(fields);
    EXPECT_FALSE(before400.bests.run[0].found);
    EXPECT_EQ(before400.bests.run[1].value, 245);
    EXPECT_EQ(before400.bests.run[2].value, 1185);
    EXPECT_FALSE(before400.bests.run[3].found);
    fields.SetText(u"BestRunTimes", u"80 245 1185 -1 -1 -1");
    EXPECT_EQ(ReadActivityEffort(fields).bests.run[0].value, 80);
    // A list of another length, or an entry of a kind not known, reads as none.
    fields.SetText(u"EffortThresholds", u"240 0 0");
    fields.SetText(u"FoundIntervals", u"7 0 1 2 3 4;0 60 0 60 100 700");
    const ActivityEffort odd = ReadActivityEffort(fields);
    EXPECT_EQ(odd.thresholds.power, 0);
    ASSERT_EQ(odd.found.size(), 1u);
    EXPECT_EQ(odd.found[0].end, 700);
}

TEST_F(TrainingModels, ARunsTimeInPaceZonesFollowsItsThresholdPace) {
    // A threshold pace of 5:00 a km, 12 km/h; ten minutes at 75, 83, 92, 100 and 108 % of it.
    CAthleteThresholds thresholds;
    thresholds.Set(ThresholdKind::RunPace, {2000, 1, 1}, 300);
    thresholds.Set(ThresholdKind::SwimPace, {2000, 1, 1}, 100);
    user->SetThresholds(thresholds);
    std::vector<RideSecond> run;
    for (double kmh : {9.0, 10.0, 11.0, 12.0, 13.0})
        for (int k = 0; k < 600; ++k) run.push_back({0, 100, kmh / 3.6});
    CSportTrack* activity = Ride("run", RideMessages(kS, run, 0, 0, "running"), CSportObj::Running);
    ASSERT_NE(activity, nullptr);
    const ActivityEffort& effort = activity->GetEffort();
    EXPECT_NEAR(effort.zoneThresholds.paceSpeed, 12, 1e-9);
    ASSERT_EQ(effort.paceZones.size(), 5u);
    for (size_t z = 0; z < 5; ++z) EXPECT_NEAR(effort.paceZones[z], 600, 1) << z;
    EXPECT_EQ(Kept(activity).paceZones, effort.paceZones);
    // A ride counts no pace zones; a swim counts against the swim's 1:40 a 100 m, 3.6 km/h.
    CSportTrack* ride = Ride("ride", RideMessages(kS + kDaySeconds, run));
    ASSERT_NE(ride, nullptr);
    EXPECT_TRUE(ride->GetEffort().paceZones.empty());
    CSportTrack* swim = Ride("swim", RideMessages(kS + 2 * kDaySeconds, run, 0, 0, "swimming"),
                             CSportObj::Swimming);
    ASSERT_NE(swim, nullptr);
    EXPECT_NEAR(swim->GetEffort().zoneThresholds.paceSpeed, 3.6, 1e-9);
    ASSERT_EQ(swim->GetEffort().paceZones.size(), 5u);
    // All of it faster than 102 % of 3.6 km/h.
    EXPECT_NEAR(swim->GetEffort().paceZones[4], 3000, 1);
}

TEST_F(TrainingModels, TwoRidesSideBySideTellTheTimeBetweenThemAtEachDistance) {
    // The same road at 5 m/s and at 4 m/s: at 1 km the second is 50 s behind, at 2 km 100 s.
    std::vector<RideSecond> fast, slow;
    for (int k = 0; k < 600; ++k) fast.push_back({200 + k % 2, 100 + k * 0.05, 5});
    for (int k = 0; k < 750; ++k) slow.push_back({150, 100 + k * 0.04, 4});
    CSportTrack* first = Ride("fast", RideMessages(kS, fast));
    CSportTrack* second = Ride("slow", RideMessages(kS + kDaySeconds, slow));
    ASSERT_TRUE(first && second);
    const auto seriesOf = [](CSportTrack* activity, int64_t start = 0, int64_t end = 0) {
        const std::vector<EffortSample> samples = activity->GetEffortSamples();
        // Heights one a sample: those of the ride's records.
        std::vector<double> heights;
        for (const EffortSample& s : samples) heights.push_back(100 + s.distance / 100);
        return CompareSeriesOf(samples.data(), samples.size(), heights, start, end);
    };
    const CompareSeries a = seriesOf(first);
    const CompareSeries b = seriesOf(second);
    ASSERT_EQ(a.size(), 600u);
    ASSERT_EQ(b.size(), 750u);
    EXPECT_NEAR(CompareTimeGap(a, b, 1000), 50, 1e-9);
    EXPECT_NEAR(CompareTimeGap(a, b, 2000), 100, 1e-9);
    EXPECT_NEAR(CompareTimeGap(b, a, 2500), -125, 1e-9);
    EXPECT_TRUE(std::isnan(CompareTimeGap(a, b, 3001)));
    // The values at a time and at a distance: the second that holds it.
    EXPECT_EQ(CompareValueAt(a, CompareChannel::Power, 11, false), 201);
    EXPECT_EQ(CompareValueAt(b, CompareChannel::Power, 11, false), 150);
    EXPECT_NEAR(CompareValueAt(a, CompareChannel::Speed, 1000, true), 18, 1e-4);
    EXPECT_NEAR(CompareValueAt(b, CompareChannel::Speed, 1000, true), 14.4, 1e-4);
    EXPECT_TRUE(std::isnan(CompareValueAt(a, CompareChannel::HeartRate, 10, false)));
    EXPECT_NEAR(CompareValueAt(a, CompareChannel::Height, 2000, true), 120, 1e-9);
    EXPECT_TRUE(std::isnan(CompareValueAt(a, CompareChannel::Power, 600, false)));
    // A stretch of the first from its 100th to its 200th second: its own time and distance.
    const int64_t start = static_cast<int64_t>((kS + kFileTimeOf1970 + 100) * kTicksPerSecond);
    const CompareSeries part = seriesOf(first, start, start + 100 * kTicksPerSecond);
    ASSERT_EQ(part.size(), 100u);
    EXPECT_EQ(part.metres.front(), 0);
    EXPECT_NEAR(CompareTimeAt(part, 250), 50, 1e-9);
    EXPECT_EQ(CompareValueAt(part, CompareChannel::Power, 0, false), 200);
}

// A W' typed smaller than the CP (a slip of kJ for J): a second at 0 W, paused or ridden, gives
// back what was spent, never more than the W' there is.
TEST(WPrimeBalanceOfATinyWPrime, NeverRisesAboveIt) {
    std::vector<EffortSample> samples(41);
    int64_t paused = 0;
    for (int t = 0; t <= 40; ++t) {
        EffortSample& s = samples[static_cast<size_t>(t)];
        if (t == 20) {
            s.paused = 30 * kTicksPerSecond + kTicksPerSecond / 2;
            paused += s.paused;
        }
        s.time = t * kTicksPerSecond + paused;
        s.power = t < 10 ? 400 : t < 15 ? 0 : 300;
        s.readings = kReadPower;
    }
    const ActivityGrid grid = BuildActivityGrid(samples.data(), samples.size());
    const std::vector<double> balance =
        WPrimeBalance(grid, PauseSecondsOf(grid, samples.data(), samples.size()), 250, 100);
    ASSERT_FALSE(balance.empty());
    for (double b : balance) {
        EXPECT_TRUE(std::isfinite(b));
        EXPECT_LE(b, 100);
    }
    EXPECT_EQ(balance[12], 100);
}

TEST(TrainingTexts, ARunsBestTimeShowsItsPace) {
    // 80 s over 400 m: 200 s a km.
    EXPECT_EQ(training_texts::RunBestValue(0, 80), u"1:20 (3:20 /km)");
    EXPECT_EQ(training_texts::RunBestValue(1, 245), u"4:05 (4:05 /km)");
    EXPECT_EQ(training_texts::RunBestValue(2, 1185), u"19:45 (3:57 /km)");
    // 5400 s over 21.0975 km: 255.9 s a km.
    EXPECT_EQ(training_texts::RunBestValue(4, 5400), u"1:30:00 (4:16 /km)");
    EXPECT_EQ(training_texts::RunBestValue(2, -1), u"--");
}

INSTANTIATE_TEST_SUITE_P(Rides, WPrimeBalanceOfARide,
                         testing::Values(BalanceCase{"through", 0}, BalanceCase{"paused", 300}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrainingModels, TheEffortsAndTheClimbOfARideAreFoundAtTheirSeconds) {
    SetThresholds(250, 20);
    std::vector<RideSecond> ride;
    Flat(ride, 600, 150);
    Flat(ride, 300, 350);  // an effort from 600 s
    Flat(ride, 600, 150);
    Flat(ride, 300, 350);  // and from 1500 s
    Flat(ride, 300, 150);
    // 2 km at 6 % from the flat's last second, 2099 s: 0.3 m a second at 5 m/s.
    for (int k = 1; k <= 400; ++k) ride.push_back({200, 100 + 0.3 * k});
    Flat(ride, 300, 150);
    CSportTrack* activity = Ride("intervals", RideMessages(kS, ride));
    ASSERT_NE(activity, nullptr);
    struct Expected {
        FoundKind kind;
        int32_t seconds;
        double from, to;
    };
    const std::vector<Expected> expected = {
        {FoundKind::Best, 60, 600, 660},    {FoundKind::Best, 300, 600, 900},
        {FoundKind::Best, 1200, 600, 1800}, {FoundKind::Effort, 0, 600, 900},
        {FoundKind::Effort, 0, 1500, 1800}, {FoundKind::Climb, 0, 2099, 2499},
    };
    const auto judge = [&](const std::vector<FoundInterval>& found) {
        ASSERT_EQ(found.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(found[i].kind, expected[i].kind);
            EXPECT_EQ(found[i].seconds, expected[i].seconds);
            EXPECT_EQ(found[i].timerStart, expected[i].from);
            EXPECT_EQ(found[i].timerEnd, expected[i].to);
            // No pause: the file times follow the timer from the first record.
            EXPECT_EQ(
                found[i].start,
                static_cast<int64_t>((kS + kFileTimeOf1970 + expected[i].from) * kTicksPerSecond));
            EXPECT_EQ(found[i].end, static_cast<int64_t>((kS + kFileTimeOf1970 + expected[i].to) *
                                                         kTicksPerSecond));
        }
    };
    judge(activity->GetEffort().found);
    judge(Kept(activity).found);
}

TEST_F(TrainingModels, OtherThresholdsMoveNoIntervalOnTheTimer) {
    // The timer starts 5 s before the first record: those seconds are timer time.
    SetThresholds(250, 20);
    std::vector<RideSecond> ride;
    Flat(ride, 300, 150);
    Flat(ride, 120, 350);
    Flat(ride, 300, 150);
    CSportTrack* activity = Ride("lead", RideMessages(kS, ride, 0, 0, "cycling", 5));
    ASSERT_NE(activity, nullptr);
    const ActivityEffort counted = activity->GetEffort();
    const auto effortOf = [](const ActivityEffort& e) {
        return std::find_if(e.found.begin(), e.found.end(),
                            [](const FoundInterval& f) { return f.kind == FoundKind::Effort; });
    };
    ASSERT_NE(effortOf(counted), counted.found.end());
    EXPECT_EQ(effortOf(counted)->timerStart, 305);
    ASSERT_TRUE(counted.hasBalance);
    // Thresholds set again (which figures the user's activities again), and back: the same
    // intervals on the same timer, the same balance.
    SetThresholds(240, 25);
    EXPECT_EQ(activity->GetEffort().thresholds.criticalPower, 240);
    SetThresholds(250, 20);
    const ActivityEffort& again = activity->GetEffort();
    ASSERT_EQ(again.found.size(), counted.found.size());
    for (size_t i = 0; i < again.found.size(); ++i) {
        EXPECT_EQ(again.found[i].timerStart, counted.found[i].timerStart) << i;
        EXPECT_EQ(again.found[i].start, counted.found[i].start) << i;
    }
    EXPECT_EQ(again.balance.lowestAt, counted.balance.lowestAt);
    EXPECT_NEAR(again.balance.lowest, counted.balance.lowest, 1e-9);
    // The balance at the points follows the timer the figures count by.
    const std::vector<double> atPoints = activity->GetWPrimeBalanceOfPoints();
    ASSERT_FALSE(atPoints.empty());
    EXPECT_NEAR(*std::min_element(atPoints.begin(), atPoints.end(),
                                  [](double a, double b) { return !(a >= b) && !std::isnan(a); }),
                counted.balance.lowest, 1e-9);
}

TEST_F(TrainingModels, AnEffortAfterAPauseIsFoundWhereTheFileHasIt) {
    SetThresholds(250, 20);
    std::vector<RideSecond> ride;
    Flat(ride, 300, 150);
    Flat(ride, 300, 150);
    Flat(ride, 120, 350);  // from 600 s of timer time, after the pause
    Flat(ride, 180, 150);
    CSportTrack* activity = Ride("paused", RideMessages(kS, ride, 299, 600));
    ASSERT_NE(activity, nullptr);
    const std::vector<FoundInterval>& found = activity->GetEffort().found;
    const auto effort = std::find_if(found.begin(), found.end(), [](const FoundInterval& f) {
        return f.kind == FoundKind::Effort;
    });
    ASSERT_NE(effort, found.end());
    EXPECT_EQ(effort->timerStart, 600);
    EXPECT_EQ(effort->timerEnd, 720);
    EXPECT_EQ(effort->start, static_cast<int64_t>((kS + kFileTimeOf1970 + 1200) * kTicksPerSecond));
    EXPECT_EQ(effort->end, static_cast<int64_t>((kS + kFileTimeOf1970 + 1320) * kTicksPerSecond));
}

// --- The shared real rides against the script ---------------------------------------------

namespace d = testsupport::decoded;

TEST(TrainingModelsOfRealRides, AgreeWithTheScript) {
    constexpr double kCp = 150, kWPrime = 10000, kHysteresis = 2;
    const std::string folder = devicefiles::SportFilesDir();
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << "no " << folder << " (SPORT_FILES_DIR)";
    ASSERT_TRUE(std::filesystem::exists(testsupport::FitDecoderFolder()))
        << "the FIT decoder is not installed at " << testsupport::FitDecoderFolder()
        << " (scripts/setup.sh installs it)";
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".fit")
            files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty());
    // The heights of FIT files are a barometer's: the climb counts them with its hysteresis.
    ASSERT_EQ(ClimbHysteresisOf(true), kHysteresis);
    std::vector<std::string> command = {"node",
                                        d::SourceDir() + "/tests/support/training_models.mjs",
                                        testsupport::FitDecoderFolder(),
                                        std::to_string(kCp),
                                        std::to_string(kWPrime),
                                        std::to_string(kCp),
                                        std::to_string(kHysteresis)};
    command.insert(command.end(), files.begin(), files.end());
    std::string out;
    ASSERT_EQ(testsupport::RunTool(command, &out), 0) << "the script failed: " << out;
    quvoJsonReader_C reader;
    const std::unique_ptr<quvoJsonValue_C> root(
        reader.ParseA(out.c_str(), static_cast<int>(out.size())));
    const quvoJsonArray* sessions = d::Items(root.get(), u"sessions");
    ASSERT_TRUE(reader.GetErrorCount() == 0 && sessions) << "the script wrote no sessions";

    DeviceImport place;
    std::map<double, wivLine_C*> lines;  // by their first record's time
    for (const std::string& path : files) {
        for (wivLine_C* line : place.ImportTracks(path)) {
            uint64_t start = 0, end = 0;
            if (SportLineTimes(line, start, end))
                lines[static_cast<double>(start) / kTicksPerSecond - kFileTimeOf1970] = line;
        }
    }
    std::unique_ptr<CSportDB> store = place.OpenStore();
    CSportUser* user = store->CreateUser(u"Ann", true);
    ASSERT_NE(user, nullptr);
    CAthleteThresholds thresholds;
    thresholds.Set(ThresholdKind::CriticalPower, {1990, 1, 1}, kCp);
    thresholds.Set(ThresholdKind::WPrime, {1990, 1, 1}, kWPrime / 1000);
    user->SetThresholds(thresholds);
    int judged = 0, withPower = 0, efforts = 0;
    std::vector<CSportTrack*> rides;
    for (const auto& item : *sessions) {
        const double start = d::Number(item.get(), u"start").value_or(0);
        SCOPED_TRACE(std::to_string(start));
        const auto line = lines.find(start);
        ASSERT_NE(line, lines.end()) << "no track for the session at " << start;
        CSportTrack* activity =
            user->AddActivity(line->second, u"Rides", CSportObj::Cycling, false);
        ASSERT_NE(activity, nullptr);
        activity->ComputeStatistics();
        const ActivityEffort& e = activity->GetEffort();
        std::vector<FoundInterval> found = e.found;
        const auto ofKind = [&](FoundKind kind) {
            std::vector<std::pair<double, double>> spans;
            for (const FoundInterval& f : found)
                if (f.kind == kind) spans.push_back({f.timerStart, f.timerEnd});
            return spans;
        };
        const auto spansOf = [&](const char16_t* key) {
            std::vector<std::pair<double, double>> spans;
            if (const quvoJsonArray* list = d::Items(item.get(), key)) {
                for (const auto& pair : *list) {
                    const quvoJsonArray* ends = pair->GetArray();
                    if (ends && ends->size() == 2)
                        spans.push_back({d::Number((*ends)[0].get()).value_or(-1),
                                         d::Number((*ends)[1].get()).value_or(-1)});
                }
            }
            return spans;
        };
        const std::vector<std::pair<double, double>> climbs = spansOf(u"climbs");
        const std::vector<std::pair<double, double>> ourClimbs = ofKind(FoundKind::Climb);
        ASSERT_EQ(ourClimbs.size(), climbs.size());
        for (size_t i = 0; i < climbs.size(); ++i) {
            EXPECT_NEAR(ourClimbs[i].first, climbs[i].first, 1e-3);
            EXPECT_NEAR(ourClimbs[i].second, climbs[i].second, 1e-3);
        }
        ++judged;
        // The script works out the figures of power of a session with power only.
        const bool power = d::Member(item.get(), u"minutes") != nullptr;
        if (!power) {
            EXPECT_FALSE(e.hasBalance);
            continue;
        }
        ++withPower;
        rides.push_back(activity);
        const quvoJsonValue_C* balance = d::Member(item.get(), u"balance");
        ASSERT_TRUE(e.hasBalance);
        std::cout << "session at " << start << ": lowest W' " << e.balance.lowest << " J (script "
                  << d::Number(balance, u"lowest").value_or(-1) << "), matches "
                  << e.balance.matches << " (" << d::Number(balance, u"matches").value_or(-1)
                  << ")\n";
        EXPECT_NEAR(e.balance.lowest, d::Number(balance, u"lowest").value_or(-1), 1);
        EXPECT_EQ(e.balance.lowestAt, d::Number(balance, u"lowestAt").value_or(-1));
        EXPECT_NEAR(e.balance.spent, d::Number(balance, u"spent").value_or(-1), 1);
        EXPECT_NEAR(e.balance.end, d::Number(balance, u"end").value_or(-1), 1);
        EXPECT_EQ(e.balance.matches, d::Number(balance, u"matches").value_or(-1));
        const quvoJsonValue_C* bests = d::Member(item.get(), u"bests");
        for (int32_t seconds : kFoundBestSeconds) {
            const std::string key = std::to_string(seconds);
            const std::optional<double> first =
                d::Number(bests, std::u16string(key.begin(), key.end()).c_str());
            const auto ours = std::find_if(found.begin(), found.end(), [&](const FoundInterval& f) {
                return f.kind == FoundKind::Best && f.seconds == seconds;
            });
            ASSERT_EQ(ours != found.end(), first.has_value()) << seconds;
            if (first) EXPECT_EQ(ours->timerStart, *first) << seconds;
        }
        const std::vector<std::pair<double, double>> scriptEfforts = spansOf(u"efforts");
        EXPECT_EQ(ofKind(FoundKind::Effort), scriptEfforts);
        efforts += static_cast<int>(scriptEfforts.size());
    }
    // The model of them all, against the script's of their best minutes.
    const quvoJsonValue_C* model = d::Member(root.get(), u"model");
    const CriticalPowerModel ours = CriticalPowerOf(rides);
    std::cout << "model: CP " << ours.criticalPower << " W, W' " << ours.wPrime << " J; script "
              << d::Number(model, u"cp").value_or(-1) << " W, "
              << d::Number(model, u"wPrime").value_or(-1) << " J\n";
    ASSERT_TRUE(ours.fitted);
    EXPECT_EQ(ours.durations, d::Number(model, u"durations").value_or(-1));
    EXPECT_NEAR(ours.criticalPower, d::Number(model, u"cp").value_or(-1), 0.1);
    EXPECT_NEAR(ours.wPrime, d::Number(model, u"wPrime").value_or(-1), 100);
    // The shared folder holds three rides with power among its sessions, with efforts above
    // 150 W.
    if (!std::getenv("SPORT_FILES_DIR")) {
        EXPECT_GE(withPower, 3);
        EXPECT_GT(efforts, 10);
        EXPECT_GE(judged, 8);
    }
}

}  // namespace
}  // namespace sporttest
