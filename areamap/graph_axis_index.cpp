#include "areamap/graph_axis_index.h"

#include <algorithm>

#include "areamap/graph_x_range.h"

namespace {

constexpr size_t kBlock = 16;
constexpr size_t kThinFrom = 100;

}  // namespace

void GraphAxisIndex::Clear() {
    // The arrays keep their room: the next build of a chart mostly indexes as many points.
    m_points.clear();
    m_x.clear();
    m_values.clear();
    m_runningMax.clear();
    m_tree.clear();
    m_blocks = 0;
    m_monotone = true;
    m_allSamples = true;
}

void GraphAxisIndex::Build(const std::vector<GraphSample_S>& samples, int axis, bool timeMode) {
    Clear();
    // The x and the value of each point side by side, so that the searches and the tree read
    // two dense arrays instead of a whole sample each; taken in one walk over the samples.
    m_points.reserve(samples.size());
    m_x.reserve(samples.size());
    m_values.reserve(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        const GraphSample_S& s = samples[i];
        if (s.missing[axis]) continue;
        m_points.push_back(static_cast<int32_t>(i));
        m_x.push_back(timeMode ? s.time : s.distance);
        m_values.push_back(s.value[axis]);
    }
    const size_t n = m_points.size();
    m_allSamples = n == samples.size();
    for (size_t k = 1; k < n && m_monotone; ++k) m_monotone = XOf(k) >= XOf(k - 1);
    if (!m_monotone) {
        m_runningMax.resize(n);
        for (size_t k = 0; k < n; ++k)
            m_runningMax[k] = k == 0 ? XOf(0) : std::max(m_runningMax[k - 1], XOf(k));
    }
    m_blocks = (n + kBlock - 1) / kBlock;
    m_tree.assign(2 * m_blocks, TreeNode{});
    for (size_t b = 0; b < m_blocks; ++b) {
        size_t low = b * kBlock, high = low;
        for (size_t k = low + 1; k < std::min(n, (b + 1) * kBlock); ++k) {
            if (Lower(k, low)) low = k;
            if (Higher(k, high)) high = k;
        }
        m_tree[m_blocks + b] = {ValueOf(low), ValueOf(high), static_cast<int32_t>(low),
                                static_cast<int32_t>(high)};
    }
    for (size_t node = m_blocks; node-- > 1;) {
        const size_t l = 2 * node, r = 2 * node + 1;
        const TreeNode& left = m_tree[l];
        const TreeNode& right = m_tree[r];
        TreeNode& up = m_tree[node];
        const bool lowRight = Lower(right.low, left.low), highRight = Higher(right.high, left.high);
        up.lowValue = lowRight ? right.lowValue : left.lowValue;
        up.low = lowRight ? right.low : left.low;
        up.highValue = highRight ? right.highValue : left.highValue;
        up.high = highRight ? right.high : left.high;
    }
}

bool GraphAxisIndex::MissingBetween(int sampleA, int sampleB) const {
    if (m_allSamples) return false;
    // The samples missing before a point's sample: its sample number less its place.
    const auto missingBefore = [this](int sample) {
        const auto at = std::lower_bound(m_points.begin(), m_points.end(), sample);
        return static_cast<int64_t>(sample) - (at - m_points.begin());
    };
    return missingBefore(sampleA) != missingBefore(sampleB);
}

// Ties go to the earlier point, whatever order the tree combines them in.
bool GraphAxisIndex::Lower(size_t a, size_t b) const {
    const int64_t va = ValueOf(a), vb = ValueOf(b);
    return va < vb || (va == vb && a < b);
}

bool GraphAxisIndex::Higher(size_t a, size_t b) const {
    const int64_t va = ValueOf(a), vb = ValueOf(b);
    return va > vb || (va == vb && a < b);
}

