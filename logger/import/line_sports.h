// The sport type and calories of each track made from a point buffer, taken from the point that
// began the track: only the first point of a logged track carries its activity and calories.
#pragma once

#include <cstdint>
#include <vector>

class LogPointBuf_C;

struct LineSport {
    int32_t sportType = 7;  // 0 cycling, 1 running, 2 hiking, 7 others, 9 swimming
    double calories = 0;
};

// A point's activity as the sport log's type. Tracks downloaded from the logger count unknown
// activities (its survey mode among them) as running; files count them as others, but a sport
// file's swim (activity 7), which is swimming.
int32_t DeviceSportType(int32_t activity);
int32_t GpxSportType(int32_t activity);

// One entry for each line, from the point at its index in lineStarts (as the conversion reports
// them), so that a track whose points were all left out shifts nothing.
std::vector<LineSport> DeviceLineSports(const LogPointBuf_C& points,
                                        const std::vector<int32_t>& lineStarts);
