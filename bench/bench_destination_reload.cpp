// Rebuilding the destination list of a project (what follows every project load, import and
// undo that brings a destination back or takes one away): the cost a destination with 10,000
// destinations against the cost a destination with 1,000, in the same process. The entries read
// their values by definition index, so the cost a destination should not grow with the
// project: at most one and a half times, for the larger project's memory. The verdict takes the CPU
// times, which other programs on a busy machine do not inflate as much as the wall clock.
//
// Each side has a project of its own; the two take turns, round by round, so that a change of
// the machine's load meets both, and the verdict takes the median of the rounds.
//
// Usage: bench_destination_reload [rounds]   (default 11 rounds)
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_folder.h"
#include "bench/cpu_timing.h"
#include "bench/destination_bench.h"
#include "panels/destination_db.h"
#include "platform/utf16.h"
#include "store/projects/event_trigger.h"
#include "store/projects/program_events.h"
#include "store/projects/project_manager.h"
#include "store/records/object_records.h"

namespace {

using benchtiming::Stopwatch;
using destbench::Timing;

// Rebuilds repeated times, each set off as an undo that brings a destination back sets it off;
// the time a rebuild.
Timing Rebuild(int repeats) {
    DestinationDB& dests = DestinationDB::Instance();
    Timing total{0, 0};
    for (int i = 0; i < repeats; ++i) {
        std::vector<DestEntry*> entries;
        dests.ListEntries(entries);
        wivPOI_C* poi = entries.empty() ? nullptr : entries.front()->GetPoi();
        if (!poi) return {-1, -1};
        CEventTrigger::Instance().Fire(kAnonymousSender, EvtDBModified{kDBModPOIAdded, poi});
        const Stopwatch watch;
        dests.Reload(false);
        const Timing t = watch.Stop();
        total = {total.wall + t.wall, total.cpu + t.cpu};
    }
    return {total.wall / repeats, total.cpu / repeats};
}

// A project of the workspace holding count destinations, made and closed.
bool MakeProject(std::u16string name, int count) {
    CProjectMgr& manager = CProjectMgr::g_PrjMgr();
    int32_t code = 0;
    if (!manager.CreateNewProject(name, code, true)) return false;
    DestinationDB::Instance().Init(destbench::Categories(), false);
    destbench::GrowTo(count);
    std::vector<DestEntry*> entries;
    const bool ok =
        DestinationDB::Instance().ListEntries(entries) == count && manager.SaveActiveProject() == 0;
    manager.CloseActiveProject();
    return ok;
}

// One round of a side: its project opened, its list rebuilt so often that both sides handle
// about the same number of destinations, long enough for the clock, and closed again.
Timing Round(const std::u16string& name, int size) {
    CProjectMgr& manager = CProjectMgr::g_PrjMgr();
    std::u16string open = name;
    int32_t code = 0;
    if (!manager.OpenProject(open, code)) return {-1, -1};
    DestinationDB::Instance().Init(destbench::Categories(), false);
    Rebuild(1);  // the entries' memory made once, as a project open already does
    const Timing t = Rebuild(std::max(1, 200000 / size));
    manager.CloseActiveProject();
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
    const std::string folder = benchfolder::Make("bench-destination-reload");
    if (folder.empty()) return 1;
    CProjectMgr& manager = CProjectMgr::g_PrjMgr();
    manager.InitWorkspace(platform::FromUtf8(std::string(folder) + "/program"));
    const int small = 1000;
    const int large = 10000;
    const std::u16string few = u"Few", many = u"Many";
    if (manager.SetWorkspacePath(platform::FromUtf8(std::string(folder) + "/ws")) != 0 ||
        !MakeProject(few, small) || !MakeProject(many, large)) {
        std::fprintf(stderr, "no project\n");
        std::filesystem::remove_all(folder);
        return 1;
    }
    // The two projects take turns, so that the machine's load meets both sides alike; the
    // median of the rounds is the verdict's.
    Timing fewTime, manyTime;
    const bool ran = benchtiming::MedianOfRounds(
        rounds, [&] { return Round(many, large); }, [&] { return Round(few, small); }, manyTime,
        fewTime);
    std::filesystem::remove_all(folder);
    if (!ran) {
        std::fprintf(stderr, "a rebuild failed\n");
        return 1;
    }

    char title[96];
    std::snprintf(title, sizeof title,
                  "destination list rebuilt, a rebuild in the median of %d rounds", rounds);
    benchtiming::PrintLoad();
    const bool met = destbench::ReportGrowth(title, small, fewTime, large, manyTime, 1.5);
    return met ? 0 : 2;
}
