#include "webmap/tiles/relief_tiles.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>

namespace fs = std::filesystem;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadians = kPi / 180.0;
constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();
// Heights are averaged from at most this many samples a side of a node's cell: enough to keep a
// coarse view from sparkling, few enough to keep any view's tile quick.
constexpr int kAveragedSide = 4;
constexpr uint32_t kOpaque = 0xff000000u;

double TileLongitude(int z, double x) {
    return x / std::ldexp(1.0, z) * 360.0 - 180.0;
}

double TileLatitude(int z, double y) {
    const double n = kPi - 2.0 * kPi * y / std::ldexp(1.0, z);
    return std::atan(std::sinh(n)) / kRadians;
}

// A value as a raster of bytes keeps it: rounded, within 0 to 255.
double ToByte(double value) {
    return std::clamp(std::floor(value + 0.5), 0.0, 255.0);
}

// Horn's gradient: how the height rises eastward and northward, metres a metre.
void HornGradient(const double w[9], double dx, double dy, double* east, double* north) {
    *east = ((w[2] + 2 * w[5] + w[8]) - (w[0] + 2 * w[3] + w[6])) / (8 * dx);
    *north = ((w[0] + 2 * w[1] + w[2]) - (w[6] + 2 * w[7] + w[8])) / (8 * dy);
}

long long FloorDiv(long long a, long long b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

}  // namespace

int SlopeClassOf(double degrees) {
    int slopeClass = 0;
    while (slopeClass + 1 < kSlopeClassCount && degrees >= kSlopeClassFloor[slopeClass + 1])
        ++slopeClass;
    return slopeClass;
}

uint32_t SlopeClassColour(int slopeClass) {
    static constexpr uint32_t kColours[kSlopeClassCount] = {0xc8e6c9, 0xffeb3b, 0xff9800, 0xe53935,
                                                            0x8e24aa};
    return kColours[std::clamp(slopeClass, 0, kSlopeClassCount - 1)];
}

double HillshadeOfWindow(const double window[9], double dx, double dy) {
    double east = 0, north = 0;
    HornGradient(window, dx, dy, &east, &north);
    const double azimuth = kSunAzimuth * kRadians, altitude = kSunAltitude * kRadians;
    // The cosine between the surface's normal (-east, -north, 1) and the sun's direction.
    const double light = (std::sin(altitude) - east * std::sin(azimuth) * std::cos(altitude) -
                          north * std::cos(azimuth) * std::cos(altitude)) /
                         std::sqrt(1 + east * east + north * north);
    return 1 + 254 * std::max(0.0, light);
}

double SlopeOfWindow(const double window[9], double dx, double dy) {
    double east = 0, north = 0;
    HornGradient(window, dx, dy, &east, &north);
    return std::atan(std::hypot(east, north)) / kRadians;
}

ReliefFolderState ReliefFolder_Read(const std::string& folder) {
    ReliefFolderState state;
    if (folder.empty()) return state;
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        int latitude = 0, longitude = 0;
        if (!SrtmTileCorner(name, &latitude, &longitude) || !it->is_regular_file(ec)) continue;
        const auto size = it->file_size(ec);
        const auto time = it->last_write_time(ec).time_since_epoch().count();
        files[name] = std::to_string(size) + ":" + std::to_string(time);
        if (!state.any) {
            state.south = state.north = latitude;
            state.west = state.east = longitude;
            state.any = true;
        }
        state.south = std::min(state.south, latitude);
        state.north = std::max(state.north, latitude + 1);
        state.west = std::min(state.west, longitude);
        state.east = std::max(state.east, longitude + 1);
    }
    state.signature = folder;
    for (const auto& [name, stamp] : files) state.signature += "\n" + name + ":" + stamp;
    return state;
}

// The heights on the nodes of a grid of degrees, south to north and west to east, around the
// box of a tile: node (k, c) lies at latitude k * step, longitude c * step.
struct ReliefTiles::Grid {
    double step = 0;
    long long south = 0;  // k of the first row
    long long west = 0;   // c of the first column
    int rows = 0;
    int columns = 0;
    std::vector<double> heights;  // NaN: none
    double& At(int row, int column) { return heights[static_cast<size_t>(row) * columns + column]; }
};

