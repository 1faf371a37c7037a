// MapViewport: the view the program's maps share: zoom level (0 to 20), centre and the size in
// pixels of the window that shows it, from which it derives the position of the window's
// top-left pixel and the size of a pixel in degrees. The area map and the web map keep the
// program's one viewport up to date, and every new map page starts from it; further instances
// are plain values that a layer or a computation keeps for itself.
//
// The projection is a local equirectangular one: a pixel spans xscale[level] degrees of
// longitude (1.41312 at level 0, half of that at each finer level) and that times the cosine of
// the centre latitude of latitude, so pixels are square on the ground at the centre. Pixel
// columns grow eastwards, rows southwards. Near the poles the y scale is practically zero and
// rows mean little; nothing guards them.
#pragma once

#include <cstdint>

class MapViewport {
  public:
    static constexpr int kMaxZoomLevel = 20;
    static constexpr int kLevelCount = kMaxZoomLevel + 1;

    // Initialised (see Init).
    MapViewport();
    ~MapViewport();

    // The program's one viewport, initialised on first use.
    static MapViewport& Instance();

    // Level 0, left and top 0, the x scale table filled; the rest stays as it was, zero for a
    // new viewport, until the first SetView.
    void Init();
    // The whole view. A level outside 0 to 20 becomes 20, the finest.
    void SetView(double longitude, double latitude, int level, int width, int height);
    // Moves the centre, keeping level (forced into range as SetView does) and size.
    void Recentre(double longitude, double latitude);

    // The window pixel of a position, each coordinate truncated toward zero (so a position up
    // to a pixel left of or above the window lies in column or row 0); positions whose pixel
    // lies beyond the 32-bit range are held at its ends.
    void GeoToPixel(double longitude, double latitude, int* x, int* y) const;
    // The position of a window pixel; (width, height) is the window's bottom-right corner.
    void PixelToGeo(int x, int y, double* longitude, double* latitude) const;

    int GetZoomLevel() const { return m_zoomLevel; }
    double GetCenterLon() const { return m_centerLon; }
    double GetCenterLat() const { return m_centerLat; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    double GetLeftLon() const { return m_leftLon; }
    double GetTopLat() const { return m_topLat; }
    // Degrees of longitude and of latitude per pixel at a level (0 to 20).
    double GetXScale(int level) const { return m_xScale[level]; }
    double GetYScale(int level) const { return m_yScale[level]; }
    // Centre and level all zero: never set from a map.
    bool IsFresh() const { return m_zoomLevel == 0 && m_centerLon == 0 && m_centerLat == 0; }

  private:
    // The y scales of the centre latitude and the window's top-left position, for the stored
    // level and size.
    void DeriveCorner();

    int32_t m_zoomLevel = 0;
    double m_centerLon = 0;
    double m_centerLat = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    double m_leftLon = 0;
    double m_topLat = 0;
    double m_xScale[kLevelCount] = {};
    double m_yScale[kLevelCount] = {};
};

// The finest zoom level (20 down to 0) at which the box lies strictly inside a window of that
// size centred on it; 0 when it fits at none.
int MapViewport_FitLevel(double west, double east, double south, double north, int width,
                         int height);
