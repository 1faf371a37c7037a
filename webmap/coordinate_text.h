// Coordinates as the web map shows them to the user: on the information pages and in the main
// window's location indicator while the pointer moves over a map.
#pragma once

#include <string>

// One coordinate (kind: CCoordValue::kLatitude or kLongitude) by the LatLongUnit option: 0
// degrees, minutes, seconds and hemisphere ("24°30'00"N"), any other value decimal degrees
// followed by the degree sign.
std::u16string CoordinateText(double degrees, int kind, int latLongUnit);

// The location indicator's text: "Latitude: <lat> \t Longitude: <lon>" in the UI language,
// followed by twelve blanks.
std::u16string LocationIndicatorText(double latitude, double longitude, int latLongUnit);
