// Rebuilding the destination list of a project (what follows every project load, import and
// undo that brings a destination back or takes one away): the cost a destination with 10,000
// destinations against the cost a destination with 1,000, in the same project and process. The
// entries read their values by definition index, so the cost a destination should not grow
// with the project. The verdict takes the CPU times, which other programs on a busy machine do
// not inflate.
//
// Usage: bench_destination_reload [rounds]   (default 5 rounds)
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/cpu_timing.h"
#include "bench/destination_bench.h"
#include "panels/destination_db.h"
#include "store/projects/event_trigger.h"
#include "store/projects/program_events.h"
#include "store/projects/project_manager.h"
#include "store/records/object_records.h"

namespace {

using benchtiming::Stopwatch;
using destbench::Timing;

// Rebuilds repeated times, each set off as an undo that brings a destination back sets it off.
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
    return total;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    char folder[] = "/tmp/bench-destination-reload-XXXXXX";
    if (!mkdtemp(folder)) return 1;
    if (!destbench::OpenProject(folder)) {
        std::filesystem::remove_all(folder);
        return 1;
    }
    DestinationDB& dests = DestinationDB::Instance();

    const int small = 1000;
    const int large = 10000;
    destbench::GrowTo(small);
    const Timing few = destbench::BestOfRounds(rounds, small, Rebuild);
    destbench::GrowTo(large);
    const Timing many = destbench::BestOfRounds(rounds, large, Rebuild);
    std::vector<DestEntry*> entries;
    const int listed = dests.ListEntries(entries);
    CProjectMgr::g_PrjMgr().CloseActiveProject();
    std::filesystem::remove_all(folder);
    if (few.cpu < 0 || many.cpu < 0 || listed != large) {
        std::fprintf(stderr, "a rebuild failed\n");
        return 1;
    }

    char title[80];
    std::snprintf(title, sizeof title,
                  "destination list rebuilt, a rebuild in the best of %d rounds", rounds);
    const bool met = destbench::ReportGrowth(title, small, few, large, many, 1.5);
    return met ? 0 : 2;
}
