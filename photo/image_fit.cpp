/*
 * Scales a picture to the window's inner box with its proportions kept and centres it, in whole
 * pixels.
 */
#include "photo/image_fit.h"

namespace {
constexpr int kMargin = 10;
constexpr int kFrame = 5;
constexpr int kSmallFrame = 2;
constexpr int kSmallSide = 150;
}  // namespace

ImageFit ImageFit::Compute(int clientWidth, int clientHeight, int imageWidth, int imageHeight) {
    ImageFit fit;
    const int boxWidth = clientWidth - 2 * kMargin;
    const int boxHeight = clientHeight - 2 * kMargin;
    // Also keeps a zero divisor out of the ratios below.
    if (imageWidth <= 0 || imageHeight <= 0 || boxWidth <= 0 || boxHeight <= 0) return fit;
    const float boxRatio = static_cast<float>(boxHeight) / static_cast<float>(boxWidth);
    const float imageRatio = static_cast<float>(imageHeight) / static_cast<float>(imageWidth);
    // The picture is relatively taller than the box, so the height limits it: 1000 x 2000 in an
    // 820 x 620 window gives ratio 2 against 0.75, hence 600 high, 300 wide, left 260, top 10.
    if (boxRatio < imageRatio) {
        fit.height = boxHeight;
        fit.width = static_cast<int>(static_cast<float>(boxHeight) / imageRatio);
    } else {
        fit.width = boxWidth;
        fit.height = static_cast<int>(imageRatio * static_cast<float>(boxWidth));
    }
    const int centreX = (kMargin + kMargin + boxWidth) / 2;
    const int centreY = (kMargin + kMargin + boxHeight) / 2;
    fit.left = centreX - fit.width / 2;
    fit.top = centreY - fit.height / 2;
    fit.frame = (fit.width <= kSmallSide || fit.height <= kSmallSide) ? kSmallFrame : kFrame;
    return fit;
}
