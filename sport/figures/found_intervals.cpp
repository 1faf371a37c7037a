#include "sport/figures/found_intervals.h"

#include <algorithm>
#include <cmath>

#include "store/values/track_figures.h"

namespace {

// The file time of an instant on the timer (100 ns units from the first sample): within the
// step it lies in, after the pause of that step where it ran past the pause's place.
int64_t FileTimeOf(const EffortSample* samples, size_t count, const std::vector<int64_t>& at,
                   int64_t instant) {
    const size_t i =
        static_cast<size_t>(std::upper_bound(at.begin(), at.end(), instant) - at.begin()) - 1;
    int64_t offset = instant - at[i];
    if (i + 1 < count) {
        const int64_t dt = std::max<int64_t>(0, samples[i + 1].time - samples[i].time);
        const int64_t ran = at[i + 1] - at[i];
        const int64_t stood = dt - ran;
        if (stood > 0 && offset > std::clamp<int64_t>(samples[i + 1].runBeforePause, 0, ran))
            offset += stood;
    }
    return samples[i].time + offset;
}

// The watts of the grid summed from its first second: entry k holds the seconds before k. A
// second's negative reading counts as none.
std::vector<int64_t> PowerSums(const ActivityGrid& grid) {
    std::vector<int64_t> sums;
    sums.reserve(grid.size() + 1);
    sums.push_back(0);
    for (size_t k = 0; k < grid.size(); ++k)
        sums.push_back(sums.back() + std::max(grid.power[k], 0));
    return sums;
}

// The half-open seconds [from, to) of the grid's stretch s.
std::pair<size_t, size_t> StretchOf(const ActivityGrid& grid, size_t s) {
    return {grid.stretchStarts[s],
            s + 1 < grid.stretchStarts.size() ? grid.stretchStarts[s + 1] : grid.size()};
}

template <typename Durations>
std::vector<int64_t> BestWindowStartsOf(const ActivityGrid& grid, const std::vector<int64_t>& sums,
                                        const Durations& seconds) {
    const size_t n = grid.size();
    std::vector<int64_t> starts;
    starts.reserve(seconds.size());
    for (int32_t duration : seconds) {
        const size_t d = static_cast<size_t>(std::max(duration, 1));
        int64_t best = -1;
        int64_t at = -1;
        for (size_t s = 0; s < grid.stretchStarts.size() && n > 0; ++s) {
            const auto [from, to] = StretchOf(grid, s);
            for (size_t k = from; k + d <= to; ++k) {
                const int64_t sum = sums[k + d] - sums[k];
                if (sum > best) {
                    best = sum;
                    at = static_cast<int64_t>(k);
                }
            }
        }
        starts.push_back(at);
    }
    return starts;
}

std::vector<std::pair<size_t, size_t>> EffortsOf(const ActivityGrid& grid,
                                                 const std::vector<int64_t>& sums,
                                                 double threshold) {
    std::vector<std::pair<size_t, size_t>> efforts;
    const size_t n = grid.size();
    if (!(threshold > 0) || n == 0) return efforts;
    const auto hard = [&](size_t k) { return grid.power[k] >= threshold; };
    constexpr size_t kBefore = kEffortAverageSeconds / 2;
    constexpr size_t kAfter = kEffortAverageSeconds - kBefore;
    std::vector<std::pair<size_t, size_t>> runs;
    for (size_t s = 0; s < grid.stretchStarts.size(); ++s) {
        const auto [from, to] = StretchOf(grid, s);
        runs.clear();
        size_t k = from;
        while (k < to) {
            const auto above = [&, from = from, to = to](size_t at) {
                const size_t a = at >= from + kBefore ? at - kBefore : from;
                const size_t b = std::min(at + kAfter, to);
                return static_cast<double>(sums[b] - sums[a]) >=
                       threshold * static_cast<double>(b - a);
            };
            if (!above(k)) {
                ++k;
                continue;
            }
            size_t first = k;
            while (k < to && above(k)) ++k;
            size_t end = k;
            // The run's ends on its own seconds at or above the threshold.
            while (first < end && !hard(first)) ++first;
            while (end > first && !hard(end - 1)) --end;
            if (first == end) continue;
            while (first > from && hard(first - 1)) --first;
            while (end < to && hard(end)) ++end;
            if (!runs.empty() && first < runs.back().second + kEffortMergeSeconds)
                runs.back().second = std::max(runs.back().second, end);
            else
                runs.push_back({first, end});
            k = std::max(k, end);
        }
        for (const auto& run : runs)
            if (run.second - run.first >= static_cast<size_t>(kEffortLeastSeconds))
                efforts.push_back(run);
    }
    return efforts;
}

// The climbs of the heights, with metresAt(i) the distance at sample i, asked in ascending order
// of i: a caller can count the distance as it goes instead of keeping it for every sample.
template <typename MetresAt>
std::vector<std::pair<size_t, size_t>> ClimbsOf(const std::vector<double>& heights,
                                                MetresAt&& metresAt, double hysteresis) {
    // The climb's own counter says where its legs turn: its ascent grows at each new top of a
    // leg up, its descent at each new bottom of a leg down. A leg up runs from the last point at
    // the lowest height before it (flat ground at the foot is no part of the climb) to the first
    // at its highest.
    struct Leg {
        size_t first, second;
        double from, to;  // metres at its ends
    };
    std::vector<Leg> legs;
    ClimbCounter counter(hysteresis);
    double ascent = 0, descent = 0;
    bool any = false;
    size_t bottom = 0;        // the foot of the next leg up
    double bottomMetres = 0;  // set with the first height, which is the first foot
    bool climbing = false;    // a leg up is under way
    for (size_t i = 0; i < heights.size(); ++i) {
        const double h = heights[i];
        if (std::isnan(h)) continue;
        counter.Add(h);
        const double a = counter.Ascent(), d = counter.Descent();
        if (a > ascent) {
            const double metres = metresAt(i);
            if (!climbing) legs.push_back({bottom, i, bottomMetres, metres});
            climbing = true;
            legs.back().second = i;
            legs.back().to = metres;
        } else if (d > descent || (!climbing && (!any || h <= heights[bottom]))) {
            climbing = climbing && !(d > descent);
            if (!climbing) {
                bottom = i;
                bottomMetres = metresAt(i);
            }
        }
        any = true;
        ascent = a;
        descent = d;
    }
    std::vector<std::pair<size_t, size_t>> climbs;
    for (const Leg& leg : legs) {
        const double length = leg.to - leg.from;
        const double rise = heights[leg.second] - heights[leg.first];
        if (length >= kClimbLeastMetres && rise >= kClimbLeastGrade * length)
            climbs.push_back({leg.first, leg.second});
    }
    return climbs;
}

}  // namespace

