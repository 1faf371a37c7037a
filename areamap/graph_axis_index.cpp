#include "areamap/graph_axis_index.h"

#include <algorithm>

#include "areamap/graph_x_range.h"

namespace {

constexpr size_t kBlock = 16;
constexpr size_t kThinFrom = 100;

}  // namespace

void GraphAxisIndex::Clear() {
    m_points.clear();
    m_points.shrink_to_fit();
    m_x.clear();
    m_x.shrink_to_fit();
    m_values.clear();
    m_values.shrink_to_fit();
    m_runningMax.clear();
    m_runningMax.shrink_to_fit();
    m_tree.clear();
    m_blocks = 0;
    m_monotone = true;
}

void GraphAxisIndex::Build(const std::vector<GraphSample_S>& samples, int axis, bool timeMode) {
    Clear();
    m_points.reserve(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        if (!samples[i].missing[axis]) m_points.push_back(static_cast<int32_t>(i));
    }
    // The x and the value of each point side by side, so that the searches and the tree read
    // two dense arrays instead of a whole sample each.
    m_x.resize(m_points.size());
    m_values.resize(m_points.size());
    for (size_t k = 0; k < m_points.size(); ++k) {
        const GraphSample_S& s = samples[m_points[k]];
        m_x[k] = timeMode ? s.time : s.distance;
        m_values[k] = s.value[axis];
    }
    const size_t n = m_points.size();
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

void GraphAxisIndex::MinMax(size_t a, size_t b, size_t* low, size_t* high) const {
    // The tree's nodes carry their values, so the climb compares without reaching into the
    // points (on a long line those reads would each miss the cache).
    *low = *high = a;
    int64_t lowValue = ValueOf(a), highValue = lowValue;
    auto take = [&](size_t l, int64_t lv, size_t h, int64_t hv) {
        if (lv < lowValue || (lv == lowValue && l < *low)) *low = l, lowValue = lv;
        if (hv > highValue || (hv == highValue && h < *high)) *high = h, highValue = hv;
    };
    const size_t firstBlock = (a + kBlock - 1) / kBlock, endBlock = b / kBlock;
    if (firstBlock >= endBlock) {
        for (size_t k = a + 1; k < b; ++k) take(k, ValueOf(k), k, ValueOf(k));
        return;
    }
    for (size_t k = a + 1; k < firstBlock * kBlock; ++k) take(k, ValueOf(k), k, ValueOf(k));
    for (size_t k = endBlock * kBlock; k < b; ++k) take(k, ValueOf(k), k, ValueOf(k));
    for (size_t l = firstBlock + m_blocks, r = endBlock + m_blocks; l < r; l /= 2, r /= 2) {
        if (l & 1) {
            const TreeNode& t = m_tree[l];
            take(t.low, t.lowValue, t.high, t.highValue);
            ++l;
        }
        if (r & 1) {
            --r;
            const TreeNode& t = m_tree[r];
            take(t.low, t.lowValue, t.high, t.highValue);
        }
    }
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
    auto heightOf = [&](size_t k) {
        return GraphMulDiv(window.height, ValueOf(k) - window.firstTick, scale);
    };
    auto point = [&](size_t k) {
        return GraphLayoutPoint_S{column(XOf(k)), heightOf(k), m_points[k]};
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
    // A column's run is short next to the whole line: gallop from its start to bracket the
    // run's end, then search only that bracket.
    // Whether point k lies in a column after c, by multiplying rather than dividing where the
    // signs allow: the floor of x * width / span passes c just when x * width reaches
    // (c + 1) * span.
    auto pastColumn = [&](size_t k, int64_t c) {
        const __int128 xw = static_cast<__int128>(KeyOf(k)) * width;
        if (xw >= 0 && c >= 0 && c < INT64_MAX)
            return xw >= static_cast<__int128>(c + 1) * span;
        return keyColumn(k) > c;
    };
    auto runEnd = [&](size_t k) {
        const int64_t c = keyColumn(k);
        size_t lo = k + 1, step = 1;
        while (lo < n) {
            const size_t probe = std::min(n, lo + step) - 1;
            if (pastColumn(probe, c)) break;
            lo = probe + 1;
            step *= 2;
        }
        size_t hi = std::min(n, lo + step);
        while (lo < hi) {
            const size_t mid = lo + (hi - lo) / 2;
            if (pastColumn(mid, c))
                hi = mid;
            else
                lo = mid + 1;
        }
        return lo;
    };
    const bool thin = n >= kThinFrom;
    // The points a run (one column, a..b - 1) keeps, appended to kept.
    auto keep = [&](size_t a, size_t b, std::vector<GraphLayoutPoint_S>& kept) {
        if (!thin) {
            for (size_t k = a; k < b; ++k) kept.push_back(point(k));
            return;
        }
        const size_t last = b - 1;
        kept.push_back(point(a));
        if (b - a >= 3) {
            size_t low, high;
            MinMax(a, b, &low, &high);
            const int64_t hFirst = heightOf(a), hLast = heightOf(last);
            const int64_t hLow = heightOf(low), hHigh = heightOf(high);
            if (hLow < hFirst && hLow < hLast) kept.push_back(point(low));
            if (hHigh > hFirst && hHigh > hLast) kept.push_back(point(high));
        }
        if (last != a && (heightOf(last) != kept.back().height || b == n))
            kept.push_back(point(last));
    };

    const int64_t p0 = GraphMulDiv(width, window.start, span);
    const int64_t p1 = GraphMulDiv(width, window.start + span, span);
    size_t k = firstWhere(0, [p0](int64_t col) { return col >= p0; });
    if ((k == n || keyColumn(k) != p0) && k > 0) {
        // No point on the left edge: the curve comes in from the last point before it.
        const int64_t c = keyColumn(k - 1);
        const size_t a = firstWhere(0, [c](int64_t col) { return col >= c; });
        std::vector<GraphLayoutPoint_S> before;
        keep(a, k, before);
        out->push_back(before.back());
    }
    std::vector<GraphLayoutPoint_S> run;
    while (k < n) {
        const size_t end = runEnd(k);
        run.clear();
        keep(k, end, run);
        if (keyColumn(k) > p1) {
            // Beyond the right edge: the curve runs on to the first point there, unless it
            // already ends on the edge.
            if (out->empty() || out->back().x != p1) out->push_back(run.front());
            break;
        }
        out->insert(out->end(), run.begin(), run.end());
        k = end;
    }
}
