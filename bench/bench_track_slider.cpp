// The point under the track list's slider: time per playback tick on a track of 1,000,000
// points against the same ticks on a track of 10,000 points (the baseline), both written by the
// store and opened as projects in the same process. A tick finds the leaf of the segment tree
// by time and walks that leaf only, so it costs about the same on both tracks, at most twice
// (the long track's deeper tree and memory); walking the track would cost a hundred times more
// on the long one.
//
// Usage: bench_track_slider [rounds]   (default 3; each round times 20,000 ticks a side)
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "bench/bench_folder.h"
#include "bench/cpu_timing.h"
#include "bench/long_track_project.h"
#include "panels/track_timeline.h"
#include "store/objects/line.h"
#include "store/objects/waypoint.h"
#include "store/projects/project_db.h"
#include "store/records/object_records.h"

namespace {

constexpr int kTicks = 20000;

struct OpenTrack {
    wivProjectDB db;
    TrackTimeline timeline;
};

bool Open(OpenTrack& track, const std::string& path, uint32_t n) {
    if (longtrack::WriteProject(path, n).wall < 0) return false;
    const std::u16string wpath = longtrack::U16(path);
    if (!wivProjectDB_Open(&track.db, wpath.c_str())) return false;
    wivObjList lines;
    if (wivProjectDB_ListLines(&track.db, lines, nullptr, true) < 1) return false;
    auto* head = lines.GetHeadPosition();
    auto* line = static_cast<wivLine_C*>(lines.GetNext(head));
    // The writer gives the line no start time; the track import takes its first point's.
    uint32_t high = 0, low = 0;
    if (!wivWayPoint_GetLogData(wivLine_GetFirstWayPoint(line), &high, &low, nullptr)) return false;
    wivLine_SetStartTime(line, high, low);
    track.timeline.SetTrack(line);
    return track.timeline.HasSpan();
}

// Ticks at random positions; found counts those that found a point.
benchtiming::Timing Ticks(OpenTrack& track, int& found) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> position(0, TrackTimeline::kRange);
    found = 0;
    const benchtiming::Stopwatch watch;
    for (int t = 0; t < kTicks; ++t) {
        if (track.timeline.FindPointAtPosition(position(rng))) ++found;
    }
    return watch.Stop();
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
    const std::string folder = benchfolder::Make("bench-slider");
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
        rounds, [&] { return Ticks(longTrack, foundLong); },
        [&] { return Ticks(shortTrack, foundShort); }, best, baseline);
    std::filesystem::remove_all(folder);
    if (!ok) return 1;
    std::printf("%d ticks a side, best of %d rounds; points found: %d and %d\n", kTicks, rounds,
                foundLong, foundShort);
    if (foundLong != kTicks || foundShort != kTicks) {
        std::fprintf(stderr, "a tick found no point on a track without gaps\n");
        return 1;
    }
    return benchtiming::ReportRatio("1M pts", best, baseline, 2.0) ? 0 : 1;
}
