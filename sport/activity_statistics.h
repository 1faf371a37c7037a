// The statistics of an activity, worked out from its track alone: what the activity's fields
// hold once CSportTrack::ComputeStatistics has written them.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "store/values/track_profile.h"

// Kilometres, km/h, metres, metres a minute, per cent and 100 ns units, as the fields hold them.
struct SportActivityStatistics {
    double averageHeartRate = 0;
    double highHeartRate = 0;
    double averageCadence = 0;
    double maxCadence = 0;
    double averagePower = 0;  // watts, readings of 0 included; 0 when no point has power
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

// From the track's points (ListTrackSamples), its profile (BuildTrackProfile of those points),
// its stored length in km and its start and end (file times; an end before the start makes an
// hour). All 0 without points.
SportActivityStatistics ComputeActivityStatistics(const std::vector<TrackSample>& points,
                                                  const TrackProfilePoint* profile, double length,
                                                  uint64_t start, uint64_t end);

// A value of a point that can be summed: the garbage of a broken file (NaN, infinity) counts
// as nothing.
inline double SportFinite(double value) {
    return std::isfinite(value) ? value : 0.0;
}
