// The samples of a chart of a recorded track, from the points the store lists for it
// (ListTrackSamples): what every derived chart's rebuild starts from.
#pragma once

#include <cstdint>
#include <vector>

#include "areamap/graph_records.h"
#include "store/values/track_profile.h"

// One sample for each logged point, in line order, with its waypoint, its whole seconds since
// startTime (a file time; negative for a point logged before it) and its distance along the track
// from the first point in thousandths of the program's distance unit (a point without a logger
// record still counts for the distance). Values, flags and ground elevations are left at 0.
std::vector<GraphSample_S> GraphSamplesOf(const std::vector<TrackSample>& points,
                                          int64_t startTime);
