// Zoom levels of the points of a line and the encoded polyline of the map pages.
//
// The levels come from a recursive chord-distance simplification in plain degrees: the chord
// of a run is the segment between its end points, the inner point farthest from it (the first
// one on a tie) splits the run when that distance exceeds the finest tolerance, and a point's
// level follows from the distance at which it split its run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Distances at or below this never split a run (degrees).
constexpr double kLevelFinestTolerance = 0.00004;

// t[i] = 2^(17 - i) * 0.00004 degrees for the 18 levels, computed once.
const double* wivLevel_Tolerances();
// The level of a point that split its run at distance e: the number of leading tolerances
// above e; -1 for e <= 0 (a point that never split one).
int wivLevel_FromDistance(double e);

// Distance in degrees from (x, y) to the segment (px, py)-(qx, qy), longitude and latitude
// taken as planar coordinates; chordSq is the squared length of the segment.
double wivLevel_SegmentDistance(double x, double y, double px, double py, double qx, double qy,
                                double chordSq);

// The split distance of every point of a run of n points: dist[i] is the distance at which
// point i split its run, 0 for points that never did. The end points are not written. The
// result is the one the plain recursion gives (every inner point scanned for every run), but
// found through a tree of bounding boxes, so that long and badly shaped tracks stay fast.
void wivLevel_SplitDistances(const double* lon, const double* lat, size_t n, double* dist);

// Appends the polyline encoding of a signed and of an unsigned value, each character made safe
// for a quoted script string.
void wivPolyline_AppendSigned(std::u16string& out, int32_t v);
void wivPolyline_AppendUnsigned(std::u16string& out, uint32_t w);
// A coordinate in the encoding's fixed point: floor(value * 100000); values beyond the 32-bit
// range are held at its ends and NaN gives 0.
int32_t wivPolyline_FixedPoint(double value);
