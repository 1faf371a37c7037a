// What the map pane shows of the cursor on the web map: the position in the status bar, and
// the log data of the nearest track point in a tip.
#pragma once

#include <cstdint>
#include <string>

struct wivWayPoint_C;

struct TrackPointTipUnits {
    // 0 km/h and m, 1 mi/h and ft, 2 knot and ft.
    int distanceUnit = 0;
    int latLongUnit = 0;
    // The photo library's display zone, minutes (UTC = shown time + bias).
    int32_t displayBias = 0;
};

// The lines of a track point's tip: date and time (the C library's date and time forms of the
// user's locale), the time since its track began (when the track has a start time), speed, GPS
// altitude (when the point has one), barometric altitude (when not 0), latitude and longitude.
// Empty for a point without log data.
std::u16string MapPane_TrackPointTipText(const wivWayPoint_C* wp, const TrackPointTipUnits& units);
