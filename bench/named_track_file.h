// The GPX file of a logger's recorded track, as the import benchmarks read it: n points a second
// apart along recorded positions (longtrack::RecordedPositions), heights and speeds varied as a
// logger records them; with names, every point named as such loggers write them ("TP0000001").
#pragma once

#include <cstdint>
#include <string>

namespace namedtrack {

bool WriteTrackFile(const std::string& path, uint32_t n, bool named);

}  // namespace namedtrack
