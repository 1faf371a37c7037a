// Opening a project with a million-point track through the project database front (rows
// loaded, global map found or made, segment tree built, zoom levels computed, bounds taken),
// against the bare SQLite read baseline of the project database benchmark
// (long_track_project.h).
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
double OpenFront(const std::string& path, uint32_t n, double* levels) {
    std::u16string wpath = U16(path);
    Clock::time_point start = Clock::now();
    wivProjectDB db;
    if (!wivProjectDB_Open(&db, wpath.c_str())) return -1;
    wivGeoBox box;
    if (!wivProjectDB_GetBounds(&db, box)) return -1;
    const double t = Seconds(start);
    auto* line = static_cast<wivLine_C*>(wivStore_FirstObject(db.GetStore(), kKindLine));
    if (!line || wivLine_CountWayPoints(line) != static_cast<int>(n)) return -1;
    // The levels alone, once more, for the report.
    start = Clock::now();
    wivLine_ComputeLevels(line);
    *levels = Seconds(start);
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    const uint32_t n =
        argc > 1 ? static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 10)) : 1000000u;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
    char folder[] = "/tmp/bench-project-open-XXXXXX";
    if (!mkdtemp(folder)) return 1;
    const std::string project = std::string(folder) + "/ulvouser.poi";
    const std::string baseline = std::string(folder) + "/baseline.poi";
    bool ok = WriteProject(project, n) >= 0 && WriteBaseline(baseline, n) >= 0;
    double open = 1e30, baseRead = 1e30, levels = 1e30;
    // Alternating rounds, best of each: a busy machine slows single runs unevenly.
    for (int r = 0; r < rounds && ok; ++r) {
        double l = 0;
        const double times[] = {OpenFront(project, n, &l), ReadBaseline(baseline, n)};
        ok = times[0] >= 0 && times[1] >= 0;
        open = std::min(open, times[0]);
        baseRead = std::min(baseRead, times[1]);
        levels = std::min(levels, l);
    }
    std::filesystem::remove_all(folder);
    if (!ok) {
        std::fprintf(stderr, "a run failed\n");
        return 1;
    }
    std::printf("points: %u (each with a logger record), best of %d rounds\n", n, rounds);
    std::printf(
        "open with segment tree and levels: %.3f s, baseline read %.3f s, ratio %.2f "
        "(target <= 4)\n",
        open, baseRead, open / baseRead);
    // Through the records: the chain is followed by id, so this includes the id look-ups.
    std::printf("zoom levels of the track alone: %.3f s, %.0f ns a point\n", levels,
                levels * 1e9 / n);
    return open / baseRead <= 4.0 ? 0 : 2;
}
