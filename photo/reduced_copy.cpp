#include "photo/reduced_copy.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>

#include "photo/jpeg_exif_block.h"
#include "platform/image_kit.h"
#include "platform/utf16.h"

bool SaveReducedJpeg(const std::u16string& source, const std::u16string& destination,
                     int longestSide) {
    const std::string from = platform::ToUtf8(source);
    const std::string to = platform::ToUtf8(destination);
    if (longestSide == 0) {
        std::error_code ec;
        return std::filesystem::copy_file(from, to,
                                          std::filesystem::copy_options::overwrite_existing, ec);
    }
    platform::ImageKit* kit = platform::GetImageKit();
    int w = 0, h = 0;
    if (!kit || longestSide < 0 || !kit->ReadSize(source, &w, &h) || w == 0 || h == 0) {
        return false;
    }
    const uint64_t side = static_cast<uint64_t>(longestSide);
    uint64_t width = static_cast<uint64_t>(w);
    uint64_t height = static_cast<uint64_t>(h);
    // A very narrow picture keeps at least one pixel across.
    if (width > height && width > side) {
        height = std::max<uint64_t>(1, height * side / width);
        width = side;
    } else if (width <= height && height > side) {
        width = std::max<uint64_t>(1, width * side / height);
        height = side;
    }
    platform::RasterImage image;
    if (!kit->LoadScaled(source, static_cast<int>(width), static_cast<int>(height), &image) ||
        !kit->SaveJpeg(image, destination)) {
        return false;
    }
    std::string block;
    return !ReadJpegExifBlock(from, &block) || InsertJpegExifBlock(to, block);
}
