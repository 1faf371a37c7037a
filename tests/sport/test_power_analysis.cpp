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

#include "sport/figures/activity_grid.h"
#include "sport/figures/best_efforts.h"
#include "sport/figures/power_analysis.h"

namespace {

constexpr uint8_t kPower = kReadPower;

EffortSample At(double seconds, double watts, uint8_t readings = kPower) {
    EffortSample s;
    s.time = std::llround(seconds * kTicksPerSecond);
    s.power = watts;
    s.readings = readings;
    return s;
}

// After a pause that took the whole step to it.
EffortSample Resumed(double seconds, double watts) {
    EffortSample s = At(seconds, watts);
    s.paused = s.time;
    return s;
}

// After a step in which the timer stood for stood seconds, after it ran for ranBefore.
EffortSample AfterPause(double seconds, double watts, double stood, double ranBefore) {
    EffortSample s = At(seconds, watts);
    s.paused = std::llround(stood * kTicksPerSecond);
    s.runBeforePause = std::llround(ranBefore * kTicksPerSecond);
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

// The best average of every duration within one of the stretches (each window summed on its
// own: no prefix sums, nothing passed over), 0 where no stretch lasts that long.
std::vector<double> BruteForceCurve(const std::vector<int32_t>& watts,
                                    const std::vector<size_t>& starts) {
    const size_t n = watts.size();
    std::vector<int64_t> best(n + 1, -1);
    for (size_t s = 0; s < starts.size(); ++s) {
        const size_t end = s + 1 < starts.size() ? starts[s + 1] : n;
        for (size_t start = starts[s]; start < end; ++start) {
            int64_t sum = 0;
            for (size_t last = start; last < end; ++last) {
                sum += std::max(watts[last], 0);
                best[last - start + 1] = std::max(best[last - start + 1], sum);
            }
        }
    }
    std::vector<double> curve(n);
    for (size_t d = 1; d <= n; ++d)
        curve[d - 1] = best[d] < 0 ? 0 : static_cast<double>(best[d]) / d;
    return curve;
}

std::vector<int32_t> EveryDuration(size_t n) {
    std::vector<int32_t> seconds(n);
    std::iota(seconds.begin(), seconds.end(), 1);
    return seconds;
}

void ExpectSameCurve(const std::vector<double>& curve, const std::vector<int32_t>& watts,
                     const std::vector<size_t>& starts, const std::string& what) {
    const std::vector<double> expected = BruteForceCurve(watts, starts);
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
        } else if (unit(random) < 0.005) {
            // A stop within the step: the record before holds the seconds around it.
            t += 300;
            samples.push_back(AfterPause(t, target, 290, 3));
            t += 1;
        }
    }
    return samples;
}

// The watts of a run of seconds, each read or not.
struct Seconds {
    std::vector<int32_t> watts;
    std::vector<bool> read;
    Seconds& Add(size_t count, int32_t w, bool r = true) {
        watts.insert(watts.end(), count, w);
        read.insert(read.end(), count, r);
        return *this;
    }
};

