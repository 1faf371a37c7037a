#include "sport/activity_statistics.h"

#include <algorithm>

#include "store/objects/waypoint.h"
#include "store/records/object_records.h"
#include "store/values/geo_pos.h"
#include "store/values/track_figures.h"

namespace {

// Grades at or beyond this (per cent) are the noise of a short stretch, not the steepest one.
constexpr double kMaxGradeForMaxima = 20;
// A stretch steeper than this (per cent) climbs or descends; barometric heights are finer.
constexpr double kGradeThreshold = 3.5;
constexpr double kBarometerGradeThreshold = 1.5;
constexpr int64_t kFallbackTotalTime = kTicksPerHour;

double Seconds(int64_t ticks) {
    return static_cast<double>(ticks / kTicksPerSecond);
}

// The quotient, 0 when the divisor is 0.
double Ratio(double numerator, double divisor) {
    return divisor != 0 ? numerator / divisor : 0.0;
}

// A rise (metres) over a distance (km) as a fraction; 0 over no distance.
double Grade(double rise, double km) {
    return km > 0 ? rise / (1000 * km) : 0.0;
}

// Heart rate, cadence and power from the second point on, over the points that hold a reading
// of each (wivWayPoint_GetReading: a value that is no number is none). A power of 0 counts:
// coasting is part of the ride, and the devices' sessions average it in. A heart rate or a
// cadence of 0 does not, as the devices' sessions leave it out: no heart beats 0 times a
// minute, and the cadence is that of the pedalling.
void AddSensorFigures(const std::vector<TrackSample>& points, SportActivityStatistics& st) {
    double heartSum = 0, cadenceSum = 0, powerSum = 0;
    int heartCount = 0, cadenceCount = 0, powerCount = 0;
    for (size_t i = 1; i < points.size(); ++i) {
        const wivWayPoint_C* point = points[i].waypoint;
        double heart = 0, cadence = 0, power = 0;
        wivWayPoint_GetReading(point, kSensorBPM, &heart);
        wivWayPoint_GetReading(point, kSensorRPM, &cadence);
        if (wivWayPoint_GetReading(point, kSensorPower, &power) && power >= 0) {
            powerSum += power;
            ++powerCount;
            st.maxPower = std::max(st.maxPower, power);
        }
        if (heart > 0) {
            heartSum += heart;
            ++heartCount;
            st.highHeartRate = std::max(st.highHeartRate, heart);
        }
        if (cadence > 0) {
            cadenceSum += cadence;
            ++cadenceCount;
            st.maxCadence = std::max(st.maxCadence, cadence);
        }
    }
    st.averageHeartRate = heartCount ? heartSum / heartCount : 0;
    st.averageCadence = cadenceCount ? cadenceSum / cadenceCount : 0;
    st.averagePower = powerCount ? powerSum / powerCount : 0;
}

// Elevations, with the barometer's heights when the track has any. Only a point without a
// height (TrackHeightOf) is left out, as the profile leaves it out of the climb: a walk along the
// Dead Sea lies far below sea level all the way. A start or end without a height reads 0.
void AddElevations(const std::vector<TrackSample>& points, bool barometric,
                   SportActivityStatistics& st) {
    auto height = [barometric](const TrackSample& point, double* metres) {
        if (!TrackHeightOf(point, barometric, metres)) return false;
        *metres = SportFinite(*metres);
        return true;
    };
    height(points.front(), &st.startElevation);
    height(points.back(), &st.endElevation);
    double highest = -100000, lowest = 100000;
    bool any = false;
    for (const TrackSample& point : points) {
        double e = 0;
        if (!height(point, &e)) continue;
        any = true;
        highest = std::max(highest, e);
        lowest = std::min(lowest, e);
    }
    st.maxElevation = any ? highest : 0;
    st.minElevation = any ? lowest : 0;
}

// The stretches between key points of the smoothed profile, each an ascent, a descent or flat
// by its grade, its time split into moving and stopped; the vertical speeds and the average
// grades of the climbing and descending ones. The distance of an ascent, a descent or the flat
// is the distance covered in its moving time: a step counted as stopped (a stand, a gap, a
// pause) gives its distance to none of them, as it gives them no time.
void AddStretches(const std::vector<TrackSample>& points, const TrackProfilePoint* p,
                  double threshold, SportActivityStatistics& st) {
    int64_t ascentVerticalTime = 0, descentVerticalTime = 0;
    double ascentSegmentDist = 0, descentSegmentDist = 0;
    // The distance of steps of no time, which goes with the next step that takes time.
    double carried = 0;
    size_t from = 0;
    for (size_t k = 1; k < points.size(); ++k) {
        if (!p[k].key) continue;
        const double dAlt = SportFinite(p[k].heldAltitude - p[from].heldAltitude);
        const double dDist = SportFinite(p[k].distance - p[from].distance);
        // A point without a logger record holds the time of the one before it: its step is
        // none, and the next logged point's step spans both.
        TrackMotion motion;
        double movedDist = 0;
        for (size_t m = from + 1; m <= k; ++m) {
            const int64_t dt = p[m].elapsed - p[m - 1].elapsed;
            const int64_t movingBefore = motion.moving;
            motion.AddStepInto(dt, points[m]);
            carried += SportFinite(p[m].distance - p[m - 1].distance);
            if (dt == 0) continue;
            if (motion.moving != movingBefore) movedDist += carried;
            carried = 0;
        }
        // A climb in place is all ascent, a drop all descent.
        const double grade = dDist != 0 ? 100 * dAlt / (1000 * dDist) : 0;
        const bool ascent = dDist != 0 ? grade > threshold : dAlt > 0;
        const bool descent = dDist != 0 ? grade < -threshold : dAlt < 0;
        if (ascent) {
            st.ascentDist += movedDist;
            st.ascentTime += motion.moving;
        } else if (descent) {
            st.descentDist += movedDist;
            st.descentTime += motion.moving;
        } else {
            st.flatDist += movedDist;
            st.flatTime += motion.moving;
        }
        st.stoppedTime += motion.stopped;
        const double seconds = Seconds(motion.moving);
        if (seconds > 0 && dAlt > 0) {
            ascentVerticalTime += motion.moving;
            ascentSegmentDist += dDist;
            st.maxAscentVerticalSpeed = std::max(st.maxAscentVerticalSpeed, 60 * dAlt / seconds);
        } else if (seconds > 0 && dAlt < 0) {
            descentVerticalTime += motion.moving;
            descentSegmentDist += dDist;
            st.maxDescentVerticalSpeed = std::max(st.maxDescentVerticalSpeed, 60 * -dAlt / seconds);
        }
        from = k;
    }
    st.averageAscentVerticalSpeed = Ratio(st.totalAscent * 60, Seconds(ascentVerticalTime));
    st.averageDescentVerticalSpeed = Ratio(st.totalDescent * 60, Seconds(descentVerticalTime));
    st.averageAscentGrade = 100 * Grade(st.totalAscent, ascentSegmentDist);
    st.averageDescentGrade = -100 * Grade(st.totalDescent, descentSegmentDist);
}

// The steepest grades of the profile short of the noise.
void AddGradeMaxima(const TrackProfilePoint* p, size_t n, SportActivityStatistics& st) {
    for (size_t i = 0; i < n; ++i) {
        const double grade = SportFinite(p[i].grade);
        if (grade < kMaxGradeForMaxima && grade > st.maxAscentGrade) st.maxAscentGrade = grade;
        if (grade > -kMaxGradeForMaxima && grade < st.maxDescentGrade) st.maxDescentGrade = grade;
    }
}

}  // namespace

