#include "logger/import/line_sports.h"

#include "logger/points/log_point.h"

namespace {

constexpr int32_t kCycling = 0;
constexpr int32_t kRunning = 1;
constexpr int32_t kHiking = 2;
constexpr int32_t kOthers = 7;
constexpr int32_t kSwimming = 9;
// A sport file's swim; a logger's track of the sport value 5 has the same activity, and is none.
constexpr int32_t kSwimmingActivity = 7;

// Activities 1 to 5; others decides the rest.
int32_t SportType(int32_t activity, int32_t others) {
    switch (activity) {
        case 1:
        case 5:
            return kOthers;
        case 2:
            return kCycling;
        case 3:
            return kRunning;
        case 4:
            return kHiking;
        default:
            return others;
    }
}

}  // namespace

int32_t DeviceSportType(int32_t activity) {
    return SportType(activity, kRunning);
}

int32_t GpxSportType(int32_t activity) {
    return activity == kSwimmingActivity ? kSwimming : SportType(activity, kOthers);
}

std::vector<LineSport> DeviceLineSports(const LogPointBuf_C& points,
                                        const std::vector<int32_t>& lineStarts) {
    std::vector<LineSport> sports;
    for (int32_t start : lineStarts) {
        const LogPoint_S& first = points.GetAt(start);
        sports.push_back({DeviceSportType(first.activity), first.calories});
    }
    return sports;
}
