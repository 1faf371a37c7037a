#include "areamap/graph_axis_index.h"

#include <algorithm>

#include "areamap/graph_x_range.h"

namespace {

constexpr size_t kBlock = 16;
constexpr size_t kThinFrom = 100;

}  // namespace

void GraphAxisIndex::Clear() {
    m_samples = nullptr;
    m_points.clear();
    m_points.shrink_to_fit();
    m_runningMax.clear();
    m_runningMax.shrink_to_fit();
    m_low.clear();
    m_high.clear();
    m_blocks = 0;
    m_monotone = true;
}

void GraphAxisIndex::Build(const std::vector<GraphSample_S>& samples, int axis, bool timeMode) {
    Clear();
    m_samples = &samples;
    m_axis = axis;
    m_timeMode = timeMode;
    m_points.reserve(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        if (!samples[i].missing[axis]) m_points.push_back(static_cast<int32_t>(i));
    }
    const size_t n = m_points.size();
    for (size_t k = 1; k < n && m_monotone; ++k) m_monotone = XOf(k) >= XOf(k - 1);
    if (!m_monotone) {
        m_runningMax.resize(n);
        for (size_t k = 0; k < n; ++k)
            m_runningMax[k] = k == 0 ? XOf(0) : std::max(m_runningMax[k - 1], XOf(k));
    }
    m_blocks = (n + kBlock - 1) / kBlock;
    m_low.assign(2 * m_blocks, 0);
    m_high.assign(2 * m_blocks, 0);
    for (size_t b = 0; b < m_blocks; ++b) {
        size_t low = b * kBlock, high = low;
        for (size_t k = low + 1; k < std::min(n, (b + 1) * kBlock); ++k) {
            if (Lower(k, low)) low = k;
            if (Higher(k, high)) high = k;
        }
        m_low[m_blocks + b] = static_cast<int32_t>(low);
        m_high[m_blocks + b] = static_cast<int32_t>(high);
    }
    for (size_t node = m_blocks; node-- > 1;) {
        const size_t l = 2 * node, r = 2 * node + 1;
        m_low[node] = Lower(m_low[r], m_low[l]) ? m_low[r] : m_low[l];
        m_high[node] = Higher(m_high[r], m_high[l]) ? m_high[r] : m_high[l];
    }
}

int64_t GraphAxisIndex::XOf(size_t k) const {
    const GraphSample_S& s = (*m_samples)[m_points[k]];
    return m_timeMode ? s.time : s.distance;
}

int64_t GraphAxisIndex::ValueOf(size_t k) const {
    return (*m_samples)[m_points[k]].value[m_axis];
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
    *low = *high = a;
    auto take = [&](size_t l, size_t h) {
        if (Lower(l, *low)) *low = l;
        if (Higher(h, *high)) *high = h;
    };
    const size_t firstBlock = (a + kBlock - 1) / kBlock, endBlock = b / kBlock;
    if (firstBlock >= endBlock) {
        for (size_t k = a + 1; k < b; ++k) take(k, k);
        return;
    }
    for (size_t k = a + 1; k < firstBlock * kBlock; ++k) take(k, k);
    for (size_t k = endBlock * kBlock; k < b; ++k) take(k, k);
    for (size_t l = firstBlock + m_blocks, r = endBlock + m_blocks; l < r; l /= 2, r /= 2) {
        if (l & 1) {
            take(m_low[l], m_high[l]);
            ++l;
        }
        if (r & 1) {
            --r;
            take(m_low[r], m_high[r]);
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
    auto runEnd = [&](size_t k) {
        const int64_t c = keyColumn(k);
        return firstWhere(k + 1, [c](int64_t col) { return col > c; });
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
