/*
 * Works out the geometry of a thumbnail strip: a centre cell with neighbours on both sides, which
 * cell a click hits, and how large a picture fits in a cell. Compute must run first, as hit
 * testing uses its centre and cell width.
 */
#include "photo/thumb_strip_layout.h"

namespace {
constexpr float kCellAspect = 0.75f;  // height / width of a cell
constexpr int kThumbMargin = 2;
}  // namespace

ThumbStripLayout ThumbStripLayout::Compute(int width, int height) {
    ThumbStripLayout layout;
    layout.cellHeight = height;
    // A strip 90 high gets cells 120 wide.
    layout.cellWidth = static_cast<int>(static_cast<float>(height) / kCellAspect);
    layout.centreX = width / 2;
    layout.centreY = height / 2;
    layout.centreLeft = layout.centreX - layout.cellWidth / 2;
    layout.centreTop = layout.centreY - height / 2;
    if (layout.cellWidth > 0) {
        // Counts the cells on one side, a partly visible one included: width 800 with 120-wide
        // cells gives 340 / 120 + 1 = 3.
        layout.neighbours = (width / 2 - layout.cellWidth / 2) / layout.cellWidth + 1;
    }
    return layout;
}

int ThumbStripLayout::CellOffsetAt(int x) const {
    if (cellWidth <= 0) return 0;
    // Division cuts towards zero, so half a cell is added away from the centre first. With centre
    // 400 and cell width 120, x 450 gives 0, 470 gives 1 and 330 gives -1.
    const int shifted = x < centreX ? x - cellWidth / 2 : x + cellWidth / 2;
    return (shifted - centreX) / cellWidth;
}

void ThumbStripLayout::ThumbnailSize(int stripHeight, int imageWidth, int imageHeight, int* width,
                                     int* height) {
    *width = 0;
    *height = 0;
    const int inner = stripHeight - 2 * kThumbMargin;
    if (imageWidth <= 0 || imageHeight <= 0 || inner <= 0) return;
    const float ratio = static_cast<float>(imageHeight) / static_cast<float>(imageWidth);
    // Pictures flatter than the cell are bound by width, others by height. In a strip 94 high
    // (inner 90), 1600x800 becomes 120x60 and 800x1600 becomes 45x90.
    if (ratio < kCellAspect) {
        *width = static_cast<int>(static_cast<float>(inner) / kCellAspect);
        *height = static_cast<int>(static_cast<float>(inner) * ratio / kCellAspect);
    } else {
        *width = static_cast<int>(static_cast<float>(inner) / ratio);
        *height = inner;
    }
}
