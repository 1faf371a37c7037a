// The training models on a season: the critical-power model fitted to the best curve of 1,000
// activities' kept curves (a ride a day, its figures kept in its fields) must take at most 50 ms
// of CPU time once the activities' figures are read; the W' balance of a 10-hour ride recorded
// once a second (its grid built, with its pauses) at most 5 ms, and the intervals found in it
// (the best 1, 5, 20 and 60 minutes, the efforts and the climbs) at most 20 ms. Both grow with
// the ride's length, never faster: a second of the 10-hour ride may cost at most 1.5 times a
// second of a 1-hour ride.
//
// Usage: bench_training_models [rounds]   (default 5)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_folder.h"
#include "bench/cpu_timing.h"
#include "bench/daily_activities.h"
#include "sport/figures/activity_effort.h"
#include "sport/figures/critical_power.h"
#include "sport/figures/found_intervals.h"
#include "sport/log/activity_effort_fields.h"
#include "sport/log/sport_fields.h"
#include "sport/log/training_summary.h"

namespace {

constexpr int kActivities = 1000;
constexpr int kHours = 10;
constexpr double kFitLimit = 0.050;
constexpr double kBalanceLimit = 0.005;
constexpr double kIntervalsLimit = 0.020;
constexpr double kLinearLimit = 1.5;
constexpr double kCp = 250, kWPrime = 20000;

// A ride of the hours a sample a second: steady stretches, hard efforts, coasting and sprints at
// a power that varies from second to second, over rolling hills, a pause of a few minutes every
// hour.
struct Ride {
    std::vector<EffortSample> samples;
    std::vector<double> heights;
};
Ride MakeRide(int hours, uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0, 1);
    std::normal_distribution<double> noise(0, 0.12);
    const auto between = [&](double low, double high) { return low + (high - low) * unit(random); };
    const int seconds = hours * 3600;
    Ride ride;
    ride.samples.resize(static_cast<size_t>(seconds) + 1);
    ride.heights.resize(ride.samples.size());
    double target = 0, grade = 0, height = 300, distance = 0;
    int left = 0;
    int64_t paused = 0;
    for (int t = 0; t <= seconds; ++t) {
        if (left-- <= 0) {
            const double kind = unit(random);
            left = static_cast<int>(between(30, 900));
            target = kind < 0.6 ? between(120, 260) : kind < 0.75 ? 0 : between(260, 450);
            grade = between(-0.06, 0.07);
        }
        EffortSample& s = ride.samples[static_cast<size_t>(t)];
        // A pause of three minutes at the start of every hour but the first.
        if (t > 0 && t % 3600 == 0) {
            s.paused = 180 * kTicksPerSecond;
            paused += s.paused;
        }
        s.time = int64_t{t} * kTicksPerSecond + paused;
        s.power = std::max(0.0, std::round(target * (1 + noise(random))));
        distance += 8;
        height += 8 * grade;
        s.distance = distance;
        s.readings = kReadPower | kReadDistance;
        ride.heights[static_cast<size_t>(t)] = height;
    }
    return ride;
}

struct Costs {
    benchtiming::Timing balance, intervals;
    size_t found = 0;
    double lowest = 0;
};

Costs Measure(const Ride& ride, int rounds) {
    const ActivityGrid grid = BuildActivityGrid(ride.samples.data(), ride.samples.size());
    Costs costs;
    costs.balance = benchtiming::BestOf(rounds, [&] {
        const std::vector<double> balance = WPrimeBalance(
            grid, PauseSecondsOf(grid, ride.samples.data(), ride.samples.size()), kCp, kWPrime);
        costs.lowest = WPrimeBalanceFiguresOf(grid, balance, kCp, kWPrime).lowest;
        return balance.size() == grid.size();
    });
    costs.intervals = benchtiming::BestOf(rounds, [&] {
        costs.found =
            FindIntervals(grid, ride.samples.data(), ride.samples.size(), ride.heights, 2, kCp)
                .size();
        return costs.found > 0;
    });
    return costs;
}

