#include "sport/power_analysis.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Starts are looked at in blocks. As no second is below 0 W, the sums only grow, so no window
// of a block's starts sums to more than the span from the block's first start to its last
// start's end: a block whose span is no better than the best window of one second less is passed
// over whole (the best of d seconds is at least the best of d - 1 made a second longer). The
// curve seldom falls much from one duration to the next, so at long durations most blocks are
// passed over. Blocks grow with the duration, so that the span stays close to the windows it
// bounds, and are looked at in groups of 16, each group passed over whole where it can be.
inline size_t BlockOf(size_t d) {
    return std::clamp<size_t>(d / 128 / 16 * 16, 16, 1024);
}
constexpr size_t kBlocksAGroup = 16;

// The curve from the sums of the first 0 to n seconds (n + 1 of them). The windows of a block
// are taken a vector of starts at a time, their best kept lane by lane over the duration.
template <typename T>
inline __attribute__((always_inline)) void CurveOf(const T* sums, size_t n, double* curve) {
    typedef T Lanes __attribute__((vector_size(64)));
    constexpr size_t kLanes = sizeof(Lanes) / sizeof(T);
    // The sum of the seconds from start to end (not included).
    const auto span = [sums](size_t start, size_t end) { return sums[end] - sums[start]; };
    T shorter = 0;
    for (size_t d = 1; d <= n; ++d) {
        const size_t starts = n - d + 1;
        const size_t block = BlockOf(d);
        const size_t group = block * kBlocksAGroup;
        const size_t whole = starts / kLanes * kLanes;
        Lanes lanes = {};
        lanes += shorter;
        for (size_t first = 0; first < whole; first += group) {
            const size_t groupEnd = std::min(first + group, whole);
            if (span(first, groupEnd - 1 + d) <= shorter) continue;
            for (size_t from = first; from < groupEnd; from += block) {
                const size_t to = std::min(from + block, groupEnd);
                if (span(from, to - 1 + d) <= shorter) continue;
                for (size_t i = from; i < to; i += kLanes) {
                    Lanes end, begin;
                    std::memcpy(&end, sums + i + d, sizeof end);
                    std::memcpy(&begin, sums + i, sizeof begin);
                    const Lanes sum = end - begin;
                    lanes = sum > lanes ? sum : lanes;
                }
            }
        }
        T best = shorter;
        for (size_t lane = 0; lane < kLanes; ++lane) best = std::max(best, lanes[lane]);
        for (size_t i = whole; i < starts; ++i) best = std::max(best, span(i, i + d));
        curve[d - 1] = static_cast<double>(best) / static_cast<double>(d);
        shorter = best;
    }
}

// The machine's wider vector units where it has them, picked once at load.
#if defined(__GNUC__) && defined(__x86_64__) && !defined(__clang__)
#define GTS_VECTOR_CLONES __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define GTS_VECTOR_CLONES
#endif

GTS_VECTOR_CLONES void Curve32(const int32_t* sums, size_t n, double* curve) {
    CurveOf(sums, n, curve);
}

GTS_VECTOR_CLONES void Curve64(const int64_t* sums, size_t n, double* curve) {
    CurveOf(sums, n, curve);
}

template <typename T>
std::vector<double> MeanMaxOf(const int32_t* watts, size_t n,
                              void (*curveOf)(const T*, size_t, double*)) {
    std::vector<T> sums(n + 1, 0);
    for (size_t i = 0; i < n; ++i) sums[i + 1] = sums[i] + static_cast<T>(std::max(watts[i], 0));
    std::vector<double> curve(n, 0);
    curveOf(sums.data(), n, curve.data());
    return curve;
}

constexpr size_t kRollingSeconds = 30;

constexpr double kPowerZonePercent[] = {0, 55, 75, 90, 105, 120, 150};
constexpr double kHeartRateZonePercent[] = {0, 81, 90, 94, 100};

