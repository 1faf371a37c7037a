#include "logger/derived_speeds.h"

#include "logger/log_point.h"
#include "store/values/geo_pos.h"

namespace {

// Faster than this, a step between two points is a jump of the receiver, not a movement.
constexpr double kImplausibleKmh = 1500.0;

// A step from one point of a segment to the next: it counts when both have a time, time went
// forward and the speed of the step is plausible.
struct Step {
    double km = 0;
    double seconds = 0;
    bool counts = false;
};

Step StepBetween(const LogPoint_S& a, const LogPoint_S& b) {
    Step s;
    if (a.time == 0 || b.time == 0 || b.time <= a.time) return s;
    s.seconds = static_cast<double>(b.time - a.time);
    s.km = GeoDistanceKm(a.lon, a.lat, b.lon, b.lat);
    s.counts = s.km * 3600.0 / s.seconds <= kImplausibleKmh;
    return s;
}

}  // namespace

void LogPoints_DeriveSpeeds(LogPointBuf_C& points, int32_t first,
                            const std::vector<bool>& ownSpeeds) {
    const int32_t n = static_cast<int32_t>(ownSpeeds.size());
    Step before;
    for (int32_t i = 0; i < n; ++i) {
        const Step after =
            i + 1 < n ? StepBetween(points.GetAt(first + i), points.GetAt(first + i + 1)) : Step{};
        if (!ownSpeeds[static_cast<size_t>(i)]) {
            double km = 0, seconds = 0;
            for (const Step& s : {before, after}) {
                if (!s.counts) continue;
                km += s.km;
                seconds += s.seconds;
            }
            if (seconds > 0)
                points.GetAt(first + i).speed = static_cast<float>(km * 3600.0 / seconds);
        }
        before = after;
    }
}
