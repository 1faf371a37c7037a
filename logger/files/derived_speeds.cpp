#include "logger/files/derived_speeds.h"

#include "store/values/geo_pos.h"

namespace {

// Faster than this, a step between two points is a jump of the receiver, not a movement.
constexpr double kImplausibleKmh = 1500.0;

}  // namespace

LogSpeedDeriver::Step LogSpeedDeriver::StepBetween(const LogPoint_S& a, const LogPoint_S& b) {
    Step s;
    if (a.time == 0 || b.time == 0 || b.time <= a.time || !a.HasPosition() || !b.HasPosition())
        return s;
    s.seconds = static_cast<double>(b.time - a.time);
    s.km = GeoDistanceKm(a.lon, a.lat, b.lon, b.lat);
    s.counts = s.km * 3600.0 / s.seconds <= kImplausibleKmh;
    return s;
}

void LogSpeedDeriver::Complete(const Step& after) {
    if (m_heldOwnSpeed) return;
    double km = 0, seconds = 0;
    for (const Step& s : {m_before, after}) {
        if (!s.counts) continue;
        km += s.km;
        seconds += s.seconds;
    }
    if (seconds > 0) m_held.speed = static_cast<float>(km * 3600.0 / seconds);
}
