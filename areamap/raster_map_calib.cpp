/*
 * Converts between image pixels and longitude/latitude with an affine model fitted to calibration
 * points. Changing the points only marks the model stale; the next conversion solves it, by a
 * similarity transform for two points or by averaging point triples for more. A conversion then
 * picks one or two anchor points, adds the scaled offset from each and averages the results. The
 * pixel-to-geo and geo-to-pixel coefficients are averaged separately, so when the points disagree
 * the two directions need not be exact inverses.
 */
#include "areamap/raster_map_calib.h"

#include <cmath>
#include <cstdint>

#include "store/values/geo_pixel.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// A similarity rotation within this (3 degrees) is taken as none: the map is north-up.
constexpr double kNorthUpTolerance = kPi / 60;
// From this many points on, conversions start at the nearest one.
constexpr int kNearestAnchorPoints = 5;

// An angle difference as the turn it stands for, in (-pi, pi]: directions just either side of
// due west differ by a tiny turn, not by a whole one.
double Turn(double angle) {
    while (angle > kPi) angle -= 2 * kPi;
    while (angle <= -kPi) angle += 2 * kPi;
    // For example, 179 minus -179 degrees is 358, which comes out as -2. A difference of two atan2
    // results needs at most one pass of either loop.
    return angle;
}

}  // namespace

// The capacity is the figure callers see; the points take only the memory they fill, since a
// scan keeps a calibration of a few points for every map found.
RasterMapCalib::RasterMapCalib() = default;

bool RasterMapCalib::AddPoint(int x, int y, double lon, double lat) {
    m_needsSolve = true;
    for (CalibPoint& p : m_points) {
        // A match on either the position or the pixel is enough to overwrite a point, so
        // correcting one half of a pair does not leave the old pair behind.
        if ((p.lon == lon && p.lat == lat) || (p.x == x && p.y == y)) {
            p = CalibPoint{x, y, lon, lat};
            return true;
        }
    }
    m_points.push_back(CalibPoint{x, y, lon, lat});
    if (GetCount() >= m_capacity) m_capacity *= 2;
    return true;
}

bool RasterMapCalib::RemovePoint(int x, int y) {
    m_needsSolve = true;
    for (auto it = m_points.begin(); it != m_points.end(); ++it) {
        if (it->x == x && it->y == y) {
            // Erasing keeps the order of the rest, which matters because below five points the
            // first one is the anchor of every conversion.
            m_points.erase(it);
            return true;
        }
    }
    return false;
}

bool RasterMapCalib::GetPoint(int index, int* x, int* y, double* lon, double* lat) const {
    if (index < 0 || index >= GetCount()) return false;
    const CalibPoint& p = m_points[static_cast<size_t>(index)];
    *x = p.x;
    *y = p.y;
    *lon = p.lon;
    *lat = p.lat;
    return true;
}

bool RasterMapCalib::Solve() {
    if (!m_needsSolve) return m_solved;
    // Cleared before the attempt, so a failed solve is not repeated by each conversion until the
    // points change again.
    m_needsSolve = false;
    if (GetCount() < 2) return m_solved = false;
    return m_solved = GetCount() == 2 ? SolveSimilarity() : SolveTriples();
}

bool RasterMapCalib::SolveSimilarity() {
    double latSum = 0;
    for (const CalibPoint& p : m_points) latSum += p.lat;
    // A degree of longitude shrinks with the cosine of the latitude. At a mean latitude of 60, c
    // is 0.5, so 2 degrees of longitude weigh as much as 1 of latitude.
    const double c = std::cos(latSum / GetCount() * kPi / 180);
    double scaleSum = 0, rotationSum = 0;
    int pairs = 0;
    for (size_t i = 0; i < m_points.size(); ++i) {
        for (size_t j = i + 1; j < m_points.size(); ++j) {
            const CalibPoint& a = m_points[i];
            const CalibPoint& b = m_points[j];
            const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
            const double dlon = b.lon - a.lon, dlat = b.lat - a.lat;
            // Coinciding pixels would divide by zero below, and coinciding positions have no
            // direction to measure.
            if ((dx == 0 && dy == 0) || (dlon == 0 && dlat == 0)) continue;
            scaleSum += (dlon * c * dlon * c + dlat * dlat) / (dx * dx + dy * dy);
            // Pixel y grows downward while latitude grows upward, hence -dy.
            rotationSum += Turn(std::atan2(dlat, dlon * c) - std::atan2(-dy, dx));
            ++pairs;
        }
    }
    if (pairs == 0) return false;
    const double s = std::sqrt(scaleSum / pairs);
    double r = rotationSum / pairs;
    if (-kNorthUpTolerance < r && r < kNorthUpTolerance) r = 0;
    // The pixel y axis points a quarter turn clockwise from x, hence r - pi/2; dividing by c turns
    // the scaled longitude back into degrees. Take pixels (0,0) and (100,100) at longitudes 10 and
    // 12 and latitudes 60.5 and 59.5: s is 0.01 and r is 0, giving 0.02 degrees of longitude per x
    // and -0.01 of latitude per y.
    m_lonPerX = s * std::cos(r) / c;
    m_latPerX = s * std::sin(r);
    m_lonPerY = s * std::cos(r - kPi / 2) / c;
    m_latPerY = s * std::sin(r - kPi / 2);
    // The inverse of the four above, with scale 1/s. In the same example it gives 50 pixels x per
    // degree of longitude and -100 pixels y per degree of latitude.
    m_xPerLon = std::cos(-r) * c / s;
    m_yPerLon = std::sin(-r) * -c / s;
    m_xPerLat = std::cos(kPi / 2 - r) / s;
    m_yPerLat = -std::sin(kPi / 2 - r) / s;
    return true;
}

