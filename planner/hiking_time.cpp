/*
 * Estimates travel minutes from distance, climb, descent and speed. ProfileMinutes picks the rule
 * by profile name: walking goes to HikingMinutes, cycling and driving divide the distance by a
 * speed.
 */
#include "planner/hiking_time.h"

#include <algorithm>

namespace {

constexpr double kFlatKmh = 4.0;
constexpr double kUpMetresAnHour = 300.0;
constexpr double kDownMetresAnHour = 500.0;
// Where a route has no speed of its own: what the routing profiles allow on most town streets.
constexpr double kCyclingKmh = 16.0;
constexpr double kDrivingKmh = 48.0;

}  // namespace

double HikingMinutes(double km, double climbMetres, double descentMetres) {
    const double horizontal = std::max(km, 0.0) / kFlatKmh;
    const double vertical = std::max(climbMetres, 0.0) / kUpMetresAnHour +
                            std::max(descentMetres, 0.0) / kDownMetresAnHour;
    const double longer = std::max(horizontal, vertical);
    const double shorter = std::min(horizontal, vertical);
    // 8 km with 300 m up: 2 h horizontal and 1 h vertical give 2 + 0.5 h, 150 minutes.
    return (longer + shorter / 2) * 60.0;
}

double ProfileMinutes(const std::string& profile, double km, double climbMetres,
                      double descentMetres, double routedKmh) {
    if (profile == "foot" || profile == "hiking")
        return HikingMinutes(km, climbMetres, descentMetres);
    double speed = routedKmh;
    if (profile == "bicycle") {
        // The negated test also catches NaN, so the division below gets a speed above zero.
        if (!(speed > 0)) speed = kCyclingKmh;
    } else if (profile == "motorcar") {
        if (!(speed > 0)) speed = kDrivingKmh;
    } else {
        return -1;
    }
    return std::max(km, 0.0) / speed * 60.0;
}
