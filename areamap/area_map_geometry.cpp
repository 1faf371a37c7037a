/*
 * Works out pick distances, clipped segments, the cursor's text and the balloon's place from plain
 * numbers, keeping no state between calls. Clipping changes its two points only when it succeeds.
 * The balloon's leader is first laid out relative to the body, then moved with it as the flips
 * require.
 */
#include "areamap/area_map_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "store/values/coord_value.h"
#include "store/values/lat_long_text.h"

double wivPOIHdl_PointDistance(const AreaMapPointF& a, const AreaMapPointF& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

double wivLineHdl_SegmentDistance(const AreaMapPointF& a, const AreaMapPointF& b,
                                  const AreaMapPointF& p) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    // Coinciding ends give no direction to project on, and the division below would be by 0.
    if (len2 == 0) return wivPOIHdl_PointDistance(p, a);
    const double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2;
    if (t < 0 || t > 1)
        return std::min(wivPOIHdl_PointDistance(p, a), wivPOIHdl_PointDistance(p, b));
    // The foot is cut to whole pixels from a. For a (0,0), b (10,5) and p (4,4), t is 0.48, the
    // offsets 4.8 and 2.4 become 4 and 2, and the distance is 2.
    const AreaMapPointF foot{a.x + std::trunc(t * dx), a.y + std::trunc(t * dy)};
    return wivPOIHdl_PointDistance(p, foot);
}

bool AreaMap_ClipSegment(double left, double top, double right, double bottom, AreaMapPointF& a,
                         AreaMapPointF& b) {
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y))
        return false;
    // Liang-Barsky: the part of a + t (b - a), t in [0, 1], inside the rectangle.
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    double t0 = 0, t1 = 1;
    // One entry per edge, in the order left, right, top, bottom; t is inside an edge while t * p
    // <= q. With p 0 the segment runs parallel to the edge, and q alone decides.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - left, right - a.x, a.y - top, bottom - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double r = q[i] / p[i];
        // A negative p enters through the edge and raises t0, a positive one leaves and lowers t1.
        // From x -50 to 150 in a rectangle from 0 to 100, t0 becomes 0.25 and t1 0.75, which gives
        // x 0 and 100.
        if (p[i] < 0) {
            if (r > t1) return false;
            t0 = std::max(t0, r);
        } else {
            if (r < t0) return false;
            t1 = std::min(t1, r);
        }
    }
    // Both ends are computed from the old a before either is written.
    const AreaMapPointF start{a.x + t0 * dx, a.y + t0 * dy};
    const AreaMapPointF end{a.x + t1 * dx, a.y + t1 * dy};
    a = start;
    b = end;
    return true;
}

std::u16string AreaMap_StatusText(double latitude, double longitude, int latLongUnit,
                                  const std::u16string& latitudeLabel,
                                  const std::u16string& longitudeLabel) {
    const std::u16string lat = LatLongText(latitude, CCoordValue::kLatitude, latLongUnit);
    const std::u16string lon = LatLongText(longitude, CCoordValue::kLongitude, latLongUnit);
    return latitudeLabel + u" " + lat + u" \t " + longitudeLabel + u" " + lon + u"            ";
}

BalloonLayout Balloon_Layout(const BalloonRect& anchorIn, int bodyWidth, int bodyHeight,
                             const BalloonRect& workArea) {
    BalloonRect anchor = anchorIn;
    if (anchor.left > anchor.right) std::swap(anchor.left, anchor.right);
    if (anchor.top > anchor.bottom) std::swap(anchor.top, anchor.bottom);
    BalloonLayout out;
    int trackX = anchor.left + kBalloonAnchorInset / 2;
    int trackY = anchor.top + kBalloonAnchorInset / 2;
    const int w = std::max(0, bodyWidth) + 2 * kBalloonMarginX;
    const int h = std::max(0, bodyHeight) + 2 * kBalloonMarginY;
    // The second corner is the tip. A body of 100 x 40 gives w 124 and h 60, so the tip is at
    // (112, 100) in a window 110 high; the final x and y then put it exactly on trackX, trackY.
    int tri[3][2] = {{w - kBalloonMarginX, h - kBalloonMarginY},
                     {w - kBalloonMarginX, h - kBalloonMarginY + kBalloonLeaderHeight},
                     {w - kBalloonMarginX - kBalloonLeaderWidth, h - kBalloonMarginY}};
    if (trackX - w < workArea.left) {
        out.flipLeft = true;
        tri[0][0] = kBalloonMarginX;
        tri[1][0] = kBalloonMarginX;
        tri[2][0] = kBalloonMarginX + kBalloonLeaderWidth;
    }
    if (trackY - h - 2 * kBalloonMarginY < workArea.top) {
        out.flipTop = true;
        tri[0][1] = kBalloonMarginY;
        tri[1][1] = kBalloonMarginY - kBalloonLeaderHeight;
        tri[2][1] = kBalloonMarginY;
    }
    out.width = w;
    out.height = h + kBalloonLeaderHeight;
    out.bodyTop = out.flipTop ? kBalloonLeaderHeight : 0;
    out.bodyHeight = h;
    for (int i = 0; i < 3; ++i) {
        out.leader[i][0] = tri[i][0];
        // Flipped to the top, the tip lies at 10 - 50 = -40 from the body; bodyTop, then 50,
        // brings it to 10 inside the window.
        out.leader[i][1] = tri[i][1] + out.bodyTop;
    }
    const int anchorWidth = anchor.right - anchor.left;
    const int anchorHeight = anchor.bottom - anchor.top;
    // Moves the tip to the anchor's right side. For an anchor from 0 to 40 and width 124, trackX
    // goes from 6 to 134 and x becomes 22; the tip, 12 further in, is at 34.
    if (out.flipLeft) trackX += anchorWidth + out.width - kBalloonMarginX - 2 * kBalloonMarginX;
    if (out.flipTop) trackY += anchorHeight + out.height - kBalloonMarginX - 2 * kBalloonMarginX;
    out.x = trackX + kBalloonMarginX - out.width;
    out.y = trackY + kBalloonMarginY - out.height;
    return out;
}
