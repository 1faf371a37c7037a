// The profile of a recorded track: per point the distance from the start, the elapsed time, the
// altitude with a noise-free ascent and descent, and the grade; the summary of a track; the
// thinning of an altitude profile; and the duration text shown everywhere.
//
// Everything here works on plain arrays of points, so that the line functions (track_line.h)
// only have to gather them from the store.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "store/values/geo_pos.h"

struct wivWayPoint_C;

// File times count 100 ns units.
constexpr int64_t kTicksPerSecond = 10000000;
constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;

// What the profile needs of one waypoint, in chain order.
struct TrackSample {
    wivWayPoint_C* waypoint = nullptr;
    wivGeoPos pos;            // GPS altitude in pos.alt
    double baroAltitude = 0;  // fMBarAlti
    int64_t time = 0;         // file time
    double speed = 0;         // km/h
    int level = -1;           // zoom level
    bool hasLog = false;      // a logger record gave the time and speed
    // The point ends a pause: the device's timer stood in the step to it from the logged point
    // before (wivWayPoint_EndsPause). How long it stood there, where the track keeps its timer's
    // pauses (kLapPause, lap_values.h): paused (100 ns units), after it ran for runBeforePause;
    // where it keeps none, paused is 0 and the whole step is the pause (TrackPausedIn).
    bool endsPause = false;
    int64_t paused = 0;
    int64_t runBeforePause = 0;
    // Metres from its start that the device measured to the point (wivWayPoint_GetDistance);
    // below 0 for none.
    double deviceDistance = -1;
};

// The part of a step of dt (100 ns units) into the point that the device's timer stood: its
// pause where the track keeps how long, the whole step where the point only ends one.
template <class Point>
int64_t TrackPausedIn(const Point& point, int64_t dt) {
    if (dt <= 0 || !point.endsPause) return 0;
    return point.paused > 0 && point.paused < dt ? point.paused : dt;
}

struct TrackProfilePoint {
    wivWayPoint_C* waypoint;
    // km from the first point along the track: as the device measured it where the points
    // have its distance, else along their positions.
    double distance;
    double speed;         // logged km/h (a point without a record repeats the one before)
    uint8_t key;          // 1 for a key point of the altitude smoothing
    uint8_t endsPause;    // 1 where the point ends a pause (TrackSample)
    int64_t paused;       // of the step to it, the time the timer stood (TrackSample)
    double altitude;      // metres; a point without a height holds the last before it
    double heldAltitude;  // the altitude of the most recent key point
    double grade;         // percent, within [-30, 30]
    // Metres climbed and descended since the start, with the hysteresis of the climb
    // (ClimbCounter, track_figures.h).
    double ascent;
    double descent;       // positive
    int64_t elapsed;      // since the first point's time
    int32_t mark;         // 0; the drift passes set 1 (suspect) and 2 (to delete)
};

// A record of the sport log's altitude profiles; ThinAltitudeProfile reads the altitude and the
// distance in metres and sets kept.
struct GradeProfilePoint {
    double altitude;   // metres
    double distanceM;  // metres from the start
    double grade;      // percent
    uint8_t kept;
    wivWayPoint_C* waypoint;
    int32_t gradeClass;  // 0 climbing above 2 %, 1 descending below -2 %, 2 otherwise
    double distanceKm;
    int64_t elapsed;
    double keptAscent;  // metres, over the kept points
};

struct LineStatistics {
    double length = 0;  // km
    int64_t startTime = 0;
    int64_t endTime = 0;
    int64_t totalTime = 0;  // elapsed, from the start to the end
    // The total time less the steps into points that end a pause: the time the device's timer
    // ran. The moving and the stopped time share it.
    int64_t timerTime = 0;
    int64_t stoppedTime = 0;
    int64_t movingTime = 0;
    double avgMovingSpeed = 0;  // km/h
    double maxSpeed = 0;        // km/h
    double totalAscent = 0;     // metres
    double totalDescent = 0;    // metres
};

// "%dhr %.2dmin %.2dsec" of a duration.
void FormatDuration(int64_t duration, std::u16string* text);

// One record per sample; null for no samples.
std::unique_ptr<TrackProfilePoint[]> BuildTrackProfile(const TrackSample* samples, size_t count);

// The total ascent and descent of the profile (the last record's of BuildTrackProfile) without
// the records: metres, the descent positive. Where the caller knows whether the track is
// barometric, track_figures.h has the same from that.
struct TrackClimb {
    double ascent = 0;
    double descent = 0;
};
TrackClimb ComputeTrackClimb(const TrackSample* samples, size_t count);

// The summary of a track from its samples, its length, its start time and the time of its last
// logger record; its timer, moving and stopped time follow the track rule the charts and the
// activity statistics count by (TrackMotion, track_figures.h). A missing or damaged profile does
// not stop the rest.
LineStatistics ComputeTrackStatistics(const TrackSample* samples, size_t count, double length,
                                      int64_t startTime, int64_t endTime);

// Ramer-Douglas-Peucker in the plane of distance and altitude (metres): marks the records to
// keep so that none left out lies farther than the tolerance from the kept line.
void ThinAltitudeProfile(double tolerance, GradeProfilePoint* points, size_t count);
