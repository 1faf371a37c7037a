// The samples one value axis of a profile chart plots, indexed once when the samples are built so
// that laying out a window costs about the same on a track of a million points as on one of ten
// thousand: the window's first point is found by binary search, each pixel column's end by a
// search that starts where the column before suggests, and a column's lowest and highest values
// come from a tree of blocks.
//
// A window's layout is that of the whole track seen through the window: points in line order at
// x = (time or distance) * width / span and at their height over the axis' first tick; from 100
// points on, each pixel column keeps only its first point, its lowest and highest when they lie
// beyond both ends, and its last when its height differs from the point kept before (the axis'
// final point always). Of the columns, those of the window are laid out, with the point just
// before it when none lies on its left edge and the first beyond it when none lies on its right
// edge, so that the curve runs to both edges.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "areamap/graph_records.h"

// The window of a layout: the plot's size in pixels, the x window and the axis' scale.
struct GraphAxisWindow {
    int64_t width = 0;
    int64_t height = 0;
    int64_t start = 0;
    int64_t span = 0;
    int64_t firstTick = 0;
    int64_t tickStep = 1;
};

class GraphAxisIndex {
  public:
    // Indexes the samples not missing on the axis, by their times (timeMode) or distances. The
    // index keeps its own copy of their x and values; the points it gives are sample numbers, so
    // the samples must stay as they are until it is built again.
    void Build(const std::vector<GraphSample_S>& samples, int axis, bool timeMode);
    // Empties the index; its arrays keep their room for the next build.
    void Clear();

    // The points of the axis: samples not missing on it.
    size_t Size() const { return m_points.size(); }
    // Where no sample misses on the axis, point k is sample k: the long list is not read.
    int SampleAt(size_t k) const { return m_allSamples ? static_cast<int>(k) : m_points[k]; }
    // Whether a sample missing on the axis lies between the two points' samples (either order).
    bool MissingBetween(int sampleA, int sampleB) const;

    // The layout points of the window, in line order; none without points or without a window
    // (width or span not positive).
    void LayoutWindow(const GraphAxisWindow& window, std::vector<GraphLayoutPoint_S>* out) const;

    // The points holding the lowest and the highest value among points a..b - 1 (a < b), the
    // first of equal ones, with their values.
    struct MinMaxPoints {
        size_t low = 0;
        size_t high = 0;
        int64_t lowValue = 0;
        int64_t highValue = 0;
    };
    void MinMax(size_t a, size_t b, MinMaxPoints* found) const;

  private:
    class WindowLayout;

    int64_t XOf(size_t k) const { return m_x[k]; }
    int64_t ValueOf(size_t k) const { return m_values[k]; }
    // x of point k, or the largest x up to it where x runs backwards somewhere: the key the
    // searches go by, never decreasing.
    int64_t KeyOf(size_t k) const { return m_monotone ? XOf(k) : m_runningMax[k]; }
    bool Lower(size_t a, size_t b) const;
    bool Higher(size_t a, size_t b) const;

    std::vector<int32_t> m_points;
    std::vector<int64_t> m_x;       // time or distance of each point
    std::vector<int64_t> m_values;  // the axis' value of each point
    bool m_monotone = true;
    bool m_allSamples = true;           // point k is sample k
    std::vector<int64_t> m_runningMax;  // only when not monotone
    // Blocks of kBlock points; a tree over the blocks keeps, in node n, the lowest and the
    // highest point below it with their values (leaves from m_blocks on).
    size_t m_blocks = 0;
    struct TreeNode {
        int64_t lowValue = 0;
        int64_t highValue = 0;
        int32_t low = 0;
        int32_t high = 0;
    };
    std::vector<TreeNode> m_tree;
};
