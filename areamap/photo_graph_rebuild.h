// The rebuild of the tracker's profile chart: the samples of the chart's line from its waypoints
// and their logger records, the figures of the information header (stopped time, top speed,
// ascent and descent, whether the track has barometric heights), the axis ranges with one scale
// for two height axes, the labels of the climbs and descents, and the marks of the photos bound
// to the line.
#pragma once

#include <cstdint>

class GraphModel;

// Heights of a barometric axis must turn by more than this to label a climb or a descent.
constexpr int64_t kClimbLabelThreshold = 50;

// Rebuilds the model's samples from its line (none without a line), however dirty it is, then
// lays them out. Reads the line once from start to end.
void RebuildPhotoGraph(GraphModel& model);
