// Our own figures of a stretch of an activity's track (a lap, a session, a length of a pool):
// worked out over the track's points whose times lie in [start, end), to be shown beside the
// figures the device gave of it (wivLapValues, store/objects/line_laps.h).
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "sport/figures/activity_statistics.h"
#include "store/objects/lap_values.h"
#include "store/values/track_figures.h"
#include "store/values/track_profile.h"

struct SportLapFigures {
    // The points whose times lie in [start, end).
    int32_t points = 0;
    // 100 ns units: from start to end, and that less the pauses of the device's timer within
    // (of the steps into the points that end a pause, what the timer stood: TrackPausedIn).
    int64_t elapsed = 0;
    int64_t timer = 0;
    // 100 ns units of the timer time spent moving (TrackMotion): each step between logged points
    // judged whole by the later point, the part of it within the stretch counted.
    int64_t moving = 0;
    // Km along the profile (the device's distance where the points have it, else their
    // positions) from start to end, each taken between the points around it.
    double distance = 0;
    double averageSpeed = 0;  // km/h: the distance over the timer time
    double maxSpeed = 0;      // km/h, the highest logged
    double ascent = 0;        // metres, of the profile's climb
    SportSensorFigures sensors;
};

// The lengths of a pool swim: the length of its pool (metres) and its lengths, swum or rested, in
// order (file times). A lap's lengths are those whose middle lies in it, whatever a second its
// start and end lie off theirs.
struct SportPoolLengths {
    struct Length {
        uint64_t start = 0;
        uint64_t end = 0;
        bool swum = true;
        uint64_t Middle() const { return start + (std::max(end, start) - start) / 2; }
    };
    double poolMetres = 0;
    std::vector<Length> lengths;
    bool Any() const { return poolMetres > 0 && !lengths.empty(); }
};
// Of an activity's stretches (line_laps.h): its pool, the distance of the first session that
// gives its distance and the lengths swum in it over their count, and its lengths (kLapLength,
// kLapRest); none where it has no lengths.
SportPoolLengths SportPoolLengthsOf(const std::vector<wivLapValues>& stretches);

// Of the points (ListTrackSamples) and their profile (BuildTrackProfile of them), from start to
// end (file times), the averages counted by the rules (SportAverageRulesOf). The search for the
// stretch's points begins at the point from, which must not lie after the first logged point at
// or after start: a caller that walks many stretches by their starts over points whose logged
// times rise passes the first point of the stretch before, and the walk costs the points once.
// With the track's timer (TrackTimerOf), the timer time is the timer's within the stretch. Of a
// pool swim (pool: its lengths), the distance is the stretch's own lengths', those swum whose
// middle lies in it, a pool's length each; where its records are no more than its lengths (a
// device that writes a record as each length ends, or a little later), its readings are those of
// the records of its lengths: each record stands for the last length that ended by its time.
SportLapFigures ComputeLapFigures(const std::vector<TrackSample>& points,
                                  const TrackProfilePoint* profile, uint64_t start, uint64_t end,
                                  const SportAverageRules& rules, size_t from = 0,
                                  const TrackTimer* timer = nullptr,
                                  const SportPoolLengths* pool = nullptr);
