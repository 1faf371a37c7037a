// The records of a profile chart: its samples, the photo marks on its curves, the points of its
// pixel layout, and the rectangles and points of its window, without a window kit.
#pragma once

#include <cstdint>
#include <limits>

class CPhoto;
struct wivPOI_C;
struct wivWayPoint_C;

constexpr int kGraphAxes = 2;

// One plotted point, in line order.
struct GraphSample_S {
    int64_t time = 0;      // whole seconds since the line's start time
    int64_t distance = 0;  // thousandths of the display distance unit from the start
    wivWayPoint_C* waypoint = nullptr;
    double groundElevation = std::numeric_limits<double>::quiet_NaN();  // metres; NaN: none
    int64_t value[kGraphAxes] = {0, 0};
    // The bytes last, together: a long track has a million samples, each walked several times.
    uint8_t label = 0;  // set by a derived chart; drawing does not use it
    // A missing value is not plotted on that axis but counts for the axis range.
    uint8_t missing[kGraphAxes] = {0, 0};
    // The sample ends a pause of the device's timer: the curves break before it.
    uint8_t endsPause = 0;
};

// A boundary between stretches of the line (the laps of an activity) on the x axis, at its
// time and distance as a sample's, with the number of the stretch that starts there (0: none).
struct GraphBoundary {
    int64_t time = 0;
    int64_t distance = 0;
    int label = 0;
};

// A photo placed on the curves.
struct GraphPhotoMark_S {
    wivPOI_C* poi = nullptr;
    wivWayPoint_C* waypoint = nullptr;  // the line's waypoint the photo is bound to
    CPhoto* photo = nullptr;
    int64_t time = 0;
    int64_t distance = 0;
    int64_t rangeX = 0;   // pixels over the whole x range
    int64_t screenX = 0;  // window pixels
    int64_t value[kGraphAxes] = {0, 0};
    int64_t screenY[kGraphAxes] = {0, 0};
    int sampleIndex = -1;  // the sample of the same waypoint
};

// A point of an axis' pixel layout.
struct GraphLayoutPoint_S {
    int64_t x = 0;       // pixels over the whole x range
    int64_t height = 0;  // pixels above the plot's bottom
    int sampleIndex = 0;
};

// Window pixels; a rectangle holds left..right - 1 and top..bottom - 1.
struct GraphPoint {
    int x = 0;
    int y = 0;
};

struct GraphRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Contains(GraphPoint p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    bool operator==(const GraphRect& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    bool operator!=(const GraphRect& o) const { return !(*this == o); }
};

// A visible point of a curve in window pixels. An end point that lay far beyond the plot was
// moved along its segment to just outside the plot's edge (edge set): the curve looks the same,
// but the point itself is not on screen. A sample without a value lies between the point and
// the one before it (gap set): the curve breaks there.
struct GraphScreenPoint {
    int x = 0;
    int y = 0;
    bool edge = false;
    bool gap = false;
};
