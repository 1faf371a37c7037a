// Map pictures of the open project and its attached files: inserting and replacing the picture
// of a raster map (its image grid, staged in the working copy until the project is saved),
// finding the whole picture to draw, and finding an attached file.
#pragma once

#include <cstdint>
#include <string>

class CProjectMgr;
struct wivMap_C;

// The code of a map picture that could not be made ("Failed to create map - %s!").
constexpr int32_t kPrjErrMapImage = 4;

// Builds the grid of the picture under a free name and makes a map of that name, after the
// other maps. Null with result 4 when the picture could not be read or no map was made (the
// staged grid then stays in the list), or when no free name was left (nothing is written).
wivMap_C* InsertMapImage(CProjectMgr& manager, const std::u16string& source, int32_t& result);
// Gives the map a grid of the new picture; 0, or 4 with the map and its old picture left as
// they were. The old grid leaves the project folder when the project is saved.
int32_t ReplaceMapImage(wivMap_C* map, const std::u16string& source);
// The map's whole picture ("full" in its grid folder), written again from the tiles first when
// it is missing; "" when the map has no grid.
std::u16string GetMapImagePath(const wivMap_C* map);

// The path of the attached file of that name (letters compared without case): in the working
// copy when added since opening, else in the project folder; "" when there is none or it was
// removed.
std::u16string GetAttachmentPath(CProjectMgr& manager, const std::u16string& name);
