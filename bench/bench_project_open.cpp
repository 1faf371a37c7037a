// Opening a project with a million-point track through the project database front (rows
// loaded, global map found, segment tree built, zoom levels computed, bounds taken), against
// reading the project's database file into memory and against the bare in-process SQLite read
// of its waypoint and logger rows (long_track_project.h). The verdict takes the CPU times,
// which other programs on a busy machine do not inflate.
//
// Usage: bench_project_open [points [rounds]]   (default 1000000 points, 3 rounds)
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/long_track_project.h"
#include "store/objects/line.h"
#include "store/projects/project_db.h"
#include "store/records/object_records.h"
#include "store/records/object_store.h"

namespace {

using namespace longtrack;

// Opens the project through the front; -1 unless every point is in the tree.
Timing OpenFront(const std::string& path, uint32_t n, double* levels) {
    std::u16string wpath = U16(path);
    const benchtiming::Stopwatch watch;
    wivProjectDB db;
    if (!wivProjectDB_Open(&db, wpath.c_str())) return {};
    wivGeoBox box;
    if (!wivProjectDB_GetBounds(&db, box)) return {};
    const Timing t = watch.Stop();
    auto* line = static_cast<wivLine_C*>(wivStore_FirstObject(db.GetStore(), kKindLine));
    if (!line || wivLine_CountWayPoints(line) != static_cast<int>(n)) return {};
    // The levels alone, once more, for the report.
    const benchtiming::Stopwatch again;
    wivLine_ComputeLevels(line);
    *levels = again.Stop().cpu;
    return t;
}

Timing Best(const Timing& a, const Timing& b) {
    return {std::min(a.wall, b.wall), std::min(a.cpu, b.cpu)};
}

}  // namespace

int main(int argc, char** argv) {
    const uint32_t n =
        argc > 1 ? static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 10)) : 1000000u;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    char folder[] = "/tmp/bench-project-open-XXXXXX";
    if (!mkdtemp(folder)) return 1;
    const std::string project = std::string(folder) + "/ulvouser.poi";
    bool ok = WriteProject(project, n).cpu >= 0;
    const Timing none{1e30, 1e30};
    Timing open = none, bareRead = none, unlockedRead = none, fileRead = none;
    double levels = 1e30;
    // Alternating rounds, best of each: a busy machine slows single runs unevenly.
    for (int r = 0; r < rounds && ok; ++r) {
        double l = 0;
        const Timing times[] = {OpenFront(project, n, &l), ReadBaseline(project, n),
                                ReadFile(project), ReadBaseline(project, n, true)};
        for (const Timing& t : times) ok = ok && t.cpu >= 0;
        open = Best(open, times[0]);
        bareRead = Best(bareRead, times[1]);
        fileRead = Best(fileRead, times[2]);
        unlockedRead = Best(unlockedRead, times[3]);
        levels = std::min(levels, l);
    }
    const auto size = ok ? std::filesystem::file_size(project) : 0;
    std::filesystem::remove_all(folder);
    if (!ok) {
        std::fprintf(stderr, "a run failed\n");
        return 1;
    }
    const double toFile = open.cpu / fileRead.cpu;
    const double toRows = open.cpu / bareRead.cpu;
    std::printf("points: %u (each with a logger record), file %.1f MB, best of %d rounds\n", n,
                size / 1048576.0, rounds);
    std::printf("                        wall      cpu\n");
    std::printf("open with levels   %8.3f s %8.3f s\n", open.wall, open.cpu);
    std::printf("bare SQLite read   %8.3f s %8.3f s\n", bareRead.wall, bareRead.cpu);
    std::printf("file into memory   %8.3f s %8.3f s\n", fileRead.wall, fileRead.cpu);
    std::printf("bare read, unlocked%8.3f s %8.3f s (for reference: opened as the program's)\n",
                unlockedRead.wall, unlockedRead.cpu);
    std::printf("open / file read:  %.1f (target <= 25)\n", toFile);
    std::printf("open / bare read:  %.2f (target <= 1.2)\n", toRows);
    std::printf("open / unlocked:   %.2f\n", open.cpu / unlockedRead.cpu);
    // Through the records: the chain is followed by id, so this includes the id look-ups.
    std::printf("zoom levels of the track alone: %.3f s, %.0f ns a point\n", levels,
                levels * 1e9 / n);
    return toFile <= 25.0 && toRows <= 1.2 ? 0 : 2;
}
