// The statistics of an activity, worked out from its track alone: what the activity's fields
// hold once CSportTrack::ComputeStatistics has written them.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "store/objects/lap_values.h"
#include "store/values/track_figures.h"
#include "store/values/track_profile.h"

// Kilometres, km/h, metres, metres a minute, per cent and 100 ns units, as the fields hold them.
struct SportActivityStatistics {
    double averageHeartRate = 0;
    double highHeartRate = 0;
    double averageCadence = 0;
    double maxCadence = 0;
    double averagePower = 0;  // watts (SportAverageRules); 0 when no point has power
    double maxPower = 0;
    double totalDistance = 0;  // every step, those across a pause too
    int64_t totalTime = 0;     // elapsed, from the start to the end
    // The elapsed time less the steps into the points that end a pause: the time the device's
    // timer ran. The moving and the stopped time share it; a pause is neither.
    int64_t timerTime = 0;
    double averageSpeed = 0;
    double averageMovingSpeed = 0;
    double maxSpeed = 0;
    double totalAscent = 0;
    double totalDescent = 0;
    int64_t movingTime = 0;
    int64_t stoppedTime = 0;
    double ascentDist = 0;
    double descentDist = 0;
    double flatDist = 0;
    int64_t ascentTime = 0;
    int64_t descentTime = 0;
    int64_t flatTime = 0;
    double ascentSpeed = 0;
    double descentSpeed = 0;
    double flatSpeed = 0;
    double averageAscentVerticalSpeed = 0;
    double averageDescentVerticalSpeed = 0;
    double maxAscentVerticalSpeed = 0;
    double maxDescentVerticalSpeed = 0;
    double overallGrade = 0;
    double averageAscentGrade = 0;
    double averageDescentGrade = 0;
    double maxAscentGrade = 0;
    double maxDescentGrade = 0;
    double startElevation = 0;
    double endElevation = 0;
    double maxElevation = 0;
    double minElevation = 0;
};

// How the averages of heart rate, power and cadence count, as the devices that recorded the
// readings count them: whether the readings of 0 of power and of cadence count, and whether each
// reading weighs the time it stands for or all weigh alike. Where no device says, coasting counts
// in the power (it is part of the ride) and not in the cadence (that of the pedalling), and the
// readings weigh alike; a heart rate of 0 never counts (no heart beats 0 times a minute).
struct SportAverageRules {
    bool powerZeros = true;
    bool cadenceZeros = false;
    bool byTime = false;
};

// The averages and maxima of the heart rate, cadence and power of the points [first, end), over
// those that hold a reading of each (wivWayPoint_GetReading: a value that is no number is none),
// counted by the rules; 0 without one. By time, a reading weighs the step from the logged point
// before it (a point that ends a pause, the step after it), none for a step of 90 s or more, as
// the zones count steps; where no reading stands for any time, the readings' mean.
struct SportSensorFigures {
    double averageHeartRate = 0;
    double highHeartRate = 0;
    double averageCadence = 0;
    double maxCadence = 0;
    double averagePower = 0;
    double maxPower = 0;
};
SportSensorFigures ComputeSensorFigures(const std::vector<TrackSample>& points, size_t first,
                                        size_t end, const SportAverageRules& rules);
// The index of the first point from `from` on with a logged time at or after the file time; the
// count for none.
size_t SportSampleAt(const std::vector<TrackSample>& points, uint64_t time, size_t from = 0);

// The rules the device's own averages of the track's sessions and laps (line_laps.h) agree with
// best: the weighting by all of them, then for each of power and cadence whether the zeros count,
// as the sessions count them where they give the average, else as the laps do. The defaults
// where none gives an average.
SportAverageRules SportAverageRulesOf(const std::vector<TrackSample>& points,
                                      const std::vector<wivLapValues>& stretches);

// From the track's points (ListTrackSamples), its profile (BuildTrackProfile of those points),
// its length in km and its device's timer (TrackTimerOf: the elapsed time is its span, the timer
// time what of it no pause takes; a track whose last logged point lies before its first takes an
// hour), the averages counted by the rules. All 0 without points.
SportActivityStatistics ComputeActivityStatistics(const std::vector<TrackSample>& points,
                                                  const TrackProfilePoint* profile, double length,
                                                  const TrackTimer& timer,
                                                  const SportAverageRules& rules = {});

// A value of a point that can be summed: the garbage of a broken file (NaN, infinity) counts
// as nothing.
inline double SportFinite(double value) {
    return std::isfinite(value) ? value : 0.0;
}
