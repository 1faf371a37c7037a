#include "areamap/graph_series_value.h"

#include <cmath>

#include "areamap/graph_series.h"
#include "store/objects/waypoint.h"
#include "store/records/object_records.h"
#include "store/values/track_figures.h"
#include "store/values/track_profile.h"
#include "store/values/unit_formatter.h"

namespace {

struct Logged {
    int64_t time = 0;
    double speed = 0;
};

bool ReadLog(const wivWayPoint_C* wp, Logged* log) {
    uint32_t high = 0, low = 0;
    if (!wp || !wivWayPoint_GetLogData(wp, &high, &low, &log->speed)) return false;
    log->time = static_cast<int64_t>((static_cast<uint64_t>(high) << 32) | low);
    return true;
}

// Whole units of a converted altitude.
int64_t Altitude(double metres) {
    return GraphTrunc(GetUnitFormatter().ConvertAltitude(metres));
}

int64_t Temperature(double tenthsCelsius) {
    const int unit = GetUnitFormatter().m_nDistanceUnit;
    const bool fahrenheit =
        unit == CUnitFormatter::kStatuteMiles || unit == CUnitFormatter::kNauticalMiles;
    return GraphTrunc(fahrenheit ? tenthsCelsius * 9 / 5 + 320 : tenthsCelsius);
}

}  // namespace

int64_t GraphSpeedValue(double kmh) {
    int64_t hundredths = GraphTrunc((kmh + 0.005) * 100);
    if (hundredths < 0) hundredths = 0;
    return GraphTrunc(GetUnitFormatter().ConvertSpeed(static_cast<double>(hundredths)));
}

int64_t GraphAltitudeValue(double metres) {
    return Altitude(static_cast<double>(GraphTrunc(metres)));
}

bool GraphHasAltitude(double metres, bool barometric) {
    TrackSample point;
    point.pos.alt = point.baroAltitude = metres;
    double height = 0;
    return TrackHeightOf(point, barometric, &height);
}

int64_t GraphAcceleration(const std::vector<GraphSample_S>& samples, int index) {
    if (index <= 0 || static_cast<size_t>(index) >= samples.size()) return 0;
    Logged before, here, after;
    if (!samples[index - 1].waypoint) return 0;
    ReadLog(samples[index - 1].waypoint, &before);
    ReadLog(samples[index].waypoint, &here);
    if (static_cast<size_t>(index) + 1 < samples.size() &&
        ReadLog(samples[index + 1].waypoint, &after)) {
        const bool rising = before.speed < here.speed && here.speed < after.speed;
        const bool falling = before.speed > here.speed && here.speed > after.speed;
        if (rising || falling) here = after;
    }
    // Signed: a point logged before the one before it has no meaningful interval.
    const int64_t dt = (here.time - before.time) / kTicksPerSecond;
    if (dt <= 0) return 0;
    return GraphTrunc((here.speed - before.speed) / static_cast<double>(dt) * 1000 / 3600 * 100);
}

int64_t GraphSeriesValue(const std::vector<GraphSample_S>& samples, int series, int index,
                         double ascent, double grade, bool& missing) {
    missing = false;
    if (index < 0 || static_cast<size_t>(index) >= samples.size()) return 0;
    const GraphSample_S& sample = samples[index];
    const wivWayPoint_C* wp = sample.waypoint;
    const CUnitFormatter& units = GetUnitFormatter();
    // The value of a point's sensor, or missing where the point has none.
    const auto reading = [&](wivSensor sensor, double* value) {
        missing = !GraphHasSensorValue(wp, sensor, value);
        return !missing;
    };
    double value = 0;
    switch (series) {
        case kSeriesSpeed: {
            Logged log;
            missing = !ReadLog(wp, &log);
            return missing ? 0 : GraphSpeedValue(log.speed);
        }
        case kSeriesAltitude:
            missing = !wp || !GraphHasAltitude(wp->fAltitude, false);
            return missing ? 0 : GraphAltitudeValue(wp->fAltitude);
        case kSeriesDistance:
            return sample.distance;
        case kSeriesTime:
            return sample.time;
        case kSeriesAcceleration:
            return GraphAcceleration(samples, index);
        case kSeriesGrade:
            return GraphTrunc(grade * 10);
        case kSeriesAscent:
            return Altitude(ascent);
        case kSeriesCadence:
            return reading(kSensorRPM, &value) ? GraphTrunc(value) : 0;
        case kSeriesHeartRate:
            return reading(kSensorBPM, &value) ? GraphTrunc(value) : 0;
        case kSeriesGroundElevation: {
            // Sea level is a height; a point without terrain under it has none.
            missing = std::isnan(sample.groundElevation);
            return missing ? 0 : Altitude(sample.groundElevation);
        }
        case kSeriesBaroAltitude: {
            const double baro = wp ? wivWayPoint_GetSensor(wp, kSensorMBarAlti) : 0;
            missing = !wp || !GraphHasAltitude(baro, true);
            return missing ? 0 : Altitude(static_cast<double>(GraphTrunc(baro)));
        }
        case kSeriesSensorSpeed:
            return reading(kSensorRPMSpeed, &value)
                       ? GraphTrunc(
                             units.ConvertSpeed(static_cast<double>(GraphTrunc(value * 100))))
                       : 0;
        case kSeriesTemperature:
            return reading(kSensorTemperature, &value)
                       ? Temperature(static_cast<double>(GraphTrunc(value)))
                       : 0;
        case kSeriesPower:
            // A point without power is a gap in the curve, not a drop to nothing; coasting (0 W
            // read) is a drop.
            return reading(kSensorPower, &value) ? GraphTrunc(value) : 0;
        case kSeriesWPrimeBalance:
            // No point holds it: the chart of an activity puts it in.
            missing = true;
            return 0;
        default:
            return 0;
    }
}

bool GraphHasSensorValue(const wivWayPoint_C* wp, wivSensor sensor, double* value) {
    *value = 0;
    if (!wp) return false;
    // A temperature's 0 was told apart only lately: where the point's store has a thermometer,
    // a 0 without the mark is a reading still, as points read before the mark hold it.
    if (wivSensor_ReadFlag(sensor) != 0 && sensor != kSensorTemperature)
        return wivWayPoint_GetReading(wp, sensor, value);
    const double v = wivWayPoint_GetSensor(wp, sensor);
    if (!std::isfinite(v)) return false;
    *value = v;
    return wivObj_HasSideColumn(wp, sensor);
}
