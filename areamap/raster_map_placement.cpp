#include "areamap/raster_map_placement.h"

#include <algorithm>

#include "areamap/raster_map_entry.h"
#include "webmap/map_viewport.h"

namespace {

// Maps smaller than this on screen in both directions are left out.
constexpr int64_t kMinScreenPixels = 10;
// Maps magnified more than this are left out.
constexpr int64_t kMaxMagnification = 30;

}  // namespace

bool PlaceRasterMap(const RasterMapEntry& entry, const MapViewport& view,
                    RasterMapPlacement* placement) {
    const int width = view.GetWidth(), height = view.GetHeight();
    double left = 0, top = 0, right = 0, bottom = 0;
    view.PixelToGeo(0, 0, &left, &top);
    view.PixelToGeo(width, height, &right, &bottom);
    if (entry.west >= right || entry.east <= left || entry.north <= bottom || entry.south >= top) {
        return false;
    }
    if (entry.width <= 0 || entry.height <= 0) return false;
    RasterMapPlacement& p = *placement;
    int x1 = 0, y1 = 0;
    view.GeoToPixel(entry.west, entry.north, &p.x0, &p.y0);
    view.GeoToPixel(entry.east, entry.south, &x1, &y1);
    // Pixels held at the ends of the 32-bit range still subtract without overflow.
    p.dx = int64_t{x1} - p.x0;
    p.dy = int64_t{y1} - p.y0;
    if (p.dx < kMinScreenPixels && p.dy < kMinScreenPixels) return false;
    if (p.dx / entry.width > kMaxMagnification || p.dy / entry.height > kMaxMagnification)
        return false;
    if (p.dx <= 0 || p.dy <= 0) return false;

    const int64_t left0 = std::max<int64_t>(p.x0, 0), top0 = std::max<int64_t>(p.y0, 0);
    const int64_t right0 = std::min<int64_t>(x1, width), bottom0 = std::min<int64_t>(y1, height);
    if (left0 >= right0 || top0 >= bottom0) return false;
    p.targetX = static_cast<int>(left0);
    p.targetY = static_cast<int>(top0);
    p.targetWidth = static_cast<int>(right0 - left0);
    p.targetHeight = static_cast<int>(bottom0 - top0);
    const double xScale = double(entry.width) / p.dx, yScale = double(entry.height) / p.dy;
    p.sourceX = (left0 - p.x0) * xScale;
    p.sourceY = (top0 - p.y0) * yScale;
    p.sourceWidth = p.targetWidth * xScale;
    p.sourceHeight = p.targetHeight * yScale;
    return true;
}
