// The track point nearest to the cursor on the web map: time per query on a track of
// 1,000,000 points against the same queries on a track of 10,000 points (the baseline), both
// written by the store and opened as projects in the same process. The points lie equally dense
// on both tracks, so a query that goes down the segment tree by boxes costs about the same on
// both, at most twice (the long track's deeper tree and memory); one that scans the track would
// cost a hundred times more on the long one.
//
// Usage: bench_nearest_track_point [rounds]   (default 3; each round times 20,000 queries a side)
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "bench/bench_folder.h"
#include "bench/cpu_timing.h"
#include "bench/long_track_project.h"
#include "store/projects/project_db.h"
#include "webmap/map_viewport.h"
#include "webmap/nearest_track_point.h"

namespace {

constexpr int kQueries = 20000;

struct OpenTrack {
    wivProjectDB db;
    uint32_t points = 0;
};

bool Open(OpenTrack& track, const std::string& path, uint32_t n) {
    if (longtrack::WriteProject(path, n).wall < 0) return false;
    const std::u16string wpath = longtrack::U16(path);
    track.points = n;
    return wivProjectDB_Open(&track.db, wpath.c_str());
}

// Queries at random points along the track (the writer's positions), a few pixels off, at
// zoom 16 with the view centred on each; false when a query near the track found nothing.
benchtiming::Timing Queries(OpenTrack& track, int& found) {
    std::mt19937 rng(11);
    std::uniform_int_distribution<uint32_t> index(1, track.points);
    std::uniform_real_distribution<double> offset(-4e-5, 4e-5);
    MapViewport viewport;
    found = 0;
    const benchtiming::Stopwatch watch;
    for (int q = 0; q < kQueries; ++q) {
        const uint32_t i = index(rng);
        const double lon = 8.0 + i * 1e-6 + offset(rng);
        const double lat = 47.0 + i * 5e-7 + offset(rng);
        viewport.SetView(lon, lat, 16, 800, 600);
        if (FindNearestTrackPoint(&track.db, viewport, lat, lon)) ++found;
    }
    return watch.Stop();
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
    const std::string folder = benchfolder::Make("bench-nearest");
    if (folder.empty()) return 1;
    OpenTrack longTrack, shortTrack;
    const bool opened = Open(longTrack, std::string(folder) + "/long.poi", 1000000u) &&
                        Open(shortTrack, std::string(folder) + "/short.poi", 10000u);
    if (!opened) {
        std::fprintf(stderr, "the projects could not be written or opened\n");
        std::filesystem::remove_all(folder);
        return 1;
    }
    int foundLong = 0, foundShort = 0;
    benchtiming::Timing best, baseline;
    const bool ok = benchtiming::BestOfRounds(
        rounds, [&] { return Queries(longTrack, foundLong); },
        [&] { return Queries(shortTrack, foundShort); }, best, baseline);
    std::filesystem::remove_all(folder);
    if (!ok) return 1;
    std::printf("%d queries a side, best of %d rounds; points found: %d and %d\n", kQueries, rounds,
                foundLong, foundShort);
    if (foundLong < kQueries / 2 || foundShort < kQueries / 2) {
        std::fprintf(stderr, "queries next to the track found too few points\n");
        return 1;
    }
    return benchtiming::ReportRatio("1M pts", best, baseline, 2.0) ? 0 : 1;
}
