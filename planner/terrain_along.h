// The terrain under a planned line, looked at every 30 m at most: the heights at its corners
// alone miss the ridge or the valley between two corners kilometres apart, and a route along
// roads has such corners wherever a road runs straight.
#pragma once

#include <cstddef>
#include <vector>

#include "store/values/geo_pos.h"

// The longest step between two places along a line where its terrain is looked at, km.
constexpr double kTerrainStepKm = 0.03;

// The line's positions and, between two consecutive ones farther apart than stepKm, evenly
// spaced places on the straight line between them, so that no step is longer (their altitude
// without value). vertexAt, when given, receives the index of each of the line's positions
// among them. Nothing is put between positions of which either is off the globe, or which lie
// on either side of the 180th meridian.
std::vector<wivGeoPos> TerrainPlacesAlong(const std::vector<wivGeoPos>& vertices, double stepKm,
                                          std::vector<size_t>* vertexAt = nullptr);

// Metres climbed and descended over the terrain along the line, from its start to each of its
// positions (climb[i], descent[i]), looked at every kTerrainStepKm. A place without terrain under
// it is passed over: the heights on either side of it are joined.
struct TerrainClimb {
    std::vector<double> climb;
    std::vector<double> descent;
};
TerrainClimb TerrainClimbAlong(const std::vector<wivGeoPos>& vertices);
