// The x range of a profile chart and the window on it: zooming, scrolling on a 0..999 scale,
// and the state of the scroll bar and zoom buttons that follow them. Values are seconds in time
// mode and thousandths of the distance unit in distance mode.
#pragma once

#include <cstdint>

// What the scroll bar asks for.
enum class GraphScroll {
    kLineLeft,
    kLineRight,
    kPageLeft,
    kPageRight,
    kThumbPosition,
    kThumbTrack,
    kLeftEnd,
    kRightEnd,
    kOther,  // changes nothing
};

// The scroll bar over a range of 0..999: its page and position, and whether it can scroll.
struct GraphScrollState {
    int64_t page = 0;
    int64_t position = 0;
    bool canScroll = false;
};

// a * b / c without overflow, truncated toward zero; c must not be 0.
int64_t GraphMulDiv(int64_t a, int64_t b, int64_t c);

class GraphXRange {
  public:
    // The whole range, 1 % longer than the track; the window shows it all.
    void Reset(int64_t total);

    int64_t Total() const { return m_total; }
    int64_t Start() const { return m_start; }
    int64_t Span() const { return m_span; }
    void SetWindow(int64_t start, int64_t span) {
        m_start = start;
        m_span = span;
    }

    // Halves the window about its middle; no window is narrower than 5.
    void ZoomIn();
    // Doubles it, keeping the start at 0 or more and the end within the whole range.
    void ZoomOut();
    // Zooms to the pixels x1..x2 of a plot width pixels wide, each cut at the plot's edges.
    void ZoomToPixels(int64_t x1, int64_t x2, int64_t width);
    // Moves the window as the scroll bar at position asked; given is the position of a thumb
    // move. The new scroll position, or -1 when the window stays where it is.
    int64_t Scroll(GraphScroll code, int64_t position, int64_t given);

    GraphScrollState ScrollState() const;
    // Until the window is 1/1000 of the whole.
    bool CanZoomIn() const { return m_total <= m_span * 1000; }
    bool CanZoomOut() const { return m_span != m_total; }

    // The value at px pixels into a plot width pixels wide, px cut to 0..width; the start for a
    // width of 0 or less.
    int64_t ValueAt(int64_t px, int64_t width) const;
    // The plot pixel of a value inside the window; false outside it or without a window.
    bool PixelOf(int64_t value, int64_t width, int64_t* px) const;

  private:
    int64_t m_total = 0;
    int64_t m_start = 0;
    int64_t m_span = 1;
};
