// Map (pixel) positions and rectangles of them.
#pragma once

#include <cstdint>

// A position on a map image in pixel units; -1 in a coordinate means "not set".
struct wivPoint {
    int32_t x = -1;
    int32_t y = -1;
};

void wivPoint_Set(wivPoint& p, int32_t x, int32_t y);
void wivPoint_Copy(wivPoint& p, const wivPoint& other);
bool wivPoint_IsSet(const wivPoint& p);
// A pixel coordinate from a computed one, truncated toward zero; values beyond the 32-bit range
// are held at its ends rather than left to an undefined conversion, and NaN gives 0.
int32_t wivPixel_Truncate(double v);

// An axis-aligned rectangle of map positions; all coordinates -1 when empty.
struct PixelRect {
    wivPoint min;
    wivPoint max;
};

// Orders the corners: min takes the smaller, max the larger coordinate of each axis.
void PixelRect_Set(PixelRect& r, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
PixelRect PixelRect_SetFromInts(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
PixelRect PixelRect_SetFromPoints(const wivPoint& a, const wivPoint& b);
// A rectangle with no extent on an axis is not valid.
bool PixelRect_IsValid(const PixelRect& r);
bool PixelRect_Contains(const PixelRect& r, int32_t x, int32_t y);
bool PixelRect_Intersects(const PixelRect& r, const PixelRect& other);
// True when the rectangle changed.
bool PixelRect_ExtendByPoint(PixelRect& r, int32_t x, int32_t y);
bool PixelRect_ExtendByRect(PixelRect& r, const PixelRect& other);
