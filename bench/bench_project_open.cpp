// Opening a project with a long track through the project database front (rows loaded, global
// map found, segment tree built, zoom levels computed, bounds taken), against reading the
// project's database file into memory and against the bare in-process SQLite read of its
// waypoint and logger rows on one connection (long_track_project.h).
//
// The open reads the rows of a large project on several connections: its verdict against the
// file read takes the wall clock, and the thread count and the machine's load are printed with
// it (other programs on a busy machine slow it): on 8 cores at most 12 times the read, the rows
// read on eight connections and the tree, the levels and the bounds after them. The open on the
// project's own connection alone is measured beside it; its verdicts take the CPU time, which a
// busy machine does not inflate: at most 25 times the file read, and at most 1.2 times the bare
// SQLite read of the same rows (the segment tree, the zoom levels and the bounds on top of the
// rows).
//
// Usage: bench_project_open [points [rounds]]       (default 1000000 points, 3 rounds)
//        bench_project_open --scale small large [rounds]
//            per-point cost of the open at both sizes (at most 1.05 times as much a point on the
//            large one: nothing done per point grows with the track), and at the large one the
//            peak memory of the open project and its parts (default 1000000 and 10000000, 1
//            round): at most 150 bytes a point, which the records of a point and its logger
//            record (112 bytes) and its six sensor values (24) leave little room above
//        bench_project_open --threads [points]
//            the rows alone on 1, 2, 4 and 8 connections
//        bench_project_open --threshold
//            both loads of projects from 10,000 to 200,000 points, to place the threshold
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "bench/bench_folder.h"
#include "bench/long_track_project.h"
#include "bench/process_memory.h"
#include "store/objects/line.h"
#include "store/objects/line_segment.h"
#include "store/projects/project_db.h"
#include "store/records/kind_pool.h"
#include "store/records/object_records.h"
#include "store/records/object_store.h"
#include "store/records/row_reader.h"
#include "store/records/store_db.h"

