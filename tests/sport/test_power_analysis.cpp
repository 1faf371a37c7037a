// An activity's effort figures: its samples on the timer's one-second grid, the power curve
// against every window worked out one by one, the weighted power against its formula, the load
// and zones in closed form, and the heart-rate load.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <random>
#include <vector>

#include "sport/activity_grid.h"
#include "sport/power_analysis.h"

namespace {

constexpr uint8_t kPower = kReadPower;

EffortSample At(double seconds, double watts, uint8_t readings = kPower) {
    EffortSample s;
    s.time = std::llround(seconds * kTicksPerSecond);
    s.power = watts;
    s.readings = readings;
    return s;
}

EffortSample Resumed(double seconds, double watts) {
    EffortSample s = At(seconds, watts);
    s.endsPause = true;
    return s;
}

// Samples once a second at each of the watts, and one more to end the last second.
std::vector<EffortSample> EverySecond(const std::vector<double>& watts) {
    std::vector<EffortSample> samples;
    for (size_t i = 0; i < watts.size(); ++i)
        samples.push_back(At(static_cast<double>(i), watts[i]));
    samples.push_back(At(static_cast<double>(watts.size()), 0, 0));
    return samples;
}

// The best sum of every length, each window summed on its own: no prefix sums, nothing passed
// over.
std::vector<double> BruteForceCurve(const std::vector<int32_t>& watts) {
    const size_t n = watts.size();
    std::vector<int64_t> best(n + 1, 0);
    for (size_t start = 0; start < n; ++start) {
        int64_t sum = 0;
        for (size_t end = start; end < n; ++end) {
            sum += std::max(watts[end], 0);
            best[end - start + 1] = std::max(best[end - start + 1], sum);
        }
    }
    std::vector<double> curve(n);
    for (size_t d = 1; d <= n; ++d) curve[d - 1] = static_cast<double>(best[d]) / d;
    return curve;
}

void ExpectSameCurve(const std::vector<double>& curve, const std::vector<int32_t>& watts,
                     const std::string& what) {
    const std::vector<double> expected = BruteForceCurve(watts);
    ASSERT_EQ(curve.size(), expected.size()) << what;
    for (size_t d = 0; d < curve.size(); ++d) {
        // Both divide the same whole sum by the same duration.
        ASSERT_EQ(curve[d], expected[d]) << what << ", " << d + 1 << " s";
    }
}

// A ride of efforts, coasting and sprints with what real files hold: seconds of two samples,
// samples a few seconds apart, recording gaps, pauses, samples without power, readings of 0 and
// spikes.
std::vector<EffortSample> RandomRide(uint32_t seed, int count) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<EffortSample> samples;
    double t = 0;
    double target = 200;
    int left = 0;
    for (int i = 0; i < count; ++i) {
        if (left-- <= 0) {
            const double kind = unit(random);
            target = kind < 0.2   ? 0
                     : kind < 0.3 ? 700 + 500 * unit(random)
                                  : 100 + 300 * unit(random);
            left = static_cast<int>(5 + 300 * unit(random));
        }
        EffortSample s = At(t, std::round(target * (0.8 + 0.4 * unit(random))));
        const double what = unit(random);
        if (what < 0.01)
            s.power = 2500 + 3000 * unit(random);  // a spike
        else if (what < 0.02)
            s.readings = 0;  // no power read
        else if (what < 0.025)
            s.power = 2500;  // the highest kept
        else if (what < 0.03)
            s.power = std::numeric_limits<double>::quiet_NaN();
        else if (what < 0.035)
            s.power = -40;
        samples.push_back(s);
        const double step = unit(random);
        if (step < 0.05)
            t += 0.5;  // two samples a second
        else if (step < 0.08)
            t += 2 + std::floor(8 * unit(random));  // held
        else if (step < 0.09)
            t += 11 + std::floor(100 * unit(random));  // a recording gap
        else
            t += 1;
        if (unit(random) < 0.005) {
            t += 600;
            samples.push_back(Resumed(t, target));
            t += 1;
        }
    }
    return samples;
}

