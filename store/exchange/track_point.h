// wivTrackPoint: one point of a line as the exports and the map-page data write it, built from
// its waypoint, the waypoint's logger record and the view point shown at it, in one walk of the
// line. The writers take it whole instead of a row of positional numbers.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "store/exchange/export_walk.h"
#include "store/objects/waypoint.h"

struct wivLine_C;
struct wivPOI_C;
struct wivViewPoint_C;
struct wivWayPoint_C;

struct wivTrackPoint {
    const wivWayPoint_C* wayPoint = nullptr;
    double longitude = 0;
    double latitude = 0;
    double altitude = 0;      // as recorded; the missing-value marker stays
    double baroAltitude = 0;  // from the air pressure, 0 when the device had none
    // Time and speed come from the logger record; a point without one has neither.
    bool logged = false;
    uint64_t time = 0;  // file time: 100 ns units since 1601-01-01 UTC
    double speed = 0;   // km/h
    double heartRate = 0;
    double cadence = 0;
    double temperature = 0;
    double power = 0;  // watts
    // Which of the four the point has. A heart rate, cadence or power is a reading where the
    // store says so (wivWayPoint_GetReading: a 0 read is one, a 0 never read is none). The store
    // keeps 0 for a temperature never taken, so a temperature other than 0 is a reading, and a 0
    // is one only where the device could have measured it: a logged point on a line some of
    // whose points have temperatures.
    bool hasHeartRate = false;
    bool hasCadence = false;
    bool hasTemperature = false;
    bool hasPower = false;
    // The point ends a pause of the device's timer (wivWayPoint_EndsPause).
    bool endsPause = false;
    // The placemark shown at the point: the POI of the first view point at its waypoint.
    const wivPOI_C* shown = nullptr;
    // Where the walk came from; the heading is worked out only when a writer asks for it.
    bool hasPrevious = false;
    double previousLongitude = 0;
    double previousLatitude = 0;

    uint32_t TimeHigh() const { return static_cast<uint32_t>(time >> 32); }
    uint32_t TimeLow() const { return static_cast<uint32_t>(time); }
    // Degrees clockwise from north from the point before it in the walk; 0 for the first.
    double Heading() const;
};

// A point of the given values, for the writers' positional forms.
inline wivTrackPoint wivTrackPoint_At(double latitude, double longitude, double altitude,
                                      double speed, uint32_t timeHigh, uint32_t timeLow) {
    wivTrackPoint point;
    point.latitude = latitude;
    point.longitude = longitude;
    point.altitude = altitude;
    point.speed = speed;
    point.time = static_cast<uint64_t>(timeHigh) << 32 | timeLow;
    return point;
}

// Makes the points of one line; it knows the view points of the line's chain.
class wivTrackPointMaker {
  public:
    explicit wivTrackPointMaker(const wivLine_C* line);
    // The point of a waypoint of the line, coming from previous (null for the first).
    wivTrackPoint Make(const wivWayPoint_C* wp, const wivWayPoint_C* previous) const;

  private:
    std::unordered_map<uint32_t, const wivViewPoint_C*> m_firstVP;
    // Whether any point of the line has a temperature, and whether any point of the store has
    // flags (whose look-up is spared where none has).
    bool m_temperature = false;
    bool m_flags = false;
    // The logger records, found by id directly (as wivWayPoint_GetLog finds them).
    const wivKindPool_C* m_logs = nullptr;
};

// Calls visit(point) for the points of the line that have a position, in chain order: what the
// exports of positions write (GPX, KML, NMEA, CSV, the map pages). With simplified only those of
// waypoints whose zoom level is 0 or more. The heading comes from the last one visited.
template <class Visit>
void wivExport_WalkTrackPoints(const wivLine_C* line, bool simplified, Visit&& visit);
// Calls visit(point) for every point of the line in chain order, those without a position too:
// the samples of an activity's time series (FIT and TCX activities).
template <class Visit>
void wivExport_WalkTrackSamples(const wivLine_C* line, Visit&& visit);

// ---------------------------------------------------------------------------------------------

template <class Visit>
void wivExport_WalkTrackPoints(const wivLine_C* line, bool simplified, Visit&& visit) {
    const wivTrackPointMaker maker(line);
    const wivWayPoint_C* previous = nullptr;
    wivExport_WalkLine(line, simplified, [&](const wivWayPoint_C* wp) {
        if (!wivWayPoint_HasPosition(wp)) return;
        visit(maker.Make(wp, previous));
        previous = wp;
    });
}

template <class Visit>
void wivExport_WalkTrackSamples(const wivLine_C* line, Visit&& visit) {
    const wivTrackPointMaker maker(line);
    const wivWayPoint_C* previous = nullptr;
    wivExport_WalkLine(line, false, [&](const wivWayPoint_C* wp) {
        visit(maker.Make(wp, previous));
        previous = wp;
    });
}
