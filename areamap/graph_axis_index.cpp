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

void GraphAxisIndex::LayoutWindow(const GraphAxisWindow& window,
                                  std::vector<GraphLayoutPoint_S>* out) const {
    out->clear();
    const size_t n = m_points.size();
    if (n == 0 || window.width <= 0 || window.span <= 0) return;
    const int64_t width = window.width, span = window.span;
    const int64_t scale = 5 * std::max<int64_t>(window.tickStep, 1);
    auto column = [&](int64_t x) { return GraphMulDiv(x, width, span); };
    auto keyColumn = [&](size_t k) { return column(KeyOf(k)); };
    auto heightOfValue = [&](int64_t value) {
        return GraphMulDiv(window.height, value - window.firstTick, scale);
    };
    auto heightOf = [&](size_t k) { return heightOfValue(ValueOf(k)); };
    auto point = [&](size_t k) {
        return GraphLayoutPoint_S{column(XOf(k)), heightOf(k), SampleAt(k)};
    };
    // Point k of the run of column c with its value: where x never runs backwards the point's
    // own column is c, so neither its x nor its value need be read again.
    auto pointIn = [&](size_t k, int64_t c, int64_t value) {
        return GraphLayoutPoint_S{m_monotone ? c : column(XOf(k)), heightOfValue(value),
                                  SampleAt(k)};
    };
    // The first point at or after `from` whose key column passes the test; the test must turn
    // true once and stay true.
    auto firstWhere = [&](size_t from, auto test) {
        size_t lo = from, hi = n;
        while (lo < hi) {
            const size_t mid = lo + (hi - lo) / 2;
            if (test(keyColumn(mid)))
                hi = mid;
            else
                lo = mid + 1;
        }
        return lo;
    };
    // Whether point k lies in a column after c, by multiplying rather than dividing where the
    // signs allow: the floor of x * width / span passes c just when x * width reaches
    // (c + 1) * span.
    auto pastColumn = [&](size_t k, int64_t c) {
        const __int128 xw = static_cast<__int128>(KeyOf(k)) * width;
        if (xw >= 0 && c >= 0 && c < INT64_MAX) return xw >= static_cast<__int128>(c + 1) * span;
        return keyColumn(k) > c;
    };
    // The end of the run (one column) that starts at k: the first point past its column. A
    // track is mostly sampled at an even pace, so the run is about as long as the one before
    // (guess): the search looks there first and gallops away from it only as far as needed,
    // touching a line or two of the long arrays instead of a binary search's many.
    auto runEnd = [&](size_t k, int64_t c, size_t guess) {
        size_t lo = k, hi = n;  // lo in the column, hi past it (or the end)
        const size_t probe = std::min(n - 1, k + std::max<size_t>(guess, 1));
        if (pastColumn(probe, c)) {
            hi = probe;
            for (size_t step = 1; hi - lo > 1; step *= 2) {
                const size_t back = hi - std::min(step, hi - lo - 1);
                if (!pastColumn(back, c)) {
                    lo = back;
                    break;
                }
                hi = back;
            }
        } else {
            lo = probe;
            for (size_t step = 1; lo + 1 < n; step *= 2) {
                const size_t next = std::min(n - 1, lo + step);
                if (pastColumn(next, c)) {
                    hi = next;
                    break;
                }
                lo = next;
            }
        }
        for (size_t first = lo + 1; first < hi;) {
            const size_t mid = first + (hi - first) / 2;
            if (pastColumn(mid, c))
                hi = mid;
            else
                first = mid + 1;
        }
        return hi;
    };
    const bool thin = n >= kThinFrom;
    // The points a run (one column, a..b - 1) keeps, appended to kept.
    auto keep = [&](size_t a, size_t b, int64_t c, std::vector<GraphLayoutPoint_S>& kept) {
        if (!thin) {
            for (size_t k = a; k < b; ++k) kept.push_back(point(k));
            return;
        }
        const size_t last = b - 1;
        const GraphLayoutPoint_S first = pointIn(a, c, ValueOf(a));
        const GraphLayoutPoint_S end = pointIn(last, c, ValueOf(last));
        kept.push_back(first);
        if (b - a >= 3) {
            MinMaxPoints found;
            MinMax(a, b, &found);
            const GraphLayoutPoint_S low = pointIn(found.low, c, found.lowValue);
            const GraphLayoutPoint_S high = pointIn(found.high, c, found.highValue);
            if (low.height < first.height && low.height < end.height) kept.push_back(low);
            if (high.height > first.height && high.height > end.height) kept.push_back(high);
        }
        if (last != a && (end.height != kept.back().height || b == n)) kept.push_back(end);
    };

    const int64_t p0 = GraphMulDiv(width, window.start, span);
    const int64_t p1 = GraphMulDiv(width, window.start + span, span);
    size_t k = firstWhere(0, [p0](int64_t col) { return col >= p0; });
    if ((k == n || keyColumn(k) != p0) && k > 0) {
        // No point on the left edge: the curve comes in from the last point before it.
        const int64_t c = keyColumn(k - 1);
        const size_t a = firstWhere(0, [c](int64_t col) { return col >= c; });
        std::vector<GraphLayoutPoint_S> before;
        keep(a, k, c, before);
        out->push_back(before.back());
    }
    std::vector<GraphLayoutPoint_S> run;
    size_t length = kBlock;
    while (k < n) {
        const int64_t c = keyColumn(k);
        if (c > p1) {
            // Beyond the right edge: the curve runs on to the first point there (the first
            // its column keeps), unless it already ends on the edge.
            if (out->empty() || out->back().x != p1) out->push_back(point(k));
            break;
        }
        const size_t end = runEnd(k, c, length);
        length = end - k;
        // The next column most likely ends as far on: ask for its lines of the long arrays
        // while this one is laid out.
        if (const size_t ahead = end + 2 * length; ahead < n) {
            __builtin_prefetch(&m_x[ahead]);
            __builtin_prefetch(&m_values[ahead]);
            // and the tree's nodes its right end climbs through, which lie far apart below.
            for (size_t node = m_blocks + ahead / kBlock, level = 0; node > 1 && level < 6;
                 node /= 2, ++level)
                __builtin_prefetch(&m_tree[node]);
        }
        run.clear();
        keep(k, end, c, run);
        out->insert(out->end(), run.begin(), run.end());
        k = end;
    }
}
