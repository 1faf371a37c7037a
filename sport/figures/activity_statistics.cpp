#include "sport/figures/activity_statistics.h"

#include <algorithm>
#include <cmath>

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
// A step this long or longer is a gap: the reading after it stands for no time in an average,
// as the step counts in no zone.
constexpr int64_t kSportReadingGap = 90 * kTicksPerSecond;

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

// The time a reading of the point stands for, as devices average their readings over time:
// the timer's time of the step from the logged point before it; of a point that ends a pause,
// that of the step after it (its reading begins the time under way again). A step of the gap
// limit or more stands for no time, as it counts in no zone; nor does a repeated time, or a point
// without a logged time.
int64_t ReadingWeight(const std::vector<TrackSample>& points, size_t i) {
    const auto step = [&points](size_t at) -> int64_t {
        if (at == 0 || at >= points.size() || !points[at].hasLog) return 0;
        for (size_t k = at; k-- > 0;) {
            if (!points[k].hasLog) continue;
            const int64_t dt = std::max<int64_t>(0, points[at].time - points[k].time);
            return dt - TrackPausedIn(points[at], dt);
        }
        return 0;
    };
    size_t after = i + 1;
    while (after < points.size() && !points[after].hasLog) ++after;
    const int64_t dt = points[i].endsPause ? step(after) : step(i);
    return dt < kSportReadingGap ? dt : 0;
}

}  // namespace

size_t SportSampleAt(const std::vector<TrackSample>& points, uint64_t time, size_t from) {
    for (size_t i = from; i < points.size(); ++i) {
        if (points[i].hasLog && static_cast<uint64_t>(points[i].time) >= time) return i;
    }
    return points.size();
}

SportSensorFigures ComputeSensorFigures(const std::vector<TrackSample>& points, size_t first,
                                        size_t end, const SportAverageRules& rules) {
    SportSensorFigures f;
    // By time, each reading weighs the time it stands for; the mean of the readings where none
    // stands for any (a stretch of one point, a log without times).
    struct Sum {
        double weighted = 0, plain = 0;
        int64_t weight = 0;
        int count = 0;
        double Average(bool byTime) const {
            if (byTime && weight > 0) return weighted / static_cast<double>(weight);
            return count ? plain / count : 0;
        }
    };
    Sum heart, cadence, power;
    // A reading counts where it is above 0, or 0 where the rule counts its zeros.
    const auto add = [](Sum& sum, double& high, double value, int64_t weight, bool zeros) {
        if (!(value > 0 || (zeros && value == 0))) return;
        sum.weighted += value * static_cast<double>(weight);
        sum.weight += weight;
        sum.plain += value;
        ++sum.count;
        high = std::max(high, value);
    };
    for (size_t i = first; i < end && i < points.size(); ++i) {
        const wivWayPoint_C* point = points[i].waypoint;
        const int64_t weight = rules.byTime ? ReadingWeight(points, i) : 0;
        double value = 0;
        if (wivWayPoint_GetReading(point, kSensorBPM, &value))
            add(heart, f.highHeartRate, value, weight, false);
        if (wivWayPoint_GetReading(point, kSensorRPM, &value))
            add(cadence, f.maxCadence, value, weight, rules.cadenceZeros);
        if (wivWayPoint_GetReading(point, kSensorPower, &value))
            add(power, f.maxPower, value, weight, rules.powerZeros);
    }
    f.averageHeartRate = heart.Average(rules.byTime);
    f.averageCadence = cadence.Average(rules.byTime);
    f.averagePower = power.Average(rules.byTime);
    return f;
}

