// Rebuilding the destination list of a project (what follows every project load, import and
// undo that brings a destination back or takes one away): the cost a destination with 10,000
// destinations against the cost a destination with 1,000, in the same process. The entries read
// their values by definition index, so the cost a destination should not grow with the
// project. The verdict takes the CPU times, which other programs on a busy machine do not
// inflate as much as the wall clock.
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

#include "bench/cpu_timing.h"
#include "panels/destination_db.h"
#include "platform/utf16.h"
#include "store/projects/event_trigger.h"
#include "store/projects/program_events.h"
#include "store/projects/project_manager.h"
#include "store/records/object_records.h"

namespace {

using benchtiming::Stopwatch;
using benchtiming::Timing;

const std::vector<std::u16string> kCategories = {u"default", u"Venues",         u"Restaurants",
                                                 u"Hotels",  u"Transportation", u"Others"};
const char16_t* const kTags[] = {u"food", u"Old Town", u"view", u"museum", u"harbour"};

// Adds destinations until the list holds count, each with a category, two of a few tags, a
// rating, a brief and a description, as users fill them in.
void GrowTo(int count) {
    DestinationDB& dests = DestinationDB::Instance();
    std::vector<DestEntry*> entries;
    for (int i = dests.ListEntries(entries); i < count; ++i) {
        const std::u16string n = platform::FromUtf8(std::to_string(i));
        const std::u16string tags = std::u16string(kTags[i % 5]) + u"," + kTags[(i + 2) % 5];
        dests.AddNew(u"Place " + n, kCategories[static_cast<size_t>(i % 6)], tags, i % 6,
                     u"Brief " + n, u"About place " + n, 47.0 + i * 1e-4, 8.5 + i * 1e-4);
    }
}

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
    DestinationDB::Instance().Init(kCategories, false);
    GrowTo(count);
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
    DestinationDB::Instance().Init(kCategories, false);
    Rebuild(1);  // the entries' memory made once, as a project open already does
    const Timing t = Rebuild(std::max(1, 200000 / size));
    manager.CloseActiveProject();
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
    char folder[] = "/tmp/bench-destination-reload-XXXXXX";
    if (!mkdtemp(folder)) return 1;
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

    const double fewEach = fewTime.cpu * 1e6 / small;
    const double manyEach = manyTime.cpu * 1e6 / large;
    std::printf("destination list rebuilt, a rebuild in the median of %d rounds\n", rounds);
    benchtiming::PrintLoad();
    std::printf("  destinations   wall        cpu        us a destination (cpu)\n");
    std::printf("  %12d   %7.4f s   %7.4f s   %7.2f\n", small, fewTime.wall, fewTime.cpu, fewEach);
    std::printf("  %12d   %7.4f s   %7.4f s   %7.2f\n", large, manyTime.wall, manyTime.cpu,
                manyEach);
    const double growth = manyEach / fewEach;
    const bool met = growth <= 1.5;
    std::printf("cost a destination, %d over %d: %.2f (target <= 1.5): %s\n", large, small, growth,
                met ? "met" : "MISSED");
    return met ? 0 : 2;
}
