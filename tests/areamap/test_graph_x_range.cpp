// Zooming and scrolling the profile chart's window on its x range.
#include <gtest/gtest.h>

#include "areamap/graph_x_range.h"

namespace {

GraphXRange Range(int64_t total, int64_t start, int64_t span) {
    GraphXRange x;
    x.Reset(total);
    x.SetWindow(start, span);
    return x;
}

TEST(GraphXRange, Zoom) {
    struct Row {
        bool in;
        int64_t total, start, span;
        int64_t newStart, newSpan;
    } rows[] = {
        {true, 1000, 0, 1000, 250, 500},
        // No window is narrower than 5, whatever the total.
        {true, 1000, 100, 8, 102, 5},
        {true, 3, 0, 3, 0, 5},
        // At the left end the start stays 0 and the span stops at the total.
        {false, 1000, 0, 400, 0, 800},
        {false, 1000, 100, 400, 0, 800},
        {false, 1000, 0, 1000, 0, 1000},
        {false, 1000, 900, 200, 800, 200},
        // A narrowest window past the end comes back inside.
        {false, 1000, 1003, 5, 990, 10},
    };
    for (const Row& r : rows) {
        GraphXRange x = Range(r.total, r.start, r.span);
        r.in ? x.ZoomIn() : x.ZoomOut();
        EXPECT_EQ(x.Start(), r.newStart) << r.in << " " << r.start << "+" << r.span;
        EXPECT_EQ(x.Span(), r.newSpan) << r.in << " " << r.start << "+" << r.span;
    }
}

TEST(GraphXRange, ZoomToDraggedPixels) {
    // A drag past the right edge is cut at the edge; either direction; nothing without a width.
    struct Row {
        int64_t x1, x2, width;
        int64_t start, span;
    } rows[] = {
        {100, 700, 500, 200, 800}, {700, 100, 500, 200, 800}, {-50, 250, 500, 0, 500},
        {200, 201, 500, 400, 5},   {100, 300, 0, 0, 1000},
    };
    for (const Row& r : rows) {
        GraphXRange x = Range(1000, 0, 1000);
        x.ZoomToPixels(r.x1, r.x2, r.width);
        EXPECT_EQ(x.Start(), r.start) << r.x1 << ".." << r.x2;
        EXPECT_EQ(x.Span(), r.span) << r.x1 << ".." << r.x2;
    }
}

TEST(GraphXRange, ScrollOnTheBarsScale) {
    struct Row {
        int64_t total, start, span;
        GraphScroll code;
        int64_t position, given;
        int64_t result, newStart;
    } rows[] = {
        // A page of 250 ends at 749.
        {1000, 0, 250, GraphScroll::kRightEnd, 0, 0, 749, 749},
        {2000, 0, 500, GraphScroll::kRightEnd, 0, 0, 749, 1498},
        {1000, 0, 250, GraphScroll::kLineRight, 0, 0, 10, 10},
        {1000, 300, 250, GraphScroll::kLineLeft, 300, 0, 290, 290},
        {1000, 300, 250, GraphScroll::kPageRight, 300, 0, 400, 400},
        {1000, 300, 250, GraphScroll::kPageLeft, 50, 0, 0, 0},
        {1000, 300, 250, GraphScroll::kLeftEnd, 300, 0, 0, 0},
        {1000, 0, 250, GraphScroll::kThumbTrack, 0, 600, 600, 600},
        {1000, 0, 250, GraphScroll::kThumbPosition, 0, 900, 749, 749},
        // Where the window stays, nothing moves.
        {1000, 0, 250, GraphScroll::kPageLeft, 0, 0, -1, 0},
        {1000, 300, 250, GraphScroll::kOther, 300, 0, -1, 300},
        {0, 0, 5, GraphScroll::kRightEnd, 0, 0, -1, 0},
        // A window as wide as the whole range cannot move (not even to -1).
        {1000, 0, 1000, GraphScroll::kRightEnd, 0, 0, -1, 0},
    };
    for (const Row& r : rows) {
        GraphXRange x = Range(r.total, r.start, r.span);
        EXPECT_EQ(x.Scroll(r.code, r.position, r.given), r.result)
            << static_cast<int>(r.code) << " from " << r.start;
        EXPECT_EQ(x.Start(), r.newStart) << static_cast<int>(r.code) << " from " << r.start;
        EXPECT_EQ(x.Span(), r.span);
    }
}

TEST(GraphXRange, ScrollBarAndButtonStates) {
    GraphXRange x = Range(1000, 0, 1000);
    EXPECT_FALSE(x.ScrollState().canScroll);
    EXPECT_EQ(x.ScrollState().page, 1000);
    EXPECT_FALSE(x.CanZoomOut());
    EXPECT_TRUE(x.CanZoomIn());
    x.ZoomIn();
    EXPECT_TRUE(x.ScrollState().canScroll);
    EXPECT_EQ(x.ScrollState().page, 500);
    EXPECT_EQ(x.ScrollState().position, 250);
    EXPECT_TRUE(x.CanZoomOut());
    // Zooming in stops at a thousandth of the whole.
    x = Range(100000, 0, 100);
    EXPECT_TRUE(x.CanZoomIn());
    x.ZoomIn();
    EXPECT_FALSE(x.CanZoomIn());
    // Without a range there is nothing to scroll.
    x = Range(0, 0, 0);
    EXPECT_FALSE(x.ScrollState().canScroll);
}

TEST(GraphXRange, PixelsAndValues) {
    const GraphXRange x = Range(10000, 2000, 1000);
    EXPECT_EQ(x.ValueAt(250, 500), 2500);
    EXPECT_EQ(x.ValueAt(-30, 500), 2000);
    EXPECT_EQ(x.ValueAt(900, 500), 3000);
    int64_t px = -1;
    EXPECT_TRUE(x.PixelOf(3000, 500, &px));
    EXPECT_EQ(px, 500);
    EXPECT_FALSE(x.PixelOf(3001, 500, &px));
    EXPECT_FALSE(x.PixelOf(1999, 500, &px));
}

}  // namespace