void GraphAxisIndex::MinMax(size_t a, size_t b, MinMaxPoints* found) const {
    // The tree's nodes carry their values, so the climb compares without reaching into the
    // points (on a long line those reads would each miss the cache).
    size_t low = a, high = a;
    int64_t lowValue = ValueOf(a), highValue = lowValue;
    // Points met in rising order after all that were taken: only a strictly lower or higher
    // value wins, which the compiler turns into selects instead of branches on noisy values.
    auto scan = [&](size_t from, size_t to) {
        for (size_t k = from; k < to; ++k) {
            const int64_t v = ValueOf(k);
            const bool lower = v < lowValue;
            const bool higher = v > highValue;
            low = lower ? k : low;
            lowValue = lower ? v : lowValue;
            high = higher ? k : high;
            highValue = higher ? v : highValue;
        }
    };
    auto take = [&](const TreeNode& t) {
        const size_t l = static_cast<size_t>(t.low), h = static_cast<size_t>(t.high);
        if (t.lowValue < lowValue || (t.lowValue == lowValue && l < low))
            low = l, lowValue = t.lowValue;
        if (t.highValue > highValue || (t.highValue == highValue && h < high))
            high = h, highValue = t.highValue;
    };
    const size_t firstBlock = (a + kBlock - 1) / kBlock, endBlock = b / kBlock;
    if (firstBlock >= endBlock) {
        scan(a + 1, b);
    } else {
        scan(a + 1, firstBlock * kBlock);
        for (size_t l = firstBlock + m_blocks, r = endBlock + m_blocks; l < r; l /= 2, r /= 2) {
            if (l & 1) take(m_tree[l++]);
            if (r & 1) take(m_tree[--r]);
        }
        scan(endBlock * kBlock, b);
    }
    *found = {low, high, lowValue, highValue};
}

// The layout of one window: the points seen through the window's scale, one pixel column after
// the other.
class GraphAxisIndex::WindowLayout {
  public:
    WindowLayout(const GraphAxisIndex& index, const GraphAxisWindow& window)
        : m_index(index),
          m_window(window),
          m_n(index.m_points.size()),
          m_scale(5 * std::max<int64_t>(window.tickStep, 1)),
          m_thin(m_n >= kThinFrom) {}

    void Run(std::vector<GraphLayoutPoint_S>* out) const {
        const int64_t p0 = GraphMulDiv(m_window.width, m_window.start, m_window.span);
        const int64_t p1 =
            GraphMulDiv(m_window.width, m_window.start + m_window.span, m_window.span);
        size_t k = FirstWhere(0, [p0](int64_t col) { return col >= p0; });
        if ((k == m_n || KeyColumn(k) != p0) && k > 0) {
            // No point on the left edge: the curve comes in from the last point before it.
            const int64_t c = KeyColumn(k - 1);
            const size_t a = FirstWhere(0, [c](int64_t col) { return col >= c; });
            std::vector<GraphLayoutPoint_S> before;
            Keep(a, k, c, before);
            out->push_back(before.back());
        }
        std::vector<GraphLayoutPoint_S> run;
        size_t length = kBlock;
        while (k < m_n) {
            const int64_t c = KeyColumn(k);
            if (c > p1) {
                // Beyond the right edge: the curve runs on to the first point there (the first
                // its column keeps), unless it already ends on the edge.
                if (out->empty() || out->back().x != p1) out->push_back(Point(k));
                break;
            }
            const size_t end = RunEnd(k, c, length);
            length = end - k;
            // The next column most likely ends as far on: ask for its lines of the long arrays
            // while this one is laid out. (Here, not in a function of their own: GCC takes a
            // function that only prefetches for one without effect and drops its calls.)
            if (const size_t ahead = end + 2 * length; ahead < m_n) {
                __builtin_prefetch(&m_index.m_x[ahead]);
                __builtin_prefetch(&m_index.m_values[ahead]);
                // and the tree's nodes its right end climbs through, which lie far apart below.
                for (size_t node = m_index.m_blocks + ahead / kBlock, level = 0;
                     node > 1 && level < 6; node /= 2, ++level)
                    __builtin_prefetch(&m_index.m_tree[node]);
            }
            run.clear();
            Keep(k, end, c, run);
            out->insert(out->end(), run.begin(), run.end());
            k = end;
        }
    }

  private:
    int64_t Column(int64_t x) const { return GraphMulDiv(x, m_window.width, m_window.span); }
    int64_t KeyColumn(size_t k) const { return Column(m_index.KeyOf(k)); }
    int64_t HeightOfValue(int64_t value) const {
        return GraphMulDiv(m_window.height, value - m_window.firstTick, m_scale);
    }
    GraphLayoutPoint_S Point(size_t k) const {
        return GraphLayoutPoint_S{Column(m_index.XOf(k)), HeightOfValue(m_index.ValueOf(k)),
                                  m_index.SampleAt(k)};
    }
    // Point k of the run of column c with its value: where x never runs backwards the point's
    // own column is c, so neither its x nor its value need be read again.
    GraphLayoutPoint_S PointIn(size_t k, int64_t c, int64_t value) const {
        return GraphLayoutPoint_S{m_index.m_monotone ? c : Column(m_index.XOf(k)),
                                  HeightOfValue(value), m_index.SampleAt(k)};
    }