TEST(PowerAnalysis, TheGridHoldsTakesMeansAndLeavesOutPausesGapsAndSpikes) {
    const struct {
        const char* what;
        std::vector<EffortSample> samples;
        std::vector<int32_t> power;
        std::vector<bool> read;
        size_t spikes;
    } cases[] = {
        {"fewer than two samples", {At(0, 100)}, {}, {}, 0},
        {"a value holds up to 10 s",
         {At(0, 100), At(3, 200), At(13, 0, 0)},
         {100, 100, 100, 200, 200, 200, 200, 200, 200, 200, 200, 200, 200},
         std::vector<bool>(13, true),
         0},
        {"a longer step is a gap after its first second",
         {At(0, 100), At(11, 200), At(12, 0, 0)},
         {100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 200},
         {true, false, false, false, false, false, false, false, false, false, false, true},
         0},
        {"a pause is left out",
         {At(0, 100), At(1, 120), Resumed(601, 200), At(602, 0, 0)},
         {100, 160},
         {true, true},
         0},
        {"a reading of 0 counts, none does not",
         {At(0, 0), At(1, 50, 0), At(2, 0, 0)},
         {0, 0},
         {true, false},
         0},
        {"a spike is left out, alone or beside a reading",
         {At(0, 3000), At(1, 2600), At(1.5, 180), At(2, 2500), At(3, 0, 0)},
         {0, 180, 2500},
         {false, true, true},
         2},
        {"no power below 0 or not a number",
         {At(0, -5), At(1, std::numeric_limits<double>::quiet_NaN()), At(2, 0, 0)},
         {0, 0},
         {false, false},
         2},
        {"two samples of a second are averaged",
         {At(0, 100), At(0.5, 201), At(1, 0, 0)},
         {151},
         {true},
         0},
        {"a step back in time is no time",
         {At(0, 100), At(5, 200), At(4, 300), At(6, 0, 0)},
         {100, 100, 100, 100, 100, 250, 250},
         std::vector<bool>(7, true),
         0},
    };
    for (const auto& c : cases) {
        const ActivityGrid grid = BuildActivityGrid(c.samples.data(), c.samples.size());
        EXPECT_EQ(grid.power, c.power) << c.what;
        ASSERT_EQ(grid.size(), c.read.size()) << c.what;
        for (size_t k = 0; k < grid.size(); ++k)
            EXPECT_EQ(grid.Has(k, kReadPower), c.read[k]) << c.what << ", second " << k;
        EXPECT_EQ(grid.spikes, c.spikes) << c.what;
    }
}

TEST(PowerAnalysis, TheGridCarriesEveryValueAndTheElapsedTime) {
    const uint8_t all = kReadHeartRate | kReadCadence | kReadSpeed | kReadDistance;
    const struct {
        double seconds;
        double bpm;
        double metres;
        uint8_t readings;
        bool endsPause;
    } points[] = {
        {0, 100, 0, all, false},     {0.5, 110, 0, kReadHeartRate, false}, {1, 120, 10, all, false},
        {302.3, 130, 10, all, true}, {303.3, 140, 15, all, false},         {304.3, 0, 0, 0, false},
    };
    std::vector<EffortSample> samples;
    for (const auto& p : points) {
        EffortSample s = At(p.seconds, 0, p.readings);
        s.heartRate = p.bpm;
        s.cadence = 80;
        s.speed = p.bpm / 5;
        s.distance = p.metres;
        s.endsPause = p.endsPause;
        samples.push_back(s);
    }
    const ActivityGrid grid = BuildActivityGrid(samples.data(), samples.size());
    ASSERT_EQ(grid.size(), 3u);
    // Second 0: both samples' heart rates, the first's other values.
    EXPECT_FLOAT_EQ(grid.heartRate[0], 105);
    EXPECT_FLOAT_EQ(grid.speed[0], 20);
    EXPECT_FLOAT_EQ(grid.cadence[0], 80);
    EXPECT_EQ(grid.readings[0], all);
    // Second 1 holds the samples before and after the pause; second 2 comes after its 300.3 s.
    EXPECT_DOUBLE_EQ(grid.elapsed[1], 1);
    EXPECT_FLOAT_EQ(grid.heartRate[1], 125);
    EXPECT_DOUBLE_EQ(grid.distance[1], 10);
    EXPECT_NEAR(grid.elapsed[2], 303.3, 1e-9);
    EXPECT_FLOAT_EQ(grid.heartRate[2], 140);
    EXPECT_DOUBLE_EQ(grid.distance[2], 15);
    EXPECT_EQ(grid.readings[2], all);
    for (size_t k = 0; k < grid.size(); ++k) EXPECT_FALSE(grid.Has(k, kReadPower)) << k;
}

