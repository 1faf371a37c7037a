#include "webmap/map_viewport.h"

#include <algorithm>
#include <cmath>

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
