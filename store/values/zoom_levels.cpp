/*
 * Grades the points of a line by zoom level and writes numbers in the polyline encoding. The split
 * distances come from a shared template, which reaches the caller's arrays through a small
 * accessor; a distance is then graded against a table of halving tolerances. For the encoding,
 * degrees become fixed-point integers, a signed value has its sign folded into the lowest bit, and
 * the unsigned writer emits the characters.
 */
#include "store/values/zoom_levels.h"

#include <cmath>
#include <vector>

#include "store/values/split_distances.h"

namespace {

constexpr int kLevels = 18;

}  // namespace

const double* wivLevel_Tolerances() {
    static const auto table = [] {
        std::vector<double> t(kLevels);
        for (int i = 0; i < kLevels; ++i) t[i] = std::ldexp(kLevelFinestTolerance, 17 - i);
        return t;
    }();
    return table.data();
}

int wivLevel_FromDistance(double e) {
    // Written as a negation so that NaN gives -1 too.
    if (!(e > 0)) return -1;
    const double* t = wivLevel_Tolerances();
    // Stops at 17 at the latest. For e = 0.0001 the tolerances down to t[15] = 0.00128 / 8 =
    // 0.00016 lie above it and t[16] = 0.00008 does not, so the level is 16.
    int k = 0;
    while (k < kLevels - 1 && t[k] > e) ++k;
    return k;
}

double wivLevel_SegmentDistance(double x, double y, double px, double py, double qx, double qy,
                                double chordSq) {
    auto dist = [](double ax, double ay, double bx, double by) {
        return std::sqrt((ax - bx) * (ax - bx) + (ay - by) * (ay - by));
    };
    // A chord without length would make the division by chordSq below meaningless.
    if (px == qx && py == qy) return dist(x, y, px, py);
    double u = ((x - px) * (qx - px) + (y - py) * (qy - py)) / chordSq;
    if (u <= 0) return dist(x, y, px, py);
    if (u >= 1) return dist(x, y, qx, qy);
    return dist(x, y, px + u * (qx - px), py + u * (qy - py));
}

void wivLevel_SplitDistances(const double* lon, const double* lat, size_t n, double* dist) {
    if (!lon || !lat || !dist) return;
    struct Arrays {
        const double* lon;
        const double* lat;
        double* dist;
        double X(size_t i) const { return lon[i]; }
        double Y(size_t i) const { return lat[i]; }
        double& Dist(size_t i) const { return dist[i]; }
    };
    wivLevel_SplitDistancesOf(Arrays{lon, lat, dist}, n);
}

void wivPolyline_AppendUnsigned(std::u16string& out, uint32_t w) {
    auto put = [&out](uint32_t c) {
        // Only the backslash of the encoding's alphabet (63 to 126) needs escaping in a
        // quoted script string.
        if (c == u'\\') out += u'\\';
        out += static_cast<char16_t>(c);
    };
    // Five bits at a time, lowest first, with 32 added while more follow: 32 gives the codes 95
    // and 64.
    while (w >= 32) {
        put(((w & 31) | 32) + 63);
        w >>= 5;
    }
    put(w + 63);
}

void wivPolyline_AppendSigned(std::u16string& out, int32_t v) {
    // Shifted as unsigned to avoid signed overflow; -1 becomes 0xFFFFFFFE, inverted to 1.
    uint32_t w = static_cast<uint32_t>(v) << 1;
    if (v < 0) w = ~w;
    wivPolyline_AppendUnsigned(out, w);
}

int32_t wivPolyline_FixedPoint(double value) {
    double f = std::floor(value * 100000);
    if (std::isnan(f)) return 0;
    if (f <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    if (f >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(f);
}
