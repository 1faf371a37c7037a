// The rules every figure of a recorded track follows, named once, and the figures that the
// profile charts and the activity statistics show alike: whether the track has barometric
// heights, its top speed and its moving and stopped time.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "store/values/track_profile.h"

// A barometric height within this of 0 (metres) is none: loggers without a barometer write 0.
constexpr double kTrackBaroNoise = 0.1;
// A logged speed above this (km/h), or below 0, is a fault of the log, not a speed.
constexpr double kTrackSpeedCeiling = 3000.0;
// A step longer than this between two logged points is a stop, however fast the point.
constexpr int64_t kTrackStopGap = 120 * kTicksPerSecond;
// A point logged at this speed (km/h) or slower stands.
constexpr double kTrackMovingSpeed = 1.0;

inline bool IsTrackBaroHeight(double metres) {
    return metres > kTrackBaroNoise || metres < -kTrackBaroNoise;
}

// The height of a track point as every figure of the track counts it: the barometric one in a
// barometric track, else the GPS one. False when the point has none: a GPS height of -3000 m or
// below (the store's no-value marker among them, or not a number), a barometric height of 0
// (what a logger without a barometer, or a GPX point without "ele", leaves there).
inline bool TrackHeightOf(const TrackSample& point, bool barometric, double* metres) {
    const double height = barometric ? point.baroAltitude : point.pos.alt;
    if (barometric ? height == 0 || std::isnan(height) : !(height > kGeoMissingAltitude))
        return false;
    *metres = height;
    return true;
}

// False for a speed below 0, above the ceiling, or not a number.
inline bool IsPlausibleTrackSpeed(double kmh) {
    return kmh >= 0 && kmh <= kTrackSpeedCeiling;
}

// to - from of two file times, held within the 64-bit range: the times of a project are
// whatever its words hold, and the difference of two of them need not fit.
int64_t TrackTimeSpan(int64_t from, int64_t to);

// The moving, stopped and paused time of a track, which the profile chart's header and the
// activity statistics show alike: summed over the steps from each logged point to the next
// logged one (points without a logger record are passed over), each step by the later point.
struct TrackMotion {
    int64_t moving = 0;   // 100 ns units
    int64_t stopped = 0;  // 100 ns units
    // What of the steps into points that end a pause the device's timer stood (100 ns units,
    // TrackPausedIn): neither moving nor stopped.
    int64_t paused = 0;
    // Counts a step of dt (100 ns units) into a point logged at speed (km/h): stopped when it
    // is longer than the stop gap or the point stands (an implausible speed is none), else
    // moving. A step back in time is a fault of the log and counts as neither. A sum that would
    // pass the 64-bit range stays at its top.
    void AddStep(int64_t dt, double speed);
    // The same of a step into the point: what of it the timer stood is paused, the rest counts
    // by the point's speed.
    void AddStepInto(int64_t dt, const TrackSample& point);
};

// A pause of a device's timer, from its stop to its start again (file times).
struct TrackPause {
    int64_t stop = 0;
    int64_t start = 0;
};

// Gives each logged point the pause of the timer in its step from the logged point before: what
// of the step the pauses (in any order, overlapping or not) take, where the first of them
// begins, and the mark of a pause (TrackSample::endsPause) where they take any of it. A point's
// own mark stays where no pause falls in its step, as the timer stood for the whole of it then.
void SetTrackPauses(TrackSample* points, size_t count, std::vector<TrackPause> pauses);

// The time a device's timer ran over an elapsed time whose pauses took paused (100 ns units):
// never below 0.
inline int64_t TrackTimerTime(int64_t elapsed, int64_t paused) {
    return paused >= elapsed ? 0 : elapsed - paused;
}

// The stopped time shown against a track's timer time: none when it is more than that.
inline int64_t TrackStoppedWithin(int64_t stopped, int64_t total) {
    return stopped > total ? 0 : stopped;
}

// The figures of a track, gathered point by point in chain order (Add), so that a walk that
// does more with each point gathers them on its way.
struct TrackFigures {
    bool barometric = false;  // some barometric height is one
    double maxSpeed = 0;      // km/h: the highest plausible logged speed
    TrackMotion motion;       // over the logged points

    void Add(const TrackSample& point);

  private:
    bool m_anyLogged = false;
    int64_t m_lastLoggedTime = 0;
};

TrackFigures ComputeTrackFigures(const TrackSample* points, size_t count);

// How far heights must turn before the climb counts the turn (metres): a barometer's heights
// wander less than a GPS's. The process's one setting, which the options give.
struct ClimbHysteresis {
    double gps = 5;
    double barometric = 2;
};
ClimbHysteresis GetClimbHysteresis();
void SetClimbHysteresis(const ClimbHysteresis& hysteresis);
// The setting's figure for the heights of a track.
double ClimbHysteresisOf(bool barometric);

// The ascent and descent of heights taken in order, with a hysteresis: a rise counts once the
// heights have gone more than the hysteresis above the lowest point since the last turn, and
// then in full, up to the highest point before they turn down as far again; a fall likewise. So
// noise that never moves that far adds nothing, a step or a ramp adds its height, and a point
// without a height (NaN) is no step at all.
class ClimbCounter {
  public:
    explicit ClimbCounter(double hysteresis) : m_hysteresis(hysteresis) {}
    void Add(double metres);
    // The climb of the heights so far: the leg still under way counts up to its extreme.
    double Ascent() const { return m_ascent + (m_direction > 0 ? m_extreme - m_base : 0); }
    double Descent() const { return m_descent + (m_direction < 0 ? m_base - m_extreme : 0); }

  private:
    double m_hysteresis;
    bool m_started = false;
    int m_direction = 0;           // 1 climbing, -1 descending, 0 not yet known
    double m_base = 0;             // the last turn (before one: unused)
    double m_extreme = 0;          // the highest (climbing) or lowest (descending) point of the leg
    double m_low = 0, m_high = 0;  // before the first leg: the lowest and highest points
    double m_ascent = 0, m_descent = 0;
};

// The span of time (100 ns units) over which the climb averages the heights around each point
// before it counts their turns: the wander of a barometer's or a GPS's heights over a few
// seconds is no climb, while a hill's climb lasts longer. With the hysteresis it brings the climb
// of sport devices' rides within a tenth of what the devices count themselves.
constexpr int64_t kClimbSmoothingSpan = 16 * kTicksPerSecond;

// The heights the climb counts, one a point into heights: each the mean of the heights
// (TrackHeightOf) of the points logged within half the span before and after it, the half
// narrowed to what lies before the first and after the last such point (so that the ends keep
// their heights and a ramp its height); NaN for a point without a height. A point without a
// logger record, or logged before the one ahead of it, keeps its own height, and times start
// anew after it.
void ComputeClimbHeights(const TrackSample* points, size_t count, bool barometric,
                         std::vector<double>& heights);

// The climb of a track by the setting: its climb heights (ComputeClimbHeights) counted with the
// hysteresis of their kind, barometric in a barometric track, else GPS.
TrackClimb ComputeTrackClimb(const TrackSample* points, size_t count, bool barometric);
