// MapViewport: the view the program's maps share: zoom level (0 to 20), centre and the size in
// pixels of the window that shows it. The area map and the web map pages keep it up to date, and
// every new map page starts from it. A fresh viewport is all zero: it was never set.
#pragma once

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

  private:
    int m_zoomLevel = 0;
    double m_centerLon = 0;
    double m_centerLat = 0;
    int m_width = 0;
    int m_height = 0;
};