ReliefTiles::ReliefTiles(const std::string& folder) {
    m_srtm.SetFolder(folder);
}

bool ReliefTiles::ReadGrid(double west, double south, double east, double north,
                           double pixelDegrees, Grid* grid) {
    std::lock_guard<std::mutex> hold(m_lock);
    // The heights' own spacing: the finest of the tiles the box reaches.
    int side = 0;
    constexpr int kProbes = 4;
    for (int i = 0; i < kProbes; ++i) {
        for (int j = 0; j < kProbes; ++j) {
            side = std::max(side, m_srtm.SideAt(south + (north - south) * i / (kProbes - 1),
                                                west + (east - west) * j / (kProbes - 1)));
        }
    }
    if (side == 0) return false;
    const long long cells = side - 1;
    // A coarser grid where a pixel spans several samples: each node the average of its cell.
    int level = 0;
    while (level < 12 && std::ldexp(1.0, level + 1) / cells <= pixelDegrees) ++level;
    const long long span = 1LL << level;
    grid->step = static_cast<double>(span) / cells;
    grid->south = static_cast<long long>(std::floor(south / grid->step)) - 1;
    grid->west = static_cast<long long>(std::floor(west / grid->step)) - 1;
    grid->rows = static_cast<int>(std::ceil(north / grid->step) - grid->south) + 2;
    grid->columns = static_cast<int>(std::ceil(east / grid->step) - grid->west) + 2;
    const size_t nodes = static_cast<size_t>(grid->rows) * grid->columns;
    std::vector<double> sums(nodes, 0.0);
    std::vector<int> counts(nodes, 0);
    std::vector<char> holes(nodes, 0);
    // The samples averaged for a node, as offsets from its own.
    const int averaged = static_cast<int>(std::min<long long>(kAveragedSide, span));
    std::vector<long long> offsets(averaged);
    for (int t = 0; t < averaged; ++t) offsets[t] = (2 * t + 1) * span / (2 * averaged) - span / 2;
    const long long lowOffset = offsets.front(), highOffset = offsets.back();
    const long long firstSample[2] = {grid->south * span + lowOffset,
                                      grid->west * span + lowOffset};
    const long long lastSample[2] = {(grid->south + grid->rows - 1) * span + highOffset,
                                     (grid->west + grid->columns - 1) * span + highOffset};
    // File by file, so that each is read once for the tile however many it takes.
    for (long long fileRow = FloorDiv(firstSample[0], cells);
         fileRow <= FloorDiv(lastSample[0], cells); ++fileRow) {
        for (long long fileColumn = FloorDiv(firstSample[1], cells);
             fileColumn <= FloorDiv(lastSample[1], cells); ++fileColumn) {
            for (int row = 0; row < grid->rows; ++row) {
                for (long long dr : offsets) {
                    const long long m = (grid->south + row) * span + dr;
                    if (FloorDiv(m, cells) != fileRow) continue;
                    const double latitude = static_cast<double>(m) / cells;
                    for (int column = 0; column < grid->columns; ++column) {
                        const size_t node = static_cast<size_t>(row) * grid->columns + column;
                        for (long long dc : offsets) {
                            const long long q = (grid->west + column) * span + dc;
                            if (FloorDiv(q, cells) != fileColumn) continue;
                            int sample = 0;
                            if (!m_srtm.SampleAt(latitude, static_cast<double>(q) / cells,
                                                 &sample) ||
                                sample == kSrtmVoid) {
                                holes[node] = 1;
                            } else {
                                sums[node] += sample;
                                ++counts[node];
                            }
                        }
                    }
                }
            }
        }
    }
    grid->heights.assign(nodes, kNoValue);
    for (size_t i = 0; i < nodes; ++i) {
        if (!holes[i] && counts[i] > 0) grid->heights[i] = sums[i] / counts[i];
    }
    return true;
}

