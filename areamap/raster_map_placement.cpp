#include "areamap/raster_map_placement.h"

#include <algorithm>
#include <cmath>

#include "areamap/raster_map_entry.h"
#include "webmap/map_viewport.h"

namespace {

// Maps smaller than this on screen in both directions are left out.
constexpr int64_t kMinScreenPixels = 10;
// Maps magnified more than this are left out.
constexpr int64_t kMaxMagnification = 30;

// The image pixel edge at a distance in screen pixels from the map's left or top edge, rounded
// down or up, within the image.
int ImagePixel(int64_t screen, double imagePerScreen, int size, bool up) {
    const double at = screen * imagePerScreen;
    return std::clamp(static_cast<int>(up ? std::ceil(at) : std::floor(at)), 0, size);
}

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

    // The window's part of the map, widened to whole image pixels.
    const int64_t shownLeft = std::max<int64_t>(p.x0, 0), shownTop = std::max<int64_t>(p.y0, 0);
    const int64_t shownRight = std::min<int64_t>(x1, width);
    const int64_t shownBottom = std::min<int64_t>(y1, height);
    if (shownLeft >= shownRight || shownTop >= shownBottom) return false;
    const double xPerScreen = double(entry.width) / p.dx, yPerScreen = double(entry.height) / p.dy;
    p.sourceX = ImagePixel(shownLeft - p.x0, xPerScreen, entry.width, false);
    p.sourceY = ImagePixel(shownTop - p.y0, yPerScreen, entry.height, false);
    p.sourceWidth = ImagePixel(shownRight - p.x0, xPerScreen, entry.width, true) - p.sourceX;
    p.sourceHeight = ImagePixel(shownBottom - p.y0, yPerScreen, entry.height, true) - p.sourceY;
    p.targetX = p.x0 + p.sourceX / xPerScreen;
    p.targetY = p.y0 + p.sourceY / yPerScreen;
    p.targetWidth = p.sourceWidth / xPerScreen;
    p.targetHeight = p.sourceHeight / yPerScreen;
    return true;
}
