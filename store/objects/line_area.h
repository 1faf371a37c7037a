// The area that a route's waypoints enclose on the WGS 84 ellipsoid.
#pragma once

struct wivLine_C;

// Square metres of the polygon through the line's waypoints in their order, closed from the
// last back to the first, rounded to a whole number; whichever way round the points go the area
// is positive. 0 for a line of fewer than three points with a position.
double ComputeLineArea(const wivLine_C* line);
