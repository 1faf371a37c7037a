// Coordinates as the web map shows them in the main window's location indicator while the
// pointer moves over a map.
#pragma once

#include <string>

// The location indicator's text: "Latitude: <lat> \t Longitude: <lon>" in the UI language,
// followed by twelve blanks, the coordinates by the LatLongUnit option.
std::u16string LocationIndicatorText(double latitude, double longitude, int latLongUnit);
