/*
 * Measures a log import in this process, and runs whole processes to measure them from outside. In
 * a child process, ImportChecked or Import does the timed work and Print writes its figures to
 * standard output; in the parent, Child starts that process, reads the line back through a pipe
 * and adds the CPU time the kernel reports. Spawned does the outside measurement alone, for any
 * program. Failures come back as the -1 defaults of the result types.
 */
#include "bench/log_import_child.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "bench/long_track_project.h"
#include "bench/process_memory.h"
#include "logger/files/any/log_file_reader.h"
#include "logger/import/log_project_objects.h"
#include "logger/session/logger_session.h"
#include "store/objects/field_definition.h"
#include "store/objects/line.h"
#include "store/objects/map_record.h"
#include "store/objects/store_lists.h"
#include "store/projects/log_poi.h"
#include "store/projects/project_lookups.h"
#include "store/records/object_kinds.h"

extern char** environ;

namespace logimportchild {
namespace {

double Seconds(const timeval& v) {
    return static_cast<double>(v.tv_sec) + v.tv_usec * 1e-6;
}

}  // namespace

bool MakeTarget(wivProjectDB& db, LogImportTarget& target, ProjectIds* ids) {
    target.db = &db;
    target.lineType = FindOrCreateRouteType(&db);
    target.poiType = FindOrCreatePlaceMarkTypeIn(&db);
    target.descriptionField =
        wivValD_Create(db.GetStore(), u"Description", target.poiType, kKindPOI, nullptr, true);
    target.typeField = wivValD_Create(db.GetStore(), u"PlacemarkTypeField", target.poiType,
                                      kKindPOI, nullptr, true);
    // Committed here, before ImportChecked starts its clock, so the commit timed there does not
    // carry the cost of making the types and fields.
    if (!target.lineType || !target.poiType || !wivProjectDB_Commit(&db)) return false;
    if (ids) {
        const wivMap_C* map = wivMap_FindGlobal(db.GetStore());
        if (!map) return false;
        *ids = {target.lineType->m_id, target.poiType->m_id, map->m_id, CountProjectLines(&db)};
    }
    return true;
}

Imported Child(const std::vector<std::string>& args) {
    Imported out;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return out;
    std::vector<char*> argv;
    // On Linux this link leads to the running program's own file, whatever path it was started by.
    static char self[] = "/proc/self/exe";
    argv.push_back(self);
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the pipe's write end; the read end is of no use to it
    // and is closed there.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its own write end, or the read loop below would never see the end of
    // the pipe. After a failed spawn this also lets the loop finish at once.
    close(pipeEnds[1]);
    std::string said;
    char buffer[256];
    // Reads to the end before waiting, so a child that prints more than the pipe holds cannot
    // block while the parent waits for its exit.
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, got);
    close(pipeEnds[0]);
    int status = 0;
    rusage usage{};
    // A failed spawn is tested first, as there is then no pid to wait for. wait4 gives the usage
    // of this one child, not a sum over all children so far.
    if (spawned != 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return out;
    double cpu = -1, wall = -1, peak = -1;
    // The order is that of Print, CPU before wall, while Timing holds wall first: "1.5 2.25 4096"
    // becomes wall 2.25, cpu 1.5 and a peak of 4096 bytes.
    if (std::sscanf(said.c_str(), "%lf %lf %lf", &cpu, &wall, &peak) != 3) return out;
    out.time = {wall, cpu};
    out.peak = peak;
    out.processCpu = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    return out;
}

// args must hold at least the program's name, which is both argv[0] and what is looked up on the
// PATH. The wall time runs from just before the spawn until the process has been waited for, so it
// includes start-up and exit.
benchtiming::Timing Spawned(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto started = benchtiming::Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return {};
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    return {benchtiming::Seconds(started), Seconds(usage.ru_utime) + Seconds(usage.ru_stime)};
}

void Print(const Imported& done) {
    std::printf("%.6f %.6f %.0f\n", done.time.cpu, done.time.wall, done.peak);
}

Imported ImportChecked(const std::string& path, const std::string& project,
                       const ImportCheck& made) {
    using longtrack::U16;
    Imported out;
    wivProjectDB db;
    LogImportTarget target;
    if (!wivProjectDB_Open(&db, U16(project).c_str()) || !MakeTarget(db, target, nullptr))
        return out;
    // Taken once the project is open and its types are made, so their memory belongs to the base
    // and not to the import.
    const long before = benchmemory::StatusKb("VmRSS");
    const bool peakKnown = benchmemory::ResetPeak();
    const benchtiming::Stopwatch watch;
    LoggerSession session;
    wivObjList lines, pois;
    std::vector<int32_t> activities;
    LogFileNotes notes;
    const LoggerResult read =
        session.ImportFile(U16(path).c_str(), target, lines, pois, activities, false, &notes);
    // A read that did not finish is not committed, and then the check below is not run either.
    const bool committed = read == kLoggerDone && wivProjectDB_Commit(&db);
    const benchtiming::Timing t = watch.Stop();
    // Both figures are in kB: 20000 before and a high mark of 52000 give 32000 * 1024 = 32768000
    // bytes. This is set even if the check then fails; the time alone tells success.
    if (peakKnown && before >= 0) out.peak = 1024.0 * (benchmemory::StatusKb("VmHWM") - before);
    // The clock has already stopped, so the cost of checking does not count.
    if (committed && made(db, lines)) out.time = t;
    return out;
}

Imported Import(const std::string& path, const std::string& project, uint32_t n, bool placemarks) {
    return ImportChecked(path, project, [n, placemarks](wivProjectDB& db, const wivObjList& lines) {
        // Exactly one line must be there before the head of the list is taken below.
        if (lines.GetCount() != 1) return false;
        auto* line = static_cast<wivLine_C*>(lines.GetHeadPosition()->data);
        if (wivLine_CountWayPoints(line) != static_cast<int>(n)) return false;
        wivObjList made;
        return !placemarks ||
               wivStore_ListAll(db.GetStore(), made, kKindPOI) == static_cast<int>(n);
    });
}

}  // namespace logimportchild
