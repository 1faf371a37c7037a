// The GPX file of a logger's recorded track, as the import benchmarks read it: n points a second
// apart along recorded positions (longtrack::RecordedPositions), heights and speeds varied as a
// logger records them. Named, every point is named as such loggers write them ("TP0000001"); a
// sport file carries heart rate, cadence and temperature in the track point extension instead of
// the speed.
#pragma once

#include <cstdint>
#include <string>

namespace namedtrack {

enum class Shape { kLogger, kNamed, kSport };

bool WriteTrackFile(const std::string& path, uint32_t n, Shape shape);

}  // namespace namedtrack
