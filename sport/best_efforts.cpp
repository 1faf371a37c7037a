#include "sport/best_efforts.h"

#include <algorithm>
#include <cmath>

namespace {

struct DistancePoint {
    double seconds;
    double metres;
};

// The samples with a distance, in seconds from the first and metres never falling.
std::vector<DistancePoint> DistancePoints(const EffortSample* samples, size_t count) {
    std::vector<DistancePoint> points;
    points.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const EffortSample& s = samples[i];
        if (!(s.readings & kReadDistance) || !std::isfinite(s.distance)) continue;
        const double seconds = static_cast<double>(s.time - samples[0].time) / kTicksPerSecond;
        if (points.empty()) {
            points.push_back({seconds, s.distance});
            continue;
        }
        points.push_back(
            {std::max(seconds, points.back().seconds), std::max(s.distance, points.back().metres)});
    }
    return points;
}

// The time at which the distance is reached between points a and b, a short of it, b not.
double TimeAt(const DistancePoint& a, const DistancePoint& b, double metres) {
    return a.seconds + (metres - a.metres) / (b.metres - a.metres) * (b.seconds - a.seconds);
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

std::array<BestFigure, kPowerBestCount> PowerBests(const std::vector<double>& curve) {
    std::array<BestFigure, kPowerBestCount> bests;
    for (size_t i = 0; i < kPowerBestCount; ++i) {
        const size_t seconds = static_cast<size_t>(kPowerBestSeconds[i]);
        if (seconds <= curve.size()) bests[i] = {curve[seconds - 1], true};
    }
    return bests;
}

BestFigure ShortestTime(const EffortSample* samples, size_t count, double metres) {
    const std::vector<DistancePoint> points = DistancePoints(samples, count);
    BestFigure best;
    if (points.empty() || !(metres > 0) || points.back().metres - points.front().metres < metres)
        return best;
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
    return best;
}

std::array<BestFigure, kRunBestCount> RunBests(const EffortSample* samples, size_t count) {
    std::array<BestFigure, kRunBestCount> bests;
    for (size_t i = 0; i < kRunBestCount; ++i)
        bests[i] = ShortestTime(samples, count, kRunBestMetres[i]);
    return bests;
}

void CBestEfforts::Offer(int64_t activity, const ActivityBests& bests) {
    Keep(m_power, bests.power, activity, true);
    Keep(m_run, bests.run, activity, false);
}
