// The track profile, statistics and drift correction of a line of the project: the samples are
// gathered from the line's waypoints and their logger records, and the drift passes delete the
// waypoints they marked.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "store/records/store_db.h"
#include "store/values/track_figures.h"
#include "store/values/track_profile.h"

struct wivLine_C;

// Every waypoint of the line in chain order with its position, barometric altitude, logged
// time and speed, zoom level, the pause of its step (its mark, and where the line keeps its
// timer's pauses their part of the step: SetTrackPauses, with the pauses of TrackTimerOf) and the
// distance its device measured.
std::vector<TrackSample> ListTrackSamples(const wivLine_C* line);
// The same into samples, whose room a caller that lists again and again keeps.
void ListTrackSamples(const wivLine_C* line, std::vector<TrackSample>& samples);

// The timer of the line's track (MakeTrackTimer) whose samples ListTrackSamples gave: the pauses
// and sessions its stretches keep (without sessions, its laps and the span of its points stand
// for them); where no session gives its timer time, also the whole step
// into each point marked as ending a pause that no pause of its stretches falls in (a GPX file's
// pause, a track kept before its pauses were). Where one does, the stretches tell the timer whole
// (TrackTimer::told), and ListTrackSamples marks only the points whose step a pause falls in.
TrackTimer TrackTimerOf(const wivLine_C* line, const std::vector<TrackSample>& samples);

// Whether a waypoint of the line has a barometric height (IsTrackBaroHeight): the track's
// heights are then the barometric ones.
bool HasTrackBaroHeight(const wivLine_C* line);

// Null with count 0 for a line without waypoints.
std::unique_ptr<TrackProfilePoint[]> BuildTrackProfile(const wivLine_C* line, size_t* count);

// The summary of the line; false (and nothing filled) for a null line or one without waypoints.
// Without a start time the line starts at its first logged time; without a logged last point
// it ends at its last logged time.
bool ComputeLineStatistics(wivLine_C* line, LineStatistics* statistics);

// The drift passes (see track_drift.h) on the line's points that have a position; those without
// one are left as they are. Each returns the number of points it marked for deletion; with
// apply, their waypoints are deleted, except those protected: the stop points that DetectStops
// gave a placemark in the current round, and any waypoint that a view point still uses (its
// placemark would be left pointing at nothing).
int CorrectSpikes(wivLine_C* line, bool apply);
int CorrectJumps(wivLine_C* line, bool apply);
// Appends the placemarks it makes (with apply, at stop points without a view point) to list.
int DetectStops(wivLine_C* line, bool apply, wivObjList* placemarks);
// Does nothing without apply.
int CorrectSlowRuns(wivLine_C* line, bool apply);
// With apply: up to two rounds of all four passes (a second only when the first changed
// something), then the line's zoom levels again. Without: one counting run of the first three.
// Returns the total count.
int CorrectDrift(wivLine_C* line, wivObjList* placemarks, bool apply);
