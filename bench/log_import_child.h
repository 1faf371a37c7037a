// What the log import benchmarks share: the new project Read Device Log imports into, and the
// run of one import in a fresh process of the benchmark itself (its --child side prints
// "cpu wall peak" for the parent), so that no run inherits another's heap.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "bench/cpu_timing.h"
#include "logger/import/track_import.h"
#include "store/projects/project_db.h"

namespace logimportchild {

// The ids of what a new project holds before the import.
struct ProjectIds {
    uint32_t lineType = 0;
    uint32_t poiType = 0;
    uint32_t globalMap = 0;
    int32_t lines = 0;  // the colour counter of the first track
};

// Gives the open project the types and field definitions Read Device Log gives the import, and
// commits them; their ids into ids where it is given.
bool MakeTarget(wivProjectDB& db, LogImportTarget& target, ProjectIds* ids);

// The figures of one run: a time of -1 when it failed.
struct Imported {
    benchtiming::Timing time;
    double peak = -1;  // bytes above what the process held before
    // The CPU seconds of the whole child process as the kernel counts them, its start-up, the
    // project's making and its end included: what a program run for the one import costs.
    double processCpu = -1;
};

// The file into a new project at `project` as Read Device Log imports it (LoggerSession::
// ImportFile, the project committed), timed with the peak of resident memory above what the
// process held before; a time of -1 unless it made what made says it should (of the project and
// the lines made).
using ImportCheck = std::function<bool(wivProjectDB& db, const wivObjList& lines)>;
Imported ImportChecked(const std::string& path, const std::string& project,
                       const ImportCheck& made);
// The same where it should make one track of n points and, with placemarks, n placemarks.
Imported Import(const std::string& path, const std::string& project, uint32_t n, bool placemarks);

// Runs this program again with the arguments and reads the figures its child side prints.
Imported Child(const std::vector<std::string>& args);

// What the child side prints for the parent.
void Print(const Imported& done);

// Runs another program (found on the PATH) with the arguments, its output thrown away: its wall
// time and the CPU time of the whole process as the kernel counts it; {-1, -1} when it could not
// be started or failed.
benchtiming::Timing Spawned(const std::vector<std::string>& argv);

}  // namespace logimportchild
