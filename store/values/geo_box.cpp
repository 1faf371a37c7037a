/*
 * Keeps a longitude/latitude box in two forms at once: min and max for the quick tests, and four
 * corners that may form a tilted quad. The setters fill both forms, and the extend functions grow
 * an existing box by a point or by another box's extremes. Extending also works on a box not yet
 * set: the validity of max, then of min, tells how much of it is filled.
 */
#include "store/values/geo_box.h"

#include <algorithm>

namespace {

// Corners follow min and max on both axes.
void PlaceCorners(wivGeoBox& b) {
    b.corner[kLowerLeft].lon = b.corner[kUpperLeft].lon = b.min.lon;
    b.corner[kUpperRight].lon = b.corner[kLowerRight].lon = b.max.lon;
    b.corner[kLowerLeft].lat = b.corner[kLowerRight].lat = b.min.lat;
    b.corner[kUpperLeft].lat = b.corner[kUpperRight].lat = b.max.lat;
}

// One axis of extending a box whose max is valid but whose min is not.
void ExtendFromMax(double& min, double& max, double v) {
    if (v > max) {
        // The old max becomes the min, so the order holds: max 10 extended by 15 gives 10 to 15,
        // while extended by 4 it gives 4 to 10.
        min = max;
        max = v;
    } else {
        min = v;
    }
}

}  // namespace

void wivGeoBox_SetRect(wivGeoBox& b, double lon1, double lat1, double lon2, double lat2) {
    b.min.lon = std::min(lon1, lon2);
    b.min.lat = std::min(lat1, lat2);
    b.max.lon = std::max(lon1, lon2);
    b.max.lat = std::max(lat1, lat2);
    PlaceCorners(b);
}

// The corners stay as given, in index order, while min and max become the upright rectangle around
// them.
void wivGeoBox_SetQuad(wivGeoBox& b, const wivGeoPos (&corners)[4]) {
    double lons[4];
    double lats[4];
    for (int i = 0; i < 4; ++i) {
        lons[i] = b.corner[i].lon = corners[i].lon;
        lats[i] = b.corner[i].lat = corners[i].lat;
    }
    b.min.lon = *std::min_element(lons, lons + 4);
    b.max.lon = *std::max_element(lons, lons + 4);
    b.min.lat = *std::min_element(lats, lats + 4);
    b.max.lat = *std::max_element(lats, lats + 4);
}

void wivGeoBox_SetFromPositions(wivGeoBox& b, const wivGeoPos& p0, const wivGeoPos& p1,
                                const wivGeoPos& p2, const wivGeoPos& p3) {
    wivGeoBox_SetQuad(b, {p0, p1, p2, p3});
}

void wivGeoBox_Copy(wivGeoBox& b, const wivGeoBox& other) {
    b = other;
}

bool wivGeoBox_IsValid(const wivGeoBox& b) {
    // A box with no width or no height is invalid even when both its positions are valid, so one
    // built from a single point does not count yet.
    return wivGeoPos_IsValid(b.min) && wivGeoPos_IsValid(b.max) && b.min.lon != b.max.lon &&
           b.min.lat != b.max.lat;
}

bool wivGeoBox_Contains(const wivGeoBox& b, double lon, double lat, bool quad) {
    if (!quad) {
        return b.min.lon <= lon && lon <= b.max.lon && b.min.lat <= lat && lat <= b.max.lat;
    }
    // Counts the quad's edges that lie toward greater longitude from the point; an odd count means
    // inside. For a square from 0 to 10 on both axes, the point 5, 5 meets only the edge at
    // longitude 10, so the count is 1.
    int count = 0;
    const wivGeoPos* p = &b.corner[0];
    for (int i = 1; i <= 4; ++i) {
        // The remainder leads from the last corner back to corner 0 and closes the outline.
        const wivGeoPos* s = &b.corner[i % 4];
        // The lower latitude is excluded and the upper included, so a vertex shared by a rising
        // pair of edges counts once. Level edges never pass, which keeps the division below from
        // being by zero.
        if (lat > std::min(p->lat, s->lat) && lat <= std::max(p->lat, s->lat) &&
            lon <= std::max(p->lon, s->lon) && p->lat != s->lat) {
            double x = (lat - p->lat) * (s->lon - p->lon) / (s->lat - p->lat) + p->lon;
            if (p->lon == s->lon || lon <= x) ++count;
        }
        p = s;
    }
    return count % 2 == 1;
}

bool wivGeoBox_Intersects(const wivGeoBox& b, const wivGeoBox& other) {
    if (!wivGeoBox_IsValid(b) || !wivGeoBox_IsValid(other)) return false;
    // Compares only the upright rectangles, even for tilted quads; boxes that merely touch count
    // as intersecting.
    return b.min.lon <= other.max.lon && other.min.lon <= b.max.lon && b.min.lat <= other.max.lat &&
           other.min.lat <= b.max.lat;
}

bool wivGeoBox_ExtendByPoint(wivGeoBox& b, double lon, double lat) {
    // The first point collapses the whole box onto itself; min and max are then equal, and later
    // points stretch it through the comparisons at the end.
    if (!wivGeoPos_IsValid(b.max)) {
        for (wivGeoPos* p :
             {&b.corner[0], &b.corner[1], &b.corner[2], &b.corner[3], &b.min, &b.max}) {
            p->lon = lon;
            p->lat = lat;
        }
        return true;
    }
    if (!wivGeoPos_IsValid(b.min)) {
        ExtendFromMax(b.min.lon, b.max.lon, lon);
        ExtendFromMax(b.min.lat, b.max.lat, lat);
        PlaceCorners(b);
        return true;
    }
    bool changed = false;
    if (lon < b.min.lon) {
        b.min.lon = b.corner[kLowerLeft].lon = b.corner[kUpperLeft].lon = lon;
        changed = true;
    } else if (lon > b.max.lon) {
        b.max.lon = b.corner[kUpperRight].lon = b.corner[kLowerRight].lon = lon;
        changed = true;
    }
    if (lat < b.min.lat) {
        b.min.lat = b.corner[kLowerLeft].lat = b.corner[kLowerRight].lat = lat;
        changed = true;
    } else if (lat > b.max.lat) {
        b.max.lat = b.corner[kUpperLeft].lat = b.corner[kUpperRight].lat = lat;
        changed = true;
    }
    return changed;
}

bool wivGeoBox_ExtendByBox(wivGeoBox& b, const wivGeoBox& other) {
    if (!wivGeoBox_IsValid(other)) return false;
    bool changed = wivGeoBox_ExtendByPoint(b, other.min.lon, other.min.lat);
    // The |= always makes this second call, where || would skip it once the first had changed the
    // box. An unset box needs both: the first sets it to other's min, the second stretches it to
    // other's max.
    changed |= wivGeoBox_ExtendByPoint(b, other.max.lon, other.max.lat);
    return changed;
}
