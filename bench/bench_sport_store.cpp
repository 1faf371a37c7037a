// The sport store of ten years of daily use: 3,650 activities (one a day, three sport types, each
// over a track of a project of its own, with its statistics and a note) and 3,650 daily records
// (weight, heart rate and a diary line), saved.
//
// Opening the store (its database opened, every user, activity, daily record and piece of
// equipment loaded, the statistics found up to date) costs at most three times opening the same
// database with the project document alone (wivProjectDoc_C): the store's own work over the
// records stays within twice what reading them costs.
//
// A save after one changed note costs at most twice committing that one change alone on the same
// database: a save writes what changed, not every record of ten years again.
//
// Both sides run one after the other in each round, and each verdict takes the median CPU time
// of the rounds, which other programs on a busy machine do not inflate.
//
// Usage: bench_sport_store [rounds]   (default 7)
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/bench_folder.h"
#include "bench/cpu_timing.h"
#include "bench/daily_activities.h"
#include "bench/long_track_project.h"
#include "bench/workspace_bench.h"
#include "sport/log/sport_db.h"
#include "store/projects/project_db.h"
#include "store/projects/project_doc.h"

namespace {

using benchtiming::Stopwatch;
using benchtiming::Timing;
using longtrack::U16;

constexpr int kDays = 3650;

// The store of the workspace with its user, activities and daily records, saved and closed.
bool MakeStore(const std::string& folder) {
    dailyactivities::DailyActivities made;
    return made.Make(folder, kDays, [&made](int i, CSportTrack* activity, uint64_t start) {
        activity->SetNote(u"Along the river, " + U16(std::to_string(i % 17)) + u" km of it");
        auto record = std::make_unique<CDateRecord>();
        FileTimeToSportDate(record->date, static_cast<uint32_t>(start),
                            static_cast<uint32_t>(start >> 32));
        record->weight = 70 + (i % 40) * 0.25;
        record->heartRate = 52 + i % 9;
        record->diary = u"slept well";
        return made.user->PutDailyRecord(std::move(record)) != nullptr;
    }) && made.store.Save();
}

// The store opened as the program opens it at start-up.
Timing OpenStore(const std::string& folder) {
    CSportDB store;
    const Stopwatch watch;
    const bool opened = store.OpenWorkspace(U16(folder + "/ws")) == kSportOpenOk;
    const Timing t = watch.Stop();
    const CSportUser* user = opened ? store.GetActiveUser() : nullptr;
    const bool whole = user && user->GetActivities().size() == kDays;
    return whole ? t : Timing{};
}

// The same database opened by the project document alone.
Timing OpenDocument(const std::u16string& projectFolder) {
    wivProjectDoc_C doc;
    const Stopwatch watch;
    wivProjectDB* db = doc.Open(projectFolder.c_str());
    const Timing t = watch.Stop();
    return db && db->IsOpen() ? t : Timing{};
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const std::string made = benchfolder::Make("bench-sport-store");
    if (made.empty()) return 1;
    const std::string folder = made;
    bool ok = benchworkspace::Open(folder) && MakeStore(folder);
    if (!ok) std::fprintf(stderr, "the sport store could not be made\n");

    Timing open, openBaseline, save, saveBaseline;
    std::u16string projectFolder;
    {
        // Where the store keeps its project, as the store itself names it.
        CSportDB store;
        ok = ok && store.OpenWorkspace(U16(folder + "/ws")) == kSportOpenOk;
        if (ok) projectFolder = store.GetDBFolder() + u"_SportProjIndex_/";
    }
    ok = ok && benchtiming::MedianOfRounds(
                   rounds, [&] { return OpenStore(folder); },
                   [&] { return OpenDocument(projectFolder); }, open, openBaseline);

    if (ok) {
        CSportDB store;
        ok = store.OpenWorkspace(U16(folder + "/ws")) == kSportOpenOk && store.GetActiveUser();
        CSportTrack* activity = ok ? store.GetActiveUser()->GetActivities()[kDays / 2] : nullptr;
        int note = 0;
        // One changed note, then the save; one changed note, then only the commit.
        const auto changeNote = [&] {
            activity->SetNote(u"Rain in the afternoon, round " + U16(std::to_string(++note)));
        };
        ok =
            ok && benchtiming::MedianOfRounds(
                      rounds,
                      [&] {
                          changeNote();
                          const Stopwatch watch;
                          return store.Save() ? watch.Stop() : Timing{};
                      },
                      [&] {
                          changeNote();
                          const Stopwatch watch;
                          return wivProjectDB_Commit(store.GetDatabase()) ? watch.Stop() : Timing{};
                      },
                      save, saveBaseline);
        ok = ok && store.GetActiveUser()->GetActivities()[kDays / 2]->GetNote() ==
                       u"Rain in the afternoon, round " + U16(std::to_string(note));
    }
    std::filesystem::remove_all(folder);
    if (!ok) {
        std::fprintf(stderr, "a run failed\n");
        return 1;
    }
    std::printf("%d activities and %d daily records, median of %d rounds\n", kDays, kDays, rounds);
    benchtiming::PrintLoad();
    std::printf("\nOpening the sport store against opening its database as a project:\n");
    const bool openOk = benchtiming::ReportRatio("store", open, openBaseline, 3.0);
    std::printf("\nA save after one changed note against committing that change alone:\n");
    std::printf("(save %.0f us, commit %.0f us of cpu)\n", save.cpu * 1e6, saveBaseline.cpu * 1e6);
    const bool saveOk = benchtiming::ReportRatio("save", save, saveBaseline, 2.0);
    return openOk && saveOk ? 0 : 1;
}