    // The first point at or after `from` whose key column passes the test; the test must turn
    // true once and stay true.
    template <class Test>
    size_t FirstWhere(size_t from, Test test) const {
        size_t lo = from, hi = m_n;
        while (lo < hi) {
            const size_t mid = lo + (hi - lo) / 2;
            if (test(KeyColumn(mid)))
                hi = mid;
            else
                lo = mid + 1;
        }
        return lo;
    }

    // Whether point k lies in a column after c, by multiplying rather than dividing where the
    // signs allow: the floor of x * width / span passes c just when x * width reaches
    // (c + 1) * span.
    bool PastColumn(size_t k, int64_t c) const {
        const __int128 xw = static_cast<__int128>(m_index.KeyOf(k)) * m_window.width;
        if (xw >= 0 && c >= 0 && c < INT64_MAX)
            return xw >= static_cast<__int128>(c + 1) * m_window.span;
        return KeyColumn(k) > c;
    }

    // The end of the run (one column) that starts at k: the first point past its column. A
    // track is mostly sampled at an even pace, so the run is about as long as the one before
    // (guess): the search looks there first and gallops away from it only as far as needed,
    // touching a line or two of the long arrays instead of a binary search's many.
    size_t RunEnd(size_t k, int64_t c, size_t guess) const {
        size_t lo = k, hi = m_n;  // lo in the column, hi past it (or the end)
        const size_t probe = std::min(m_n - 1, k + std::max<size_t>(guess, 1));
        if (PastColumn(probe, c)) {
            hi = probe;
            for (size_t step = 1; hi - lo > 1; step *= 2) {
                const size_t back = hi - std::min(step, hi - lo - 1);
                if (!PastColumn(back, c)) {
                    lo = back;
                    break;
                }
                hi = back;
            }
        } else {
            lo = probe;
            for (size_t step = 1; lo + 1 < m_n; step *= 2) {
                const size_t next = std::min(m_n - 1, lo + step);
                if (PastColumn(next, c)) {
                    hi = next;
                    break;
                }
                lo = next;
            }
        }
        for (size_t first = lo + 1; first < hi;) {
            const size_t mid = first + (hi - first) / 2;
            if (PastColumn(mid, c))
                hi = mid;
            else
                first = mid + 1;
        }
        return hi;
    }

    // The points a run (one column, a..b - 1) keeps, appended to kept.
    void Keep(size_t a, size_t b, int64_t c, std::vector<GraphLayoutPoint_S>& kept) const {
        if (!m_thin) {
            for (size_t k = a; k < b; ++k) kept.push_back(Point(k));
            return;
        }
        const size_t last = b - 1;
        const GraphLayoutPoint_S first = PointIn(a, c, m_index.ValueOf(a));
        const GraphLayoutPoint_S end = PointIn(last, c, m_index.ValueOf(last));
        kept.push_back(first);
        if (b - a >= 3) {
            MinMaxPoints found;
            m_index.MinMax(a, b, &found);
            const GraphLayoutPoint_S low = PointIn(found.low, c, found.lowValue);
            const GraphLayoutPoint_S high = PointIn(found.high, c, found.highValue);
            if (low.height < first.height && low.height < end.height) kept.push_back(low);
            if (high.height > first.height && high.height > end.height) kept.push_back(high);
        }
        if (last != a && (end.height != kept.back().height || b == m_n)) kept.push_back(end);
    }

    const GraphAxisIndex& m_index;
    const GraphAxisWindow& m_window;
    const size_t m_n;
    const int64_t m_scale;
    const bool m_thin;
};

void GraphAxisIndex::LayoutWindow(const GraphAxisWindow& window,
                                  std::vector<GraphLayoutPoint_S>* out) const {
    out->clear();
    if (m_points.empty() || window.width <= 0 || window.span <= 0) return;
    WindowLayout(*this, window).Run(out);
}
