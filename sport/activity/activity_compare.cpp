/*
 * Turns an activity's track into per-second series of distance, power, heart rate, speed and
 * height, and reads values out of them by time or by distance. An activity's points become effort
 * samples, each given a height, and a window of these is laid on a grid of timer seconds. The
 * vectors of a series grow together, so one index means the same second in each of them. The
 * lookups by distance are binary searches, so they need distances that don't fall from one second
 * to the next.
 */
#include "sport/activity/activity_compare.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <memory>
#include <utility>

#include "sport/figures/activity_effort.h"
#include "sport/log/sport_track.h"
#include "store/projects/track_line.h"

namespace {

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

}  // namespace

CompareSeries CompareSeriesOf(const EffortSample* samples, size_t count,
                              const std::vector<double>& heights, int64_t start, int64_t end) {
    CompareSeries series;
    if (count < 2) return series;
    // The samples of the stretch: from the last at or before its start to the first at or after
    // its end, so that its seconds hold what held then.
    size_t first = 0, last = count;
    // An end not above the start, such as 0 and 0, skips the narrowing and keeps every sample.
    // With samples at 0, 10, 20 and 30, a stretch from 12 to 20 keeps those at 10 and 20.
    if (end > start) {
        while (first + 1 < count && samples[first + 1].time <= start) ++first;
        last = first;
        while (last < count && samples[last].time < end) ++last;
        // From here last is one past the final sample kept; the cap matters when no sample reaches
        // the end.
        last = std::min(last + 1, count);
    }
    if (last - first < 2) return series;
    const ActivityGrid grid = BuildActivityGrid(samples + first, last - first);
    const TimerInstants timer = TimerInstantsOf(samples + first, last - first);
    // The height of each second: that of the last sample at or before its start.
    std::vector<double> height(grid.size(), kNone);
    if (heights.size() == count) {
        size_t i = first;
        for (size_t k = 0; k < grid.size(); ++k) {
            // The timer's instants count from the stretch's first sample but the heights from the
            // whole array's, hence the two indexes. Since i only moves forward, the heights are
            // found in one walk.
            while (i + 1 < last &&
                   timer.at[i + 1 - first] <= static_cast<int64_t>(k) * kTicksPerSecond)
                ++i;
            height[k] = heights[i];
        }
    }
    double from = kNone;
    for (size_t k = 0; k < grid.size(); ++k) {
        if (std::isnan(from) && grid.Has(k, kReadDistance)) from = grid.distance[k];
        series.seconds.push_back(static_cast<double>(k));
        // Distances never become NaN, which would break the searches: a second without one repeats
        // the distance before it, or 0 at the start. Readings of none, 500, none, 508 give 0, 0,
        // 0, 8.
        series.metres.push_back(grid.Has(k, kReadDistance) && !std::isnan(from)
                                    ? grid.distance[k] - from
                                    : (k ? series.metres.back() : 0));
        series.values[static_cast<int>(CompareChannel::Power)].push_back(
            grid.Has(k, kReadPower) ? grid.power[k] : kNone);
        series.values[static_cast<int>(CompareChannel::HeartRate)].push_back(
            grid.Has(k, kReadHeartRate) ? grid.heartRate[k] : kNone);
        series.values[static_cast<int>(CompareChannel::Speed)].push_back(
            grid.Has(k, kReadSpeed) ? grid.speed[k] : kNone);
        series.values[static_cast<int>(CompareChannel::Height)].push_back(height[k]);
    }
    return series;
}

CompareSeries CompareSeriesOfActivity(CSportTrack& activity, int64_t start, int64_t end) {
    wivLine_C* line = activity.GetLine();
    if (!line) return {};
    const std::vector<TrackSample> points = ListTrackSamples(line);
    const std::unique_ptr<TrackProfilePoint[]> profile =
        BuildTrackProfile(points.data(), points.size());
    const TrackTimer timer = TrackTimerOf(line, points);
    const std::vector<EffortSample> samples = EffortSamplesOf(points, profile.get(), &timer);
    const EffortHeights heights = EffortHeightsOf(points);
    // The samples are the logged points in the order of their times, with the timer's own ends
    // where no point lies: each takes the height of the last point at or before its time.
    std::vector<std::pair<int64_t, double>> timed;
    for (size_t i = 0; i < points.size() && i < heights.metres.size(); ++i)
        if (points[i].hasLog) timed.emplace_back(points[i].time, heights.metres[i]);
    // Stable, so that of points with equal times the last in track order gives the height below.
    std::stable_sort(timed.begin(), timed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<double> sampleHeights;
    sampleHeights.reserve(samples.size());
    for (const EffortSample& sample : samples) {
        const auto after = std::upper_bound(
            timed.begin(), timed.end(), sample.time,
            [](int64_t time, const std::pair<int64_t, double>& p) { return time < p.first; });
        // A sample earlier than every timed point has no height.
        sampleHeights.push_back(after == timed.begin() ? kNone : std::prev(after)->second);
    }
    return CompareSeriesOf(samples.data(), samples.size(), sampleHeights, start, end);
}

double CompareValueAt(const CompareSeries& series, CompareChannel channel, double x,
                      bool byDistance) {
    // Written as a negation so that a NaN position is refused too.
    if (series.empty() || !(x >= 0)) return kNone;
    size_t k = 0;
    if (byDistance) {
        // The second in which the distance was reached.
        const auto at = std::upper_bound(series.metres.begin(), series.metres.end(), x);
        if (at == series.metres.end() && x > series.metres.back()) return kNone;
        k = static_cast<size_t>(at - series.metres.begin());
        // Where the distance stood still, this takes the last such second: in 0, 5, 5, 9 a
        // distance of 5 gives second 2.
        k = k > 0 ? k - 1 : 0;
    } else {
        k = static_cast<size_t>(x);
        if (k >= series.size()) return kNone;
    }
    return series.values[static_cast<int>(channel)][k];
}

double CompareTimeAt(const CompareSeries& series, double metres) {
    if (series.empty() || !(metres >= 0) || metres > series.metres.back()) return kNone;
    // Finds the first second to reach the distance, so a halt there isn't counted. In 0, 5, 5, 9 a
    // distance of 5 gives 1 s, and 7 gives 2 + 2/4 = 2.5 s.
    const auto at = std::lower_bound(series.metres.begin(), series.metres.end(), metres);
    const size_t k = static_cast<size_t>(at - series.metres.begin());
    if (k == 0) return 0;
    const double before = series.metres[k - 1];
    const double step = series.metres[k] - before;
    return series.seconds[k - 1] + (step > 0 ? (metres - before) / step : 1);
}

double CompareTimeGap(const CompareSeries& first, const CompareSeries& second, double metres) {
    // A NaN from either side carries through the subtraction.
    return CompareTimeAt(second, metres) - CompareTimeAt(first, metres);
}
