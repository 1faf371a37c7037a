// Removing track points: 1,000 points of a recorded track of a million points removed in one
// removeObject call with the map at a zoom level, against one computation of that line's zoom
// levels in the same process. The removal must cost at most twice the levels: the points hidden
// around each one are found within its own leaves of the line's segment tree, and the levels
// are computed once for the line at the end of the call, not after each point. Each round is
// undone before the next.
//
// Usage: bench_map_edits [points [rounds [zoom]]]   (default 1000000 points, 3 rounds, zoom 17)
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/map_viewport_link.h"
#include "app/track_cmd_object.h"
#include "app/undo_manager.h"
#include "bench/bench_folder.h"
#include "bench/cpu_timing.h"
#include "bench/long_track_project.h"
#include "store/objects/line.h"
#include "store/objects/waypoint.h"
#include "store/projects/project_db.h"
#include "store/projects/project_manager.h"
#include "store/records/object_records.h"
#include "store/records/object_store.h"

namespace {

constexpr size_t kRemoved = 1000;

struct Viewport : MapViewportLink_A {
    int32_t GetZoomLevel() override { return zoom; }
    wivPoint GeoToPixel(double, double) override { return wivPoint{}; }
    int32_t zoom = 17;
};

// Points spread evenly over the line, neither its first nor its last.
std::vector<wivObject_C*> SpreadPoints(const wivLine_C* line, size_t count, size_t* total) {
    std::vector<wivWayPoint_C*> chain;
    for (wivWayPoint_C* wp = wivLine_GetFirstWayPoint(line); wp;
         wp = wivWayPoint_GetNext(wp, kLevelNone)) {
        chain.push_back(wp);
    }
    *total = chain.size();
    std::vector<wivObject_C*> picked;
    const size_t step = chain.size() / (count + 1);
    for (size_t i = 1; i <= count && step > 0; ++i) picked.push_back(chain[i * step]);
    return picked;
}

}  // namespace

int main(int argc, char** argv) {
    const uint32_t n =
        argc > 1 ? static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 10)) : 1000000u;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
    Viewport viewport;
    viewport.zoom = argc > 3 ? std::atoi(argv[3]) : 17;
    const std::string folder = benchfolder::Make("bench-map-edits");
    if (folder.empty()) return 1;
    const std::string root = folder;

    // A project of the workspace whose database is the long track.
    CProjectMgr& mgr = CProjectMgr::g_PrjMgr();
    std::filesystem::create_directories(root + "/program");
    mgr.InitWorkspace(longtrack::U16(root + "/program"));
    std::u16string name = u"Long";
    int32_t result = 0;
    bool ok = mgr.SetWorkspacePath(longtrack::U16(root + "/ws")) == 0 &&
              mgr.CreateNewProject(name, result, false) && mgr.CloseActiveProject() == 0 &&
              longtrack::WriteRecordedProject(root + "/ws/Long/ulvouser.poi", n).wall >= 0 &&
              mgr.OpenProject(name, result);
    wivLine_C* line =
        ok ? static_cast<wivLine_C*>(wivStore_FirstObject(mgr.GetActiveDB()->GetStore(), kKindLine))
           : nullptr;
    SetMapViewportLink(&viewport);

    double removal = 1e30, levels = 1e30;
    size_t taken = 0;
    for (int r = 0; r < rounds && line; ++r) {
        const benchtiming::Stopwatch levelWatch;
        wivLine_ComputeLevels(line);
        levels = std::min(levels, levelWatch.Stop().cpu);

        size_t before = 0, after = 0;
        std::vector<wivObject_C*> points = SpreadPoints(line, kRemoved, &before);
        const benchtiming::Stopwatch removalWatch;
        ok = ok && trackCmdObj_C::Instance()->RemoveObjects(points)->status == 1;
        removal = std::min(removal, removalWatch.Stop().cpu);
        SpreadPoints(line, kRemoved, &after);
        taken = before - after;
        ok = ok && UndoMgr_Undo()->status == 1;
        SpreadPoints(line, kRemoved, &after);
        ok = ok && after == before;
    }
    SetMapViewportLink(nullptr);
    mgr.CloseActiveProject();
    std::filesystem::remove_all(root);
    if (!ok || !line) {
        std::fprintf(stderr, "a run failed\n");
        return 1;
    }
    std::printf("points: %u, zoom %d, best CPU time of %d rounds\n", n, viewport.zoom, rounds);
    std::printf("removing %zu points (%zu with the hidden points around them): %.3f s\n", kRemoved,
                taken, removal);
    std::printf("zoom levels of the line once: %.3f s\n", levels);
    std::printf("ratio %.2f (target <= 2)\n", removal / levels);
    return removal / levels <= 2.0 ? 0 : 2;
}