TEST(PowerAnalysis, TheCurveIsEveryWindowsBestOnRandomRides) {
    // Seeds of rides of many lengths; scale makes sums beyond 32 bits (plain watts only).
    const struct {
        uint32_t seed;
        int samples;
        int32_t scale;
    } cases[] = {
        {1, 40, 1},   {2, 300, 1},   {3, 1200, 1},       {4, 2500, 1},       {5, 3200, 1},
        {6, 900, 1},  {7, 1700, 1},  {8, 2048, 1},       {9, 16, 1},         {10, 17, 1},
        {11, 700, 1}, {12, 3000, 1}, {13, 600, 1000000}, {14, 1500, 300000},
    };
    for (const auto& c : cases) {
        const std::vector<EffortSample> ride = RandomRide(c.seed, c.samples);
        const ActivityGrid grid = BuildActivityGrid(ride.data(), ride.size());
        const std::string what = "seed " + std::to_string(c.seed);
        if (c.scale == 1) {
            ExpectSameCurve(MeanMaxPower(grid), grid.power, what);
            continue;
        }
        std::vector<int32_t> watts = grid.power;
        for (int32_t& w : watts) w = std::min<int64_t>(int64_t{w} * c.scale, INT32_MAX);
        ExpectSameCurve(MeanMaxPower(watts.data(), watts.size()), watts, what);
    }
}

TEST(PowerAnalysis, TheCurveOfPlainWattsAtItsEdges) {
    const struct {
        const char* what;
        std::vector<int32_t> watts;
    } cases[] = {
        {"none", {}},
        {"one second", {250}},
        {"all zero", std::vector<int32_t>(40, 0)},
        {"one steady power", std::vector<int32_t>(300, 250)},
        {"the best second last, after whole vectors",
         [] {
             std::vector<int32_t> w(33, 100);
             w.back() = 900;
             return w;
         }()},
        {"the best second first",
         [] {
             std::vector<int32_t> w(70, 100);
             w.front() = 900;
             return w;
         }()},
        {"a ramp",
         [] {
             std::vector<int32_t> w(2100);
             std::iota(w.begin(), w.end(), 0);
             return w;
         }()},
        {"a ramp down",
         [] {
             std::vector<int32_t> w(2100);
             std::iota(w.rbegin(), w.rend(), 0);
             return w;
         }()},
        {"negative watts count as 0", {-500, 100, -20, 300}},
        {"sums beyond 32 bits", {INT32_MAX, 5, INT32_MAX, INT32_MAX / 2}},
    };
    for (const auto& c : cases)
        ExpectSameCurve(MeanMaxPower(c.watts.data(), c.watts.size()), c.watts, c.what);
}

