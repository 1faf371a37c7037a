/*
 * Searches an activity for its best-power windows, its efforts at or above a threshold and its
 * climbs, and returns them as one list. FindIntervals drives the work: the power searches run on
 * the one-second grid and give half-open ranges of grid seconds, which FileTimeOf turns into file
 * times. Climbs are found on the samples themselves, so their times come straight from the samples
 * at both ends. Both power searches use running sums and keep a window inside one stretch of the
 * grid.
 */
#include "sport/found_intervals.h"

#include <algorithm>
#include <cmath>

#include "store/values/track_figures.h"

namespace {

// The file time of an instant on the timer (100 ns units from the first sample): within the
// step it lies in, after the pause of that step where it ran past the pause's place.
int64_t FileTimeOf(const EffortSample* samples, size_t count, const std::vector<int64_t>& at,
                   int64_t instant) {
    // The last sample at or before the instant. The instant must not lie before at[0], or the
    // index would wrap around.
    const size_t i =
        static_cast<size_t>(std::upper_bound(at.begin(), at.end(), instant) - at.begin()) - 1;
    int64_t offset = instant - at[i];
    // Past the last sample there is no step to look at, so the offset simply runs on from that
    // sample.
    if (i + 1 < count) {
        const int64_t dt = std::max<int64_t>(0, samples[i + 1].time - samples[i].time);
        const int64_t ran = at[i + 1] - at[i];
        // The part of the step during which the timer stood. With samples 60 s apart, 10 s run and
        // 4 s of them before the pause, an instant 4 s in stays at 4 s, while one 6 s in lands 56
        // s after the sample.
        const int64_t stood = dt - ran;
        if (stood > 0 && offset > std::clamp<int64_t>(samples[i + 1].runBeforePause, 0, ran))
            offset += stood;
    }
    return samples[i].time + offset;
}

}  // namespace

bool FoundInterval::operator==(const FoundInterval& other) const {
    return kind == other.kind && seconds == other.seconds && timerStart == other.timerStart &&
           timerEnd == other.timerEnd && start == other.start && end == other.end;
}

