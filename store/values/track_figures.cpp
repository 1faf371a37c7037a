#include "store/values/track_figures.h"

void TrackMotion::AddStep(int64_t dt, double speed) {
    if (dt < 0) return;
    if (dt > kTrackStopGap || !IsPlausibleTrackSpeed(speed) || speed <= kTrackMovingSpeed) {
        stopped += dt;
    } else {
        moving += dt;
    }
}

void TrackFigures::Add(const TrackSample& point) {
    if (IsTrackBaroHeight(point.baroAltitude)) barometric = true;
    if (!point.hasLog) return;
    if (IsPlausibleTrackSpeed(point.speed) && point.speed > maxSpeed) maxSpeed = point.speed;
    if (m_anyLogged) motion.AddStep(point.time - m_lastLoggedTime, point.speed);
    m_anyLogged = true;
    m_lastLoggedTime = point.time;
}

TrackFigures ComputeTrackFigures(const TrackSample* points, size_t count) {
    TrackFigures figures;
    for (size_t i = 0; points && i < count; ++i) figures.Add(points[i]);
    return figures;
}
