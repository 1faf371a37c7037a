// Importing a GPX log as Read Device Log does with a file a logger left: the file read by the
// GPX log reader, its points converted into a track and its named points into placemarks linked
// to their track points (LoggerSession::ImportGpx), the project committed. The files are
// recorded-like tracks of a logger (a point a second, each with time, height and speed, and in
// the named files a name on every point, as such loggers write them) of two sizes.
//
// Verdicts, each on the process's CPU time (other programs on a busy machine do not inflate it),
// best of the rounds; the medians are printed beside them:
// - linear: the time a point at the large size is at most 1.2 times that at the small size, for
//   the files with and without names. A cost that grows with what the project holds already (a
//   search per point) shows here first.
// - gpsbabel: the whole import takes at most as long as `gpsbabel -i gpx -f FILE -o unicsv -F
//   /dev/null` reading the same file, run in the same round (its CPU time from the kernel's
//   accounting of the child). A program that only reads the file and writes nothing sets what
//   reading it may cost.
// - minimal parse: at most 8 times a minimal reader of the same file in the same process: it
//   finds each "<trkpt", reads its numbers with std::from_chars and keeps them in an array. It
//   stands for what the bytes cost at the least; the import does the XML, the project objects and
//   the commit on top.
// - memory: the peak resident memory of the import above what the process held before it, at
//   most 300 bytes a point of the large files: the point buffer and the objects of the project
//   that stays open, but never the file or a tree of it.
//
// Usage: bench_gpx_import [small [large [rounds]]]   (default 100000 and 1000000 points, 3 rounds)
//        bench_gpx_import --parts [points]           (default 1000000)
//            the import's parts apart (the read into the point buffer, the conversion, the
//            commit) for the files with and without names, one round
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/cpu_timing.h"
#include "bench/long_track_project.h"
#include "bench/named_track_file.h"
#include "bench/process_memory.h"
#include "logger/gpx_log_reader.h"
#include "logger/log_point.h"
#include "logger/logger_session.h"
#include "logger/points_to_project.h"
#include "logger/track_import.h"
#include "store/objects/field_definition.h"
#include "store/objects/line.h"
#include "store/objects/store_lists.h"
#include "store/projects/log_poi.h"
#include "store/projects/project_db.h"
#include "store/projects/project_lookups.h"
#include "store/records/object_kinds.h"

extern char** environ;

