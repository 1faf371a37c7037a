// RasterMapCalib: the georeference of one raster map image, from its calibration points (an
// image pixel and the longitude and latitude it shows).
//
// The model is affine, but not one least-squares fit: the coefficients are the mean of the exact
// solutions of every triple of points (with two points, of a similarity transform), and every
// conversion starts from the calibration point nearest to its input (from 5 points on; the
// first point before that), averaged with the second-nearest when that one is close too, so
// that a result passes exactly through the points near it.
#pragma once

#include <cstdint>
#include <vector>

struct CalibPoint {
    int32_t x = 0;
    int32_t y = 0;
    double lon = 0;
    double lat = 0;
};

class RasterMapCalib {
  public:
    static constexpr int kInitialCapacity = 256;

    RasterMapCalib();

    // Replaces the first point with the same position or the same pixel, else appends one;
    // the capacity doubles whenever the points fill it. Always true.
    bool AddPoint(int x, int y, double lon, double lat);
    // Removes the first point at that pixel; false when there is none.
    bool RemovePoint(int x, int y);
    // False, and nothing written, for an index outside 0 to count - 1.
    bool GetPoint(int index, int* x, int* y, double* lon, double* lat) const;
    int GetCount() const { return static_cast<int>(m_points.size()); }
    int GetCapacity() const { return m_capacity; }

    // Computes the coefficients when the points changed since the last solve; true when the
    // coefficients in use come from a solve that succeeded. A failed solve (fewer than 2
    // points, or no pair or triple that gives a solution) keeps the coefficients it found,
    // which are zero until a solve succeeds.
    bool Solve();

    // Conversions solve first when the points changed. Without points they give zeros.
    void PixelToGeo(int x, int y, double* lon, double* lat);
    // The anchors are searched at the pixel truncated toward zero.
    void PixelToGeo(double x, double y, double* lon, double* lat);
    // Each estimate truncated toward zero (held within the 32-bit range); with two anchors their
    // integer mean.
    void GeoToPixel(double lon, double lat, int* x, int* y);
    void GeoToPixel(double lon, double lat, double* x, double* y);

  private:
    // The nearest point (the first one below 5 points) and, when it is close too, the second
    // nearest; second is -1 without one.
    struct Anchors {
        int nearest = 0;
        int second = -1;
    };
    Anchors FindAnchorsByPixel(int x, int y) const;
    Anchors FindAnchorsByPosition(double lon, double lat) const;
    template <class Distance>
    Anchors FindAnchors(Distance distance) const;
    bool SolveSimilarity();
    bool SolveTriples();
    void Estimate(const CalibPoint& a, double x, double y, double* lon, double* lat) const;
    void EstimatePixel(const CalibPoint& a, double lon, double lat, double* x, double* y) const;
    // The estimate from the nearest anchor in (ax, ay) and, when there is a second one, its
    // estimate in (bx, by) and true; zeros without points.
    bool PixelEstimates(double lon, double lat, double* ax, double* ay, double* bx, double* by);

    int m_capacity = kInitialCapacity;
    std::vector<CalibPoint> m_points;
    bool m_needsSolve = false;
    bool m_solved = false;
    // Geo to pixel: pixel x and pixel y per degree of longitude, pixel x and pixel y per
    // degree of latitude.
    double m_xPerLon = 0, m_yPerLon = 0, m_xPerLat = 0, m_yPerLat = 0;
    // Pixel to geo: degrees of longitude and of latitude per pixel x, degrees of longitude and
    // of latitude per pixel y.
    double m_lonPerX = 0, m_latPerX = 0, m_lonPerY = 0, m_latPerY = 0;
};