TEST(PowerAnalysis, TheGridHoldsTakesMeansAndLeavesOutPausesGapsAndSpikes) {
    const struct {
        const char* what;
        std::vector<EffortSample> samples;
        Seconds seconds;
        std::vector<size_t> stretches;
        size_t spikes;
    } cases[] = {
        {"fewer than two samples", {At(0, 100)}, {}, {}, 0},
        {"a value holds over a step of up to 30 s of the timer",
         {At(0, 100), At(3, 200), At(33, 0, 0)},
         Seconds().Add(3, 100).Add(30, 200),
         {0},
         0},
        {"a longer step is a gap after its first second",
         {At(0, 100), At(31, 200), At(32, 0, 0)},
         Seconds().Add(1, 100).Add(30, 0, false).Add(1, 200),
         {0},
         0},
        {"a pause is left out and ends a stretch; the sample before it held no time",
         {At(0, 100), At(1, 120), Resumed(601, 200), At(602, 0, 0)},
         Seconds().Add(1, 100).Add(1, 200),
         {0, 1},
         0},
        {"a value holds over what the timer ran of a step with a pause in it",
         {At(0, 100), AfterPause(45, 200, 40, 3), At(46, 0, 0)},
         Seconds().Add(5, 100).Add(1, 200),
         {0, 3},
         0},
        {"a step whose timer ran past 30 s around its pause is a gap",
         {At(0, 100), AfterPause(100, 200, 60, 20), At(101, 0, 0)},
         Seconds().Add(1, 100).Add(39, 0, false).Add(1, 200),
         {0, 20},
         0},
        {"a reading of 0 counts, none does not",
         {At(0, 0), At(1, 50, 0), At(2, 0, 0)},
         Seconds().Add(1, 0).Add(1, 0, false),
         {0},
         0},
        {"a spike is left out, alone or beside a reading",
         {At(0, 3000), At(1, 2600), At(1.5, 180), At(2, 2500), At(3, 0, 0)},
         Seconds().Add(1, 0, false).Add(1, 180).Add(1, 2500),
         {0},
         2},
        {"no power below 0 or not a number",
         {At(0, -5), At(1, std::numeric_limits<double>::quiet_NaN()), At(2, 0, 0)},
         Seconds().Add(2, 0, false),
         {0},
         2},
        {"two samples of a second are averaged",
         {At(0, 100), At(0.5, 201), At(1, 0, 0)},
         Seconds().Add(1, 151),
         {0},
         0},
        {"a step back in time is no time",
         {At(0, 100), At(5, 200), At(4, 300), At(6, 0, 0)},
         Seconds().Add(5, 100).Add(2, 250),
         {0},
         0},
    };
    for (const auto& c : cases) {
        const ActivityGrid grid = BuildActivityGrid(c.samples.data(), c.samples.size());
        EXPECT_EQ(grid.power, c.seconds.watts) << c.what;
        ASSERT_EQ(grid.size(), c.seconds.read.size()) << c.what;
        for (size_t k = 0; k < grid.size(); ++k)
            EXPECT_EQ(grid.Has(k, kReadPower), c.seconds.read[k]) << c.what << ", second " << k;
        EXPECT_EQ(grid.stretchStarts, c.stretches) << c.what;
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
        EffortSample s = p.endsPause ? Resumed(p.seconds, 0) : At(p.seconds, 0);
        s.readings = p.readings;
        s.heartRate = p.bpm;
        s.cadence = 80;
        s.speed = p.bpm / 5;
        s.distance = p.metres;
        samples.push_back(s);
    }
    const ActivityGrid grid = BuildActivityGrid(samples.data(), samples.size());
    ASSERT_EQ(grid.size(), 3u);
    // Second 0: both samples' heart rates, the first's other values.
    EXPECT_FLOAT_EQ(grid.heartRate[0], 105);
    EXPECT_FLOAT_EQ(grid.speed[0], 20);
    EXPECT_FLOAT_EQ(grid.cadence[0], 80);
    EXPECT_EQ(grid.readings[0], all);
    // Second 1 holds the sample after the pause (the one before it held no time); second 2
    // comes after its 300.3 s.
    EXPECT_DOUBLE_EQ(grid.elapsed[1], 1);
    EXPECT_FLOAT_EQ(grid.heartRate[1], 130);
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
        const std::vector<int32_t> every = EveryDuration(grid.size());
        if (c.scale == 1) {
            ExpectSameCurve(MeanMaxPower(grid, every), grid.power, grid.stretchStarts, what);
            continue;
        }
        std::vector<int32_t> watts = grid.power;
        for (int32_t& w : watts) w = std::min<int64_t>(int64_t{w} * c.scale, INT32_MAX);
        ExpectSameCurve(MeanMaxPower(watts.data(), watts.size(), every), watts, {0}, what);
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
    for (const auto& c : cases) {
        ExpectSameCurve(MeanMaxPower(c.watts.data(), c.watts.size(), EveryDuration(c.watts.size())),
                        c.watts, {0}, c.what);
    }
}

TEST(PowerAnalysis, TheCurveCountsAGapAsNoWork) {
    // 10 s at 300 W, a gap of 31 s, 10 s at 300 W: the 30 s best spans the gap at 100 W, where
    // 30 s of the seconds with readings alone would be 300 W.
    std::vector<EffortSample> samples;
    for (int t = 0; t < 10; ++t) samples.push_back(At(t, 300));
    for (int t = 41; t < 51; ++t) samples.push_back(At(t, 300));
    samples.push_back(At(51, 0, 0));
    const ActivityGrid grid = BuildActivityGrid(samples.data(), samples.size());
    ASSERT_EQ(grid.size(), 51u);
    EXPECT_EQ(MeanMaxPower(grid, {10, 30, 51, 52}),
              (std::vector<double>{300, 100, 6000.0 / 51, 0}));
}

