#include "photo/reduced_copy.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>

#include "photo/jpeg_exif_block.h"
#include "platform/image_kit.h"
#include "platform/utf16.h"
#include "platform/whole_file.h"

bool SaveReducedJpeg(const std::u16string& source, const std::u16string& destination,
                     int longestSide) {
    const std::string from = platform::ToUtf8(source);
    // The copy is made beside its destination and takes its name only when whole, metadata
    // included, so that a viewer reading the folder meanwhile never meets half a copy.
    platform::WholeFileWriter copy;
    if (longestSide == 0) {
        std::error_code ec;
        return copy.Open(platform::ToUtf8(destination)) &&
               std::filesystem::copy_file(from, copy.WritingPath(),
                                          std::filesystem::copy_options::overwrite_existing, ec) &&
               copy.Commit();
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
        !copy.Open(platform::ToUtf8(destination)) ||
        !kit->SaveJpeg(image, platform::FromUtf8(copy.WritingPath()))) {
        return false;
    }
    // A copy whose metadata cannot be added is still a copy of the picture, reported as failed.
    std::string block;
    const bool exif =
        !ReadJpegExifBlock(from, &block) || InsertJpegExifBlock(copy.WritingPath(), block);
    return copy.Commit() && exif;
}
