// Distances between placemarks and route vertices, with a cheap test that spares the
// trigonometry for vertices that are plainly too far away.
#pragma once

// Whether the distance between points at the two latitudes (degrees) is surely above the km,
// from the latitudes alone: a great-circle distance is never shorter than the difference of
// latitude. False when a latitude is off the globe (no bound holds then).
bool SurelyFartherThan(double lat1, double lat2, double km);
