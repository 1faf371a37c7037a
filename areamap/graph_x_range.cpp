/*
 * Keeps the visible window of a chart's x axis, a start and a span within 0 to the total, and maps
 * it to pixels and to scroll bar positions. Reset sets the total and shows all of it; zooming and
 * scrolling then move the window, and the const methods read it.
 */
#include "areamap/graph_x_range.h"

#include <algorithm>

namespace {

constexpr int64_t kNarrowestSpan = 5;
constexpr int64_t kScale = 1000;  // the scroll bar's 0..999

}  // namespace

// The 128-bit product cannot overflow, and a quotient too large for 64 bits saturates. c must not
// be 0, so callers test their divisor first.
int64_t GraphMulDiv(int64_t a, int64_t b, int64_t c) {
    const __int128 q = static_cast<__int128>(a) * b / c;
    if (q > INT64_MAX) return INT64_MAX;
    if (q < INT64_MIN) return INT64_MIN;
    return static_cast<int64_t>(q);
}

void GraphXRange::Reset(int64_t total) {
    m_total = total;
    m_start = 0;
    m_span = total;
}

// Keeps the centre: 0 to 1000 becomes 250 to 750.
void GraphXRange::ZoomIn() {
    m_start += m_span / 4;
    m_span /= 2;
    if (m_span < kNarrowestSpan) m_span = kNarrowestSpan;
}

void GraphXRange::ZoomOut() {
    m_start -= m_span / 2;
    // At the left end the window grows to the right instead: start 100 with span 400 becomes 0 to
    // 800, if the total allows.
    if (m_start < 0) m_start = 0;
    m_span *= 2;
    // A narrowest window at the very end may reach past the whole range: zooming out keeps it
    // inside rather than leaving a window of negative width.
    if (m_start > m_total) m_start = std::max<int64_t>(0, m_total - m_span);
    if (m_start + m_span > m_total) m_span = m_total - m_start;
}

void GraphXRange::ZoomToPixels(int64_t x1, int64_t x2, int64_t width) {
    if (width <= 0) return;
    const int64_t left = std::clamp<int64_t>(std::min(x1, x2), 0, width);
    const int64_t right = std::clamp<int64_t>(std::max(x1, x2), 0, width);
    // The start is moved first because both lines need the old span. With start 200, span 400 and
    // width 800, a drag from 200 to 600 gives start 300 and span 200.
    m_start += GraphMulDiv(left, m_span, width);
    m_span = GraphMulDiv(right - left, m_span, width);
    if (m_span < kNarrowestSpan) m_span = kNarrowestSpan;
}

int64_t GraphXRange::Scroll(GraphScroll code, int64_t position, int64_t given) {
    int64_t p = position;
    switch (code) {
        case GraphScroll::kLineLeft:
            p -= 10;
            break;
        case GraphScroll::kLineRight:
            p += 10;
            break;
        case GraphScroll::kPageLeft:
            p -= 100;
            break;
        case GraphScroll::kPageRight:
            p += 100;
            break;
        case GraphScroll::kThumbPosition:
        case GraphScroll::kThumbTrack:
            p = given;
            break;
        case GraphScroll::kLeftEnd:
            p = 0;
            break;
        case GraphScroll::kRightEnd:
            p = kScale - 1;
            break;
        default:
            return -1;
    }
    if (m_total <= 0) return -1;
    const int64_t page = GraphMulDiv(m_span, kScale, m_total);
    if (p < 0) p = 0;
    // With a total of 4000 and a span of 1000 the page is 250, so the right end becomes position
    // 749 and start 2996.
    if (page + p >= kScale) p = kScale - 1 - page;
    // A window as wide as the whole range has no room to move.
    if (p < 0) p = 0;
    const int64_t start = GraphMulDiv(p, m_total, kScale);
    // Small totals can swallow a step: with a total of 50, position 10 still gives start 0, and -1
    // reports no move.
    if (start == m_start) return -1;
    m_start = start;
    return p;
}

GraphScrollState GraphXRange::ScrollState() const {
    GraphScrollState state;
    if (m_total <= 0) return state;
    state.page = GraphMulDiv(m_span, kScale, m_total);
    state.position = GraphMulDiv(m_start, kScale, m_total);
    state.canScroll = state.page < kScale;
    return state;
}

int64_t GraphXRange::ValueAt(int64_t px, int64_t width) const {
    if (width <= 0) return m_start;
    return m_start + GraphMulDiv(std::clamp<int64_t>(px, 0, width), m_span, width);
}

// Both ends of the window count as visible, and px is left untouched on false.
bool GraphXRange::PixelOf(int64_t value, int64_t width, int64_t* px) const {
    if (m_span <= 0 || value < m_start || value > m_start + m_span) return false;
    *px = GraphMulDiv(value - m_start, width, m_span);
    return true;
}
