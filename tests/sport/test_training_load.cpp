// Training over days and the best efforts: the fitness, fatigue and form of daily loads in closed
// form, and the best power and run times of activities, each naming its activity.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "sport/figures/best_efforts.h"
#include "sport/figures/training_load.h"

namespace {

TEST(TrainingLoad, FortyTwoDaysOfLoad100FromZeroMakeAFitnessOf63) {
    std::vector<DayLoad> loads;
    for (int32_t day = 1000; day < 1042; ++day) loads.push_back({day, 100});
    const TrainingLoadSeries series = ComputeTrainingLoad(loads, 1000, 1041);
    ASSERT_EQ(series.fitness.size(), 42u);
    EXPECT_EQ(series.from, 1000);
    EXPECT_NEAR(series.fitness.back(), 100 * (1 - std::exp(-1.0)), 1e-9);
    EXPECT_NEAR(series.fitness.back(), 63.2, 0.05);
    // Seven days make the fatigue as much.
    EXPECT_NEAR(series.fatigue[6], 100 * (1 - std::exp(-1.0)), 1e-9);
    for (size_t i = 0; i < series.form.size(); ++i) {
        EXPECT_DOUBLE_EQ(series.load[i], 100);
        EXPECT_DOUBLE_EQ(series.form[i], series.fitness[i] - series.fatigue[i]);
    }
    // The first day: a 42nd and a 7th of the load.
    EXPECT_NEAR(series.fitness[0], 100 * (1 - std::exp(-1.0 / 42)), 1e-12);
    EXPECT_NEAR(series.fatigue[0], 100 * (1 - std::exp(-1.0 / 7)), 1e-12);
}

TEST(TrainingLoad, LoadsBeforeThePeriodCountAndADaysLoadsAddUp) {
    // Two activities on day 10, one on day 12, one before the period and one after it.
    const std::vector<DayLoad> loads = {{12, 80}, {10, 50}, {10, 30}, {3, 200}, {40, 500}};
    const TrainingLoadSeries series = ComputeTrainingLoad(loads, 10, 14);
    ASSERT_EQ(series.load.size(), 5u);
    const double daily[] = {80, 0, 80, 0, 0};
    for (size_t i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(series.load[i], daily[i]) << i;
    // Day 3's 200 has faded over 7 days into the start.
    const double keep = std::exp(-1.0 / 42);
    const double onDay9 = 200 * (1 - keep) * std::pow(keep, 6);
    EXPECT_NEAR(series.fitness[0], onDay9 * keep + 80 * (1 - keep), 1e-12);
    EXPECT_TRUE(ComputeTrainingLoad(loads, 14, 13).load.empty());
    // Without loads the series is all zero.
    const TrainingLoadSeries none = ComputeTrainingLoad({}, 0, 2);
    EXPECT_EQ(none.fitness, std::vector<double>(3, 0));
    // A load on a day of a broken date does not reach the series.
    const TrainingLoadSeries broken = ComputeTrainingLoad({{-2000000000, 100}, {5, 10}}, 5, 5);
    EXPECT_NEAR(broken.fitness[0], 10 * (1 - keep), 1e-12);
}

EffortSample Point(double seconds, double metres, bool endsPause = false) {
    EffortSample s;
    s.time = std::llround(seconds * kTicksPerSecond);
    s.distance = metres;
    s.readings = kReadDistance;
    // The whole step to it paused.
    if (endsPause) s.paused = s.time;
    return s;
}

// 3 km at 3 m/s, a fast km at 5 m/s, a pause of 10 minutes standing, 8 km at 3 m/s: samples
// every 2 s, so that most distances fall between samples, and one sample without a position.
std::vector<EffortSample> MadeUpRun() {
    std::vector<EffortSample> run;
    double t = 0;
    double metres = 0;
    for (; metres < 3000; t += 2, metres += 6) run.push_back(Point(t, metres));
    for (; metres < 4000; t += 2, metres += 10) run.push_back(Point(t, metres));
    run.push_back(Point(t, metres));
    t += 600;
    run.push_back(Point(t, metres, true));
    for (int i = 0; i < 1333; ++i) run.push_back(Point(t += 2, metres += 6));
    run.push_back(Point(t += 2, metres = 12000));
    run[run.size() / 2].readings = 0;
    run[run.size() / 2].distance = 0;
    return run;
}

TEST(BestEfforts, ARunsShortestTimesOverItsDistances) {
    const std::vector<EffortSample> run = MadeUpRun();
    const std::array<BestFigure, kRunBestCount> bests = RunBests(run.data(), run.size());
    // 400 m and the km in the fast km; 5 km after the pause; 10 km only across the pause, which
    // ends a window.
    const double expected[] = {80, 200, 5000.0 / 3};
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(bests[i].found) << i;
        EXPECT_NEAR(bests[i].value, expected[i], 1e-6) << i;
    }
    EXPECT_FALSE(bests[3].found);
    EXPECT_FALSE(bests[4].found);
    EXPECT_FALSE(bests[5].found);
    // A distance that starts and ends between samples, at an even pace.
    const std::vector<EffortSample> even = {Point(0, 0), Point(10, 25), Point(20, 50),
                                            Point(30, 75)};
    EXPECT_NEAR(ShortestTime(even.data(), even.size(), 33).value, 13.2, 1e-9);
    EXPECT_NEAR(ShortestTime(even.data(), even.size(), 75).value, 30, 1e-9);
    EXPECT_FALSE(ShortestTime(even.data(), even.size(), 75.5).found);
    EXPECT_FALSE(ShortestTime(even.data(), 0, 10).found);
    // Distance that falls back (a device's reset) is held, never counted twice.
    const std::vector<EffortSample> reset = {Point(0, 0), Point(10, 100), Point(20, 0),
                                             Point(30, 100), Point(40, 200)};
    EXPECT_NEAR(ShortestTime(reset.data(), reset.size(), 200).value, 40, 1e-9);
}

TEST(BestEfforts, TheBestOfActivitiesNamesWhereEachCameFrom) {
    // Curves at their durations: an hour at 200 W after a sprint, 20 min at 300 W.
    const std::array<BestFigure, kPowerBestCount> fromHour =
        PowerBests({1, 5, 60, 300, 1200, 3600}, {900, 200, 200, 200, 200, 200});
    const std::array<BestFigure, kPowerBestCount> fromShort =
        PowerBests({5, 60, 300, 1200}, {300, 300, 300, 300});
    EXPECT_TRUE(fromHour[4].found);
    EXPECT_TRUE(fromShort[3].found);
    EXPECT_FALSE(fromShort[4].found);
    EXPECT_FALSE(PowerBests({1, 2, 3, 4}, std::vector<double>(4, 100))[0].found);

    CBestEfforts best;
    ActivityBests a;
    a.power = fromHour;
    a.run[0] = {240, true};
    ActivityBests b;
    b.power = fromShort;
    b.run[0] = {230, true};
    b.run[1] = {1300, true};
    ActivityBests c;  // the same 1 km as b, offered later
    c.run[0] = {230, true};
    best.Offer(7, a);
    best.Offer(9, b);
    best.Offer(11, c);
    const struct {
        double value;
        int64_t activity;
    } power[] = {{300, 9}, {300, 9}, {300, 9}, {300, 9}, {200, 7}};
    for (size_t i = 0; i < kPowerBestCount; ++i) {
        EXPECT_TRUE(best.Power()[i].found) << i;
        EXPECT_DOUBLE_EQ(best.Power()[i].value, power[i].value) << i;
        EXPECT_EQ(best.Power()[i].activity, power[i].activity) << i;
    }
    EXPECT_EQ(best.Run()[0].activity, 9);
    EXPECT_DOUBLE_EQ(best.Run()[0].value, 230);
    EXPECT_EQ(best.Run()[1].activity, 9);
    EXPECT_FALSE(best.Run()[2].found);
}

}  // namespace
