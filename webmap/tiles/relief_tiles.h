// Relief drawn from the SRTM height tiles of a folder (srtm_tiles.h) as overlay tiles of the map
// pages' grid (spherical Mercator, 256 pixels a tile, rows from the north): a hillshade, lit from
// the north-west 45 degrees above the horizon, and the slope in the classes a ski tourer reads
// for avalanches. Both are worked out on the heights' own grid (Horn's 3 by 3 gradient) and laid
// onto the tile's pixels bilinearly, as a terrain analysis of the heights warped to the tile
// would give them; a pixel without heights around it (a void, no tile) stays transparent, so
// that nothing there reads as a flat plain.
//
// Distances on the grid are metres (111,120 a degree, the usual factor for heights given in
// degrees), east-west shortened by the cosine of the latitude: slopes are the ground's true ones
// at every latitude.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "base/units.h"
#include "store/terrain/srtm_tiles.h"

enum class ReliefKind { kHillshade, kSlope };

// A tile's pixels, kOverlayTileSide rows of as many, from the north-west; 0xAARRGGBB, not
// premultiplied, 0 for transparent.
constexpr int kOverlayTileSide = 256;
using OverlayPixels = std::vector<uint32_t>;

// Metres a degree of latitude, for heights on a grid of degrees.
using units::kMetresPerDegree;
// Where the sun stands: azimuth clockwise from north, and altitude, in degrees.
constexpr double kSunAzimuth = 315.0;
constexpr double kSunAltitude = 45.0;

// The slope classes: under 27 degrees, 27 to 30, 30 to 35, 35 to 40, and 40 and over.
constexpr int kSlopeClassCount = 5;
constexpr double kSlopeClassFloor[kSlopeClassCount] = {0, 27, 30, 35, 40};
int SlopeClassOf(double degrees);
// The colour the class is drawn in, 0xRRGGBB; every class has its own, under 27 degrees too.
uint32_t SlopeClassColour(int slopeClass);

// Horn's gradient of a 3 by 3 window of heights (metres; the north row first, west to east), the
// samples dx metres apart east-west and dy north-south: the grey of the hillshade from 1 (no
// light) to 255, and the slope in degrees.
double HillshadeOfWindow(const double window[9], double dx, double dy);
double SlopeOfWindow(const double window[9], double dx, double dy);

// What the folder holds: the box of its tiles (whole degrees), and a text that changes whenever
// a tile comes, goes or changes (names, lengths, times), so that tiles drawn from other files
// are never taken for those of these.
struct ReliefFolderState {
    bool any = false;
    int south = 0, west = 0, north = 0, east = 0;
    std::string signature;
};
ReliefFolderState ReliefFolder_Read(const std::string& folder);

class ReliefTiles {
  public:
    explicit ReliefTiles(const std::string& folder);
    ReliefTiles(const ReliefTiles&) = delete;
    ReliefTiles& operator=(const ReliefTiles&) = delete;

    // The tile's pixels; false (pixels emptied) where no pixel has heights to draw from.
    // May run on several threads at once: the heights are read one tile at a time.
    bool Render(ReliefKind kind, int z, int x, int y, OverlayPixels* pixels);

  private:
    struct Grid;
    bool ReadGrid(double west, double south, double east, double north, double pixelDegrees,
                  Grid* grid);

    std::mutex m_lock;
    SrtmTileSet m_srtm;
};
