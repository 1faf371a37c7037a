// The Analysis view's Laps page of a pool swim: its table (BuildLapTable, a row a lap with our
// figures over its points and the lengths swum in it under it) of a swim of 500 laps of four
// lengths, a record at each length's end, and of one ten times as long. Each length belongs to
// one lap: found once for all the laps, a lap of the long swim costs about what one of the short
// swim does, where a walk over every length for every lap would cost ten times as much. Verdict,
// on CPU time, the best of the rounds: a lap of the long swim at most 1.5 times one of the short.
//
// Usage: bench_lap_table [rounds]   (default 5)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/bench_folder.h"
#include "bench/cpu_timing.h"
#include "bench/long_track_project.h"
#include "sport/log/sport_db.h"
#include "sport/log/sport_user.h"
#include "sportviews/activity_lap_table.h"
#include "store/objects/line.h"
#include "store/objects/line_laps.h"
#include "store/objects/type_record.h"
#include "store/objects/waypoint.h"
#include "store/projects/project_db.h"
#include "store/projects/project_doc.h"

namespace {

constexpr int kLengthsALap = 4;
constexpr int kLengthSeconds = 30;
constexpr double kLimit = 1.5;

// A swim of the laps as its device gives them: a record, a length and a point at each length's
// end; null when the store refused any of it.
CSportTrack* Swim(CSportUser& user, wivProjectDB* db, wivType_C* type, int laps, uint64_t start) {
    wivLine_C* line = wivLine_Create(db, u"Swim", type, nullptr, nullptr);
    if (!line || !wivLine_SetStartTime(line, static_cast<uint32_t>(start >> 32),
                                       static_cast<uint32_t>(start)))
        return nullptr;
    const uint64_t length = uint64_t{kLengthSeconds} * kTicksPerSecond;
    for (int i = 0; i <= laps * kLengthsALap; ++i) {
        const uint64_t time = start + static_cast<uint64_t>(i) * length;
        wivLogValues log;
        log.timeHigh = static_cast<uint32_t>(time >> 32);
        log.timeLow = static_cast<uint32_t>(time);
        log.speed = 3;
        wivNewWayPoint wp(line, wivPoint(), wivGeoPos());
        wp.values.bpm = 130;
        wp.values.distance = 25.0 * i;
        wp.values.flags = kPointDistanceRead;
        if (!wivWayPoint_CreateWithLog(db, wp, nullptr, log)) return nullptr;
    }
    for (int lap = 0; lap < laps; ++lap) {
        const uint64_t lapStart = start + uint64_t(lap * kLengthsALap) * length;
        wivLapValues values;
        values.type = kLapLap;
        values.order = lap + 1;
        values.start = lapStart;
        values.end = lapStart + kLengthsALap * length;
        values.elapsed = kLengthsALap * kLengthSeconds;
        values.lengths = kLengthsALap;
        if (!wivLine_AddLap(line, values)) return nullptr;
        for (int k = 0; k < kLengthsALap; ++k) {
            wivLapValues swum;
            swum.type = kLapLength;
            swum.order = lap * kLengthsALap + k + 1;
            swum.start = lapStart + uint64_t(k) * length;
            swum.end = swum.start + length;
            swum.elapsed = kLengthSeconds;
            swum.stroke = 0;
            if (!wivLine_AddLap(line, swum)) return nullptr;
        }
    }
    CSportTrack* activity = user.AddActivity(line, u"Trips", CSportObj::Others, false);
    if (activity) activity->ComputeStatistics();
    return activity;
}

// The CPU time of the table of the swim, and whether it came out a row a lap, each with its
// lengths.
benchtiming::Timing Table(CSportTrack& swim, int laps, int rounds) {
    return benchtiming::BestOf(rounds, [&] {
        const LapTable table = BuildLapTable(swim);
        return table.rows.size() == static_cast<size_t>(laps) &&
               table.rows.back().lengths.size() == static_cast<size_t>(kLengthsALap);
    });
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::string folder = benchfolder::Make("bench-lap-table");
    if (folder.empty()) return 1;
    bool ok = false;
    {
        CSportDB store;
        wivProjectDoc_C tracks;
        std::filesystem::create_directories(folder + "/tracks");
        wivProjectDB* db = store.OpenWorkspace(longtrack::U16(folder + "/ws")) == kSportOpenOk
                               ? tracks.Create(longtrack::U16(folder + "/tracks/").c_str(), 0)
                               : nullptr;
        CSportUser* user = db ? store.CreateUser(u"Ann", true) : nullptr;
        wivType_C* type = user ? wivStore_CreateType(db->GetStore(), u"Track", u"Track", nullptr,
                                                     nullptr, 11, true)
                               : nullptr;
        uint64_t day = 0;
        SportDateToFileTime({2020, 6, 1}, day);
        constexpr int kShort = 500;
        constexpr int kLong = 5000;
        CSportTrack* shortSwim = type ? Swim(*user, db, type, kShort, day) : nullptr;
        CSportTrack* longSwim = type ? Swim(*user, db, type, kLong, day + kTicksPerDay) : nullptr;
        if (!shortSwim || !longSwim) {
            std::fprintf(stderr, "the swims could not be made\n");
            std::filesystem::remove_all(folder);
            return 1;
        }
        const benchtiming::Timing shortTime = Table(*shortSwim, kShort, rounds);
        const benchtiming::Timing longTime = Table(*longSwim, kLong, rounds);
        if (shortTime.cpu < 0 || longTime.cpu < 0) {
            std::fprintf(stderr, "a table came out wrong\n");
            std::filesystem::remove_all(folder);
            return 1;
        }
        benchtiming::PrintLoad();
        const double perLap = (longTime.cpu / kLong) / (shortTime.cpu / kShort);
        std::printf("                          wall      cpu   (best of %d)\n", rounds);
        std::printf("%5d laps          %7.1f ms %7.1f ms\n", kShort, shortTime.wall * 1e3,
                    shortTime.cpu * 1e3);
        std::printf("%5d laps          %7.1f ms %7.1f ms\n", kLong, longTime.wall * 1e3,
                    longTime.cpu * 1e3);
        ok =
            benchtiming::Verdict("a lap of the long swim against one of the short", perLap, kLimit);
    }
    std::filesystem::remove_all(folder);
    std::printf("verdict: %s\n", ok ? "pass" : "FAIL");
    return ok ? 0 : 1;
}
