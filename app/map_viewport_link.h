// The shared view state of the maps as the map edits read it: the zoom level the user sees
// and the map's pixel grid. The maps live above the command layer and install their viewport
// here; without one no map is shown, so no point is hidden and no pixel position is known.
#pragma once

#include <cstdint>

#include "store/values/geo_pixel.h"

class MapViewportLink_A {
  public:
    virtual ~MapViewportLink_A();
    // 0 (the whole earth) to 20.
    virtual int32_t GetZoomLevel() = 0;
    // The pixel of the position on the map shown.
    virtual wivPoint GeoToPixel(double longitude, double latitude) = 0;
};

// The viewport in use; null when none is installed (the caller keeps it alive).
void SetMapViewportLink(MapViewportLink_A* viewport);
MapViewportLink_A* GetMapViewportLink();
