// "Heights from Terrain": the points of tracks and routes take the height of the terrain under
// them (terrain_heights.h), as their GPS height and, where they have one, as their barometric
// height, as one undoable edit. A point without a height of its own (a FIT or GPX point without
// one) takes the terrain's only when asked; a point where the terrain has no height keeps what it
// has.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class EditJournal_C;
struct wivLine_C;

// How many points of the lines have no height of their own.
size_t CountPointsWithoutHeight(const std::vector<wivLine_C*>& lines);

// The edit on the lines that had the ids when it first ran; the number of points whose height
// it changed.
size_t EditHeightsFromTerrain(EditJournal_C& journal, const std::vector<uint32_t>& lineIds,
                              bool pointsWithoutHeight, int32_t sender);

// Runs the edit as one step of the history; the number of points whose height changed.
size_t SetHeightsFromTerrain(const std::vector<wivLine_C*>& lines, bool pointsWithoutHeight,
                             int32_t sender);