bool FoundInterval::operator==(const FoundInterval& other) const {
    return kind == other.kind && seconds == other.seconds && timerStart == other.timerStart &&
           timerEnd == other.timerEnd && start == other.start && end == other.end;
}

std::vector<int64_t> BestWindowStarts(const ActivityGrid& grid,
                                      const std::vector<int32_t>& seconds) {
    return BestWindowStartsOf(grid, PowerSums(grid), seconds);
}

std::vector<std::pair<size_t, size_t>> FindEfforts(const ActivityGrid& grid, double threshold) {
    if (!(threshold > 0) || grid.size() == 0) return {};
    return EffortsOf(grid, PowerSums(grid), threshold);
}

std::vector<std::pair<size_t, size_t>> FindClimbs(const std::vector<double>& heights,
                                                  const std::vector<double>& metres,
                                                  double hysteresis) {
    return ClimbsOf(
        heights, [&metres](size_t i) { return metres[i]; }, hysteresis);
}

std::vector<FoundInterval> FindIntervals(const ActivityGrid& grid, const EffortSample* samples,
                                         size_t count, const std::vector<double>& heights,
                                         double hysteresis, double threshold) {
    std::vector<FoundInterval> found;
    if (count < 2) return found;
    // The bests and the efforts share one sum of the watts, and the climbs count the distance
    // as they go: a long ride's figures need no more copies of its seconds than its timer's.
    std::vector<int64_t> starts;
    std::vector<std::pair<size_t, size_t>> efforts;
    bool anyPower = false;
    for (size_t k = 0; k < grid.size() && !anyPower; ++k) anyPower = grid.Has(k, kReadPower);
    if (anyPower) {
        const std::vector<int64_t> sums = PowerSums(grid);
        starts = BestWindowStartsOf(grid, sums, kFoundBestSeconds);
        efforts = EffortsOf(grid, sums, threshold);
    }
    std::vector<std::pair<size_t, size_t>> climbs;
    if (heights.size() == count) {
        size_t next = 0;
        double metres = 0;
        climbs = ClimbsOf(
            heights,
            [&](size_t i) {
                // A sample without a distance keeps the one before it.
                for (; next <= i; ++next)
                    if (samples[next].readings & kReadDistance) metres = samples[next].distance;
                return metres;
            },
            hysteresis);
    }
    const std::vector<int64_t> at = TimerInstantsOf(samples, count).at;
    found.reserve(static_cast<size_t>(std::count_if(starts.begin(), starts.end(),
                                                    [](int64_t s) { return s >= 0; })) +
                  efforts.size() + climbs.size());
    const auto add = [&](FoundKind kind, int32_t seconds, size_t first, size_t end) {
        FoundInterval interval;
        interval.kind = kind;
        interval.seconds = seconds;
        interval.timerStart = static_cast<double>(first);
        interval.timerEnd = static_cast<double>(end);
        interval.start =
            FileTimeOf(samples, count, at, static_cast<int64_t>(first) * kTicksPerSecond);
        interval.end = FileTimeOf(samples, count, at, static_cast<int64_t>(end) * kTicksPerSecond);
        found.push_back(interval);
    };
    for (size_t i = 0; i < starts.size(); ++i) {
        if (starts[i] < 0) continue;
        const size_t first = static_cast<size_t>(starts[i]);
        add(FoundKind::Best, kFoundBestSeconds[i], first,
            first + static_cast<size_t>(kFoundBestSeconds[i]));
    }
    for (const auto& effort : efforts) add(FoundKind::Effort, 0, effort.first, effort.second);
    for (const auto& climb : climbs) {
        FoundInterval interval;
        interval.kind = FoundKind::Climb;
        interval.timerStart = static_cast<double>(at[climb.first]) / kTicksPerSecond;
        interval.timerEnd = static_cast<double>(at[climb.second]) / kTicksPerSecond;
        interval.start = samples[climb.first].time;
        interval.end = samples[climb.second].time;
        found.push_back(interval);
    }
    return found;
}
