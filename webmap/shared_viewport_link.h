// The map edits' view of the program's one MapViewport: the zoom level it shows and its pixels.
// The program installs one at start-up (SetMapViewportLink), so that an edit hides and takes the
// track points the maps hide at the level the user sees.
#pragma once

#include "app/map_viewport_link.h"

class SharedViewportLink : public MapViewportLink_A {
  public:
    int32_t GetZoomLevel() override;
    wivPoint GeoToPixel(double longitude, double latitude) override;
};
