// The geometry of the thumbnail strip: cells of aspect 4:3 as high as the strip, the current
// photo's cell in the middle and as many neighbours on each side as reach into the strip.
#pragma once

struct ThumbStripLayout {
    int cellWidth = 0;
    int cellHeight = 0;
    // The centre point of the strip.
    int centreX = 0;
    int centreY = 0;
    // The current photo's cell.
    int centreLeft = 0;
    int centreTop = 0;
    // How many photos before and after the current one are drawn.
    int neighbours = 0;

    // The layout of a strip of that client size (origin at 0, 0).
    static ThumbStripLayout Compute(int width, int height);

    // The left edge of the cell `offset` photos after the current one (before it when negative).
    int CellLeft(int offset) const { return centreLeft + offset * cellWidth; }
    // Which photo a click at x reaches: 0 the current one, k > 0 the k-th after it, k < 0 the
    // k-th before it. Within about half a cell of the centre is the current photo.
    int CellOffsetAt(int x) const;

    // The size of a thumbnail for a strip of that height: a picture of 4:3 or taller fills the
    // height less a 2-pixel margin above and below, a wider one the cell's width. Zero for a
    // picture without a size.
    static void ThumbnailSize(int stripHeight, int imageWidth, int imageHeight, int* width,
                              int* height);
};