TEST(PowerAnalysis, TheCurveCountsAGapAsNoWork) {
    // 10 s at 300 W, a gap of 20 s, 10 s at 300 W: the 30 s best spans the gap at 100 W, where
    // 30 s of the seconds with readings alone would be 300 W.
    std::vector<EffortSample> samples;
    for (int t = 0; t < 10; ++t) samples.push_back(At(t, 300));
    for (int t = 30; t < 40; ++t) samples.push_back(At(t, 300));
    samples.push_back(At(40, 0, 0));
    const ActivityGrid grid = BuildActivityGrid(samples.data(), samples.size());
    const std::vector<double> curve = MeanMaxPower(grid);
    ASSERT_EQ(curve.size(), 40u);
    EXPECT_DOUBLE_EQ(curve[9], 300);
    EXPECT_DOUBLE_EQ(curve[29], 100);
    EXPECT_DOUBLE_EQ(curve[39], 150);
}

// The formula done plainly: the watts of the seconds with readings in order, each 30 s mean
// from the 30th on, the fourth root of the mean of their fourth powers.
double WeightedByTheFormula(const std::vector<double>& watts) {
    std::vector<double> means;
    for (size_t end = 30; end <= watts.size(); ++end)
        means.push_back(std::accumulate(watts.begin() + (end - 30), watts.begin() + end, 0.0) / 30);
    double fourth = 0;
    for (double m : means) fourth += std::pow(m, 4);
    return means.empty() ? 0 : std::pow(fourth / means.size(), 0.25);
}

TEST(PowerAnalysis, WeightedPowerFollowsItsFormula) {
    std::vector<double> intervals;
    for (int i = 0; i < 120; ++i) intervals.push_back(i % 40 < 20 ? 350 : 120);
    std::vector<double> before(intervals.begin(), intervals.begin() + 60);
    std::vector<double> after(intervals.begin() + 60, intervals.end());

    // The intervals with a recording gap of 5 minutes after the first minute.
    std::vector<EffortSample> gap;
    for (int t = 0; t < 60; ++t) gap.push_back(At(t, before[t]));
    for (int t = 0; t < 60; ++t) gap.push_back(At(360 + t, after[t]));
    gap.push_back(At(420, 0, 0));
    // The intervals with spikes among them, a second of its own and beside a reading.
    std::vector<EffortSample> spikes = EverySecond(intervals);
    spikes.insert(spikes.begin() + 50, At(49.5, 2600));
    spikes[80].power = 4000;
    std::vector<double> spikesLeftOut = intervals;
    spikesLeftOut.erase(spikesLeftOut.begin() + 79);

    const struct {
        const char* what;
        std::vector<EffortSample> samples;
        double expected;
    } cases[] = {
        {"steady", EverySecond(std::vector<double>(45, 200)), 200},
        {"intervals", EverySecond(intervals), WeightedByTheFormula(intervals)},
        {"a gap is closed, not filled with zeros", gap, WeightedByTheFormula(intervals)},
        {"spikes are left out", spikes, WeightedByTheFormula(spikesLeftOut)},
        {"under 30 s of readings", EverySecond(std::vector<double>(29, 300)), 0},
    };
    for (const auto& c : cases) {
        const ActivityGrid grid = BuildActivityGrid(c.samples.data(), c.samples.size());
        EXPECT_NEAR(WeightedPower(grid), c.expected, 1e-9) << c.what;
    }
    // Zeros in the gap would have lowered it.
    std::vector<double> zeros = before;
    zeros.resize(360, 0);
    zeros.insert(zeros.end(), after.begin(), after.end());
    EXPECT_LT(WeightedByTheFormula(zeros), WeightedByTheFormula(intervals) - 50);
}

