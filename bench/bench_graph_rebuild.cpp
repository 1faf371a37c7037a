// The tracker's profile chart rebuilt from a recorded track of 1,000,000 points against one of
// 10,000 points (the baseline), per point: the long track is rebuilt once a run, the short one a
// hundred times, so both sides handle a million points. Each chart is painted once before the
// runs, as its pane does when it is shown; the runs are the rebuilds after changes, which reuse
// the chart's arrays. The rebuild reads the line once and
// gets every point's record with it, so a point costs at most 1.3 times as much on the long
// side (its arrays lie in more memory); a query per point, or a walk of the line per photo or
// per sample, would make the long side cost far more than the short one per point.
//
// Usage: bench_graph_rebuild [rounds]   (default 7)
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "areamap/graph_model.h"
#include "areamap/graph_series.h"
#include "areamap/photo_graph_rebuild.h"
#include "bench/bench_folder.h"
#include "bench/cpu_timing.h"
#include "bench/long_track_project.h"
#include "store/objects/line.h"
#include "store/projects/project_db.h"
#include "store/records/object_records.h"

namespace {

constexpr uint32_t kLong = 1000000;
constexpr uint32_t kShort = 10000;
constexpr GraphRect kPlot{45, 35, 1045, 335};

// A track with the chart that shows it: the chart lives as long as its pane, and rebuilds after
// every change into the arrays of the rebuild before.
struct Track {
    wivProjectDB db;
    wivLine_C* line = nullptr;
    GraphModel model{0};
};

bool Open(Track& track, const std::string& file, uint32_t n) {
    if (longtrack::WriteRecordedProject(file, n).wall < 0) return false;
    if (!wivProjectDB_Open(&track.db, longtrack::U16(file).c_str())) return false;
    wivObjList lines;
    if (wivProjectDB_ListLines(&track.db, lines, nullptr, true) < 1) return false;
    auto* head = lines.GetHeadPosition();
    track.line = static_cast<wivLine_C*>(lines.GetNext(head));
    if (!track.line) return false;
    GraphModel& model = track.model;
    model.SetAxisSeries(0, kSeriesSpeed);
    model.SetAxisSeries(1, kSeriesAltitude);
    model.SetPlotRect(kPlot);
    model.SetLine(track.line);
    model.ResetXRange();
    RebuildPhotoGraph(model);  // the first paint, which the pane does once
    return true;
}

// Rebuilds the chart of the track the times given, as the chart's paint does after a change.
benchtiming::Timing Rebuild(Track& track, int times, size_t& samples) {
    GraphModel& model = track.model;
    samples = 0;
    const benchtiming::Stopwatch watch;
    for (int i = 0; i < times; ++i) {
        model.MarkDirty();
        RebuildPhotoGraph(model);
        samples += model.Samples().size();
    }
    return watch.Stop();
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 7;
    const std::string made = benchfolder::Make("bench-graph-rebuild");
    if (made.empty()) return 1;
    const std::string folder = made;
    Track longTrack, shortTrack;
    if (!Open(longTrack, folder + "/long.poi", kLong) ||
        !Open(shortTrack, folder + "/short.poi", kShort)) {
        std::fprintf(stderr, "the tracks could not be made\n");
        std::filesystem::remove_all(folder);
        return 1;
    }
    size_t longSamples = 0, shortSamples = 0;
    benchtiming::Timing best, baseline;
    const bool ran = benchtiming::BestOfRounds(
        rounds, [&] { return Rebuild(longTrack, 1, longSamples); },
        [&] { return Rebuild(shortTrack, kLong / kShort, shortSamples); }, best, baseline);
    std::filesystem::remove_all(folder);
    if (!ran) return 1;
    if (longSamples != kLong || shortSamples != kLong) {
        std::fprintf(stderr, "samples: %zu and %zu, expected %u each\n", longSamples, shortSamples,
                     kLong);
        return 1;
    }
    std::printf("rebuilds of 1 x %u and %u x %u points, best of %d rounds\n", kLong, kLong / kShort,
                kShort, rounds);
    return benchtiming::ReportRatio("1M pts", best, baseline, 1.3) ? 0 : 1;
}
