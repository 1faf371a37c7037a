// A heatmap of points: how many of them fall in each pixel of the map pages' grid (spherical
// Mercator, 256 pixels a tile), at every zoom level from the whole world to kHeatDeepestZoom.
//
// Each point is kept as the code of its pixel at the deepest level, the bits of its column and
// row interleaved, so that the pixels of any tile at any level are one run of the sorted codes.
// Beside the codes each part of the index keeps, every second level up from 20, the pixels that
// hold points with their counts: a tile is counted from at most four times its pixels' entries,
// however many points lie in it. Points come in parts (an import adds one); small parts are
// merged into larger ones as they come, so that a query reads a few parts and an import never
// sorts the whole again.
//
// An index is never changed once made: Add gives a new one that shares the parts, so that tiles
// are drawn from one on other threads while the next is made.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "webmap/tiles/relief_tiles.h"

constexpr int kHeatDeepestZoom = 16;
// The pixel level of a zoom level: its pixels are those of the tiles 8 levels deeper.
constexpr int kHeatPixelLevel = kHeatDeepestZoom + 8;

// The code of the point's pixel at the deepest level; false for no position on the map (beyond
// the Mercator grid's latitudes, or no number).
bool HeatCode(double latitude, double longitude, uint64_t* code);

// The shade of a count among counts up to most: 0 for no point, else 1 to 255, never less for a
// larger count; and its colour, 0xAARRGGBB (not premultiplied), a colour of its own for each.
int HeatShade(uint64_t count, uint64_t most);
uint32_t HeatColour(int shade);

class HeatIndex {
  public:
    HeatIndex() = default;
    // A new index of this one's points and the codes (in any order).
    std::shared_ptr<const HeatIndex> Add(std::vector<uint64_t> codes) const;

    uint64_t PointCount() const { return m_points; }
    // The points of each pixel of the tile (zoom z up to kHeatDeepestZoom), 256 rows of 256
    // from the north-west.
    void TileCounts(int z, int x, int y, std::vector<uint32_t>* counts) const;
    // The points in the pixel at the place at zoom z.
    uint64_t CountAt(double latitude, double longitude, int z) const;
    // At least the most points a pixel holds at zoom z (the parts' most added up), so that no
    // pixel's heat is cut off at the top.
    uint64_t MostAt(int z) const;
    // The tile drawn as the heat of its pixels' counts; false where it holds no point.
    bool Render(int z, int x, int y, OverlayPixels* pixels) const;

  private:
    struct Level {
        std::vector<uint64_t> codes;
        std::vector<uint32_t> counts;
    };
    struct Part {
        // Sorted codes of the deepest level, a point each.
        std::vector<uint64_t> codes;
        // The pixels with points at the pixel levels 8, 10, ... 20 (index level / 2 - 4); level
        // 22 is counted from the codes.
        std::array<Level, 7> levels;
        std::array<uint64_t, kHeatDeepestZoom + 1> most{};
    };
    static std::shared_ptr<const Part> MakePart(std::vector<uint64_t> codes);
    static void CountPart(const Part& part, int z, uint64_t tile, std::vector<uint32_t>* counts);

    std::vector<std::shared_ptr<const Part>> m_parts;
    uint64_t m_points = 0;
};
