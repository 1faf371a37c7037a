#include "store/values/track_figures.h"

#include <algorithm>

int64_t TrackTimeSpan(int64_t from, int64_t to) {
    int64_t span = 0;
    if (__builtin_sub_overflow(to, from, &span)) return to > from ? INT64_MAX : INT64_MIN;
    return span;
}

namespace {

void AddTo(int64_t& sum, int64_t dt) {
    if (__builtin_add_overflow(sum, dt, &sum)) sum = INT64_MAX;
}

}  // namespace

void TrackMotion::AddStep(int64_t dt, double speed) {
    if (dt < 0) return;
    const bool stops =
        dt > kTrackStopGap || !IsPlausibleTrackSpeed(speed) || speed <= kTrackMovingSpeed;
    AddTo(stops ? stopped : moving, dt);
}

void TrackMotion::AddStepInto(int64_t dt, const TrackSample& point) {
    const int64_t stood = TrackPausedIn(point, dt);
    AddTo(paused, stood);
    AddStep(dt - stood, point.speed);
}

void TrackFigures::Add(const TrackSample& point) {
    if (IsTrackBaroHeight(point.baroAltitude)) barometric = true;
    if (!point.hasLog) return;
    if (IsPlausibleTrackSpeed(point.speed) && point.speed > maxSpeed) maxSpeed = point.speed;
    if (m_anyLogged) motion.AddStepInto(TrackTimeSpan(m_lastLoggedTime, point.time), point);
    m_anyLogged = true;
    m_lastLoggedTime = point.time;
}

TrackFigures ComputeTrackFigures(const TrackSample* points, size_t count) {
    TrackFigures figures;
    for (size_t i = 0; points && i < count; ++i) figures.Add(points[i]);
    return figures;
}

void SetTrackPauses(TrackSample* points, size_t count, std::vector<TrackPause> pauses) {
    // Merged into pauses that neither overlap nor touch, by their stops.
    pauses.erase(std::remove_if(pauses.begin(), pauses.end(),
                                [](const TrackPause& p) { return p.start <= p.stop; }),
                 pauses.end());
    if (pauses.empty() || !points) return;
    std::sort(pauses.begin(), pauses.end(),
              [](const TrackPause& a, const TrackPause& b) { return a.stop < b.stop; });
    size_t merged = 0;
    for (size_t i = 1; i < pauses.size(); ++i) {
        if (pauses[i].stop <= pauses[merged].start)
            pauses[merged].start = std::max(pauses[merged].start, pauses[i].start);
        else
            pauses[++merged] = pauses[i];
    }
    pauses.resize(merged + 1);
    bool anyLogged = false;
    int64_t before = 0;
    for (size_t i = 0; i < count; ++i) {
        TrackSample& point = points[i];
        if (!point.hasLog) continue;
        const int64_t from = before, to = point.time;
        const bool stepped = anyLogged && to > from;
        anyLogged = true;
        before = point.time;
        if (!stepped) continue;
        // The first pause that ends after the step begins, and those after it up to its end.
        auto it = std::upper_bound(pauses.begin(), pauses.end(), from,
                                   [](int64_t t, const TrackPause& p) { return t < p.start; });
        int64_t stood = 0;
        for (; it != pauses.end() && it->stop < to; ++it) {
            const int64_t a = std::max(it->stop, from), b = std::min(it->start, to);
            if (stood == 0) point.runBeforePause = a - from;
            stood += b - a;
        }
        if (stood == 0) continue;
        point.paused = stood;
        point.endsPause = true;
    }
}
