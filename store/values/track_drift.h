// The drift passes over a recorded track: position spikes, out-and-back jumps, runs of slow
// points, and clouds of points recorded while the device lay still (stops). Each pass marks the
// points of a fresh profile (1 suspect, 2 to delete) and returns how many it marked for
// deletion; track_line.h runs them on a line and deletes what they marked.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "store/values/track_profile.h"

// A stop long enough for a placemark: the point that stays (the one closest to the middle of
// the cloud) and the placemark's name.
struct TrackStop {
    size_t point;
    std::u16string name;
};

// Points that arrived too fast for their logged speed, and the points before them back to the
// previous such point when it was less than 2 minutes earlier. Counts marks 1 and 2.
int MarkSpikes(const TrackSample* samples, TrackProfilePoint* profile, size_t count);
// Excursions of more than 0.3 km that come back within 0.15 km of where they left within 10
// minutes. Counts marks 2.
int MarkJumps(const TrackSample* samples, TrackProfilePoint* profile, size_t count);
// Runs of 5 or more points below 2 km/h: all but the last are marked. Counts marks 2.
int MarkSlowRuns(const TrackSample* samples, TrackProfilePoint* profile, size_t count);
// Stops: the cloud of a stop is marked but for its middle point and the ends by which the track
// came and went. Counts marks 2; the stops of more than 20 minutes are appended to stops.
int MarkStops(const TrackSample* samples, TrackProfilePoint* profile, size_t count,
              std::vector<TrackStop>* stops);

// "Stop for %dhr%dmins" (hours and minutes) from an hour on, else "Stop for %dmins".
std::u16string StopName(int64_t duration);
