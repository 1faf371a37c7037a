#include "store/values/track_figures.h"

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
    if (!point.endsPause) {
        AddStep(dt, point.speed);
    } else if (dt >= 0) {
        AddTo(paused, dt);
    }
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
