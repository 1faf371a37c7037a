// A latitude or longitude as the pages and the map's readouts show it, by the option
// LatLongUnit: 0 degrees, minutes and seconds with the hemisphere letter (47°30'0"N), any other
// value decimal degrees (47.500000°).
#pragma once

#include <string>

// kind: CCoordValue::kLatitude or CCoordValue::kLongitude.
std::u16string CoordinateText(double degrees, int kind, int latLongUnit);