namespace {

using namespace longtrack;

const Timing kNone{1e30, 1e30};
constexpr uint32_t kOneConnection = UINT32_MAX;

Timing Best(const Timing& a, const Timing& b) {
    return {std::min(a.wall, b.wall), std::min(a.cpu, b.cpu)};
}

// Where the bytes of the open project are, by structure.
struct Parts {
    double records = 0, side = 0, segments = 0, sqlite = 0;
};

// Opens the project through the front with the parallel load's threshold (0 the program's,
// kOneConnection for the project's connection alone); a time of -1 unless every point is in
// the tree.
struct Opened {
    Timing time;
    int threads = 0;
    double levels = 0;  // the zoom levels alone, once more
    Parts parts;
};

Opened OpenFront(const std::string& path, uint32_t n, uint32_t threshold) {
    std::u16string wpath = U16(path);
    wivParallelRows_Configure(threshold, 0);
    Opened out;
    const benchtiming::Stopwatch watch;
    wivProjectDB db;
    const bool opened = wivProjectDB_Open(&db, wpath.c_str());
    wivGeoBox box;
    const bool bounded = opened && wivProjectDB_GetBounds(&db, box);
    const Timing t = watch.Stop();
    wivParallelRows_Configure(0, 0);
    if (!bounded) return out;
    wivStore* store = db.GetStore();
    auto* line = static_cast<wivLine_C*>(wivStore_FirstObject(store, kKindLine));
    if (!line || wivLine_CountWayPoints(line) != static_cast<int>(n)) return out;
    out.time = t;
    out.threads = store->GetDB()->GetLoadThreads();
    for (int kind = 1; kind <= kKindCount; ++kind) {
        const wivKindEntry* e = store->GetDB()->GetEntry(kind);
        if (!e || !e->pool) continue;
        out.parts.records += double(e->pool->Count(false)) * ((e->recordSize + 7) / 8 * 8);
        out.parts.side += double(e->pool->SideColumnBytes());
    }
    int segments = 1;  // the root
    for (const wivSegment* node = db.GetRoot()->m_firstChild; node; node = node->m_next) {
        ++segments;
        for (const wivSegment* leaf = node->m_firstChild; leaf; leaf = leaf->m_next) ++segments;
    }
    out.parts.segments = double(segments) * sizeof(wivSegment);
    out.parts.sqlite = double(sqlite3_memory_used());
    const benchtiming::Stopwatch again;
    wivLine_ComputeLevels(line);
    out.levels = again.Stop().cpu;
    return out;
}

// The rows alone: the store opened without the front, so without the segment tree, the zoom
// levels and the bounds.
Timing OpenRows(const std::string& path, uint32_t threshold, int threads = 0) {
    std::u16string wpath = U16(path);
    wivParallelRows_Configure(threshold, threads);
    const benchtiming::Stopwatch watch;
    wivStore store;
    const bool opened = store.Open(wivKindTable(), wpath.c_str(), nullptr);
    const Timing t = watch.Stop();
    wivParallelRows_Configure(0, 0);
    return opened ? t : Timing{};
}

void PrintLoad() {
    double load[3] = {0, 0, 0};
    getloadavg(load, 3);
    std::printf("machine: %u cores, load average %.1f %.1f %.1f\n",
                std::thread::hardware_concurrency(), load[0], load[1], load[2]);
}

int RunDefault(uint32_t n, int rounds) {
    const std::string folder = benchfolder::Make("bench-project-open");
    if (folder.empty()) return 1;
    const std::string project = folder + "/ulvouser.poi";
    bool ok = WriteProject(project, n).cpu >= 0;
    Timing open = kNone, single = kNone, bareRead = kNone, unlockedRead = kNone, fileRead = kNone;
    Timing rows = kNone, rowsSingle = kNone;
    double levels = 1e30;
    int threads = 0;
    // Alternating rounds, best of each: a busy machine slows single runs unevenly.
    for (int r = 0; r < rounds && ok; ++r) {
        const Opened many = OpenFront(project, n, 0);
        const Opened one = OpenFront(project, n, kOneConnection);
        const Timing times[] = {many.time, one.time, ReadBaseline(project, n), ReadFile(project),
                                ReadBaseline(project, n, true)};
        for (const Timing& t : times) ok = ok && t.cpu >= 0;
        open = Best(open, times[0]);
        single = Best(single, times[1]);
        bareRead = Best(bareRead, times[2]);
        fileRead = Best(fileRead, times[3]);
        unlockedRead = Best(unlockedRead, times[4]);
        levels = std::min(levels, one.levels);
        rows = Best(rows, OpenRows(project, 0));
        rowsSingle = Best(rowsSingle, OpenRows(project, kOneConnection));
        ok = ok && rows.cpu >= 0 && rowsSingle.cpu >= 0;
        threads = many.threads;
    }
    const auto size = ok ? std::filesystem::file_size(project) : 0;
    std::filesystem::remove_all(folder);
    if (!ok) {
        std::fprintf(stderr, "a run failed\n");
        return 1;
    }
    const double parallelToFile = open.wall / fileRead.wall;
    const double toFile = single.cpu / fileRead.cpu;
    const double toRows = single.cpu / bareRead.cpu;
    std::printf("points: %u (each with a logger record), file %.1f MB, best of %d rounds\n", n,
                size / 1048576.0, rounds);
    PrintLoad();
    std::printf("                             wall      cpu\n");
    std::printf("open, %2d connections   %8.3f s %8.3f s\n", threads, open.wall, open.cpu);
    std::printf("open, one connection    %8.3f s %8.3f s\n", single.wall, single.cpu);
    std::printf("  rows alone, %2d conn.  %8.3f s %8.3f s (the rest: tree, levels, bounds)\n",
                threads, rows.wall, rows.cpu);
    std::printf("  rows alone, one conn. %8.3f s %8.3f s\n", rowsSingle.wall, rowsSingle.cpu);
    std::printf("bare SQLite read        %8.3f s %8.3f s (one connection)\n", bareRead.wall,
                bareRead.cpu);
    std::printf("file into memory        %8.3f s %8.3f s\n", fileRead.wall, fileRead.cpu);
    std::printf(
        "bare read, unlocked     %8.3f s %8.3f s (for reference: opened as the "
        "program's)\n",
        unlockedRead.wall, unlockedRead.cpu);
    std::printf("open / file read, wall, %d threads: %.1f (target <= 12 on 8 cores)\n", threads,
                parallelToFile);
    std::printf("one connection / file read, cpu:  %.1f (target <= 25)\n", toFile);
    std::printf("one connection / bare read, cpu:  %.2f (target <= 1.2)\n", toRows);
    std::printf("one connection / unlocked, cpu:   %.2f\n", single.cpu / unlockedRead.cpu);
    // Through the records: the chain is followed by id, so this includes the id look-ups.
    std::printf("zoom levels of the track alone: %.3f s, %.0f ns a point\n", levels,
                levels * 1e9 / n);
    const bool parallelMet =
        std::thread::hardware_concurrency() < 8 || threads < 8 || parallelToFile <= 12.0;
    return toFile <= 25.0 && toRows <= 1.2 && parallelMet ? 0 : 2;
}

// Per-point cost at two sizes; at the large one, the peak memory of the open.
int RunScale(uint32_t small, uint32_t large, int rounds) {
    const std::string folder = benchfolder::Make("bench-project-open");
    if (folder.empty()) return 1;
    const std::string project = folder + "/ulvouser.poi";
    Timing open[2] = {kNone, kNone}, single[2] = {kNone, kNone};
    int threads[2] = {0, 0};
    Parts parts;
    double peak = 0;
    bool ok = true;
    const uint32_t sizes[2] = {small, large};
    for (int s = 0; s < 2 && ok; ++s) {
        std::filesystem::remove(project);
        ok = WriteProject(project, sizes[s]).cpu >= 0;
        for (int r = 0; r < rounds && ok; ++r) {
            const long before = benchmemory::StatusKb("VmRSS");
            const bool peakKnown = benchmemory::ResetPeak();
            const Opened many = OpenFront(project, sizes[s], 0);
            if (s == 1 && peakKnown && before >= 0) {
                peak = std::max(peak, 1024.0 * (benchmemory::StatusKb("VmHWM") - before));
            }
            const Opened one = OpenFront(project, sizes[s], kOneConnection);
            ok = many.time.cpu >= 0 && one.time.cpu >= 0;
            open[s] = Best(open[s], many.time);
            single[s] = Best(single[s], one.time);
            threads[s] = many.threads;
            if (s == 1) parts = many.parts;
        }
    }
    std::filesystem::remove_all(folder);
    if (!ok) {
        std::fprintf(stderr, "a run failed\n");
        return 1;
    }
    PrintLoad();
    std::printf("                          %10u points        %10u points\n", small, large);
    std::printf("                          wall   cpu  ns/point   wall   cpu  ns/point\n");
    const auto row = [&](const char* what, const Timing* t) {
        std::printf("%-24s %6.2f %6.2f %6.0f   %6.2f %6.2f %6.0f\n", what, t[0].wall, t[0].cpu,
                    t[0].cpu * 1e9 / small, t[1].wall, t[1].cpu, t[1].cpu * 1e9 / large);
    };
    std::printf("open, %d/%d connections\n", threads[0], threads[1]);
    row("  several connections", open);
    row("  one connection", single);
    const double growth = (open[1].cpu / large) / (open[0].cpu / small);
    const double growthSingle = (single[1].cpu / large) / (single[0].cpu / small);
    std::printf("cpu a point, large / small: %.3f (target <= 1.05); one connection %.3f\n", growth,
                growthSingle);
    const double perPoint = peak / large;
    std::printf(
        "peak memory of the open at %u points: %.0f MiB, %.0f bytes a point (target <= "
        "150)\n",
        large, peak / 1048576.0, perPoint);
    std::printf(
        "  records %.0f, sensor values %.0f, segment tree %.0f, SQLite now %.1f bytes a point\n",
        parts.records / large, parts.side / large, parts.segments / large, parts.sqlite / large);
    const double kept = parts.records + parts.side + parts.segments + parts.sqlite;
    std::printf(
        "  gone after the open (the chain and coordinates of the zoom levels, the "
        "readers' caches): %.0f bytes a point\n",
        perPoint - kept / large);
    return growth <= 1.05 && perPoint <= 150 ? 0 : 2;
}

// Both loads of projects of growing size: the threshold belongs where several connections
// start to open faster than one.
int RunThreshold() {
    const std::string folder = benchfolder::Make("bench-project-open");
    if (folder.empty()) return 1;
    const std::string project = folder + "/ulvouser.poi";
    PrintLoad();
    std::printf("  points   one connection   several (threads)   wall ratio\n");
    for (uint32_t n : {10000u, 20000u, 30000u, 50000u, 100000u, 200000u}) {
        std::filesystem::remove(project);
        if (WriteProject(project, n).cpu < 0) return 1;
        Timing one = kNone, many = kNone;
        int threads = 0;
        for (int r = 0; r < 5; ++r) {
            // Several connections whatever the threshold is now.
            const Opened m = OpenFront(project, n, 1);
            threads = m.threads;
            many = Best(many, m.time);
            one = Best(one, OpenFront(project, n, kOneConnection).time);
        }
        std::printf("%8u   %8.4f s       %8.4f s (%d)     %.2f\n", n, one.wall, many.wall, threads,
                    many.wall / one.wall);
    }
    std::filesystem::remove_all(folder);
    return 0;
}

// The rows alone on 1, 2, 4 and 8 connections: how the load scales with threads.
int RunThreads(uint32_t n) {
    const std::string folder = benchfolder::Make("bench-project-open");
    if (folder.empty()) return 1;
    const std::string project = folder + "/ulvouser.poi";
    if (WriteProject(project, n).cpu < 0) return 1;
    PrintLoad();
    std::printf("rows of %u points   wall      cpu\n", n);
    for (int threads : {1, 2, 4, 8}) {
        Timing best = kNone;
        for (int r = 0; r < 3; ++r) best = Best(best, OpenRows(project, 1, threads));
        std::printf("%2d connections  %8.3f s %8.3f s\n", threads, best.wall, best.cpu);
    }
    std::filesystem::remove_all(folder);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--scale") == 0) {
        const uint32_t small =
            argc > 2 ? static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10)) : 1000000u;
        const uint32_t large =
            argc > 3 ? static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 10)) : 10000000u;
        return RunScale(small, large, argc > 4 ? std::max(1, std::atoi(argv[4])) : 1);
    }
    if (argc > 1 && std::strcmp(argv[1], "--threshold") == 0) return RunThreshold();
    if (argc > 1 && std::strcmp(argv[1], "--threads") == 0) {
        return RunThreads(argc > 2 ? static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10))
                                   : 1000000u);
    }
    const uint32_t n =
        argc > 1 ? static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 10)) : 1000000u;
    return RunDefault(n, argc > 2 ? std::max(1, std::atoi(argv[2])) : 3);
}
