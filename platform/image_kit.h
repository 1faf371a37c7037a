// Pictures in memory and the codec that reads and writes them.
//
// The core code works on plain pixel arrays; decoding, JPEG encoding and resampling come from
// an image kit that the program installs at start-up (the Qt one in platform/image). Without a
// kit no picture can be read or written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Rows top to bottom, pixels 0xAARRGGBB.
struct RasterImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    bool IsEmpty() const { return width <= 0 || height <= 0; }
    // A black, opaque picture of that size; empty for a size that is not positive.
    static RasterImage Make(int width, int height);
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    uint32_t& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
};

// The rectangle from (left, top) up to but not including (right, bottom), clipped to the
// picture; empty when nothing of it lies inside.
RasterImage CropImage(const RasterImage& image, int left, int top, int right, int bottom);
// Copies source into target with its top left corner at (x, y), clipped to the target.
void PasteImage(RasterImage* target, const RasterImage& source, int x, int y);
// The picture turned a quarter turn, clockwise or counter-clockwise.
RasterImage RotateQuarter(const RasterImage& image, bool clockwise);

class ImageKit {
  public:
    virtual ~ImageKit() = default;
    // Decodes a picture of any format the kit reads; false (and an empty image) otherwise.
    virtual bool Load(std::u16string_view path, RasterImage* image) = 0;
    // The stored width and height from the file's header, without decoding the pixels; false
    // when the file is no picture the kit reads. Pictures are always taken as stored: an
    // orientation tag in the file turns nothing.
    virtual bool ReadSize(std::u16string_view path, int* width, int* height) = 0;
    // Decodes the picture straight to that size. Formats that can decode at a fraction of their
    // size (JPEG) do so, so that a huge photo costs a few times the memory of the result; others
    // are refused beyond 64 megapixels, which they would decode whole first.
    virtual bool LoadScaled(std::u16string_view path, int width, int height,
                            RasterImage* image) = 0;
    // Writes the picture as a JPEG file under exactly that path (no extension is added).
    virtual bool SaveJpeg(const RasterImage& image, std::u16string_view path) = 0;
    // The picture as the bytes of a PNG file (with its alpha), for documents that embed it.
    virtual bool EncodePng(const RasterImage& image, std::string* bytes) = 0;
    // Scales the picture to the new size, smoothing; false for a size that is not positive.
    virtual bool Resample(RasterImage* image, int width, int height) = 0;
};

// The kit in use (null until one is installed); the caller keeps it alive.
void SetImageKit(ImageKit* kit);
ImageKit* GetImageKit();

}  // namespace platform