// A ride a day, each keeping the figures of one of a few hour-long rides.
bool MakeSeason(dailyactivities::DailyActivities& season, const std::string& folder) {
    std::vector<ActivityEffort> efforts;
    for (uint32_t seed = 1; seed <= 7; ++seed) {
        const Ride ride = MakeRide(1, seed);
        efforts.push_back(
            ComputeActivityEffort(ride.samples.data(), ride.samples.size(), EffortThresholds{}));
    }
    return season.Make(folder, kActivities, [&](int day, CSportTrack* activity, uint64_t) {
        SportFields fields(&season.store, kSportActivityKind, activity->GetRecord());
        WriteActivityEffort(fields, efforts[static_cast<size_t>(day) % efforts.size()]);
        return true;
    });
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const Costs hour = Measure(MakeRide(1, 11), rounds);
    const Costs ten = Measure(MakeRide(kHours, 11), rounds);
    if (hour.balance.cpu < 0 || hour.intervals.cpu < 0 || ten.balance.cpu < 0 ||
        ten.intervals.cpu < 0) {
        std::fprintf(stderr, "the figures came out wrong\n");
        return 1;
    }
    const double balanceLinear = (ten.balance.cpu / kHours) / hour.balance.cpu;
    const double intervalsLinear = (ten.intervals.cpu / kHours) / hour.intervals.cpu;
    benchtiming::PrintLoad();
    std::printf("a %d-hour ride at 1 Hz: lowest W' balance %.0f J, %zu intervals found\n", kHours,
                ten.lowest, ten.found);
    std::printf("                          wall      cpu   (best of %d)\n", rounds);
    std::printf("W' balance           %7.2f ms %7.2f ms   (limit %.0f ms on cpu time)\n",
                ten.balance.wall * 1e3, ten.balance.cpu * 1e3, kBalanceLimit * 1e3);
    std::printf("intervals            %7.2f ms %7.2f ms   (limit %.0f ms on cpu time)\n",
                ten.intervals.wall * 1e3, ten.intervals.cpu * 1e3, kIntervalsLimit * 1e3);
    std::printf(
        "a second of %d hours against one of an hour: balance %.2f, intervals %.2f "
        "(limit %.1f on cpu time)\n",
        kHours, balanceLinear, intervalsLinear, kLinearLimit);
    bool ok = ten.balance.cpu <= kBalanceLimit && ten.intervals.cpu <= kIntervalsLimit &&
              balanceLinear <= kLinearLimit && intervalsLinear <= kLinearLimit;

    const std::string folder = benchfolder::Make("bench-training-models");
    {
        dailyactivities::DailyActivities season;
        if (folder.empty() || !MakeSeason(season, folder) ||
            season.user->GetActivities().size() != size_t{kActivities}) {
            std::fprintf(stderr, "the activities could not be made\n");
            if (!folder.empty()) std::filesystem::remove_all(folder);
            return 1;
        }
        const std::vector<CSportTrack*> activities = season.user->GetActivities();
        CriticalPowerModel model;
        const benchtiming::Stopwatch watch;
        model = CriticalPowerOf(activities);
        const benchtiming::Timing first = watch.Stop();
        const benchtiming::Timing fit = benchtiming::BestOf(rounds, [&] {
            model = CriticalPowerOf(activities);
            return model.fitted;
        });
        std::printf("%d activities: CP %.1f W, W' %.1f kJ over %d durations\n", kActivities,
                    model.criticalPower, model.wPrime / 1000, model.durations);
        std::printf("model, figures read  %7.2f ms %7.2f ms   (for information)\n",
                    first.wall * 1e3, first.cpu * 1e3);
        std::printf("model                %7.2f ms %7.2f ms   (limit %.0f ms on cpu time)\n",
                    fit.wall * 1e3, fit.cpu * 1e3, kFitLimit * 1e3);
        ok = ok && fit.cpu >= 0 && fit.cpu <= kFitLimit;
    }
    std::filesystem::remove_all(folder);
    std::printf("verdict: %s\n", ok ? "pass" : "FAIL");
    return ok ? 0 : 1;
}