SportActivityStatistics ComputeActivityStatistics(const std::vector<TrackSample>& points,
                                                  const TrackProfilePoint* profile, double length,
                                                  uint64_t start, uint64_t end) {
    SportActivityStatistics st;
    const size_t n = points.size();
    if (n == 0 || !profile) return st;
    const TrackFigures figures = ComputeTrackFigures(points.data(), n);
    AddSensorFigures(points, st);
    st.totalDistance = length;
    st.totalTime = start > end ? kFallbackTotalTime : static_cast<int64_t>(end - start);
    st.timerTime = TrackTimerTime(st.totalTime, figures.motion.paused);
    AddElevations(points, figures.barometric, st);
    st.maxSpeed = figures.maxSpeed;
    st.totalAscent = SportFinite(profile[n - 1].ascent);
    st.totalDescent = SportFinite(profile[n - 1].descent);
    AddStretches(points, profile, figures.barometric ? kBarometerGradeThreshold : kGradeThreshold,
                 st);
    AddGradeMaxima(profile, n, st);
    st.stoppedTime = TrackStoppedWithin(st.stoppedTime, st.timerTime);
    st.movingTime = st.timerTime - st.stoppedTime;
    st.averageSpeed = Ratio(length * 3600, Seconds(st.totalTime));
    // The distance covered while moving over the time it took: the distance of a stand, a gap
    // or a pause, whose time is no moving time, would make the average any speed at all.
    st.averageMovingSpeed = Ratio((st.ascentDist + st.descentDist + st.flatDist) * 3600,
                                  Seconds(st.ascentTime + st.descentTime + st.flatTime));
    st.ascentSpeed = Ratio(st.ascentDist * 3600, Seconds(st.ascentTime));
    st.descentSpeed = Ratio(st.descentDist * 3600, Seconds(st.descentTime));
    st.flatSpeed = Ratio(st.flatDist * 3600, Seconds(st.flatTime));
    // The highest speed logged, and never below an average: who covers a distance in a time
    // goes that fast at some moment, where a device's speeds may lag its positions.
    st.maxSpeed = std::max({st.maxSpeed, st.averageSpeed, st.averageMovingSpeed, st.ascentSpeed,
                            st.descentSpeed, st.flatSpeed});
    st.overallGrade = 100 * Grade(st.totalAscent + st.totalDescent, length);
    return st;
}
