// A line of n points that zigzags a thousandth of a degree high and ten times as long, so that
// every point is a corner a map must show, and the baseline the map record benchmarks measure
// against: the same coordinates, from a plain array, formatted with std::to_chars into bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class wivProjectDB;
struct wivLine_C;

namespace zigzag {

struct Point {
    double lon, lat;
};

Point PointAt(uint32_t i);
std::vector<Point> Points(uint32_t n);
// Opens a new project at path with one line of type "Track" holding the n points (altitude 400,
// zoom levels computed); null when that fails.
wivLine_C* MakeProject(wivProjectDB& db, const std::string& path, uint32_t n);
// "[[lat,lon],...]" with six decimals, as the map records write a path.
std::string BaselineArray(const std::vector<Point>& points);
// The point array of a record or page: from "'pathAry':" to the first "]]" after it.
std::string PathArrayOf(const std::string& text);

}  // namespace zigzag
