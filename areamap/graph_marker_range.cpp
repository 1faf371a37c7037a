#include "areamap/graph_marker_range.h"

#include <cmath>

#include "store/objects/waypoint.h"
#include "store/records/object_records.h"
#include "store/values/geo_pos.h"
#include "store/values/track_profile.h"
#include "store/values/unit_formatter.h"

namespace {

int64_t XOf(const GraphSample_S& s, bool timeMode) {
    return timeMode ? s.time : s.distance;
}

}  // namespace

int FindMarkerSample(const std::vector<GraphSample_S>& samples, bool timeMode, int64_t marker) {
    for (size_t s = 0; s < samples.size(); ++s) {
        const int64_t x = XOf(samples[s], timeMode);
        if (x < marker) continue;
        if (s > 0 && marker - XOf(samples[s - 1], timeMode) < x - marker)
            return static_cast<int>(s - 1);
        return static_cast<int>(s);
    }
    return -1;
}

bool ComputeMarkerRange(const std::vector<GraphSample_S>& samples, bool timeMode,
                        const int64_t (&markers)[2], bool baroAltitude, MarkerRangeInfo_S& info) {
    const GraphSample_S* at[2] = {nullptr, nullptr};
    for (int m = 0; m < 2; ++m) {
        const int s = FindMarkerSample(samples, timeMode, markers[m]);
        if (s < 0 || !samples[s].waypoint) return false;
        at[m] = &samples[s];
    }
    const wivWayPoint_C* wp1 = at[0]->waypoint;
    const wivWayPoint_C* wp2 = at[1]->waypoint;
    const wivGeoPos pos1 = wivWayPoint_GetGeoPos(wp1), pos2 = wivWayPoint_GetGeoPos(wp2);
    info.latitude1 = pos1.lat;
    info.longitude1 = pos1.lon;
    info.latitude2 = pos2.lat;
    info.longitude2 = pos2.lon;
    if (!wivWayPoint_GetLogData(wp1, &info.time1High, &info.time1Low, &info.speed1) ||
        !wivWayPoint_GetLogData(wp2, &info.time2High, &info.time2Low, &info.speed2))
        return false;
    const int64_t t1 = static_cast<int64_t>((uint64_t{info.time1High} << 32) | info.time1Low);
    const int64_t t2 = static_cast<int64_t>((uint64_t{info.time2High} << 32) | info.time2Low);
    info.elapsed = t2 >= t1 ? t2 - t1 : t1 - t2;

    const CUnitFormatter& units = GetUnitFormatter();
    info.distance1 = units.DistanceToKm(static_cast<double>(at[0]->distance) / 1000);
    info.distance2 = units.DistanceToKm(static_cast<double>(at[1]->distance) / 1000);
    info.distanceDiff = std::fabs(info.distance2 - info.distance1);
    info.speedDiff = info.speed2 - info.speed1;

    // Whole seconds and minutes: a span under one of them would divide by zero.
    const int64_t seconds = info.elapsed / kTicksPerSecond;
    const int64_t minutes = info.elapsed / kTicksPerMinute;
    info.averageSpeed = seconds > 0 ? info.distanceDiff / (static_cast<double>(seconds) / 3600) : 0;
    info.acceleration =
        seconds > 0 ? info.speedDiff * 1000 / 3600 / static_cast<double>(seconds) : 0;

    info.altitude1 = baroAltitude ? wivWayPoint_GetSensor(wp1, kSensorMBarAlti) : wp1->fAltitude;
    info.altitude2 = baroAltitude ? wivWayPoint_GetSensor(wp2, kSensorMBarAlti) : wp2->fAltitude;
    // A point without a height (an indoor ride, a swim) holds the mark of none.
    info.hasAltitude = info.altitude1 > kGeoNoValue + 1 && info.altitude2 > kGeoNoValue + 1;
    if (!info.hasAltitude) return true;
    info.altitudeDiff = info.altitude2 - info.altitude1;
    info.grade = info.distanceDiff > 0 ? info.altitudeDiff * 100 / (info.distanceDiff * 1000) : 0;
    info.verticalSpeed = minutes > 0 ? info.altitudeDiff / static_cast<double>(minutes) : 0;
    return true;
}