bool ReliefTiles::Render(ReliefKind kind, int z, int x, int y, OverlayPixels* pixels) {
    pixels->clear();
    const double west = TileLongitude(z, x), east = TileLongitude(z, x + 1);
    const double north = TileLatitude(z, y), south = TileLatitude(z, y + 1);
    const double pixelDegrees =
        std::min(east - west, north - south) / static_cast<double>(kOverlayTileSide);
    Grid grid;
    if (!ReadGrid(west, south, east, north, pixelDegrees, &grid)) return false;

    // The relief on the nodes inside the grid, NaN where a height of the window is missing.
    std::vector<double> values(grid.heights.size(), kNoValue);
    const double dy = grid.step * kMetresPerDegree;
    for (int row = 1; row + 1 < grid.rows; ++row) {
        const double dx = dy * std::cos((grid.south + row) * grid.step * kRadians);
        for (int column = 1; column + 1 < grid.columns; ++column) {
            double window[9];
            bool whole = true;
            for (int i = 0; i < 9 && whole; ++i) {
                // North row first.
                window[i] = grid.At(row + 1 - i / 3, column - 1 + i % 3);
                whole = !std::isnan(window[i]);
            }
            if (!whole) continue;
            values[static_cast<size_t>(row) * grid.columns + column] =
                kind == ReliefKind::kHillshade ? ToByte(HillshadeOfWindow(window, dx, dy))
                                               : SlopeOfWindow(window, dx, dy);
        }
    }

    // Each pixel's centre between the four nodes around it.
    std::vector<int> columnOf(kOverlayTileSide);
    std::vector<double> eastward(kOverlayTileSide);
    for (int i = 0; i < kOverlayTileSide; ++i) {
        const double at =
            TileLongitude(z, x + (i + 0.5) / kOverlayTileSide) / grid.step - grid.west;
        columnOf[i] = static_cast<int>(std::floor(at));
        eastward[i] = at - columnOf[i];
    }
    pixels->assign(static_cast<size_t>(kOverlayTileSide) * kOverlayTileSide, 0);
    bool drawn = false;
    for (int j = 0; j < kOverlayTileSide; ++j) {
        const double at =
            TileLatitude(z, y + (j + 0.5) / kOverlayTileSide) / grid.step - grid.south;
        const int row = static_cast<int>(std::floor(at));
        const double northward = at - row;
        if (row < 0 || row + 1 >= grid.rows) continue;
        uint32_t* line = pixels->data() + static_cast<size_t>(j) * kOverlayTileSide;
        for (int i = 0; i < kOverlayTileSide; ++i) {
            const int column = columnOf[i];
            if (column < 0 || column + 1 >= grid.columns) continue;
            const double* lower = values.data() + static_cast<size_t>(row) * grid.columns + column;
            const double* upper = lower + grid.columns;
            const double corners[4] = {lower[0], lower[1], upper[0], upper[1]};
            // A pixel nearer a node without a value than to any other draws nothing: the void's
            // own area stays empty, its edge blends the nodes that have one.
            if (std::isnan(corners[(northward >= 0.5 ? 2 : 0) + (eastward[i] >= 0.5 ? 1 : 0)]))
                continue;
            const double weights[4] = {(1 - northward) * (1 - eastward[i]),
                                       (1 - northward) * eastward[i], northward * (1 - eastward[i]),
                                       northward * eastward[i]};
            double sum = 0, weight = 0;
            for (int k = 0; k < 4; ++k) {
                if (std::isnan(corners[k]) || weights[k] <= 0) continue;
                sum += corners[k] * weights[k];
                weight += weights[k];
            }
            const double value = sum / weight;
            if (kind == ReliefKind::kHillshade) {
                line[i] = kOpaque | static_cast<uint32_t>(ToByte(value)) * 0x010101u;
            } else {
                line[i] = kOpaque | SlopeClassColour(SlopeClassOf(value));
            }
            drawn = true;
        }
    }
    if (!drawn) pixels->clear();
    return drawn;
}
