/*
 * Keeps a window's centre, level and size together with what follows from them, the top-left
 * corner and the y scales. SetView and Recentre store their input and then call DeriveCorner, so
 * that the two conversions need only the corner and the scales. The y scales of a new viewport are
 * zero until then, and GeoToPixel divides by them.
 */
#include "webmap/map_viewport.h"

#include <cmath>

#include "store/values/geo_pixel.h"

namespace {

// Degrees of longitude per pixel at level 0.
constexpr double kLevel0Scale = 1.41312;
constexpr double kPi = 3.14159265358979323846;

// The result serves as an index into the scale tables, so it has to stay within them.
int InRange(int level) {
    return level < 0 || level > MapViewport::kMaxZoomLevel ? MapViewport::kMaxZoomLevel : level;
}

}  // namespace

MapViewport::MapViewport() {
    Init();
}

MapViewport::~MapViewport() {}

MapViewport& MapViewport::Instance() {
    static MapViewport viewport;
    return viewport;
}

void MapViewport::Init() {
    m_zoomLevel = 0;
    m_leftLon = 0;
    m_topLat = 0;
    // Each level halves the one before: 1.41312, 0.70656, 0.35328 and so on.
    double scale = kLevel0Scale;
    for (double& x : m_xScale) {
        x = scale;
        scale /= 2;
    }
}

// The y scales come first because the top edge is computed from them. At latitude 60 and level 1
// the scales are 0.70656 and 0.35328, so a window of 200 by 100 pixels starts 70.656 degrees west
// and 17.664 degrees north of its centre.
void MapViewport::DeriveCorner() {
    const double factor = std::cos(m_centerLat * kPi / 180);
    for (int i = 0; i < kLevelCount; ++i) m_yScale[i] = factor * m_xScale[i];
    m_leftLon = m_centerLon - m_width * m_xScale[m_zoomLevel] / 2;
    m_topLat = m_centerLat + m_height * m_yScale[m_zoomLevel] / 2;
}

void MapViewport::SetView(double longitude, double latitude, int level, int width, int height) {
    m_zoomLevel = InRange(level);
    m_centerLon = longitude;
    m_centerLat = latitude;
    m_width = width;
    m_height = height;
    DeriveCorner();
}

void MapViewport::Recentre(double longitude, double latitude) {
    m_zoomLevel = InRange(m_zoomLevel);
    m_centerLon = longitude;
    m_centerLat = latitude;
    DeriveCorner();
}

void MapViewport::GeoToPixel(double longitude, double latitude, int* x, int* y) const {
    *x = wivPixel_Truncate((longitude - m_leftLon) / m_xScale[m_zoomLevel]);
    *y = wivPixel_Truncate((m_topLat - latitude) / m_yScale[m_zoomLevel]);
}

void MapViewport::PixelToGeo(int x, int y, double* longitude, double* latitude) const {
    *longitude = m_leftLon + x * m_xScale[m_zoomLevel];
    *latitude = m_topLat - y * m_yScale[m_zoomLevel];
}

int MapViewport_FitLevel(double west, double east, double south, double north, int width,
                         int height) {
    const double centerLon = (west + east) / 2;
    const double centerLat = (south + north) / 2;
    MapViewport scratch;
    // A finer level shows less ground, so the first fit counting down is the finest. For a box 1
    // degree wide in 400 pixels, level 10 spans 0.552 degrees and level 9 spans 1.104, so by width
    // the answer is 9.
    for (int level = MapViewport::kMaxZoomLevel; level >= 0; --level) {
        scratch.SetView(centerLon, centerLat, level, width, height);
        double left = 0, top = 0, right = 0, bottom = 0;
        scratch.PixelToGeo(0, 0, &left, &top);
        scratch.PixelToGeo(width, height, &right, &bottom);
        if (west > left && east < right && south > bottom && north < top) return level;
    }
    return 0;
}