TEST(PowerAnalysis, AnHourAtThresholdIsALoadOf100) {
    const std::vector<EffortSample> hour = EverySecond(std::vector<double>(3600, 300));
    const ActivityGrid grid = BuildActivityGrid(hour.data(), hour.size());
    const double seconds = TimerSeconds(hour.data(), hour.size());
    EXPECT_DOUBLE_EQ(seconds, 3600);
    EXPECT_DOUBLE_EQ(WeightedPower(grid), 300);
    EXPECT_DOUBLE_EQ(AveragePower(grid), 300);
    EXPECT_DOUBLE_EQ(WorkKilojoules(grid), 1080);
    const PowerLoad load = ComputePowerLoad(seconds, WeightedPower(grid), AveragePower(grid), 300);
    EXPECT_DOUBLE_EQ(load.intensity, 1.0);
    EXPECT_DOUBLE_EQ(load.load, 100);
    EXPECT_DOUBLE_EQ(load.variability, 1.0);
    // Half an hour at 360 W against 300: 0.5 h x 1.2^2 x 100.
    const PowerLoad hard = ComputePowerLoad(1800, 360, 300, 300);
    EXPECT_DOUBLE_EQ(hard.intensity, 1.2);
    EXPECT_NEAR(hard.load, 72, 1e-9);
    EXPECT_DOUBLE_EQ(hard.variability, 1.2);
    const PowerLoad none = ComputePowerLoad(1800, 360, 0, 0);
    EXPECT_EQ(none.intensity, 0);
    EXPECT_EQ(none.load, 0);
    EXPECT_EQ(none.variability, 0);
}

TEST(PowerAnalysis, ZonesHaveTheirBoundsInPercentOfTheThreshold) {
    const struct {
        double watts;
        int zone;
    } power[] = {{0, 0},   {109.9, 0}, {110, 1}, {149.9, 1}, {150, 2}, {180, 3},
                 {210, 4}, {239.9, 4}, {240, 5}, {299.9, 5}, {300, 6}, {2500, 6}};
    for (const auto& c : power) EXPECT_EQ(ZoneOf(kPowerZones, 200, c.watts), c.zone) << c.watts;
    const struct {
        double bpm;
        int zone;
    } heart[] = {{60, 0}, {129, 0}, {130, 1}, {144, 2}, {151, 3}, {159.9, 3}, {160, 4}};
    for (const auto& c : heart) EXPECT_EQ(ZoneOf(kHeartRateZones, 160, c.bpm), c.zone) << c.bpm;
    const std::vector<ZoneBounds> bounds = ZoneBoundsOf(kPowerZones, 200);
    ASSERT_EQ(bounds.size(), 7u);
    const double lower[] = {0, 110, 150, 180, 210, 240, 300};
    for (size_t z = 0; z < 7; ++z) {
        EXPECT_DOUBLE_EQ(bounds[z].lower, lower[z]) << z;
        if (z + 1 < 7) {
            EXPECT_DOUBLE_EQ(bounds[z].upper, lower[z + 1]) << z;
        }
    }
    EXPECT_TRUE(std::isinf(bounds[6].upper));
    EXPECT_EQ(ZoneBoundsOf(kHeartRateZones, 170).size(), 5u);
}

