// Where the preview and the thumbnail strip draw their photos, and which photo a click on the
// strip reaches.
#include <gtest/gtest.h>

#include "photo/image_fit.h"
#include "photo/thumb_strip_layout.h"

namespace {

TEST(ImageFit, FitsCentresAndFramesTheImage) {
    struct Case {
        int clientW, clientH, imageW, imageH;
        int left, top, width, height, frame;
    } cases[] = {
        // Wider than the box: as wide as the box, centred vertically.
        {420, 320, 3000, 2000, 10, 27, 400, 266, 5},
        // Taller: as high as the box, centred horizontally.
        {420, 320, 2000, 3000, 110, 10, 200, 300, 5},
        // A small window gets the thin frame.
        {100, 100, 3000, 2000, 10, 24, 80, 53, 2},
        {100, 100, 50, 50, 10, 10, 80, 80, 2},
        // 150 pixels on one side is still small; 151 is not.
        {420, 170, 3000, 1125, 10, 10, 400, 150, 2},
        {420, 171, 4000, 1520, 12, 10, 397, 151, 5},
    };
    for (const Case& c : cases) {
        const ImageFit fit = ImageFit::Compute(c.clientW, c.clientH, c.imageW, c.imageH);
        EXPECT_EQ(fit.left, c.left) << c.clientW << "x" << c.clientH << " " << c.imageW;
        EXPECT_EQ(fit.top, c.top) << c.clientW << "x" << c.clientH << " " << c.imageW;
        EXPECT_EQ(fit.width, c.width) << c.clientW << "x" << c.clientH << " " << c.imageW;
        EXPECT_EQ(fit.height, c.height) << c.clientW << "x" << c.clientH << " " << c.imageW;
        EXPECT_EQ(fit.frame, c.frame) << c.clientW << "x" << c.clientH << " " << c.imageW;
        EXPECT_FALSE(fit.IsEmpty());
    }
}

// A picture without a size or a window too small for the margins draws nothing.
TEST(ImageFit, NothingToDrawIsEmpty) {
    EXPECT_TRUE(ImageFit::Compute(420, 320, 0, 2000).IsEmpty());
    EXPECT_TRUE(ImageFit::Compute(420, 320, 3000, 0).IsEmpty());
    EXPECT_TRUE(ImageFit::Compute(20, 320, 3000, 2000).IsEmpty());
    EXPECT_TRUE(ImageFit::Compute(0, 0, 3000, 2000).IsEmpty());
    // A panorama in a low window rounds to no height.
    EXPECT_TRUE(ImageFit::Compute(30, 21, 100000, 10).IsEmpty());
}

TEST(ThumbStripLayout, CellsAndNeighbours) {
    struct Case {
        int width, height;
        int cellWidth, centreLeft, neighbours;
    } cases[] = {
        {1000, 60, 80, 460, 6}, {1000, 120, 160, 420, 3}, {80, 60, 80, 0, 1},
        {81, 60, 80, 0, 1},     {300, 60, 80, 110, 2},
    };
    for (const Case& c : cases) {
        const ThumbStripLayout layout = ThumbStripLayout::Compute(c.width, c.height);
        EXPECT_EQ(layout.cellWidth, c.cellWidth) << c.width << "x" << c.height;
        EXPECT_EQ(layout.centreLeft, c.centreLeft) << c.width << "x" << c.height;
        EXPECT_EQ(layout.neighbours, c.neighbours) << c.width << "x" << c.height;
        EXPECT_EQ(layout.CellLeft(-2), c.centreLeft - 2 * c.cellWidth);
        EXPECT_EQ(layout.CellLeft(3), c.centreLeft + 3 * c.cellWidth);
    }
    // A strip without height has no cells, and every click lands on the current photo.
    const ThumbStripLayout flat = ThumbStripLayout::Compute(1000, 0);
    EXPECT_EQ(flat.cellWidth, 0);
    EXPECT_EQ(flat.neighbours, 0);
    EXPECT_EQ(flat.CellOffsetAt(999), 0);
}

TEST(ThumbStripLayout, ClickToPhotoOffset) {
    // Centre 500, cells 80 wide: the current cell spans 460..539.
    const ThumbStripLayout layout = ThumbStripLayout::Compute(1000, 60);
    struct Case {
        int x, offset;
    } cases[] = {
        {500, 0},  {461, 0},  {539, 0},  {540, 1}, {619, 1}, {620, 2},   {700, 3},
        {460, -1}, {381, -1}, {380, -2}, {0, -6},  {999, 6}, {-100, -8},
    };
    for (const Case& c : cases) EXPECT_EQ(layout.CellOffsetAt(c.x), c.offset) << c.x;
}

TEST(ThumbStripLayout, ThumbnailSizes) {
    struct Case {
        int stripH, imageW, imageH, width, height;
    } cases[] = {
        {60, 4000, 3000, 74, 56},  // 4:3 fills the height
        {60, 3000, 6000, 28, 56},  // portrait fills the height
        {60, 4000, 1000, 74, 18},  // panorama fills the width
        {60, 0, 3000, 0, 0},       // no size
        {4, 4000, 3000, 0, 0},     // no room
    };
    for (const Case& c : cases) {
        int w = -1, h = -1;
        ThumbStripLayout::ThumbnailSize(c.stripH, c.imageW, c.imageH, &w, &h);
        EXPECT_EQ(w, c.width) << c.imageW << "x" << c.imageH;
        EXPECT_EQ(h, c.height) << c.imageW << "x" << c.imageH;
    }
}

}  // namespace
