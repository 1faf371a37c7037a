// What the sport map needs of the profile chart, which lives above the web map and hands itself
// in with the sport bus's markers event: the figures of the stretch between its two markers.
#pragma once

#include <cstdint>

#include "app/sport_events.h"

// The figures between marker 1 and marker 2, in this order.
struct MarkerRangeInfo_S {
    // UTC file times of the two marker points, low word then high word.
    uint32_t time1Low = 0, time1High = 0;
    uint32_t time2Low = 0, time2High = 0;
    // |time 2 - time 1| in 100-nanosecond units.
    int64_t elapsed = 0;
    // Kilometres from the start.
    double distance1 = 0, distance2 = 0, distanceDiff = 0;
    // km/h.
    double speed1 = 0, speed2 = 0, speedDiff = 0, averageSpeed = 0;
    double acceleration = 0;  // m/s²
    // Metres; with the grade and vertical speed, only where both points have a height.
    bool hasAltitude = true;
    double altitude1 = 0, altitude2 = 0, altitudeDiff = 0;
    double grade = 0;          // percent
    double verticalSpeed = 0;  // metres per minute
    double latitude1 = 0, longitude1 = 0;
    double latitude2 = 0, longitude2 = 0;
};

class MapMarkerRange_A {
  public:
    virtual ~MapMarkerRange_A() = default;
    // False, the record partly filled, when the markers are off, no track is shown or the
    // figures cannot be made.
    virtual bool GetMarkerRangeInfo(MarkerRangeInfo_S& info) = 0;
};

// On the sport bus: the sending chart's markers moved; listeners read its marker range (a null
// chart has none).
struct SportEvtMarkersChanged {
    static constexpr int32_t kCode = kSportEvtMarkersChanged;
    MapMarkerRange_A* chart;
};