TEST(PowerAnalysis, TimesInZonesAddUpToTheTimerTime) {
    // 1 Hz through every power zone at 200 W threshold, then samples 4 s apart, a pause of 10
    // minutes, a recording gap of 40 s, a sample without power and one with a spike.
    std::vector<EffortSample> ride;
    double t = 0;
    for (double watts : {50, 120, 160, 190, 220, 260, 320}) {
        for (int i = 0; i < 60; ++i, ++t) ride.push_back(At(t, watts));
    }
    for (int i = 0; i < 10; ++i, t += 4) ride.push_back(At(t, 100));
    t += 600;
    ride.push_back(Resumed(t, 200));
    ride.push_back(At(t += 1, 200));
    ride.push_back(At(t += 40, 200));  // after a 40 s step
    ride.push_back(At(t += 1, 200, 0));
    ride.push_back(At(t += 1, 3000));
    ride.push_back(At(t += 1, 200));
    for (auto& s : ride) {
        s.heartRate = s.power < 200 ? 120 : 165;
        s.readings |= kReadHeartRate;
    }
    ride.back().readings = 0;
    // 420 s through the zones, 36 s held 4 s a sample up to the pause, none paused, 1 s after it,
    // the 40 s step, the sample without power, the spike.
    const double timer = TimerSeconds(ride.data(), ride.size());
    EXPECT_DOUBLE_EQ(timer, 420 + 36 + 1 + 40 + 1 + 1 + 1);

    const ZoneTimes power = TimeInPowerZones(ride.data(), ride.size(), 200);
    ASSERT_EQ(power.seconds.size(), 7u);
    // At 200 W (zone 3): the second after the pause, the first of the 40 s step, the one after.
    const double expected[] = {60 + 36, 60, 60, 60 + 3, 60, 60, 60};
    for (size_t z = 0; z < 7; ++z) EXPECT_DOUBLE_EQ(power.seconds[z], expected[z]) << z;
    // The 39 s of the gap past its first second, the second without power and the spike's.
    EXPECT_DOUBLE_EQ(power.unread, 39 + 1 + 1);
    EXPECT_DOUBLE_EQ(std::accumulate(power.seconds.begin(), power.seconds.end(), power.unread),
                     timer);

    const ZoneTimes heart = TimeInHeartRateZones(ride.data(), ride.size(), 170);
    ASSERT_EQ(heart.seconds.size(), 5u);
    EXPECT_DOUBLE_EQ(heart.unread, 39);
    EXPECT_DOUBLE_EQ(std::accumulate(heart.seconds.begin(), heart.seconds.end(), heart.unread),
                     timer);

    // A ride read throughout: the zones alone are the timer time.
    const std::vector<EffortSample> steady = EverySecond(std::vector<double>(600, 240));
    const ZoneTimes all = TimeInPowerZones(steady.data(), steady.size(), 250);
    EXPECT_DOUBLE_EQ(all.seconds[3], 600);
    EXPECT_DOUBLE_EQ(all.unread, 0);
    // Without a threshold there are no zones.
    const ZoneTimes none = TimeInPowerZones(steady.data(), steady.size(), 0);
    EXPECT_TRUE(none.seconds.empty());
    EXPECT_DOUBLE_EQ(none.unread, 600);
}

TEST(PowerAnalysis, HeartRateLoadIsTheReserveFormulaScaledToTheThreshold) {
    const auto ride = [](const std::vector<std::pair<int, double>>& minutes) {
        std::vector<EffortSample> samples;
        double t = 0;
        for (const auto& [count, bpm] : minutes) {
            for (int i = 0; i < count * 60; ++i, ++t) {
                EffortSample s = At(t, 0, kReadHeartRate);
                s.heartRate = bpm;
                samples.push_back(s);
            }
        }
        samples.push_back(At(t, 0, 0));
        return samples;
    };
    HeartRateBasis basis{50, 190, 170, false};
    const std::vector<EffortSample> hour = ride({{60, 170}});
    EXPECT_NEAR(HeartRateLoad(hour.data(), hour.size(), basis), 100, 1e-9);
    // 30 min at 120 and 20 min at 200, above the maximum and so held to it.
    const std::vector<EffortSample> mixed = ride({{30, 120}, {20, 200}});
    EXPECT_NEAR(HeartRateLoad(mixed.data(), mixed.size(), basis), 65.853991, 1e-6);
    basis.female = true;
    EXPECT_NEAR(HeartRateLoad(mixed.data(), mixed.size(), basis), 65.431169, 1e-6);
    // A rate below rest counts nothing; a basis out of order gives no load.
    const std::vector<EffortSample> still = ride({{30, 40}});
    EXPECT_EQ(HeartRateLoad(still.data(), still.size(), basis), 0);
    EXPECT_EQ(HeartRateLoad(mixed.data(), mixed.size(), {50, 190, 0, false}), 0);
    EXPECT_EQ(HeartRateLoad(mixed.data(), mixed.size(), {50, 170, 170, false}), 0);
}

}  // namespace
