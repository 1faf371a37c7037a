/*
 * Converts between degrees and pane pixels by way of world pixels, which start at longitude -180
 * and the northern edge, with y growing southward. The constructor copies the level and computes
 * the corner, so a view that changes later needs a new object.
 */
#include "webmap/web_map_pixels.h"

#include <algorithm>
#include <cmath>

#include "webmap/map_viewport.h"

namespace {

constexpr double kTileSize = 256.0;
// Where the square Mercator world ends.
constexpr double kMaxLatitude = 85.0511287798066;
constexpr double kPi = 3.14159265358979323846;

double WorldSize(int level) {
    return kTileSize * std::ldexp(1.0, level);
}

double WorldX(double longitude, int level) {
    return (longitude + 180.0) / 360.0 * WorldSize(level);
}

double WorldY(double latitude, int level) {
    // The clamp keeps the logarithm finite near the poles. At latitude 0 it is 0, so y is half the
    // world size: 128 at level 0.
    const double lat = std::clamp(latitude, -kMaxLatitude, kMaxLatitude) * kPi / 180.0;
    return (0.5 - std::log(std::tan(kPi / 4 + lat / 2)) / (2 * kPi)) * WorldSize(level);
}

}  // namespace

// Both origins read m_level, so it must stay declared before them.
WebMapPixels::WebMapPixels(const MapViewport& view)
    : m_level(view.GetZoomLevel()),
      m_originX(WorldX(view.GetCenterLon(), m_level) - view.GetWidth() / 2.0),
      m_originY(WorldY(view.GetCenterLat(), m_level) - view.GetHeight() / 2.0) {}

wivPoint WebMapPixels::GeoToPixel(double longitude, double latitude) const {
    wivPoint p;
    wivPoint_Set(p, wivPixel_Truncate(std::round(WorldX(longitude, m_level) - m_originX)),
                 wivPixel_Truncate(std::round(WorldY(latitude, m_level) - m_originY)));
    return p;
}

void WebMapPixels::PixelToGeo(double x, double y, double& longitude, double& latitude) const {
    const double size = WorldSize(m_level);
    longitude = (x + m_originX) / size * 360.0 - 180.0;
    // Inverse of WorldY: half the world size gives n = 0 and so latitude 0.
    const double n = kPi * (1.0 - 2.0 * (y + m_originY) / size);
    latitude = std::atan(std::sinh(n)) * 180.0 / kPi;
}
