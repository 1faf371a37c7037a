// The stretches of an activity that its views show a row, a boundary and an end of (the laps
// table, the chart, the map): the laps its device gave, else splits of one distance unit along
// its track, which a file without laps (a GPX log) leaves to be made here. Where a time lies on
// the activity's profile is found by one walk for all of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "store/objects/lap_values.h"
#include "store/values/track_profile.h"

class CSportTrack;

struct SportStretch {
    uint64_t start = 0;  // file times: the stretch holds the points of [start, end)
    uint64_t end = 0;
    int32_t lap = -1;  // its lap among the laps given (by their start); -1 for a split
};

// The file time the profile's elapsed times count from: the first logged point's; 0 when no
// point has a time.
uint64_t SportProfileStart(const TrackProfilePoint* profile, size_t count);

// Splits of splitKm along the profile, each from the time its distance passed a whole multiple
// of splitKm (taken on the line between the points around it) to the next; the last one ends
// just after the last point, so that it holds that point. None without points, times or a
// positive splitKm.
std::vector<SportStretch> SportSplits(const TrackProfilePoint* profile, size_t count,
                                      double splitKm);

// Each lap of kLapLap (in the order given) where there is one, else the splits.
std::vector<SportStretch> SportStretchesOf(const std::vector<wivLapValues>& laps,
                                           const TrackProfilePoint* profile, size_t count,
                                           double splitKm);
// Of the activity: its laps, else splits along its track (none when its track is not open).
std::vector<SportStretch> SportStretchesOf(CSportTrack& activity, double splitKm);

// Where a time lies along the profile: its elapsed ticks from the profile's start, the km there
// (taken on the line between the points around it; a time before the first point is at 0, one
// after the last at the last point's), and the last point at or before it (0 for a time before
// the first).
struct SportProfilePlace {
    int64_t elapsed = 0;
    double km = 0;
    size_t point = 0;
};
// The places of the times, which must rise, in one walk along the profile.
std::vector<SportProfilePlace> SportPlacesAt(const TrackProfilePoint* profile, size_t count,
                                             const std::vector<uint64_t>& times);
