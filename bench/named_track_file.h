// The GPX file of a logger's recorded track, as the import benchmarks read it: n points a second
// apart along recorded positions (longtrack::RecordedPositions), heights and speeds varied as a
// logger records them. Named, every point is named as such loggers write them ("TP0000001"); a
// sport file carries heart rate, cadence and temperature in the track point extension instead of
// the speed.
//
// Two styles: compact (four or five elements a point, seven decimals, no indentation) and as
// devices write them: a logger's GPX 1.0 points with nine-decimal coordinates, ele, time, speed,
// fix, sat, hdop, vdop and pdop, indented (about 300 bytes a point), and a sport device's GPX 1.1
// points with ele, time and the published track point extension, indented. A device-style file
// can also be made by repeating the track points of a real GPX file (WriteTrackFileFrom).
#pragma once

#include <cstdint>
#include <string>

namespace namedtrack {

enum class Shape { kLogger, kNamed, kSport };
enum class Style { kCompact, kDevice };

// The i-th point's values of a sport file (from 0): its time, height, heart rate, cadence and
// temperature as the GPX file gives them, and the power a sport device's own files add.
struct SportPoint {
    int64_t time;  // seconds since 1970 UTC, a second after the point before
    double height;
    uint32_t heartRate;
    uint32_t cadence;
    double temperature;
    uint32_t power;
};
SportPoint SportPointAt(uint32_t i);
// Its time as the files write it, "2024-05-DDThh:mm:ssZ".
std::string TimeText(uint32_t i);

bool WriteTrackFile(const std::string& path, uint32_t n, Shape shape,
                    Style style = Style::kCompact);

// A data logger's own track log as it leaves the device: GPX 1.0, one track of n points five
// seconds apart, each on a line of its own with six-decimal coordinates, height, time, course,
// speed, fix, satellites and horizontal dilution, along a walk through streets that stops twice
// (the logger writes the same position while it lies still). The file the import benchmark
// repeats with WriteTrackFileFrom, as a user's log that passes the same places again.
bool WriteLoggerLog(const std::string& path, uint32_t n);

// n points made from the track points of the GPX file `from`, repeated in their order as often as
// needed, each given the time of its place (a second apart); names are taken out, or for the named
// shape each point gets its own; a sport file's points without extensions get the track point
// extension's heart rate, cadence and temperature. False (with a message) when `from` holds no
// track point or a file cannot be read or written.
bool WriteTrackFileFrom(const std::string& path, uint32_t n, Shape shape, const std::string& from);

}  // namespace namedtrack
