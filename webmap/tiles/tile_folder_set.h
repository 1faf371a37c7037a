// A tile set in a folder: a folder a zoom level, in it a folder a column, in that a picture a row,
// "<folder>/<z>/<x>/<y>.png" (or .jpg, .jpeg, .webp), rows counted from the north. The zoom
// range and the bounds are read from the folders' names, the bounds from the coarsest level's.
// Folders and pictures are named by digits alone. A tile's path is made of the three numbers and
// must lead to a regular file within the folder: a link that leads out of it is not followed,
// and a pipe or a device is not read.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "webmap/tiles/local_tile_set.h"

class TileFolderSet : public LocalTileSet {
  public:
    // Null when the folder holds no zoom level folder with pictures (notes says so).
    static std::unique_ptr<TileFolderSet> Open(const std::u16string& path,
                                               std::vector<std::u16string>& notes);

    TileRead Read(int z, int x, int y) override;

  private:
    TileFolderSet() = default;

    // The folder with links followed, ending in '/'.
    std::string m_root;
};
