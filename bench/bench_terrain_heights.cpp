// Terrain heights and the climb of a 1,000,000-point track: the heights under every point from
// the four 1 arc-second SRTM tiles it crosses (the files in the system's cache: read once before
// the rounds), each round starting with no tile read, within 1 s; and the climb of the track's
// heights with the hysteresis within 50 ms. Each beside a baseline run in the same process on the
// same data: the tiles' bytes read whole with a plain nearest-sample look-up a point, and a plain
// sum of the rises between points. The verdict takes the best round's CPU time, which other
// programs on a busy machine do not inflate.
//
// Usage: bench_terrain_heights [rounds]   (default 5)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/cpu_timing.h"
#include "platform/temp_folder.h"
#include "platform/utf16.h"
#include "store/terrain/terrain_heights.h"
#include "store/values/track_figures.h"

namespace {

constexpr size_t kPoints = 1000000;
constexpr double kHeightsLimit = 1.0;  // seconds
constexpr double kClimbLimit = 0.05;   // seconds

// A tile of hills: heights between 500 and 2500 m, smooth at the scale of a sample.
bool WriteTile(const std::string& path, int south, int west) {
    const int side = kSrtmSide1;
    std::vector<unsigned char> bytes(size_t{2} * side * side);
    for (int row = 0; row < side; ++row) {
        const double lat = south + 1 - double(row) / (side - 1);
        for (int column = 0; column < side; ++column) {
            const double lon = west + double(column) / (side - 1);
            const auto h =
                static_cast<int16_t>(1500 + 700 * std::sin(lat * 40) + 300 * std::cos(lon * 55));
            const size_t at = 2 * (size_t(row) * side + column);
            bytes[at] = static_cast<unsigned char>(uint16_t(h) >> 8);
            bytes[at + 1] = static_cast<unsigned char>(uint16_t(h) & 0xff);
        }
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

// A ride over the four tiles, a point a second at about 9 m/s: up and down across the tiles'
// north and south halves, drifting east and west across their east and west halves.
std::vector<wivGeoPos> Ride() {
    std::vector<wivGeoPos> ride(kPoints);
    for (size_t i = 0; i < kPoints; ++i) {
        const double t = static_cast<double>(i);
        const double lat = 47 + 0.98 * std::sin(t * 2 * M_PI / 50000);
        const double lon = 11 + 0.98 * std::sin(t * 2 * M_PI / 333333) + 0.002 * std::sin(t / 90);
        wivGeoPos_Set(ride[i], lon, lat, 0);
    }
    return ride;
}

// The baseline of the heights: the four files read whole, then each point's nearest sample.
double PlainLookUp(const std::string& folder, const std::vector<wivGeoPos>& ride) {
    std::vector<std::vector<unsigned char>> tiles;
    for (const char* name : {"N46E010.hgt", "N46E011.hgt", "N47E010.hgt", "N47E011.hgt"}) {
        FILE* file = std::fopen((folder + "/" + name).c_str(), "rb");
        std::vector<unsigned char> bytes(size_t{2} * kSrtmSide1 * kSrtmSide1);
        if (!file || std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) std::exit(1);
        std::fclose(file);
        tiles.push_back(std::move(bytes));
    }
    double sum = 0;
    for (const wivGeoPos& p : ride) {
        const int south = int(std::floor(p.lat)), west = int(std::floor(p.lon));
        const auto& tile = tiles[size_t((south - 46) * 2 + (west - 10))];
        const size_t row = size_t((south + 1 - p.lat) * 3600 + 0.5);
        const size_t column = size_t((p.lon - west) * 3600 + 0.5);
        const size_t at = 2 * (row * kSrtmSide1 + column);
        sum += int16_t(tile[at] << 8 | tile[at + 1]);
    }
    return sum;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::string folder = platform::ToUtf8(platform::MakeUniqueTempFolder());
    if (folder.empty()) return 1;
    for (int south : {46, 47}) {
        for (int west : {10, 11}) {
            char name[32];
            std::snprintf(name, sizeof name, "/N%02dE%03d.hgt", south, west);
            if (!WriteTile(folder + name, south, west)) return 1;
        }
    }
    const std::vector<wivGeoPos> ride = Ride();
    PlainLookUp(folder, ride);  // the files into the system's cache

    TerrainHeights& terrain = TerrainHeights::Instance();
    std::vector<double> heights;
    double checksum = 0;
    const benchtiming::Timing ours = benchtiming::BestOf(rounds, [&] {
        terrain.SetSrtmFolder(folder);  // no tile read yet
        heights = terrain.HeightsAt(ride);
        return true;
    });
    const benchtiming::Timing plain = benchtiming::BestOf(rounds, [&] {
        checksum += PlainLookUp(folder, ride);
        return true;
    });
    const size_t none = size_t(
        std::count_if(heights.begin(), heights.end(), [](double h) { return std::isnan(h); }));

    // The climb of the ride's heights.
    std::vector<TrackSample> samples(kPoints);
    for (size_t i = 0; i < kPoints; ++i) {
        samples[i].pos = ride[i];
        samples[i].pos.alt = heights[i];
    }
    double ascent = 0, rises = 0;
    const benchtiming::Timing climb = benchtiming::BestOf(rounds, [&] {
        ascent = ComputeTrackClimb(samples.data(), samples.size(), false).ascent;
        return true;
    });
    const benchtiming::Timing sum = benchtiming::BestOf(rounds, [&] {
        rises = 0;
        for (size_t i = 1; i < kPoints; ++i)
            rises += std::max(0.0, samples[i].pos.alt - samples[i - 1].pos.alt);
        return true;
    });
    std::filesystem::remove_all(folder);

    std::printf(
        "heights of %zu points from four 1\" SRTM tiles: CPU %.3f s (limit %.1f s), wall "
        "%.3f s; plain read and look-up CPU %.3f s, ratio %.2f; %zu points without a "
        "height (check %.0f)\n",
        kPoints, ours.cpu, kHeightsLimit, ours.wall, plain.cpu, ours.cpu / plain.cpu, none,
        checksum);
    std::printf(
        "climb of %zu points: CPU %.1f ms (limit %.0f ms), wall %.1f ms; plain sum of "
        "rises CPU %.1f ms, ratio %.2f; ascent %.0f m, sum of rises %.0f m\n",
        kPoints, climb.cpu * 1e3, kClimbLimit * 1e3, climb.wall * 1e3, sum.cpu * 1e3,
        climb.cpu / sum.cpu, ascent, rises);
    const bool pass = ours.cpu <= kHeightsLimit && climb.cpu <= kClimbLimit && none == 0;
    std::printf("%s\n", pass ? "PASS" : "FAIL");
    return pass ? 0 : 2;
}
