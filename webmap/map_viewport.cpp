#include "webmap/map_viewport.h"

#include <algorithm>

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