// The rule of the best efforts: a window is timer time, and a pause ends it.
TEST(PowerAnalysis, NoBestEffortBridgesAPause) {
    // 10 min at 300 W, a stop of 30 min, 10 min at 300 W and 20 min at 100 W: the best 20 min
    // lie after the stop, 10 min at each power; the best 10 min are either side of it.
    std::vector<EffortSample> ride;
    for (int t = 0; t <= 600; ++t) ride.push_back(At(t, 300));
    ride.push_back(Resumed(600 + 1800, 300));
    for (int t = 1; t < 600; ++t) ride.push_back(At(2400 + t, 300));
    for (int t = 0; t < 1200; ++t) ride.push_back(At(3000 + t, 100));
    ride.push_back(At(4200, 0, 0));
    const ActivityGrid grid = BuildActivityGrid(ride.data(), ride.size());
    EXPECT_EQ(grid.stretchStarts, (std::vector<size_t>{0, 600}));
    EXPECT_EQ(LongestStretch(grid), 1800u);
    EXPECT_EQ(MeanMaxPower(grid, {60, 600, 1200, 1800, 2400}),
              (std::vector<double>{300, 300, 200, 500.0 / 3, 0}));

    // A run: 600 m, a drive of 3 km with the timer stopped, 600 m; no kilometre was run, and a
    // window over the pause would have it in 100 s. A pause within a step ends it there too.
    const auto run = [](double stood, double ranBefore) {
        std::vector<EffortSample> samples;
        const auto metres = [&samples](double seconds, double m, double pausedFor, double before) {
            EffortSample s = pausedFor > 0 ? AfterPause(seconds, 0, pausedFor, before)
                                           : At(seconds, 0, kReadDistance);
            s.readings = kReadDistance;
            s.distance = m;
            samples.push_back(s);
        };
        for (int t = 0; t <= 200; t += 10) metres(t, t * 3, 0, 0);
        metres(500, 3600, stood, ranBefore);
        for (int t = 510; t <= 700; t += 10) metres(t, 3600 + (t - 500) * 3, 0, 0);
        return samples;
    };
    for (const auto& [stood, before] : {std::pair<double, double>{300, 0}, {290, 5}}) {
        const std::vector<EffortSample> samples = run(stood, before);
        EXPECT_FALSE(ShortestTime(samples.data(), samples.size(), 1000).found) << stood;
        const BestFigure half = ShortestTime(samples.data(), samples.size(), 500);
        ASSERT_TRUE(half.found) << stood;
        EXPECT_NEAR(half.value, 500.0 / 3, 1e-9) << stood;
    }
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
    ride.push_back(Resumed(t, 100));
    ride.push_back(At(t += 1, 200));
    ride.push_back(At(t += 40, 200));  // after a 40 s step
    ride.push_back(At(t += 1, 200, 0));
    ride.push_back(At(t += 1, 3000));
    ride.push_back(At(t += 1, 200));
    for (auto& s : ride) {
        s.heartRate = s.power < 200 ? 120 : 165;
        s.readings |= kReadHeartRate;
    }
    // 420 s through the zones, 36 s held 4 s a sample up to the pause, none paused, 1 s after it,
    // the 40 s step, the sample without power, the spike.
    const double timer = TimerSeconds(ride.data(), ride.size());
    EXPECT_DOUBLE_EQ(timer, 420 + 36 + 1 + 40 + 1 + 1 + 1);
    const ActivityGrid grid = BuildActivityGrid(ride.data(), ride.size());
    ASSERT_EQ(grid.size(), 500u);

    const ZoneTimes power = TimeInPowerZones(grid, 200);
    ASSERT_EQ(power.seconds.size(), 7u);
    // At 100 W: the 36 s held and the second of the pause; at 200 W (zone 3) the second after
    // the pause and the one after the 40 s step.
    const double expected[] = {60 + 36 + 1, 60, 60, 60 + 2, 60, 60, 60};
    for (size_t z = 0; z < 7; ++z) EXPECT_DOUBLE_EQ(power.seconds[z], expected[z]) << z;
    // The 39 s of the gap past its first second, the second without power and the spike's.
    EXPECT_DOUBLE_EQ(power.unread, 39 + 1 + 1);
    EXPECT_DOUBLE_EQ(std::accumulate(power.seconds.begin(), power.seconds.end(), power.unread),
                     timer);

    const ZoneTimes heart = TimeInHeartRateZones(grid, 170);
    ASSERT_EQ(heart.seconds.size(), 5u);
    EXPECT_DOUBLE_EQ(heart.unread, 39);
    EXPECT_DOUBLE_EQ(std::accumulate(heart.seconds.begin(), heart.seconds.end(), heart.unread),
                     timer);

    // A ride read throughout: the zones alone are the timer time.
    const std::vector<EffortSample> steady = EverySecond(std::vector<double>(600, 240));
    const ActivityGrid steadyGrid = BuildActivityGrid(steady.data(), steady.size());
    const ZoneTimes all = TimeInPowerZones(steadyGrid, 250);
    EXPECT_DOUBLE_EQ(all.seconds[3], 600);
    EXPECT_DOUBLE_EQ(all.unread, 0);
    // Without a threshold there are no zones.
    const ZoneTimes none = TimeInPowerZones(steadyGrid, 0);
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
    const auto load = [](const std::vector<EffortSample>& samples, const HeartRateBasis& basis) {
        return HeartRateLoad(BuildActivityGrid(samples.data(), samples.size()), basis);
    };
    HeartRateBasis basis{50, 190, 170, false};
    EXPECT_NEAR(load(ride({{60, 170}}), basis), 100, 1e-9);
    // 30 min at 120 and 20 min at 200, above the maximum and so held to it.
    const std::vector<EffortSample> mixed = ride({{30, 120}, {20, 200}});
    EXPECT_NEAR(load(mixed, basis), 65.853991, 1e-6);
    basis.female = true;
    EXPECT_NEAR(load(mixed, basis), 65.431169, 1e-6);
    // A rate below rest counts nothing, nor one of 0 (none); a basis out of order gives no load.
    EXPECT_EQ(load(ride({{30, 40}}), basis), 0);
    EXPECT_NEAR(load(ride({{30, 120}, {30, 0}, {20, 200}}), basis), 65.431169, 1e-6);
    EXPECT_EQ(load(mixed, {50, 190, 0, false}), 0);
    EXPECT_EQ(load(mixed, {50, 170, 170, false}), 0);
}

}  // namespace
