// Where the preview draws a photo: scaled to fit a box 10 pixels inside the window, centred,
// with a white frame around it.
#pragma once

struct ImageFit {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    // The frame's width outside the image area: 5 pixels, 2 for a small image.
    int frame = 0;

    // Nothing is drawn when the window or the picture has no area left.
    bool IsEmpty() const { return width <= 0 || height <= 0; }

    // The fit of a picture of imageWidth x imageHeight in a window of that client size; empty
    // for a picture without a size.
    static ImageFit Compute(int clientWidth, int clientHeight, int imageWidth, int imageHeight);
};