ZoneTimes TimeInZones(const ZoneScheme& scheme, const EffortSample* samples, size_t count,
                      double threshold, bool (*reading)(const EffortSample&, double&)) {
    ZoneTimes times;
    if (threshold > 0) times.seconds.assign(static_cast<size_t>(scheme.count), 0);
    ForEachTimerStep(samples, count, [&](const EffortSample& s, double held, double unread) {
        double value = 0;
        if (threshold > 0 && reading(s, value)) {
            times.seconds[static_cast<size_t>(ZoneOf(scheme, threshold, value))] += held;
            times.unread += unread;
        } else {
            times.unread += held + unread;
        }
    });
    return times;
}

bool PowerOf(const EffortSample& sample, double& value) {
    value = sample.power;
    return HasPowerReading(sample);
}

bool HeartRateOf(const EffortSample& sample, double& value) {
    value = sample.heartRate;
    return (sample.readings & kReadHeartRate) && std::isfinite(value);
}

}  // namespace

const ZoneScheme kPowerZones{kPowerZonePercent, 7};
const ZoneScheme kHeartRateZones{kHeartRateZonePercent, 5};

std::vector<double> MeanMaxPower(const int32_t* watts, size_t count) {
    int64_t total = 0;
    for (size_t i = 0; i < count; ++i) total += std::max(watts[i], 0);
    // Narrow sums take twice the starts a vector.
    if (total <= std::numeric_limits<int32_t>::max()) return MeanMaxOf(watts, count, Curve32);
    return MeanMaxOf(watts, count, Curve64);
}

std::vector<double> MeanMaxPower(const ActivityGrid& grid) {
    return MeanMaxPower(grid.power.data(), grid.size());
}

double WeightedPower(const ActivityGrid& grid) {
    double window[kRollingSeconds] = {};
    double sum = 0;
    double fourth = 0;
    size_t read = 0;
    for (size_t k = 0; k < grid.size(); ++k) {
        if (!grid.Has(k, kReadPower)) continue;
        double& slot = window[read % kRollingSeconds];
        sum += grid.power[k] - slot;
        slot = grid.power[k];
        if (++read < kRollingSeconds) continue;
        const double average = sum / kRollingSeconds;
        fourth += average * average * average * average;
    }
    if (read < kRollingSeconds) return 0;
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
    for (int32_t watts : grid.power) joules += watts;
    return joules / 1000;
}

PowerLoad ComputePowerLoad(double seconds, double weightedPower, double averagePower,
                           double thresholdPower) {
    PowerLoad load;
    if (averagePower > 0) load.variability = weightedPower / averagePower;
    if (thresholdPower <= 0) return load;
    load.intensity = weightedPower / thresholdPower;
    load.load = seconds * weightedPower * load.intensity / (thresholdPower * 3600) * 100;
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

int ZoneOf(const ZoneScheme& scheme, double threshold, double value) {
    if (threshold <= 0) return 0;
    int zone = 0;
    // Compared as value / threshold >= percent / 100, without the division's rounding.
    while (zone + 1 < scheme.count && value * 100 >= scheme.lowerPercent[zone + 1] * threshold)
        ++zone;
    return zone;
}

ZoneTimes TimeInPowerZones(const EffortSample* samples, size_t count, double thresholdPower) {
    return TimeInZones(kPowerZones, samples, count, thresholdPower, PowerOf);
}

ZoneTimes TimeInHeartRateZones(const EffortSample* samples, size_t count,
                               double thresholdHeartRate) {
    return TimeInZones(kHeartRateZones, samples, count, thresholdHeartRate, HeartRateOf);
}

double HeartRateLoad(const EffortSample* samples, size_t count, const HeartRateBasis& basis) {
    if (!(basis.resting < basis.threshold && basis.threshold < basis.maximum)) return 0;
    const double factor = basis.female ? 0.86 : 0.64;
    const double exponent = basis.female ? 1.67 : 1.92;
    const double reserve = basis.maximum - basis.resting;
    const auto perMinute = [&](double heartRate) {
        const double share = std::clamp((heartRate - basis.resting) / reserve, 0.0, 1.0);
        return share * factor * std::exp(exponent * share);
    };
    double load = 0;
    ForEachTimerStep(samples, count, [&](const EffortSample& s, double held, double) {
        double heartRate = 0;
        if (HeartRateOf(s, heartRate)) load += held / 60 * perMinute(heartRate);
    });
    return load / (60 * perMinute(basis.threshold)) * 100;
}
