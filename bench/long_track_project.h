// A project with one track of a million points (each with its logger record), written through
// the object store and, as the baseline, with bare SQLite: one prepared INSERT a table in one
// transaction, and one prepared SELECT a table to read the rows back. The project database and
// project opening benchmarks share it.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace longtrack {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since);
std::u16string U16(const std::string& s);

// Longitudes and latitudes of a track as a logger records it: a point a second at walking to
// cycling speed, with smooth turns and some noise.
std::vector<std::pair<double, double>> RecordedPositions(size_t n);

// Each returns its time in seconds, or -1 when it failed.
// The project file: one line and n waypoints with their logger records, written by the store.
double WriteProject(const std::string& path, uint32_t n);
// The same line through recorded positions, so that the zoom levels of the points differ as
// those of recorded tracks do.
double WriteRecordedProject(const std::string& path, uint32_t n);
// The same rows written with bare SQLite.
double WriteBaseline(const std::string& path, uint32_t n);
// Every row of the baseline read back, each column by its declared type.
double ReadBaseline(const std::string& path, uint32_t n);

}  // namespace longtrack
