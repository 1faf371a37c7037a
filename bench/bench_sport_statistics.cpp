// The sport log's work on tracks. First, an activity's statistics computed from a recorded
// track of 1,000,000 points against the track profile of that line alone (the baseline): the
// statistics build that profile once and walk the points and the profile once each more, so
// they may cost at most twice the profile. Second, tracks becoming activities with 3,650
// activities stored against 100 stored (the baseline), per track: nothing done per track may
// grow with the activities there are (at most one and a half times).
//
// Usage: bench_sport_statistics [rounds]   (default 3)
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_folder.h"
#include "bench/cpu_timing.h"
#include "bench/long_track_project.h"
#include "platform/utf16.h"
#include "sport/log/sport_db.h"
#include "store/objects/line.h"
#include "store/objects/waypoint.h"
#include "store/projects/project_db.h"
#include "store/projects/project_lookups.h"
#include "store/projects/project_manager.h"
#include "store/projects/track_line.h"
#include "store/records/object_records.h"

namespace {

constexpr uint32_t kLong = 1000000;
constexpr int kBatch = 50;

wivLine_C* FirstLine(wivProjectDB& db) {
    wivObjList lines;
    if (wivProjectDB_ListLines(&db, lines, nullptr, true) < 1) return nullptr;
    auto* head = lines.GetHeadPosition();
    return static_cast<wivLine_C*>(lines.GetNext(head));
}

// A track of the active project of three points a minute apart, the first at ten times minute
// `at`.
wivLine_C* ShortTrack(wivProjectDB* db, wivType_C* type, uint32_t at) {
    // All of one name, as the tracks of a logger without names are.
    wivLine_C* line = wivLine_Create(db, u"Ride", type, nullptr, nullptr);
    wivWayPoint_C* after = nullptr;
    for (uint32_t i = 0; i < 3 && line; ++i) {
        const uint64_t time = longtrack::PointTime(1) + (uint64_t{at} * 10 + i) * 60 * 10000000;
        wivLogValues log;
        log.timeHigh = static_cast<uint32_t>(time >> 32);
        log.timeLow = static_cast<uint32_t>(time);
        log.speed = 12;
        wivNewWayPoint wp;
        wp.line = line;
        wivGeoPos_Set(wp.pos, 8 + at * 1e-3, 47 + i * 1e-3, 400 + i);
        after = wivWayPoint_CreateWithLog(db, wp, after, log);
    }
    return line;
}

// The best time of a batch of tracks becoming activities with `stored` activities there
// already; a Timing of -1 when the store could not be made.
benchtiming::Timing BatchWithStored(const std::string& folder, int stored, int rounds) {
    CProjectMgr& projects = CProjectMgr::g_PrjMgr();
    std::filesystem::create_directories(folder + "/program");
    projects.InitWorkspace(longtrack::U16(folder + "/program"));
    auto store = std::make_unique<CSportDB>();
    if (store->OpenWorkspace(longtrack::U16(folder + "/ws")) != kSportOpenOk) return {};
    std::u16string name = u"Bench";
    int32_t result = 0;
    if (!projects.CreateNewProject(name, result, false)) return {};
    wivProjectDB* db = projects.GetActiveDB();
    wivType_C* type = FindOrCreateRouteType(db);
    CSportUser* user = store->CreateUser(u"Bench", true);
    uint32_t minute = 0;
    for (int i = 0; i < stored; ++i) {
        CSportTrack* activity = user->AddActivity(ShortTrack(db, type, minute++), name, 0, false);
        if (activity) activity->ComputeStatistics();
    }
    store->Save();
    // A calories cache as long as the log: an entry for every activity stored.
    {
        std::ofstream cache(platform::ToUtf8(projects.GetActiveProjectPath()) + "/summary.txt",
                            std::ios::binary);
        for (int i = 0; i < stored; ++i) cache << "Ride(" << i << "),100.000000;";
    }
    benchtiming::Timing best{1e30, 1e30};
    for (int r = 0; r < rounds; ++r) {
        std::vector<wivLine_C*> lines;
        for (int i = 0; i < kBatch; ++i) lines.push_back(ShortTrack(db, type, minute++));
        const benchtiming::Stopwatch watch;
        store->AddActivitiesFromTracks(lines, {}, {});
        const benchtiming::Timing t = watch.Stop();
        best = {std::min(best.wall, t.wall), std::min(best.cpu, t.cpu)};
    }
    const bool made = user->GetActivities().size() == static_cast<size_t>(stored + rounds * kBatch);
    projects.CloseActiveProject();
    store->Close();
    return made ? best : benchtiming::Timing{};
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
    const std::string made = benchfolder::Make("bench-sport-statistics");
    if (made.empty()) return 1;
    const std::string folder = made;
    bool ok = true;
    {
        wivProjectDB db;
        const std::string file = folder + "/long.poi";
        wivLine_C* line = nullptr;
        if (longtrack::WriteRecordedProject(file, kLong).wall >= 0 &&
            wivProjectDB_Open(&db, longtrack::U16(file).c_str()))
            line = FirstLine(db);
        CSportDB store;
        CSportUser* user = nullptr;
        if (line && store.OpenWorkspace(longtrack::U16(folder + "/stats")) == kSportOpenOk)
            user = store.CreateUser(u"Bench", true);
        CSportTrack* activity = user ? user->AddActivity(line, u"Bench", 0, false) : nullptr;
        if (!activity) {
            std::fprintf(stderr, "the track could not be made\n");
            std::filesystem::remove_all(folder);
            return 1;
        }
        size_t profiled = 0;
        benchtiming::Timing best, baseline;
        ok = benchtiming::BestOfRounds(
                 rounds,
                 [&] {
                     const benchtiming::Stopwatch watch;
                     activity->ComputeStatistics();
                     return watch.Stop();
                 },
                 [&] {
                     const benchtiming::Stopwatch watch;
                     BuildTrackProfile(line, &profiled);
                     return watch.Stop();
                 },
                 best, baseline) &&
             activity->GetSampleCount() == static_cast<int32_t>(kLong) && profiled == kLong;
        std::printf("statistics of a track of %u points against its profile, best of %d\n", kLong,
                    rounds);
        ok = benchtiming::ReportRatio("stats", best, baseline, 2.0) && ok;
    }
    const benchtiming::Timing many = BatchWithStored(folder + "/many", 3650, rounds);
    const benchtiming::Timing few = BatchWithStored(folder + "/few", 100, rounds);
    std::filesystem::remove_all(folder);
    if (many.wall < 0 || few.wall < 0) {
        std::fprintf(stderr, "the sport stores could not be made\n");
        return 1;
    }
    std::printf("%d tracks becoming activities with 3650 and with 100 stored, best of %d\n", kBatch,
                rounds);
    return benchtiming::ReportRatio("3650", many, few, 1.5) && ok ? 0 : 1;
}
