// The import of a log file, GPX or FIT (log_file_reader.h), as a log (Read Device Log, the sport
// log, the planner): the file is read and its points made into tracks and points of interest of
// the project as they come, so that a file of a million points is never held whole beside what
// is made of it.
#pragma once

#include "logger/log_file_reader.h"
#include "logger/points_to_project.h"

// Reads the file and converts its points as LoggerPointsToProject converts a buffer of them (the
// options' progress callback is not called, and no stationary points are dropped: that needs
// both neighbours of a point, and the caller reads such files into a buffer). activity receives
// that of the file as a whole where its reader knows one (LogFileNotes::activity), else that of
// its first track or route that has points (1 when there is none). A file that cannot be read
// to its end gives its read error and leaves nothing behind, activity untouched; otherwise the
// conversion's result. A file cut short keeps the points it completed (GpxReader_ReadInto,
// FitReader_ReadInto); notes, when given, hear what the read met.
LoggerResult LogFileImport_Read(const char16_t* path, const LogPointsOptions& options,
                                wivObjList& lines, wivObjList& pois, int& activity,
                                LogFileNotes* notes = nullptr);
