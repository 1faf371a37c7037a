// Filling the track list with the 1,000 tracks of a project: the track list's grid (names,
// check boxes, styles) and the select-track grid the track export offers them in (names, start
// and end times, lengths). Timed on tracks of 500 points each against the same fill on tracks
// of 2 points each (the baseline), both projects made by the store and opened again in the
// same process. Times and lengths come from what the store keeps of each track, so the fill
// costs about the same on both, at most one and a half times; walking the tracks would cost far
// more on the long ones.
//
// Usage: bench_track_list_fill [rounds]   (default 5; a round fills both grids 10 times)
#include <unistd.h>

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "bench/bench_folder.h"
#include "bench/cpu_timing.h"
#include "bench/long_track_project.h"
#include "bench/workspace_bench.h"
#include "panels/ui/select_track_dlg.h"
#include "panels/ui/track_grids.h"
#include "store/projects/project_db.h"
#include "store/projects/project_manager.h"
#include "store/records/object_records.h"

namespace {

using benchtiming::Stopwatch;
using benchtiming::Timing;

constexpr uint32_t kTracks = 1000;
constexpr int kFills = 10;

// The project of the name with the tracks of n points each, saved, closed and opened again as
// the user opens it; false when that fails.
bool MakeAndOpen(const std::u16string& name, uint32_t n) {
    CProjectMgr& manager = CProjectMgr::g_PrjMgr();
    if (!benchworkspace::NewProject(name) ||
        !longtrack::WriteTracks(manager.GetActiveDB(), kTracks, n) ||
        manager.SaveActiveProject() != 0 || manager.CloseActiveProject() != 0)
        return false;
    int32_t code = 0;
    return manager.OpenProject(name, code) != nullptr;
}

// Fills both grids kFills times; -1 when a grid does not show every track.
Timing Fill() {
    wivObjList lines;
    wivProjectDB_ListLines(CProjectMgr::g_PrjMgr().GetActiveDB(), lines, nullptr, true);
    std::vector<wivLine_C*> tracks;
    for (auto* pos = lines.GetHeadPosition(); pos;)
        tracks.push_back(static_cast<wivLine_C*>(lines.GetNext(pos)));
    CTrackObjGridListWnd list;
    CSelTrackGridListWnd select(nullptr);
    const Stopwatch watch;
    for (int i = 0; i < kFills; ++i) {
        list.Fill();
        select.Fill(tracks);
    }
    const Timing t = watch.Stop();
    const bool whole = list.GetModel()->rowCount() == static_cast<int>(kTracks) &&
                       select.model()->rowCount() == static_cast<int>(kTracks);
    return whole ? t : Timing{};
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::string folder = benchfolder::Make("bench-track-list-fill");
    if (folder.empty()) return 1;
    Timing best[2];
    const struct {
        const char16_t* name;
        uint32_t points;
    } sides[] = {{u"Long", 500}, {u"Short", 2}};
    bool ok = benchworkspace::Open(folder);
    for (int side = 0; side < 2 && ok; ++side) {
        ok = MakeAndOpen(sides[side].name, sides[side].points);
        best[side] = {1e30, 1e30};
        for (int r = 0; r < rounds && ok; ++r) {
            const Timing t = Fill();
            ok = t.cpu >= 0;
            best[side] = {std::min(best[side].wall, t.wall), std::min(best[side].cpu, t.cpu)};
        }
        CProjectMgr::g_PrjMgr().CloseActiveProject();
    }
    std::filesystem::remove_all(folder);
    if (!ok) {
        std::fprintf(stderr, "a project or a fill failed\n");
        return 1;
    }
    std::printf(
        "track list and select-track grids filled with %u tracks %d times, the best of %d "
        "rounds\n(ours: 500 points a track; baseline: 2 points a track)\n",
        kTracks, kFills, rounds);
    return benchtiming::ReportRatio("ours", best[0], best[1], 1.5) ? 0 : 2;
}
