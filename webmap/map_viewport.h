// MapViewport: the view the program's maps share: zoom level (0 to 20), centre and the size in
// pixels of the window that shows it. The area map and the web map pages keep it up to date, and
// every new map page starts from it. A fresh viewport is all zero: it was never set.
//
// Pixels are those of the web map's projection (spherical Mercator, 256 << level pixels around
// the earth), counted from the top-left corner of the window that shows the view.
#pragma once

#include <cstdint>

#include "store/values/geo_pixel.h"

class MapViewport {
  public:
    static constexpr int kMaxZoomLevel = 20;

    // The program's one viewport.
    static MapViewport& Instance();

    // The level is kept within 0 to kMaxZoomLevel.
    void SetView(double longitude, double latitude, int level, int width, int height);

    int GetZoomLevel() const { return m_zoomLevel; }
    double GetCenterLon() const { return m_centerLon; }
    double GetCenterLat() const { return m_centerLat; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    // Centre and level all zero.
    bool IsFresh() const { return m_zoomLevel == 0 && m_centerLon == 0 && m_centerLat == 0; }

    // The pixel of a position, rounded to the nearest one; latitudes beyond the projection's
    // edge (about 85 degrees) lie on that edge.
    wivPoint GeoToPixel(double longitude, double latitude) const;
    // The position at a pixel (fractions lie between pixels).
    void PixelToGeo(double x, double y, double& longitude, double& latitude) const;

  private:
    // The world pixel (0 to the world's size) of the view's top-left corner.
    double OriginX() const;
    double OriginY() const;

    int m_zoomLevel = 0;
    double m_centerLon = 0;
    double m_centerLat = 0;
    int m_width = 0;
    int m_height = 0;
};

// The finest zoom level (20 down to 0) at which the box lies strictly inside a window of that
// size centred on it; 0 when it fits at none. A pixel spans 1.41312 / 2^level degrees of
// longitude and that times the cosine of the centre latitude of latitude.
int MapViewport_FitLevel(double west, double east, double south, double north, int width,
                         int height);
