#include "planner/vertex_distance.h"

#include <cmath>

#include "base/units.h"

namespace {

// Kilometres a degree of arc, as GeoDistanceKm (store/values/geo_pos.h) measures it.
using units::kKmPerDegree;
// Far more than the rounding of GeoDistanceKm at these distances.
constexpr double kMarginKm = 0.001;

bool OnGlobe(double lat) {
    return lat >= -90.0 && lat <= 90.0;
}

}  // namespace

bool SurelyFartherThan(double lat1, double lat2, double km) {
    if (!OnGlobe(lat1) || !OnGlobe(lat2)) return false;
    return std::fabs(lat1 - lat2) * kKmPerDegree > km + kMarginKm;
}
