// Where the planner's estimates take the terrain's heights from: a source that gives the height
// at positions, or none where it knows none. The planner installs none of its own; the program
// installs one where it has one, and without one times are estimated by distance alone.
#pragma once

#include <functional>
#include <vector>

struct TerrainPosition {
    double lat = 0;  // degrees
    double lon = 0;
};

// Heights in metres of the positions, in their order; NaN where none is known.
using TerrainHeightsFn = std::function<std::vector<double>(const std::vector<TerrainPosition>&)>;

// Installs the source (empty: none).
void SetTerrainHeights(TerrainHeightsFn source);
// The heights from the installed source, all NaN without one (or when it answers with another
// count).
std::vector<double> TerrainHeightsAt(const std::vector<TerrainPosition>& positions);