bool RasterMapCalib::SolveTriples() {
    double sum[8] = {};
    int64_t used = 0;
    const size_t n = m_points.size();
    for (size_t i = 0; i < n; ++i) {
        const CalibPoint& p0 = m_points[i];
        for (size_t j = i + 1; j < n; ++j) {
            const CalibPoint& p1 = m_points[j];
            const double dx1 = double(p1.x) - p0.x, dy1 = double(p1.y) - p0.y;
            const double dlon1 = p1.lon - p0.lon, dlat1 = p1.lat - p0.lat;
            // Visits each triple once, so the work grows with the cube of the count: 256 points
            // make 2,763,520 triples.
            for (size_t k = j + 1; k < n; ++k) {
                const CalibPoint& p2 = m_points[k];
                const double dx2 = double(p2.x) - p0.x, dy2 = double(p2.y) - p0.y;
                const double dlon2 = p2.lon - p0.lon, dlat2 = p2.lat - p0.lat;
                // Determinants of the two offset pairs, in pixels and in degrees; Cramer's rule
                // divides by m for pixel to geo and by u for geo to pixel. Offsets (100,0) and
                // (0,50) give m = 5000; if they span 1 degree of longitude and -0.5 of latitude,
                // longitude per x is 1 * 50 / 5000 = 0.01.
                const double m = dx1 * dy2 - dx2 * dy1;
                const double u = dlon1 * dlat2 - dlon2 * dlat1;
                // Three points on one line, in the image or on the ground, fix no affine map. Both
                // tests are needed since each triple feeds both directions.
                if (m == 0 || u == 0) continue;
                sum[0] += (dlon1 * dy2 - dlon2 * dy1) / m;  // longitude per pixel x
                sum[1] += (dx1 * dlon2 - dx2 * dlon1) / m;  // longitude per pixel y
                sum[2] += (dlat1 * dy2 - dlat2 * dy1) / m;  // latitude per pixel x
                sum[3] += (dx1 * dlat2 - dx2 * dlat1) / m;  // latitude per pixel y
                sum[4] += (dx1 * dlat2 - dx2 * dlat1) / u;  // pixel x per longitude
                sum[5] += (dlon1 * dx2 - dlon2 * dx1) / u;  // pixel x per latitude
                sum[6] += (dy1 * dlat2 - dy2 * dlat1) / u;  // pixel y per longitude
                sum[7] += (dlon1 * dy2 - dlon2 * dy1) / u;  // pixel y per latitude
                ++used;
            }
        }
    }
    // Returning before the assignments leaves the earlier coefficients in place.
    if (used == 0) return false;
    const double count = static_cast<double>(used);
    m_lonPerX = sum[0] / count;
    m_lonPerY = sum[1] / count;
    m_latPerX = sum[2] / count;
    m_latPerY = sum[3] / count;
    m_xPerLon = sum[4] / count;
    m_xPerLat = sum[5] / count;
    m_yPerLon = sum[6] / count;
    m_yPerLat = sum[7] / count;
    return true;
}

template <class Distance>
RasterMapCalib::Anchors RasterMapCalib::FindAnchors(Distance distance) const {
    Anchors anchors;
    // The default anchors name point 0, so callers must have ruled out an empty list.
    if (GetCount() < kNearestAnchorPoints) return anchors;
    double nearestDistance = distance(m_points[0]);
    double secondDistance = nearestDistance;
    anchors.second = 0;
    for (int i = 1; i < GetCount(); ++i) {
        const double d = distance(m_points[static_cast<size_t>(i)]);
        if (d > secondDistance) continue;
        if (d > nearestDistance) {
            anchors.second = i;
            secondDistance = d;
        } else {
            // A new nearest point, or one that ties with it, moves the former nearest to second
            // place.
            anchors.second = anchors.nearest;
            secondDistance = nearestDistance;
            anchors.nearest = i;
            nearestDistance = d;
        }
    }
    // The distances are squared, so a factor of 3 means about 1.73 times as far: with the nearest
    // 10 pixels away, the second must be within about 17.3. On a calibration point the nearest
    // distance is 0, the test fails, and that point alone decides the result.
    if (!(secondDistance < 3 * nearestDistance)) anchors.second = -1;
    return anchors;
}

