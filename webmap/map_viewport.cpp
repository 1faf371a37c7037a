#include "webmap/map_viewport.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
    const double lat = std::clamp(latitude, -kMaxLatitude, kMaxLatitude) * kPi / 180.0;
    return (0.5 - std::log(std::tan(kPi / 4 + lat / 2)) / (2 * kPi)) * WorldSize(level);
}

int32_t ToPixel(double value) {
    constexpr double kLimit = std::numeric_limits<int32_t>::max();
    if (!(value > -kLimit)) return -std::numeric_limits<int32_t>::max();
    if (!(value < kLimit)) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::lround(value));
}

}  // namespace

MapViewport& MapViewport::Instance() {
    static MapViewport viewport;
    return viewport;
}

void MapViewport::SetView(double longitude, double latitude, int level, int width, int height) {
    m_centerLon = longitude;
    m_centerLat = latitude;
    m_zoomLevel = std::clamp(level, 0, kMaxZoomLevel);
    m_width = width;
    m_height = height;
}

int MapViewport_FitLevel(double west, double east, double south, double north, int width,
                         int height) {
    const double centerLon = (west + east) / 2;
    const double centerLat = (south + north) / 2;
    const double latFactor = std::cos(centerLat * M_PI / 180);
    for (int level = MapViewport::kMaxZoomLevel; level >= 0; --level) {
        const double xScale = 1.41312 / std::ldexp(1.0, level);
        const double yScale = xScale * latFactor;
        const double left = centerLon - width * xScale / 2;
        const double top = centerLat + height * yScale / 2;
        const double right = left + width * xScale;
        const double bottom = top - height * yScale;
        if (west > left && east < right && south > bottom && north < top) return level;
    }
    return 0;
}

double MapViewport::OriginX() const {
    return WorldX(m_centerLon, m_zoomLevel) - m_width / 2.0;
}

double MapViewport::OriginY() const {
    return WorldY(m_centerLat, m_zoomLevel) - m_height / 2.0;
}

wivPoint MapViewport::GeoToPixel(double longitude, double latitude) const {
    wivPoint p;
    wivPoint_Set(p, ToPixel(WorldX(longitude, m_zoomLevel) - OriginX()),
                 ToPixel(WorldY(latitude, m_zoomLevel) - OriginY()));
    return p;
}

void MapViewport::PixelToGeo(double x, double y, double& longitude, double& latitude) const {
    const double size = WorldSize(m_zoomLevel);
    longitude = (x + OriginX()) / size * 360.0 - 180.0;
    const double n = kPi * (1.0 - 2.0 * (y + OriginY()) / size);
    latitude = std::atan(std::sinh(n)) * 180.0 / kPi;
}
