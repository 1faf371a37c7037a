/*
 * Turns the one-second grid of an activity into its power, zone and heart-rate figures. The power
 * curve builds running totals of the watts once, then finds each duration's best window by
 * subtracting two totals, without crossing from one stretch into the next. The zone counters share
 * one template, which takes a reading and its presence flag from a small callback and asks ZoneOf
 * for the index. ComputePowerLoad works from finished figures rather than from the grid. No state
 * is kept between calls.
 */
#include "sport/figures/power_analysis.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The best sum of d seconds within one of the stretches [start, end) of the sums of the first 0
// to n seconds (n + 1 of them); -1 where no stretch is that long.
int64_t BestSum(const std::vector<int64_t>& sums, const std::vector<size_t>& starts, size_t d) {
    // The sums need at least one entry, or this wraps around; SumsOf gives one even for no
    // seconds.
    const size_t n = sums.size() - 1;
    int64_t best = -1;
    for (size_t s = 0; s < starts.size(); ++s) {
        const size_t begin = starts[s], end = s + 1 < starts.size() ? starts[s + 1] : n;
        // Also keeps the unsigned window count below from wrapping.
        if (end - begin < d) continue;
        const int64_t* from = sums.data() + begin;
        const int64_t* to = from + d;
        // A stretch of 100 s has 71 windows of 30 s, starting at its seconds 0 to 70.
        const size_t windows = end - begin - d + 1;
        int64_t most = best;
        for (size_t i = 0; i < windows; ++i) most = std::max(most, to[i] - from[i]);
        best = most;
    }
    return best;
}

std::vector<double> BestAverages(const std::vector<int64_t>& sums,
                                 const std::vector<size_t>& starts,
                                 const std::vector<int32_t>& seconds) {
    std::vector<double> watts;
    watts.reserve(seconds.size());
    for (int32_t d : seconds) {
        // A duration of 0 or less gets 0 W without a search, which also avoids a division by 0
        // below.
        const int64_t best = d > 0 ? BestSum(sums, starts, static_cast<size_t>(d)) : -1;
        watts.push_back(best < 0 ? 0 : static_cast<double>(best) / d);
    }
    return watts;
}

// Negative watts count as 0, so the sums never fall and -1 stays free to mean "no window" in
// BestSum: 100, -5, 200 W give 0, 100, 100, 300.
std::vector<int64_t> SumsOf(const int32_t* watts, size_t n) {
    std::vector<int64_t> sums(n + 1, 0);
    for (size_t i = 0; i < n; ++i) sums[i + 1] = sums[i] + std::max(watts[i], 0);
    return sums;
}

constexpr size_t kRollingSeconds = 30;

// ZoneOf climbs these bounds from the first, so each table must ascend.
constexpr double kPowerZonePercent[] = {0, 55, 75, 90, 105, 120, 150};
constexpr double kHeartRateZonePercent[] = {0, 81, 90, 94, 100};
constexpr double kPaceZonePercent[] = {0, 80, 88, 95, 102};

// Each second adds 1 either to one zone or to unread. The threshold is tested before the callback
// because without one the zones stay empty and must not be indexed.
template <class Reading>
ZoneTimes TimeInZones(const ZoneScheme& scheme, const ActivityGrid& grid, double threshold,
                      Reading reading) {
    ZoneTimes times;
    if (threshold > 0) times.seconds.assign(static_cast<size_t>(scheme.count), 0);
    for (size_t k = 0; k < grid.size(); ++k) {
        double value = 0;
        if (threshold > 0 && reading(k, value))
            times.seconds[static_cast<size_t>(ZoneOf(scheme, threshold, value))] += 1;
        else
            times.unread += 1;
    }
    return times;
}

}  // namespace

// A scheme only points to its table, and the count must match the table's length, since the loops
// over zones rely on it.
const ZoneScheme kPowerZones{kPowerZonePercent, 7};
const ZoneScheme kHeartRateZones{kHeartRateZonePercent, 5};
const ZoneScheme kPaceZones{kPaceZonePercent, 5};

std::vector<double> MeanMaxPower(const int32_t* watts, size_t count,
                                 const std::vector<int32_t>& seconds) {
    return BestAverages(SumsOf(watts, count), {0}, seconds);
}

std::vector<double> MeanMaxPower(const ActivityGrid& grid, const std::vector<int32_t>& seconds) {
    // One 0 for each duration keeps the result aligned with the durations asked for.
    if (grid.size() == 0) return std::vector<double>(seconds.size(), 0);
    return BestAverages(SumsOf(grid.power.data(), grid.size()), grid.stretchStarts, seconds);
}

size_t LongestStretch(const ActivityGrid& grid) {
    size_t longest = 0;
    for (size_t s = 0; s < grid.stretchStarts.size(); ++s) {
        const size_t end =
            s + 1 < grid.stretchStarts.size() ? grid.stretchStarts[s + 1] : grid.size();
        longest = std::max(longest, end - grid.stretchStarts[s]);
    }
    return longest;
}

