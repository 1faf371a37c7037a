// The relief overlays as the map asks for them: a 256-pixel tile of the hillshade or of the slope
// classes from 1 arc-second SRTM files (four of them, made here in a temporary folder removed at
// the end) within 5 ms at the median and 20 ms at the 99th percentile of the thread's CPU time,
// over tiles of zoom levels 12 to 14 (where the files' own samples are drawn) picked at random
// across the four files. The files are read once before the rounds, as a view reads them when
// it first shows them; a tile's time is its heights read, the relief worked out and its pixels
// filled. Beside it, a baseline in the same run: the tile's pixels filled with the nearest
// sample from the files' bytes in memory.
//
// Usage: bench_relief_tiles [tiles]   (default 400)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_folder.h"
#include "bench/cpu_timing.h"
#include "store/terrain/srtm_tiles.h"
#include "webmap/tiles/relief_tiles.h"

namespace {

using benchtiming::Percentile;
using benchtiming::ThreadCpuMs;

constexpr double kMedianLimitMs = 5;
constexpr double kP99LimitMs = 20;
constexpr int kSouth = 46, kWest = 10;

int16_t Height(double lat, double lon) {
    return static_cast<int16_t>(1500 + 700 * std::sin(lat * 40) * std::cos(lon * 31) +
                                250 * std::sin((lat + lon) * 230));
}

bool WriteTile(const std::string& path, int south, int west, std::vector<int16_t>* samples) {
    const int side = kSrtmSide1;
    std::vector<unsigned char> bytes(size_t{2} * side * side);
    samples->resize(size_t(side) * side);
    for (int row = 0; row < side; ++row) {
        const double lat = south + 1 - double(row) / (side - 1);
        for (int column = 0; column < side; ++column) {
            const int16_t h = Height(lat, west + double(column) / (side - 1));
            const size_t at = size_t(row) * side + column;
            (*samples)[at] = h;
            bytes[2 * at] = static_cast<unsigned char>(uint16_t(h) >> 8);
            bytes[2 * at + 1] = static_cast<unsigned char>(uint16_t(h) & 0xff);
        }
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

struct MapTile {
    int z, x, y;
};

double TileLatitude(int z, double y) {
    const double n = M_PI - 2.0 * M_PI * y / std::ldexp(1.0, z);
    return std::atan(std::sinh(n)) * 180.0 / M_PI;
}

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::max(10, std::atoi(argv[1])) : 400;
    const std::string folder = benchfolder::Make("bench_relief_tiles");
    if (folder.empty()) return 1;
    std::vector<std::vector<int16_t>> files;
    for (int south : {kSouth, kSouth + 1}) {
        for (int west : {kWest, kWest + 1}) {
            char name[32];
            std::snprintf(name, sizeof name, "/N%02dE%03d.hgt", south, west);
            files.emplace_back();
            if (!WriteTile(folder + name, south, west, &files.back())) return 1;
        }
    }

    // Tiles of zoom 12 to 14 wholly inside the four files.
    std::mt19937 random(131);
    std::vector<MapTile> tiles;
    while (tiles.size() < size_t(count)) {
        std::uniform_real_distribution<double> lat(kSouth + 0.05, kSouth + 1.95);
        std::uniform_real_distribution<double> lon(kWest + 0.05, kWest + 1.95);
        const int z = 12 + int(tiles.size() % 3);
        const double n = std::ldexp(1.0, z), phi = lat(random) * M_PI / 180.0;
        tiles.push_back({z, int((lon(random) + 180.0) / 360.0 * n),
                         int((1 - std::asinh(std::tan(phi)) / M_PI) / 2 * n)});
    }

    ReliefTiles relief(folder);
    OverlayPixels pixels;
    // Each file read once, as a view first showing it reads it.
    for (int south : {kSouth, kSouth + 1}) {
        for (int west : {kWest, kWest + 1}) {
            const int z = 12;
            const double n = std::ldexp(1.0, z), phi = (south + 0.5) * M_PI / 180.0;
            relief.Render(ReliefKind::kHillshade, z, int((west + 0.5 + 180.0) / 360.0 * n),
                          int((1 - std::asinh(std::tan(phi)) / M_PI) / 2 * n), &pixels);
        }
    }

    std::vector<double> ours[2], plain;
    size_t drawn = 0;
    for (const MapTile& t : tiles) {
        for (int kind = 0; kind < 2; ++kind) {
            const double start = ThreadCpuMs();
            const bool any = relief.Render(kind == 0 ? ReliefKind::kHillshade : ReliefKind::kSlope,
                                           t.z, t.x, t.y, &pixels);
            ours[kind].push_back(ThreadCpuMs() - start);
            drawn += any ? size_t(std::count_if(pixels.begin(), pixels.end(),
                                                [](uint32_t p) { return p != 0; }))
                         : 0;
        }
        // The baseline: each pixel's nearest sample from the bytes in memory.
        const double start = ThreadCpuMs();
        const double n = std::ldexp(1.0, t.z);
        std::vector<uint32_t> grey(256 * 256);
        for (int j = 0; j < 256; ++j) {
            const double lat = TileLatitude(t.z, t.y + (j + 0.5) / 256);
            for (int i = 0; i < 256; ++i) {
                const double lon = (t.x + (i + 0.5) / 256) / n * 360.0 - 180.0;
                const int south = int(std::floor(lat)), west = int(std::floor(lon));
                const auto& file = files[size_t((south - kSouth) * 2 + (west - kWest))];
                const size_t row = size_t((south + 1 - lat) * 3600 + 0.5);
                const size_t column = size_t((lon - west) * 3600 + 0.5);
                grey[size_t(j) * 256 + i] = uint32_t(file[row * kSrtmSide1 + column]) & 0xff;
            }
        }
        plain.push_back(ThreadCpuMs() - start);
        drawn += grey[0] == 0x1234;
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);

    bool pass = drawn > 0;
    const char* names[2] = {"hillshade", "slope classes"};
    const double plainMedian = Percentile(plain, 0.5);
    for (int kind = 0; kind < 2; ++kind) {
        const double median = Percentile(ours[kind], 0.5), p99 = Percentile(ours[kind], 0.99);
        std::printf(
            "%s: %zu tiles, median %.2f ms, 99th percentile %.2f ms (limits %.0f, %.0f); "
            "%.1f times the plain nearest-sample fill (median %.2f ms)\n",
            names[kind], ours[kind].size(), median, p99, kMedianLimitMs, kP99LimitMs,
            median / std::max(plainMedian, 1e-6), plainMedian);
        pass = pass && median < kMedianLimitMs && p99 < kP99LimitMs;
    }
    std::printf("%s\n", pass ? "PASS" : "FAIL");
    return pass ? 0 : 1;
}
