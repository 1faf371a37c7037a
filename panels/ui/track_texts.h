// The texts the track grids show of a track: its times as date and time in the system's short
// formats, moved into the display time zone, and its length in the user's distance unit.
#pragma once

#include <QString>
#include <cstdint>

struct wivLine_C;

// "date time" of a file time shown in the zone of the bias (minutes, UTC = local + bias), in
// the system locale's short formats; empty when the time cannot be shown.
QString TrackTimeText(int64_t fileTime, int32_t biasMinutes);
// The bias of the display time zone that the photo library keeps.
int32_t DisplayTimeBias();
// The track's start time, and the time of its last point; empty without one.
QString TrackStartText(const wivLine_C* line);
QString TrackEndText(const wivLine_C* line);
// "number unit" of the track's length in the distance unit of the options.
QString TrackLengthText(wivLine_C* line);
