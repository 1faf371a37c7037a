// A project with one track of a million points (each with its logger record), written through
// the object store and, as the baseline, with bare SQLite: one prepared INSERT a table in one
// transaction, and one prepared SELECT a table to read the rows back. The project database and
// project opening benchmarks share it.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace longtrack {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since);
std::u16string U16(const std::string& s);

// The logged time of point i (from 1): a file time (100 ns units since 1601, UTC), one second
// after the point before it.
uint64_t PointTime(uint32_t i);

// Each returns its time in seconds, or -1 when it failed.
// The project file: one line and n waypoints with their logger records, written by the store.
double WriteProject(const std::string& path, uint32_t n);
// The same rows written with bare SQLite.
double WriteBaseline(const std::string& path, uint32_t n);
// Every row of the baseline read back, each column by its declared type.
double ReadBaseline(const std::string& path, uint32_t n);

}  // namespace longtrack
