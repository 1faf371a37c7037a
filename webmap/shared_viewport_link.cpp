/*
 * Forwards each call to the one MapViewport instance and keeps no zoom level or position of its
 * own.
 */
#include "webmap/shared_viewport_link.h"

#include "webmap/map_viewport.h"

int32_t SharedViewportLink::GetZoomLevel() {
    return MapViewport::Instance().GetZoomLevel();
}

wivPoint SharedViewportLink::GeoToPixel(double longitude, double latitude) {
    wivPoint p;
    MapViewport::Instance().GeoToPixel(longitude, latitude, &p.x, &p.y);
    return p;
}
