/*
 * Keeps pixel rectangles in order, tests them and grows them. PixelRect_Set sorts each axis on its
 * own, and the tests rely on min never exceeding max. Growing needs no separate empty flag: an
 * unset max makes PixelRect_ExtendByPoint start afresh, and PixelRect_ExtendByRect feeds two
 * corners through that same path.
 */
#include "store/values/geo_pixel.h"

#include <algorithm>
#include <cmath>
#include <limits>

void wivPoint_Set(wivPoint& p, int32_t x, int32_t y) {
    p.x = x;
    p.y = y;
}

void wivPoint_Copy(wivPoint& p, const wivPoint& other) {
    p = other;
}

bool wivPoint_IsSet(const wivPoint& p) {
    return p.x != -1 && p.y != -1;
}

int32_t wivPixel_Truncate(double v) {
    // NaN fails both range comparisons below and would reach the cast, where its conversion is
    // undefined.
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

void PixelRect_Set(PixelRect& r, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    r.min.x = std::min(x1, x2);
    r.min.y = std::min(y1, y2);
    r.max.x = std::max(x1, x2);
    r.max.y = std::max(y1, y2);
}

PixelRect PixelRect_SetFromInts(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    PixelRect r;
    PixelRect_Set(r, x1, y1, x2, y2);
    return r;
}

PixelRect PixelRect_SetFromPoints(const wivPoint& a, const wivPoint& b) {
    return PixelRect_SetFromInts(a.x, a.y, b.x, b.y);
}

bool PixelRect_IsValid(const PixelRect& r) {
    return r.min.x != r.max.x && r.min.y != r.max.y;
}

bool PixelRect_Contains(const PixelRect& r, int32_t x, int32_t y) {
    return r.min.x <= x && x <= r.max.x && r.min.y <= y && y <= r.max.y;
}

bool PixelRect_Intersects(const PixelRect& r, const PixelRect& other) {
    if (!PixelRect_IsValid(r) || !PixelRect_IsValid(other)) return false;
    // The comparisons include equality, so rectangles that merely share an edge or a corner
    // intersect.
    return r.min.x <= other.max.x && other.min.x <= r.max.x && r.min.y <= other.max.y &&
           other.min.y <= r.max.y;
}

bool PixelRect_ExtendByPoint(PixelRect& r, int32_t x, int32_t y) {
    // The first point becomes both corners. Such a rectangle has no extent, so PixelRect_IsValid
    // rejects it until later points widen both axes.
    if (!wivPoint_IsSet(r.max)) {
        wivPoint_Set(r.min, x, y);
        wivPoint_Set(r.max, x, y);
        return true;
    }
    bool changed = false;
    if (x < r.min.x) {
        r.min.x = x;
        changed = true;
    } else if (x > r.max.x) {
        r.max.x = x;
        changed = true;
    }
    if (y < r.min.y) {
        r.min.y = y;
        changed = true;
    } else if (y > r.max.y) {
        r.max.y = y;
        changed = true;
    }
    return changed;
}

bool PixelRect_ExtendByRect(PixelRect& r, const PixelRect& other) {
    if (!PixelRect_IsValid(other)) return false;
    bool changed = PixelRect_ExtendByPoint(r, other.min.x, other.min.y);
    // The call stands on the right of |=, so the second corner is added even when the first
    // already changed the rectangle.
    changed |= PixelRect_ExtendByPoint(r, other.max.x, other.max.y);
    return changed;
}