// Gives one start per duration, in the order asked for, or -1 where no stretch is long enough to
// hold the window.
std::vector<int64_t> BestWindowStarts(const ActivityGrid& grid,
                                      const std::vector<int32_t>& seconds) {
    const size_t n = grid.size();
    // sums[k] is the total of the first k seconds, so a window's sum is one subtraction. Powers
    // 100, 300, 200 give 0, 100, 400, 600; the two-second windows sum to 400 and 500, and the
    // second one wins.
    std::vector<int64_t> sums(n + 1, 0);
    for (size_t k = 0; k < n; ++k) sums[k + 1] = sums[k] + std::max(grid.power[k], 0);
    std::vector<int64_t> starts;
    for (int32_t duration : seconds) {
        const size_t d = static_cast<size_t>(std::max(duration, 1));
        // Below any possible sum, so that a window of zeros still counts as found.
        int64_t best = -1;
        int64_t at = -1;
        for (size_t s = 0; s < grid.stretchStarts.size() && n > 0; ++s) {
            const size_t from = grid.stretchStarts[s];
            const size_t to = s + 1 < grid.stretchStarts.size() ? grid.stretchStarts[s + 1] : n;
            // Compared as k + d, since to - d would wrap around for a window longer than the
            // stretch.
            for (size_t k = from; k + d <= to; ++k) {
                const int64_t sum = sums[k + d] - sums[k];
                // Strictly greater, so the earliest of equal windows is kept.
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

std::vector<std::pair<size_t, size_t>> FindEfforts(const ActivityGrid& grid, double threshold) {
    std::vector<std::pair<size_t, size_t>> efforts;
    const size_t n = grid.size();
    // Written as a negation so that a threshold that is NaN also finds nothing.
    if (!(threshold > 0) || n == 0) return efforts;
    std::vector<int64_t> sums(n + 1, 0);
    for (size_t k = 0; k < n; ++k) sums[k + 1] = sums[k] + std::max(grid.power[k], 0);
    const auto hard = [&](size_t k) { return grid.power[k] >= threshold; };
    // The averaged window holds the second itself: 30 seconds would mean 15 before it, the second,
    // and 14 after.
    constexpr size_t kBefore = kEffortAverageSeconds / 2;
    constexpr size_t kAfter = kEffortAverageSeconds - kBefore;
    for (size_t s = 0; s < grid.stretchStarts.size(); ++s) {
        const size_t from = grid.stretchStarts[s];
        const size_t to = s + 1 < grid.stretchStarts.size() ? grid.stretchStarts[s + 1] : n;
        std::vector<std::pair<size_t, size_t>> runs;
        size_t k = from;
        while (k < to) {
            // Whether the average around a second reaches the threshold. The window is cut at the
            // ends of the stretch and judged by the seconds left in it.
            const auto above = [&](size_t at) {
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
            // The average can be lifted by hard seconds outside the run alone; such a run has
            // nothing of its own to keep.
            if (first == end) continue;
            while (first > from && hard(first - 1)) --first;
            while (end < to && hard(end)) ++end;
            // A short gap to the run before joins the two. The least length is tested only after
            // the stretch is done, so short runs can add up to an effort.
            if (!runs.empty() && first < runs.back().second + kEffortMergeSeconds)
                runs.back().second = std::max(runs.back().second, end);
            else
                runs.push_back({first, end});
            // The end may have grown past the place where the average fell; going on from there
            // keeps the same seconds from being found twice.
            k = std::max(k, end);
        }
        for (const auto& run : runs)
            if (run.second - run.first >= static_cast<size_t>(kEffortLeastSeconds))
                efforts.push_back(run);
    }
    return efforts;
}

// Heights and metres go by the same index. Both indices of a returned pair are points of the
// climb, unlike the half-open ranges of FindEfforts.
std::vector<std::pair<size_t, size_t>> FindClimbs(const std::vector<double>& heights,
                                                  const std::vector<double>& metres,
                                                  double hysteresis) {
    // The climb's own counter says where its legs turn: its ascent grows at each new top of a
    // leg up, its descent at each new bottom of a leg down. A leg up runs from the last point at
    // the lowest height before it (flat ground at the foot is no part of the climb) to the first
    // at its highest.
    std::vector<std::pair<size_t, size_t>> legs;
    ClimbCounter counter(hysteresis);
    double ascent = 0, descent = 0;
    // Set at the first real height, which becomes the foot even if heights[0] is NaN and cannot be
    // compared with.
    bool any = false;
    size_t bottom = 0;      // the foot of the next leg up
    bool climbing = false;  // a leg up is under way
    for (size_t i = 0; i < heights.size(); ++i) {
        const double h = heights[i];
        if (std::isnan(h)) continue;
        counter.Add(h);
        const double a = counter.Ascent(), d = counter.Descent();
        // The first growth after a way down opens a leg, and later growth moves its end. A dip
        // that the counter does not count as descent leaves the leg open.
        if (a > ascent) {
            if (!climbing) legs.push_back({bottom, i});
            climbing = true;
            legs.back().second = i;
        } else if (d > descent || (!climbing && (!any || h <= heights[bottom]))) {
            climbing = climbing && !(d > descent);
            if (!climbing) bottom = i;
        }
        any = true;
        ascent = a;
        descent = d;
    }
    std::vector<std::pair<size_t, size_t>> climbs;
    for (const auto& leg : legs) {
        const double length = metres[leg.second] - metres[leg.first];
        const double rise = heights[leg.second] - heights[leg.first];
        // The grade is tested by multiplying, which avoids dividing by the length.
        if (length >= kClimbLeastMetres && rise >= kClimbLeastGrade * length) climbs.push_back(leg);
    }
    return climbs;
}

std::vector<FoundInterval> FindIntervals(const ActivityGrid& grid, const EffortSample* samples,
                                         size_t count, const std::vector<double>& heights,
                                         double hysteresis, double threshold) {
    std::vector<FoundInterval> found;
    if (count < 2) return found;
    const TimerInstants timer = TimerInstantsOf(samples, count);
    const auto add = [&](FoundKind kind, int32_t seconds, size_t first, size_t end) {
        FoundInterval interval;
        interval.kind = kind;
        interval.seconds = seconds;
        interval.timerStart = static_cast<double>(first);
        interval.timerEnd = static_cast<double>(end);
        interval.start =
            FileTimeOf(samples, count, timer.at, static_cast<int64_t>(first) * kTicksPerSecond);
        interval.end =
            FileTimeOf(samples, count, timer.at, static_cast<int64_t>(end) * kTicksPerSecond);
        found.push_back(interval);
    };
    bool anyPower = false;
    // Without this test a grid with no power readings would still yield best windows, all of zero
    // watts.
    for (size_t k = 0; k < grid.size() && !anyPower; ++k) anyPower = grid.Has(k, kReadPower);
    if (anyPower) {
        const std::vector<int32_t> durations(kFoundBestSeconds.begin(), kFoundBestSeconds.end());
        const std::vector<int64_t> starts = BestWindowStarts(grid, durations);
        for (size_t i = 0; i < durations.size(); ++i) {
            // Must come before the cast, which would turn -1 into a huge index.
            if (starts[i] < 0) continue;
            const size_t first = static_cast<size_t>(starts[i]);
            add(FoundKind::Best, durations[i], first, first + static_cast<size_t>(durations[i]));
        }
        for (const auto& effort : FindEfforts(grid, threshold))
            add(FoundKind::Effort, 0, effort.first, effort.second);
    }
    // A sample without a distance takes that of the sample before it, or 0 at the start: 0, none,
    // 12 become 0, 0, 12.
    std::vector<double> metres(count, 0);
    for (size_t i = 0; i < count; ++i)
        metres[i] =
            (samples[i].readings & kReadDistance) ? samples[i].distance : (i ? metres[i - 1] : 0);
    // Climb indices are used on the samples below, so heights that do not match them one to one
    // give no climbs.
    if (heights.size() == count) {
        for (const auto& climb : FindClimbs(heights, metres, hysteresis)) {
            FoundInterval interval;
            interval.kind = FoundKind::Climb;
            interval.timerStart = static_cast<double>(timer.at[climb.first]) / kTicksPerSecond;
            interval.timerEnd = static_cast<double>(timer.at[climb.second]) / kTicksPerSecond;
            interval.start = samples[climb.first].time;
            interval.end = samples[climb.second].time;
            found.push_back(interval);
        }
    }
    return found;
}
