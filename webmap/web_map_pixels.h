// The pixels of the web map page: its map library's spherical Mercator grid (256 << level
// pixels around the earth), counted from the top-left corner of the pane that shows the view.
// The shared viewport gives the view (centre, level, size); its own pixels are the area map's
// and do not match the page's, so what the page's pixels decide (the cursor's reach) is measured
// here.
#pragma once

#include "store/values/geo_pixel.h"

class MapViewport;

class WebMapPixels {
  public:
    explicit WebMapPixels(const MapViewport& view);

    // The pixel of a position, rounded to the nearest one; latitudes beyond the projection's
    // edge (about 85 degrees) lie on that edge.
    wivPoint GeoToPixel(double longitude, double latitude) const;
    // The position at a pixel (fractions lie between pixels).
    void PixelToGeo(double x, double y, double& longitude, double& latitude) const;

  private:
    int m_level;
    // The world pixel of the pane's top-left corner.
    double m_originX;
    double m_originY;
};
