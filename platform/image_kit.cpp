/*
 * Creates, crops, pastes and turns pictures held as pixel arrays, and keeps the pointer to the
 * installed kit. Cropping and turning build on RasterImage::Make, whose empty result for a
 * non-positive size makes their copy loops run zero times. The kit pointer is atomic, so it is set
 * and read without a lock.
 */
#include "platform/image_kit.h"

#include <algorithm>
#include <atomic>

namespace platform {
namespace {

std::atomic<ImageKit*> g_kit{nullptr};

}  // namespace

RasterImage RasterImage::Make(int width, int height) {
    RasterImage image;
    if (width <= 0 || height <= 0) return image;
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0xFF000000u);
    return image;
}

RasterImage CropImage(const RasterImage& image, int left, int top, int right, int bottom) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, image.width);
    bottom = std::min(bottom, image.height);
    // Cropping columns 90 to 120 of a picture 100 wide gives 10 columns.
    RasterImage out = RasterImage::Make(right - left, bottom - top);
    for (int y = 0; y < out.height; ++y) {
        const uint32_t* row = &image.pixels[static_cast<size_t>(top + y) * image.width + left];
        std::copy(row, row + out.width, &out.At(0, y));
    }
    return out;
}

void PasteImage(RasterImage* target, const RasterImage& source, int x, int y) {
    if (!target) return;
    // With x at -3, target column 0 takes source column 3.
    const int left = std::max(x, 0);
    const int top = std::max(y, 0);
    const int right = std::min(x + source.width, target->width);
    const int bottom = std::min(y + source.height, target->height);
    for (int ty = top; ty < bottom; ++ty) {
        for (int tx = left; tx < right; ++tx) target->At(tx, ty) = source.At(tx - x, ty - y);
    }
}

RasterImage RotateQuarter(const RasterImage& image, bool clockwise) {
    RasterImage out = RasterImage::Make(image.height, image.width);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (clockwise) {
                // In a 3 by 2 picture, pixel (0, 0) goes to (1, 0) clockwise and to (0, 2)
                // counter-clockwise.
                out.At(image.height - 1 - y, x) = image.At(x, y);
            } else {
                out.At(y, image.width - 1 - x) = image.At(x, y);
            }
        }
    }
    return out;
}

void SetImageKit(ImageKit* kit) {
    g_kit = kit;
}

ImageKit* GetImageKit() {
    return g_kit;
}

}  // namespace platform
