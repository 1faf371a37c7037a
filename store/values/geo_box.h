// Geographic boxes: an axis-aligned extent, or the four corners of a calibrated map with the
// extent around them.
#pragma once

#include "store/values/geo_pos.h"

// Indexes of wivGeoBox::corner.
enum wivGeoCorner { kLowerLeft = 0, kUpperLeft = 1, kUpperRight = 2, kLowerRight = 3 };

// A newly made box is empty: all eighteen values are kGeoNoValue.
struct wivGeoBox {
    wivGeoPos corner[4];
    wivGeoPos min;
    wivGeoPos max;
};

// Axis-aligned box around two points; altitudes stay as they were.
void wivGeoBox_SetRect(wivGeoBox& b, double lon1, double lat1, double lon2, double lat2);
// Corners at the longitudes and latitudes of the positions, in the given order; min and max
// around them.
void wivGeoBox_SetQuad(wivGeoBox& b, const wivGeoPos (&corners)[4]);
void wivGeoBox_SetFromPositions(wivGeoBox& b, const wivGeoPos& p0, const wivGeoPos& p1,
                                const wivGeoPos& p2, const wivGeoPos& p3);
void wivGeoBox_Copy(wivGeoBox& b, const wivGeoBox& other);

// Valid only with valid min and max and an extent on both axes: a box around one point, or
// around points on one parallel or meridian, is not valid.
bool wivGeoBox_IsValid(const wivGeoBox& b);
// quad false: inclusive test against min and max. quad true: even-odd test against the corners,
// for boxes made from a calibrated map's corners.
bool wivGeoBox_Contains(const wivGeoBox& b, double lon, double lat, bool quad);
// False unless both boxes are valid; touching edges overlap.
bool wivGeoBox_Intersects(const wivGeoBox& b, const wivGeoBox& other);
// Both return true when the box changed.
bool wivGeoBox_ExtendByPoint(wivGeoBox& b, double lon, double lat);
bool wivGeoBox_ExtendByBox(wivGeoBox& b, const wivGeoBox& other);

inline const wivGeoPos& wivGeoBox_GetMin(const wivGeoBox& b) {
    return b.min;
}
inline const wivGeoPos& wivGeoBox_GetMax(const wivGeoBox& b) {
    return b.max;
}
inline const wivGeoPos& wivGeoBox_GetLowerLeft(const wivGeoBox& b) {
    return b.corner[kLowerLeft];
}
inline const wivGeoPos& wivGeoBox_GetUpperLeft(const wivGeoBox& b) {
    return b.corner[kUpperLeft];
}
inline const wivGeoPos& wivGeoBox_GetUpperRight(const wivGeoBox& b) {
    return b.corner[kUpperRight];
}
inline const wivGeoPos& wivGeoBox_GetLowerRight(const wivGeoBox& b) {
    return b.corner[kLowerRight];
}
