// The placemark cells of the photo and media lists: what a file is bound to and where it is.
#pragma once

#include <string>

class wivObject_C;

enum class BoundPlaceCell { kName, kLatitude, kLongitude };

// The bound object's name, or a placemark's latitude or longitude in the unit of the option
// LatLongUnit; empty for a file bound to nothing, and the position for an object that is not a
// placemark.
std::u16string BoundPlaceText(const wivObject_C* bound, BoundPlaceCell cell, int latLongUnit);