namespace {

using benchtiming::Stopwatch;
using benchtiming::Timing;
using longtrack::U16;

using namedtrack::WriteTrackFile;

// The import into a new project, as Read Device Log makes it; its peak memory above what the
// process held before, in bytes. A time of -1 unless every point became a track point (and,
// named, a placemark).
struct Imported {
    Timing time;
    double peak = -1;
};

Imported Import(const std::string& gpx, const std::string& project, uint32_t n, bool named) {
    Imported out;
    wivProjectDB db;
    if (!wivProjectDB_Open(&db, U16(project).c_str())) return out;
    LogImportTarget target;
    target.db = &db;
    target.lineType = FindOrCreateRouteType(&db);
    target.poiType = FindOrCreatePlaceMarkTypeIn(&db);
    target.descriptionField =
        wivValD_Create(db.GetStore(), u"Description", target.poiType, kKindPOI, nullptr, true);
    target.typeField = wivValD_Create(db.GetStore(), u"PlacemarkTypeField", target.poiType,
                                      kKindPOI, nullptr, true);
    if (!wivProjectDB_Commit(&db)) return out;
    const long before = benchmemory::StatusKb("VmRSS");
    const bool peakKnown = benchmemory::ResetPeak();
    const Stopwatch watch;
    LoggerSession session;
    wivObjList lines, pois;
    int activity = 0;
    const LoggerResult read =
        session.ImportGpx(U16(gpx).c_str(), target, lines, pois, activity, false);
    const bool committed = read == kLoggerDone && wivProjectDB_Commit(&db);
    const Timing t = watch.Stop();
    if (peakKnown && before >= 0) out.peak = 1024.0 * (benchmemory::StatusKb("VmHWM") - before);
    if (!committed || lines.GetCount() != 1) return out;
    auto* line = static_cast<wivLine_C*>(lines.GetHeadPosition()->data);
    if (wivLine_CountWayPoints(line) != static_cast<int>(n)) return out;
    wivObjList placemarks;
    if (named && wivStore_ListAll(db.GetStore(), placemarks, kKindPOI) != static_cast<int>(n))
        return out;
    out.time = t;
    return out;
}

// gpsbabel reading the file into unicsv written nowhere, timed by the kernel's accounting of
// the child.
Timing Gpsbabel(const std::string& gpx) {
    const char* argv[] = {"gpsbabel", "-i",     "gpx", "-f",        gpx.c_str(),
                          "-o",       "unicsv", "-F",  "/dev/null", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto started = benchtiming::Clock::now();
    pid_t pid = 0;
    const int spawned =
        posix_spawnp(&pid, "gpsbabel", &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return {};
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    const auto seconds = [](const timeval& v) { return v.tv_sec + v.tv_usec * 1e-6; };
    return {benchtiming::Seconds(started), seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

// The minimal reader: each "<trkpt" found, its numbers read with from_chars into an array, the
// file read a MiB at a time.
struct MinimalPoint {
    double lat, lon;
    float ele, speed;
    int64_t time;
};

const char* After(const char* from, const char* end, const char* tag) {
    const size_t n = std::strlen(tag);
    const char* at = std::search(from, end, tag, tag + n);
    return at == end ? nullptr : at + n;
}

template <class T>
const char* Number(const char* at, const char* end, T& value) {
    if (!at) return nullptr;
    const auto r = std::from_chars(at, end, value);
    return r.ec == std::errc() ? r.ptr : nullptr;
}

int64_t DaysFromCivil(int64_t y, int m, int d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    return era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy - 719468;
}

// One "<trkpt ...</trkpt>" element; false when it is not whole.
bool ReadMinimalPoint(const char* at, const char* end, MinimalPoint& p) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    const char* t = Number(After(at, end, "<time>"), end, y);
    t = t ? Number(t + 1, end, mo) : nullptr;
    t = t ? Number(t + 1, end, d) : nullptr;
    t = t ? Number(t + 1, end, h) : nullptr;
    t = t ? Number(t + 1, end, mi) : nullptr;
    t = t ? Number(t + 1, end, s) : nullptr;
    if (!Number(After(at, end, "lat=\""), end, p.lat) ||
        !Number(After(at, end, "lon=\""), end, p.lon) ||
        !Number(After(at, end, "<ele>"), end, p.ele) ||
        !Number(After(at, end, "<speed>"), end, p.speed) || !t) {
        return false;
    }
    p.time = DaysFromCivil(y, mo, d) * 86400 + h * 3600 + mi * 60 + s;
    return true;
}

Timing MinimalParse(const std::string& gpx, uint32_t n) {
    const Stopwatch watch;
    FILE* f = std::fopen(gpx.c_str(), "rb");
    if (!f) return {};
    std::vector<MinimalPoint> points;
    std::vector<char> buffer(1 << 20);
    size_t held = 0;
    for (;;) {
        const size_t got = std::fread(buffer.data() + held, 1, buffer.size() - held, f);
        const char* end = buffer.data() + held + got;
        const char* at = buffer.data();
        for (;;) {
            const char* start = After(at, end, "<trkpt");
            const char* close = start ? After(start, end, "</trkpt>") : nullptr;
            if (!close) {
                at = start ? start - 6 : std::max(at, end - 6);
                break;
            }
            MinimalPoint p{};
            if (ReadMinimalPoint(start, close, p)) points.push_back(p);
            at = close;
        }
        held = static_cast<size_t>(end - at);
        std::memmove(buffer.data(), at, held);
        if (got == 0) break;
    }
    std::fclose(f);
    if (points.size() != n) return {};
    return watch.Stop();
}

// The parts of the import one by one, as ImportGpx runs them.
bool PrintParts(const std::string& folder, uint32_t n) {
    for (const bool named : {false, true}) {
        const std::string gpx = folder + "/track.gpx";
        const std::string project = folder + "/parts.ulvom";
        if (!WriteTrackFile(gpx, n, named)) return false;
        wivProjectDB db;
        if (!wivProjectDB_Open(&db, U16(project).c_str())) return false;
        LogPointsOptions options;
        options.target.db = &db;
        options.target.lineType = FindOrCreateRouteType(&db);
        options.target.poiType = FindOrCreatePlaceMarkTypeIn(&db);
        options.keepUntimed = true;
        const long before = benchmemory::StatusKb("VmRSS");
        const Stopwatch read;
        LogPointBuf_C points(false);
        const bool ok = GpxReader_Read(U16(gpx).c_str(), points) == kLoggerDone;
        const Timing tRead = read.Stop();
        const long afterRead = benchmemory::StatusKb("VmRSS");
        const Stopwatch convert;
        wivObjList lines, pois;
        const bool converted = ok && LoggerPointsToProject(options, points, lines, pois) == 0;
        const Timing tConvert = convert.Stop();
        const long afterConvert = benchmemory::StatusKb("VmRSS");
        const Stopwatch commit;
        const bool committed = converted && wivProjectDB_Commit(&db);
        const Timing tCommit = commit.Stop();
        std::filesystem::remove(gpx);
        std::filesystem::remove(project);
        if (!committed) return false;
        std::printf("%s, %u points        wall      cpu   bytes a point held\n",
                    named ? "named" : "without names", n);
        std::printf("  read        %8.3f s %8.3f s %6.0f\n", tRead.wall, tRead.cpu,
                    1024.0 * (afterRead - before) / n);
        std::printf("  convert     %8.3f s %8.3f s %6.0f\n", tConvert.wall, tConvert.cpu,
                    1024.0 * (afterConvert - afterRead) / n);
        std::printf("  commit      %8.3f s %8.3f s\n", tCommit.wall, tCommit.cpu);
    }
    return true;
}

Timing Best(const std::vector<Timing>& times) {
    Timing best{1e30, 1e30};
    for (const Timing& t : times) best = {std::min(best.wall, t.wall), std::min(best.cpu, t.cpu)};
    return best;
}

// The rounds of one file.
struct Figures {
    std::vector<Timing> ours, babel, minimal;
    double peak = 0;  // bytes, the highest of the rounds
};

// Prints the figure against its limit; true when it is met.
bool Verdict(const std::string& what, double value, double limit) {
    const bool met = value <= limit;
    std::printf("  %-44s %7.2f  (limit %.1f)  %s\n", what.c_str(), value, limit,
                met ? "met" : "MISSED");
    return met;
}

bool Measure(const std::string& folder, const std::string& gpx, uint32_t n, bool named, int rounds,
             Figures& f) {
    for (int r = 0; r < rounds; ++r) {
        const std::string project = folder + "/import.ulvom";
        std::filesystem::remove(project);
        const Imported ours = Import(gpx, project, n, named);
        std::filesystem::remove(project);
        const Timing babel = Gpsbabel(gpx);
        const Timing minimal = MinimalParse(gpx, n);
        if (ours.time.cpu < 0 || babel.cpu < 0 || minimal.cpu < 0) {
            std::fprintf(stderr,
                         "a run failed (%s, %u points: ours %.1f, gpsbabel %.1f, minimal "
                         "%.1f)\n",
                         named ? "named" : "plain", n, ours.time.cpu, babel.cpu, minimal.cpu);
            return false;
        }
        f.ours.push_back(ours.time);
        f.babel.push_back(babel);
        f.minimal.push_back(minimal);
        f.peak = std::max(f.peak, ours.peak);
    }
    return true;
}

void PrintRow(const char* what, const std::vector<Timing>& times) {
    const Timing best = Best(times);
    const Timing median = benchtiming::Median(times);
    std::printf("  %-30s %8.3f %8.3f %8.3f %8.3f\n", what, best.cpu, median.cpu, best.wall,
                median.wall);
}

}  // namespace

int main(int argc, char** argv) {
    const uint32_t small = argc > 1 ? static_cast<uint32_t>(std::atol(argv[1])) : 100000u;
    const uint32_t large = argc > 2 ? static_cast<uint32_t>(std::atol(argv[2])) : 1000000u;
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
    char folder[] = "/tmp/bench-gpx-import-XXXXXX";
    if (!mkdtemp(folder)) return 1;
    if (argc > 1 && std::strcmp(argv[1], "--parts") == 0) {
        const bool ok =
            PrintParts(folder, argc > 2 ? static_cast<uint32_t>(std::atol(argv[2])) : 1000000u);
        std::filesystem::remove_all(folder);
        return ok ? 0 : 1;
    }
    if (small == 0 || large == 0) return 1;
    benchtiming::PrintLoad();
    bool ok = true;
    bool verdict = true;
    for (const bool named : {false, true}) {
        // The cpu time a point at each size.
        double perPoint[2] = {0, 0};
        const uint32_t sizes[2] = {small, large};
        for (int s = 0; s < 2 && ok; ++s) {
            const uint32_t n = sizes[s];
            const std::string gpx = std::string(folder) + "/track.gpx";
            ok = WriteTrackFile(gpx, n, named);
            Figures f;
            ok = ok && Measure(folder, gpx, n, named, rounds, f);
            const auto size = ok ? std::filesystem::file_size(gpx) : 0;
            std::filesystem::remove(gpx);
            if (!ok) break;
            const Timing ours = Best(f.ours), babel = Best(f.babel), minimal = Best(f.minimal);
            perPoint[s] = ours.cpu / n;
            const char* kind = named ? "named points" : "points without names";
            std::printf("%s, %u points, file %.1f MB, %d rounds\n", kind, n, size / 1048576.0,
                        rounds);
            std::printf("  %-30s %8s %8s %8s %8s   (seconds)\n", "", "cpu min", "median",
                        "wall min", "median");
            PrintRow("import (read, convert, commit)", f.ours);
            PrintRow("gpsbabel to unicsv", f.babel);
            PrintRow("minimal from_chars parse", f.minimal);
            std::printf(
                "  %.2f us a point; medians: import / gpsbabel %.2f, import / minimal "
                "parse %.1f\n",
                perPoint[s] * 1e6,
                benchtiming::Median(f.ours).cpu / benchtiming::Median(f.babel).cpu,
                benchtiming::Median(f.ours).cpu / benchtiming::Median(f.minimal).cpu);
            verdict = Verdict("import / gpsbabel, cpu", ours.cpu / babel.cpu, 1.0) && verdict;
            verdict =
                Verdict("import / minimal parse, cpu", ours.cpu / minimal.cpu, 8.0) && verdict;
            if (n == large) {
                std::printf("  peak memory of the import above the program: %.0f MiB\n",
                            f.peak / 1048576.0);
                verdict = Verdict("bytes a point at peak", f.peak / n, 300) && verdict;
            }
        }
        if (!ok) break;
        verdict = Verdict(std::string(named ? "named points" : "points without names") +
                              ": cpu a point, large / small",
                          perPoint[1] / perPoint[0], 1.2) &&
                  verdict;
        std::printf("\n");
    }
    std::filesystem::remove_all(folder);
    if (!ok) {
        std::fprintf(stderr, "a run failed\n");
        return 1;
    }
    return verdict ? 0 : 2;
}
