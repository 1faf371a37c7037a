// A project with one track of a million points (each with its logger record and a value of
// every sensor a logger has, as it reports them), made through the program's own creation path
// (the batch the track import uses) and, as the baseline, with bare SQLite: one prepared INSERT a
// table in one transaction, and one prepared SELECT a table to read the rows back. The project
// database, project opening and log import benchmarks share it. Each side is timed by the wall
// clock and by the process's CPU time (benchtiming).
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "bench/cpu_timing.h"

class wivProjectDB;

namespace longtrack {

using Clock = std::chrono::steady_clock;
using benchtiming::Timing;

double Seconds(Clock::time_point since);
std::u16string U16(const std::string& s);

// The logged time of point i (from 1): a file time (100 ns units since 1601, UTC), one second
// after the point before it.
uint64_t PointTime(uint32_t i);

// Longitudes and latitudes of a track as a logger records it: a point a second at walking to
// cycling speed, with smooth turns and some noise.
std::vector<std::pair<double, double>> RecordedPositions(size_t n);

// Each returns its times, or a Timing of -1 when it failed.
// The project file: one line and n waypoints with their logger records, made as the track
// import makes them (wivWayPointBatch_C) and committed.
Timing WriteProject(const std::string& path, uint32_t n);
// Tracks "Track 0001" and on into the open project, each of n points as WriteProject's line
// has them, committed; false when that fails.
bool WriteTracks(wivProjectDB* db, uint32_t tracks, uint32_t n);
// The same line through recorded positions, so that the zoom levels of the points differ as
// those of recorded tracks do.
Timing WriteRecordedProject(const std::string& path, uint32_t n);
// The same rows written with bare SQLite.
Timing WriteBaseline(const std::string& path, uint32_t n);
// Every row of the tables WP and GPSLog of a file (the baseline's or a project's) read back,
// each column by its declared type; n rows each are expected. With unlocked, the connection is
// opened without SQLite's locking around each call, as the program's own is.
Timing ReadBaseline(const std::string& path, uint32_t n, bool unlocked = false);
// The whole file read into memory, chunk after chunk as a file copy reads it.
Timing ReadFile(const std::string& path);

}  // namespace longtrack
