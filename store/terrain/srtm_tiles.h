// Terrain heights from SRTM tiles in one folder: files "N47E011.hgt" (or that file alone in a
// ZIP archive "N47E011.hgt.zip"), each one degree square named by its south-west corner, of
// signed 16-bit big-endian heights in metres, rows from north to south, columns from west to
// east, the outer rows and columns on the tile's edges. Their side, 3601 samples (1 arc-second)
// or 1201 (3 arc-seconds), follows from the file's length.
//
// Tiles are read when a point first needs them, and only a few are kept at once (the one used
// longest ago goes first): a folder of the whole world is never read at start. A file that is
// no tile (a name without a corner, a length of neither side, an archive of more than the one
// tile or that inflates past it, a pipe, device or folder under a tile's name) is refused once,
// with a message, and its points have no height.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/lru_cache.h"

// A sample that holds no height.
constexpr int kSrtmVoid = -32768;
constexpr int kSrtmSide1 = 3601;  // 1 arc-second
constexpr int kSrtmSide3 = 1201;  // 3 arc-seconds

// The south-west corner that a tile's file name gives ("N47E011.hgt", "s05w072.hgt.zip", any
// case); false for a name that is no tile or a corner off the globe.
bool SrtmTileCorner(std::string_view fileName, int* latitude, int* longitude);

class SrtmTileSet {
  public:
    static constexpr size_t kKeptTiles = 4;

    SrtmTileSet() = default;
    SrtmTileSet(const SrtmTileSet&) = delete;
    SrtmTileSet& operator=(const SrtmTileSet&) = delete;

    // Lists the tiles of the folder (empty: none) and forgets those read before.
    void SetFolder(const std::string& folder);
    const std::string& Folder() const { return m_folder; }

    // The height at the point, bilinear between the four samples around it; false where no tile
    // has the point, or one of the four is void.
    bool HeightAt(double latitude, double longitude, double* metres);
    // The sample nearest the point as its tile holds it (kSrtmVoid too); false without a tile.
    bool SampleAt(double latitude, double longitude, int* sample);
    // The side (kSrtmSide1 or kSrtmSide3) of the tile that has the point; 0 without one.
    int SideAt(double latitude, double longitude);

    // The files refused since the last call, a text each that names the file and why.
    std::vector<std::string> TakeMessages();

  private:
    struct Tile {
        int key = 0;
        int side = 0;
        std::vector<int16_t> samples;  // side * side, in host order
    };
    // Where a point lies in its tile: rows from the north edge, columns from the west edge.
    struct Place {
        const Tile* tile;
        double row;
        double column;
    };
    bool Locate(double latitude, double longitude, Place* place);
    const Tile* TileOf(int key);
    std::unique_ptr<Tile> ReadTile(const std::string& path);
    void Refuse(const std::string& path, const char* why);

    std::string m_folder;
    // The tile files by key, and the keys of those refused.
    std::unordered_map<int, std::string> m_files;
    LruCache<int, std::unique_ptr<Tile>> m_kept{kKeptTiles};
    const Tile* m_last = nullptr;
    std::vector<std::string> m_messages;
};
