// The image kit over Qt's image classes: every format with a Qt reader, JPEG writing, PNG
// encoding, smooth scaling.
#pragma once

#include <QImage>

#include "platform/image_kit.h"

namespace platform {

class QtImageKit : public ImageKit {
  public:
    bool Load(std::u16string_view path, RasterImage* image) override;
    bool ReadSize(std::u16string_view path, int* width, int* height) override;
    bool LoadScaled(std::u16string_view path, int width, int height, RasterImage* image) override;
    bool SaveJpeg(const RasterImage& image, std::u16string_view path) override;
    bool EncodePng(const RasterImage& image, std::string* bytes) override;
    bool Resample(RasterImage* image, int width, int height) override;
};

// A QImage over the raster's pixels, without a copy; the raster must outlive it and stay
// unchanged while it is used.
QImage RasterView(const RasterImage& image);

// Installs a process-wide QtImageKit as the kit in use.
void InstallQtImageKit();

}  // namespace platform
