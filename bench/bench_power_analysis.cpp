// An activity's power figures on a 10-hour ride recorded once a second (36,000 samples of efforts,
// coasting and sprints). The power curve, the best average power for every duration from 1 s to
// the whole ride, must take at most 50 ms of CPU time. The whole analysis (the grid, the curve,
// the weighted power, the zones) and the curve of a ride at one steady power, where no window can
// be passed over, are printed for information.
//
// Usage: bench_power_analysis [rounds]   (default 5)
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "bench/cpu_timing.h"
#include "sport/activity_grid.h"
#include "sport/power_analysis.h"

namespace {

constexpr int kSeconds = 10 * 3600;
constexpr double kLimitSeconds = 0.050;

// Steady stretches, climbs and hard efforts, coasting and sprints, each at a power that varies
// from second to second.
std::vector<ActivitySample> Ride(uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0, 1);
    std::normal_distribution<double> noise(0, 0.12);
    const auto between = [&](double low, double high) { return low + (high - low) * unit(random); };
    std::vector<ActivitySample> samples(kSeconds + 1);
    double target = 0;
    int left = 0;
    for (int t = 0; t <= kSeconds; ++t) {
        if (left-- <= 0) {
            const double kind = unit(random);
            if (kind < 0.55) {
                target = between(120, 260);
                left = static_cast<int>(between(60, 1200));
            } else if (kind < 0.7) {
                target = 0;
                left = static_cast<int>(between(5, 90));
            } else if (kind < 0.8) {
                target = between(300, 420);
                left = static_cast<int>(between(30, 600));
            } else if (kind < 0.85) {
                target = between(600, 1100);
                left = static_cast<int>(between(5, 20));
            } else {
                target = between(230, 320);
                left = static_cast<int>(between(300, 1800));
            }
        }
        ActivitySample& s = samples[static_cast<size_t>(t)];
        s.time = int64_t{t} * kTicksPerSecond;
        s.power = std::max(0.0, std::round(target * (1 + noise(random))));
        s.heartRate = 90 + target / 5;
        s.readings = kReadPower | kReadHeartRate;
    }
    return samples;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::vector<ActivitySample> ride = Ride(7);
    const ActivityGrid grid = BuildActivityGrid(ride.data(), ride.size());
    std::vector<double> curve;
    const benchtiming::Timing curveTime = benchtiming::BestOf(rounds, [&] {
        curve = MeanMaxPower(grid);
        return curve.size() == static_cast<size_t>(kSeconds);
    });
    double weighted = 0;
    const benchtiming::Timing wholeTime = benchtiming::BestOf(rounds, [&] {
        const ActivityGrid g = BuildActivityGrid(ride.data(), ride.size());
        const std::vector<double> c = MeanMaxPower(g);
        weighted = WeightedPower(g);
        const ZoneTimes power = TimeInPowerZones(ride.data(), ride.size(), 250);
        const ZoneTimes heart = TimeInHeartRateZones(ride.data(), ride.size(), 160);
        return c.size() == static_cast<size_t>(kSeconds) && !power.seconds.empty() &&
               !heart.seconds.empty();
    });
    std::vector<int32_t> steady(static_cast<size_t>(kSeconds), 250);
    const benchtiming::Timing steadyTime = benchtiming::BestOf(
        1, [&] { return MeanMaxPower(steady.data(), steady.size()).back() == 250; });
    if (curveTime.wall < 0 || wholeTime.wall < 0 || steadyTime.wall < 0) {
        std::fprintf(stderr, "the figures came out wrong\n");
        return 1;
    }
    benchtiming::PrintLoad();
    std::printf(
        "a %d-hour ride at 1 Hz: best 5 s %.0f W, 20 min %.0f W, whole %.0f W, weighted "
        "%.0f W\n",
        kSeconds / 3600, curve[4], curve[1199], curve.back(), weighted);
    std::printf("                          wall      cpu   (best of %d)\n", rounds);
    std::printf("power curve          %7.1f ms %7.1f ms   (limit %.0f ms on cpu time)\n",
                curveTime.wall * 1e3, curveTime.cpu * 1e3, kLimitSeconds * 1e3);
    std::printf("whole analysis       %7.1f ms %7.1f ms   (for information)\n",
                wholeTime.wall * 1e3, wholeTime.cpu * 1e3);
    std::printf("curve at one power   %7.1f ms %7.1f ms   (for information: nothing passed over)\n",
                steadyTime.wall * 1e3, steadyTime.cpu * 1e3);
    const bool ok = curveTime.cpu <= kLimitSeconds;
    std::printf("verdict: %s\n", ok ? "pass" : "FAIL");
    return ok ? 0 : 1;
}