double WeightedPower(const ActivityGrid& grid) {
    double window[kRollingSeconds] = {};
    double sum = 0;
    double fourth = 0;
    size_t read = 0;
    for (size_t k = 0; k < grid.size(); ++k) {
        if (!grid.Has(k, kReadPower)) continue;
        // The slot holds the reading from 30 readings ago, or 0 in the first round, so swapping it
        // out keeps sum at the last 30 readings. Seconds without a reading do not advance the
        // ring.
        double& slot = window[read % kRollingSeconds];
        sum += grid.power[k] - slot;
        slot = grid.power[k];
        if (++read < kRollingSeconds) continue;
        const double average = sum / kRollingSeconds;
        fourth += average * average * average * average;
    }
    if (read < kRollingSeconds) return 0;
    // Of 40 readings, 40 - 30 + 1 = 11 averages were added.
    return std::pow(fourth / static_cast<double>(read - kRollingSeconds + 1), 0.25);
}

double AveragePower(const ActivityGrid& grid) {
    double sum = 0;
    size_t read = 0;
    for (size_t k = 0; k < grid.size(); ++k) {
        if (!grid.Has(k, kReadPower)) continue;
        sum += grid.power[k];
        ++read;
    }
    return read ? sum / static_cast<double>(read) : 0;
}

double WorkKilojoules(const ActivityGrid& grid) {
    double joules = 0;
    // A watt over one second is a joule: 200 W for an hour makes 720 kJ.
    for (int32_t watts : grid.power) joules += watts;
    return joules / 1000;
}

size_t PowerSeconds(const ActivityGrid& grid) {
    size_t read = 0;
    for (size_t k = 0; k < grid.size(); ++k) read += grid.Has(k, kReadPower) ? 1 : 0;
    return read;
}

PowerLoad ComputePowerLoad(double powerSeconds, double weightedPower, double averagePower,
                           double thresholdPower) {
    PowerLoad load;
    // Set before the threshold is tested, so it is available without one.
    if (averagePower > 0) load.variability = weightedPower / averagePower;
    if (thresholdPower <= 0) return load;
    load.intensity = weightedPower / thresholdPower;
    // An hour at 200 W weighted against a threshold of 250 W has intensity 0.8 and load 64.
    load.load = powerSeconds * weightedPower * load.intensity / (thresholdPower * 3600) * 100;
    return load;
}

std::vector<ZoneBounds> ZoneBoundsOf(const ZoneScheme& scheme, double threshold) {
    std::vector<ZoneBounds> bounds(static_cast<size_t>(scheme.count));
    for (int z = 0; z < scheme.count; ++z) {
        bounds[z].lower = scheme.lowerPercent[z] * threshold / 100;
        bounds[z].upper = z + 1 < scheme.count ? scheme.lowerPercent[z + 1] * threshold / 100
                                               : std::numeric_limits<double>::infinity();
    }
    return bounds;
}

// A value on a bound belongs to the zone above: at a threshold of 200 W, 110 W is exactly 55 % and
// gives index 1. Values below the second bound, negative ones included, give 0.
int ZoneOf(const ZoneScheme& scheme, double threshold, double value) {
    if (threshold <= 0) return 0;
    int zone = 0;
    // Compared as value / threshold >= percent / 100, without the division's rounding.
    while (zone + 1 < scheme.count && value * 100 >= scheme.lowerPercent[zone + 1] * threshold)
        ++zone;
    return zone;
}

ZoneTimes TimeInPowerZones(const ActivityGrid& grid, double thresholdPower) {
    return TimeInZones(kPowerZones, grid, thresholdPower, [&grid](size_t k, double& value) {
        value = grid.power[k];
        return grid.Has(k, kReadPower);
    });
}

ZoneTimes TimeInHeartRateZones(const ActivityGrid& grid, double thresholdHeartRate) {
    return TimeInZones(kHeartRateZones, grid, thresholdHeartRate, [&grid](size_t k, double& value) {
        value = grid.heartRate[k];
        return grid.Has(k, kReadHeartRate);
    });
}

ZoneTimes TimeInPaceZones(const ActivityGrid& grid, double thresholdSpeed) {
    return TimeInZones(kPaceZones, grid, thresholdSpeed, [&grid](size_t k, double& value) {
        value = grid.speed[k];
        return grid.Has(k, kReadSpeed);
    });
}

double HeartRateLoad(const ActivityGrid& grid, const HeartRateBasis& basis) {
    // Written as a negation so that NaN is refused too. The strict order keeps both the reserve
    // and the weight at the threshold above 0, and both are divisors below.
    if (!(basis.resting < basis.threshold && basis.threshold < basis.maximum)) return 0;
    const double factor = basis.female ? 0.86 : 0.64;
    const double exponent = basis.female ? 1.67 : 1.92;
    const double reserve = basis.maximum - basis.resting;
    const auto perMinute = [&](double heartRate) {
        const double share = std::clamp((heartRate - basis.resting) / reserve, 0.0, 1.0);
        return share * factor * std::exp(exponent * share);
    };
    double load = 0;
    for (size_t k = 0; k < grid.size(); ++k) {
        if (grid.Has(k, kReadHeartRate)) load += perMinute(grid.heartRate[k]) / 60;
    }
    // The load is in weighted minutes, so an hour at the threshold equals the divisor and gives
    // 100, half an hour 50.
    return load / (60 * perMinute(basis.threshold)) * 100;
}