SportAverageRules SportAverageRulesOf(const std::vector<TrackSample>& points,
                                      const std::vector<wivLapValues>& stretches) {
    // How far ours lie from the device's averages, in parts of them: by reading or by time [t],
    // without the zeros or with them [z]; of the sessions and of the laps apart.
    struct Errors {
        double heart[2] = {}, power[2][2] = {}, cadence[2][2] = {};
        bool heartGiven = false, powerGiven = false, cadenceGiven = false;
    };
    Errors sessions, laps;
    const auto part = [](double ours, double given) {
        return std::fabs(ours - given) / std::max(given, 1.0);
    };
    // Each type's stretches come in time order: each is looked for from where the one before it
    // began, so that a track of many laps is walked about once, not once a lap.
    size_t from[2] = {};
    uint64_t lastStart[2] = {};
    for (const wivLapValues& s : stretches) {
        if ((s.type != kLapSession && s.type != kLapLap) || s.start == 0) continue;
        if (s.avgHeartRate < 0 && s.avgPower < 0 && s.avgCadence < 0) continue;
        Errors& e = s.type == kLapSession ? sessions : laps;
        const int kind = s.type == kLapSession ? 0 : 1;
        if (s.start < lastStart[kind]) from[kind] = 0;
        lastStart[kind] = s.start;
        const size_t first = from[kind] = SportSampleAt(points, s.start, from[kind]);
        const size_t end = s.end > s.start ? SportSampleAt(points, s.end, first) : points.size();
        for (int t = 0; t < 2; ++t) {
            for (int z = 0; z < 2; ++z) {
                const SportSensorFigures f =
                    ComputeSensorFigures(points, first, end, {z == 1, z == 1, t == 1});
                if (s.avgHeartRate >= 0 && f.highHeartRate > 0 && z == 0) {
                    e.heartGiven = true;
                    e.heart[t] += part(f.averageHeartRate, s.avgHeartRate);
                }
                if (s.avgPower >= 0 && f.maxPower > 0) {
                    e.powerGiven = true;
                    e.power[t][z] += part(f.averagePower, s.avgPower);
                }
                if (s.avgCadence >= 0 && f.maxCadence > 0) {
                    e.cadenceGiven = true;
                    e.cadence[t][z] += part(f.averageCadence, s.avgCadence);
                }
            }
        }
    }
    SportAverageRules rules;
    // The weighting by all the device's averages, each sensor with its zeros as they agree best.
    double total[2] = {};
    for (int t = 0; t < 2; ++t) {
        total[t] = sessions.heart[t] + laps.heart[t] +
                   std::min(sessions.power[t][0] + laps.power[t][0],
                            sessions.power[t][1] + laps.power[t][1]) +
                   std::min(sessions.cadence[t][0] + laps.cadence[t][0],
                            sessions.cadence[t][1] + laps.cadence[t][1]);
    }
    rules.byTime = total[1] < total[0];
    const int t = rules.byTime ? 1 : 0;
    // The zeros as the sessions count them where they give the average, else as the laps do.
    const Errors& power = sessions.powerGiven ? sessions : laps;
    if (power.powerGiven) rules.powerZeros = power.power[t][1] <= power.power[t][0];
    const Errors& cadence = sessions.cadenceGiven ? sessions : laps;
    if (cadence.cadenceGiven) rules.cadenceZeros = cadence.cadence[t][1] <= cadence.cadence[t][0];
    return rules;
}

SportActivityStatistics ComputeActivityStatistics(const std::vector<TrackSample>& points,
                                                  const TrackProfilePoint* profile, double length,
                                                  const TrackTimer& timer,
                                                  const SportAverageRules& rules) {
    SportActivityStatistics st;
    const size_t n = points.size();
    if (n == 0 || !profile) return st;
    const TrackFigures figures = ComputeTrackFigures(points.data(), n);
    // From the second point on: the first one's readings were taken before the start.
    const SportSensorFigures sensors = ComputeSensorFigures(points, 1, n, rules);
    st.averageHeartRate = sensors.averageHeartRate;
    st.highHeartRate = sensors.highHeartRate;
    st.averageCadence = sensors.averageCadence;
    st.maxCadence = sensors.maxCadence;
    st.averagePower = sensors.averagePower;
    st.maxPower = sensors.maxPower;
    st.totalDistance = length;
    st.totalTime = TrackTimeSpan(timer.start, timer.end);
    st.timerTime = timer.Total();
    // A track whose last logged point lies before its first runs backwards: it takes an hour.
    const size_t first = SportSampleAt(points, 0);
    size_t last = n;
    while (last-- > 0 && !points[last].hasLog) {
    }
    if (first < n && last < n && points[last].time < points[first].time) {
        st.totalTime = kFallbackTotalTime;
        st.timerTime = TrackTimerTime(st.totalTime, figures.motion.paused);
    }
    AddElevations(points, figures.barometric, st);
    st.maxSpeed = figures.maxSpeed;
    st.totalAscent = SportFinite(profile[n - 1].ascent);
    st.totalDescent = SportFinite(profile[n - 1].descent);
    AddStretches(points, profile, figures.barometric ? kBarometerGradeThreshold : kGradeThreshold,
                 st);
    AddGradeMaxima(profile, n, st);
    // A track that tells nothing of movement (a ride on a trainer without speed or distance)
    // never shows a stand: it was under way while its timer ran.
    if (length <= 0 && figures.maxSpeed <= 0) st.stoppedTime = 0;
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