RasterMapCalib::Anchors RasterMapCalib::FindAnchorsByPixel(int x, int y) const {
    // Integer differences, squared in doubles so that no pixel pair overflows.
    return FindAnchors([x, y](const CalibPoint& p) {
        const double dx = std::fabs(double(p.x) - x), dy = std::fabs(double(p.y) - y);
        return dx * dx + dy * dy;
    });
}

RasterMapCalib::Anchors RasterMapCalib::FindAnchorsByPosition(double lon, double lat) const {
    return FindAnchors([lon, lat](const CalibPoint& p) {
        const double dlon = p.lon - lon, dlat = p.lat - lat;
        return dlon * dlon + dlat * dlat;
    });
}

// At the anchor's own pixel both offsets are 0, so its stored position comes back exactly.
void RasterMapCalib::Estimate(const CalibPoint& a, double x, double y, double* lon,
                              double* lat) const {
    *lon = a.lon + (x - a.x) * m_lonPerX + (y - a.y) * m_lonPerY;
    *lat = a.lat + (x - a.x) * m_latPerX + (y - a.y) * m_latPerY;
}

void RasterMapCalib::EstimatePixel(const CalibPoint& a, double lon, double lat, double* x,
                                   double* y) const {
    *x = a.x + (lon - a.lon) * m_xPerLon + (lat - a.lat) * m_xPerLat;
    *y = a.y + (lon - a.lon) * m_yPerLon + (lat - a.lat) * m_yPerLat;
}

void RasterMapCalib::PixelToGeo(int x, int y, double* lon, double* lat) {
    PixelToGeo(static_cast<double>(x), static_cast<double>(y), lon, lat);
}

void RasterMapCalib::PixelToGeo(double x, double y, double* lon, double* lat) {
    if (m_needsSolve) Solve();
    if (m_points.empty()) {
        *lon = *lat = 0;
        return;
    }
    const Anchors anchors = FindAnchorsByPixel(wivPixel_Truncate(x), wivPixel_Truncate(y));
    Estimate(m_points[static_cast<size_t>(anchors.nearest)], x, y, lon, lat);
    if (anchors.second < 0) return;
    double lon2 = 0, lat2 = 0;
    Estimate(m_points[static_cast<size_t>(anchors.second)], x, y, &lon2, &lat2);
    *lon = (*lon + lon2) / 2;
    *lat = (*lat + lat2) / 2;
}

bool RasterMapCalib::PixelEstimates(double lon, double lat, double* ax, double* ay, double* bx,
                                    double* by) {
    if (m_needsSolve) Solve();
    if (m_points.empty()) {
        *ax = *ay = 0;
        return false;
    }
    const Anchors anchors = FindAnchorsByPosition(lon, lat);
    EstimatePixel(m_points[static_cast<size_t>(anchors.nearest)], lon, lat, ax, ay);
    // False also covers the single-anchor case, in which bx and by stay unwritten.
    if (anchors.second < 0) return false;
    EstimatePixel(m_points[static_cast<size_t>(anchors.second)], lon, lat, bx, by);
    return true;
}

void RasterMapCalib::GeoToPixel(double lon, double lat, int* x, int* y) {
    double ax = 0, ay = 0, bx = 0, by = 0;
    // Truncating before averaging can differ from the double overload: estimates 10.9 and 11.9
    // give (10 + 11) / 2 = 10 here but 11.4 there. The sums are 64-bit so that two large pixels
    // cannot overflow.
    const bool two = PixelEstimates(lon, lat, &ax, &ay, &bx, &by);
    *x = wivPixel_Truncate(ax);
    *y = wivPixel_Truncate(ay);
    if (!two) return;
    *x = static_cast<int>((int64_t{wivPixel_Truncate(bx)} + *x) / 2);
    *y = static_cast<int>((int64_t{wivPixel_Truncate(by)} + *y) / 2);
}

void RasterMapCalib::GeoToPixel(double lon, double lat, double* x, double* y) {
    double bx = 0, by = 0;
    if (!PixelEstimates(lon, lat, x, y, &bx, &by)) return;
    *x = (*x + bx) / 2;
    *y = (*y + by) / 2;
}
