// A latitude or longitude as lists and pages show it, in the unit of the option LatLongUnit.
#pragma once

#include <string>

// latLongUnit not 0: the signed degrees with six decimals and a degree sign ("47.250000°");
// 0: whole degrees, the degree sign, whole minutes, an apostrophe, whole seconds, a double quote
// and the hemisphere letter ("47°15'0\"N"). kind is CCoordValue's (1 longitude, 2 latitude).
// Empty for a value outside -180 to 180, which has no text.
std::u16string LatLongText(double degrees, int kind, int latLongUnit);
