// The figures of the stretch between a profile chart's two markers.
#pragma once

#include <cstdint>
#include <vector>

#include "areamap/graph_records.h"
#include "webmap/map_marker_range.h"

// The sample a marker stands on: the first whose x (time or distance, by the mode) reaches the
// marker, or the one before it when that one is strictly closer; -1 when no sample reaches it.
int FindMarkerSample(const std::vector<GraphSample_S>& samples, bool timeMode, int64_t marker);

// Fills info from the points of the markers' samples: their logged times and speeds, distances
// (display units back to kilometres), GPS or, with baroAltitude, barometric altitudes and
// positions, and the differences, average and vertical speed, acceleration and grade between
// them. Rates need at least a whole second (a whole minute for the vertical speed) between the
// points, else they are 0. False, info partly filled, when a marker has no sample, its sample no
// waypoint, or its waypoint no logger record.
bool ComputeMarkerRange(const std::vector<GraphSample_S>& samples, bool timeMode,
                        const int64_t (&markers)[2], bool baroAltitude, MarkerRangeInfo_S& info);
