// The image kit over Qt's image classes: every format with a Qt reader, JPEG writing, smooth
// scaling.
#pragma once

#include "platform/image_kit.h"

namespace platform {

class QtImageKit : public ImageKit {
  public:
    bool Load(std::u16string_view path, RasterImage* image) override;
    bool ReadSize(std::u16string_view path, int* width, int* height) override;
    bool LoadScaled(std::u16string_view path, int width, int height, RasterImage* image) override;
    bool SaveJpeg(const RasterImage& image, std::u16string_view path) override;
    bool Resample(RasterImage* image, int width, int height) override;
};

// Installs a process-wide QtImageKit as the kit in use.
void InstallQtImageKit();

}  // namespace platform
