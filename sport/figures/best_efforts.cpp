#include "sport/figures/best_efforts.h"

#include <algorithm>
#include <cmath>

namespace {

struct DistancePoint {
    double seconds;
    double metres;
};

// The samples with a distance, in seconds of the timer from the first and metres never falling,
// a list a stretch of the timer between pauses.
std::vector<std::vector<DistancePoint>> DistanceStretches(const EffortSample* samples,
                                                          size_t count) {
    std::vector<std::vector<DistancePoint>> stretches(1);
    const std::vector<int64_t> timer = TimerInstantsOf(samples, count).at;
    double metres = 0;
    bool any = false;
    for (size_t i = 0; i < count; ++i) {
        const EffortSample& s = samples[i];
        const bool pausedBefore = i > 0 && s.paused > 0 && s.time > samples[i - 1].time;
        if (pausedBefore && !stretches.back().empty()) stretches.emplace_back();
        if (!(s.readings & kReadDistance) || !std::isfinite(s.distance)) continue;
        metres = any ? std::max(s.distance, metres) : s.distance;
        any = true;
        stretches.back().push_back({static_cast<double>(timer[i]) / kTicksPerSecond, metres});
    }
    return stretches;
}

// The time at which the distance is reached between points a and b, a short of it, b not.
double TimeAt(const DistancePoint& a, const DistancePoint& b, double metres) {
    return a.seconds + (metres - a.metres) / (b.metres - a.metres) * (b.seconds - a.seconds);
}

// The shortest time over the points of one stretch (ShortestTime).
void Shortest(const std::vector<DistancePoint>& points, double metres, BestFigure& best) {
    if (points.empty() || points.back().metres - points.front().metres < metres) return;
    const auto offer = [&best](double seconds) {
        if (!best.found || seconds < best.value) best = {seconds, true};
    };
    // With an even pace between points, the time to cover the distance changes evenly while
    // neither end passes a point: the shortest starts or ends at one. So each point is tried
    // as the start and as the end, the other end found by a pointer that only moves on.
    size_t end = 0;
    for (size_t start = 0; start < points.size(); ++start) {
        const double target = points[start].metres + metres;
        while (end < points.size() && points[end].metres < target) ++end;
        if (end == points.size()) break;
        // points[end - 1] is short of the target (end > start, as metres > 0).
        offer(TimeAt(points[end - 1], points[end], target) - points[start].seconds);
    }
    size_t start = 0;
    for (size_t finish = 0; finish < points.size(); ++finish) {
        const double target = points[finish].metres - metres;
        if (target < points.front().metres) continue;
        while (start + 1 < points.size() && points[start + 1].metres <= target) ++start;
        // points[start] is at most the target and points[start + 1] beyond it.
        const double begun = points[start].metres == target
                                 ? points[start].seconds
                                 : TimeAt(points[start], points[start + 1], target);
        offer(points[finish].seconds - begun);
    }
}

template <size_t N>
void Keep(std::array<CBestEfforts::Effort, N>& best, const std::array<BestFigure, N>& offered,
          int64_t activity, bool higher) {
    for (size_t i = 0; i < N; ++i) {
        if (!offered[i].found) continue;
        CBestEfforts::Effort& kept = best[i];
        const bool better =
            !kept.found || (higher ? offered[i].value > kept.value : offered[i].value < kept.value);
        if (better) kept = {offered[i].value, activity, true};
    }
}

}  // namespace

std::array<BestFigure, kPowerBestCount> PowerBests(const std::vector<int32_t>& seconds,
                                                   const std::vector<double>& watts) {
    std::array<BestFigure, kPowerBestCount> bests;
    for (size_t i = 0; i < kPowerBestCount; ++i) {
        for (size_t k = 0; k < seconds.size() && k < watts.size(); ++k)
            if (seconds[k] == kPowerBestSeconds[i]) bests[i] = {watts[k], true};
    }
    return bests;
}

BestFigure ShortestTime(const EffortSample* samples, size_t count, double metres) {
    BestFigure best;
    if (!(metres > 0)) return best;
    for (const std::vector<DistancePoint>& stretch : DistanceStretches(samples, count))
        Shortest(stretch, metres, best);
    return best;
}

std::array<BestFigure, kRunBestCount> RunBests(const EffortSample* samples, size_t count) {
    std::array<BestFigure, kRunBestCount> bests;
    // The stretches once for all the distances.
    const std::vector<std::vector<DistancePoint>> stretches = DistanceStretches(samples, count);
    for (size_t i = 0; i < kRunBestCount; ++i) {
        for (const std::vector<DistancePoint>& stretch : stretches)
            Shortest(stretch, kRunBestMetres[i], bests[i]);
    }
    return bests;
}

void CBestEfforts::Offer(int64_t activity, const ActivityBests& bests) {
    Keep(m_power, bests.power, activity, true);
    Keep(m_run, bests.run, activity, false);
}
