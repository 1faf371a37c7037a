/*
 * Cuts map pictures into numbered JPEG tiles at shrinking scales, with a thumbnail and a small
 * text index, and can put the whole picture together again from the tiles. Building one grid and
 * converting an old folder share the same tile writer; the first also stores the full picture, the
 * second leaves it out. The rebuild reads the size and tile size from the index and relies on the
 * tile order of the writer, so numbering, loop order and index layout must change together.
 * Pictures are read, scaled and saved by the platform's image kit.
 */
#include "store/projects/image_grid.h"

#include <charconv>
#include <cstdio>
#include <string>

#include "base/file_info_array.h"
#include "base/file_wrappers.h"
#include "base/path_query.h"
#include "platform/image_kit.h"
#include "platform/text_case.h"
#include "store/projects/prj_message.h"
#include "store/projects/staged_file_ops.h"

namespace {

using platform::RasterImage;

std::u16string Join(const std::u16string& folder, const std::u16string& name) {
    if (!folder.empty() && folder.back() == u'/') return folder + name;
    return folder + u'/' + name;
}

// A lone '/' is kept, since stripping it would turn the root folder into an empty path.
std::u16string StripSlash(std::u16string path) {
    if (path.size() > 1 && path.back() == u'/') path.pop_back();
    return path;
}

bool IsFolder(const std::u16string& path) {
    return quvoPath_C(StripSlash(path).c_str(), u'/').IsDirectory();
}

std::u16string TileName(const std::u16string& gridFolder, int tile) {
    std::string n = std::to_string(tile);
    return Join(gridFolder, u"image_" + std::u16string(n.begin(), n.end()) + u".jpg");
}

void ReportUnreadable(const std::u16string& source) {
    PrjMessageBox(u"Can not open image file " + source, kPrjMessageOk);
}

// Binary mode keeps the CR LF of the index as it is. The close comes first in the last test so
// that the file is closed after a failed write too, and an error that shows up only at closing
// still counts.
bool WriteText(const std::u16string& path, const std::string& text) {
    FILE* f = quvoFOpen(path.c_str(), u"wb");
    if (!f) return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return quvoFClose(f) == 0 && written;
}

// Tiles of every scale, the thumbnail and the index; the picture is scaled in place on the
// way, each scale from the one before.
void WriteTilesAndIndex(const std::u16string& gridFolder, RasterImage image) {
    platform::ImageKit* kit = platform::GetImageKit();
    const int fullWidth = image.width;
    const int fullHeight = image.height;
    const int T = kImageGridTileSize;
    int tile = 1;
    int scale = 0;
    long w = fullWidth;
    long h = fullHeight;
    // For 1000 by 800 the first scale gives 5 by 4 = 20 tiles. The next, 500 by 400, has 200000
    // pixels and gives 3 by 2 = 6 more; 250 by 200 would have 50000, below the minimum, so the
    // loop ends with two scales and tile at 27. The first scale is written however small the
    // picture is.
    for (;;) {
        for (int y = 0; y < image.height; y += T) {
            for (int x = 0; x < image.width; x += T) {
                const RasterImage piece = platform::CropImage(image, x, y, x + T, y + T);
                kit->SaveJpeg(piece, TileName(gridFolder, tile));
                ++tile;
            }
        }
        w /= 2;
        h /= 2;
        if (w * h < kImageGridMinScalePixels || scale + 1 >= kImageGridMaxScales) break;
        if (!kit->Resample(&image, static_cast<int>(w), static_cast<int>(h))) break;
        // Counted only after the picture was really resampled, so the index names no scale without
        // tiles.
        ++scale;
    }
    const int scales = scale + 1;

    // A very long, thin picture would get no height (or width) at all.
    unsigned tw = T, th = T;
    // The longer side becomes 240 and the other follows in proportion: 500 by 400 gives 240 by
    // 192. A picture smaller than a tile is scaled up the same way.
    if (image.width > image.height) {
        th = static_cast<unsigned>(image.height) * T / static_cast<unsigned>(image.width);
    } else {
        tw = static_cast<unsigned>(image.width) * T / static_cast<unsigned>(image.height);
    }
    if (kit->Resample(&image, static_cast<int>(tw ? tw : 1), static_cast<int>(th ? th : 1)))
        kit->SaveJpeg(image, Join(gridFolder, u"thumbnail.jpg"));

    // For the 1000 by 800 picture the second line reads "27 2 240 1000 800". The full size comes
    // from the values kept at the start, because image has been shrunk by now.
    const std::string index = "1\r\n" + std::to_string(tile) + ' ' + std::to_string(scales) + ' ' +
                              std::to_string(T) + ' ' + std::to_string(fullWidth) + ' ' +
                              std::to_string(fullHeight);
    WriteText(Join(gridFolder, u"index"), index);
}

// Fills numbers in file order: next free tile, number of scales, tile size, width, height. After
// false they may be partly filled and must not be used. The values are not checked for sense here;
// a negative one passes.
bool ReadIndexNumbers(const std::u16string& gridFolder, long numbers[5]) {
    FILE* f = quvoFOpen(Join(gridFolder, u"index").c_str(), u"rb");
    if (!f) return false;
    char buffer[256];
    const size_t n = std::fread(buffer, 1, sizeof buffer - 1, f);
    quvoFClose(f);
    const char* p = buffer;
    const char* end = buffer + n;
    // from_chars does not skip leading white space itself, hence the loop. It stops at end, so the
    // buffer needs no closing zero.
    auto next = [&](long* value) {
        while (p < end && (*p == ' ' || *p == '\r' || *p == '\n' || *p == '\t')) ++p;
        const auto r = std::from_chars(p, end, *value);
        if (r.ec != std::errc()) return false;
        p = r.ptr;
        return true;
    };
    long version = 0;
    if (!next(&version) || version != 1) return false;
    for (int i = 0; i < 5; ++i) {
        if (!next(&numbers[i])) return false;
    }
    return true;
}

}  // namespace

int ImageTypeFromExtension(const char16_t* extension) {
    static const struct {
        const char16_t* ext;
        int code;
    } kTypes[] = {
        {u"bmp", 1},  {u"gif", 2},  {u"jpg", 3},  {u"jpeg", 3}, {u"png", 4},  {u"ico", 5},
        {u"tif", 6},  {u"tiff", 6}, {u"tga", 7},  {u"pcx", 8},  {u"wbmp", 9}, {u"wmf", 10},
        {u"emf", 10}, {u"jp2", 11}, {u"j2k", 11}, {u"jpc", 12}, {u"j2c", 12}, {u"pgx", 13},
        {u"pnm", 14}, {u"pgm", 14}, {u"ppm", 14}, {u"ras", 15},
    };
    if (!extension) return 0;
    const std::u16string lower = platform::LowerCased(extension);
    for (const auto& type : kTypes) {
        if (lower == type.ext) return type.code;
    }
    return 0;
}

void CreateFolderIfMissing(const std::u16string& path) {
    if (IsFolder(path)) return;
    quvoCreateDirectory(path.c_str());
    quvoCreateDirectory(StripSlash(path).c_str());
}

// The grid folder must exist already. "full" is saved before the tiles because the tile writer
// takes the picture over and shrinks it.
bool ImageGrid_Build(const std::u16string& gridFolder, const std::u16string& source) {
    platform::ImageKit* kit = platform::GetImageKit();
    RasterImage image;
    if (!kit || !kit->Load(source, &image) || !kit->SaveJpeg(image, Join(gridFolder, u"full"))) {
        ReportUnreadable(source);
        return false;
    }
    WriteTilesAndIndex(gridFolder, std::move(image));
    return true;
}

bool ImageGrid_ConvertOldImageFolder(const std::u16string& projectFolder) {
    const std::u16string oldFolder = Join(projectFolder, u"image/");
    const std::u16string gridRoot = Join(projectFolder, u"imagegrid");
    if (IsFolder(gridRoot)) StagedDelete(gridRoot);
    quvoCreateDirectory(gridRoot.c_str());

    platform::ImageKit* kit = platform::GetImageKit();
    CFileInfoArray files;
    files.AddDir(oldFolder.c_str(), u"*", false, CFileInfoArray::kPathAscending, false);
    bool allRead = true;
    for (int i = 0; i < files.GetSize(); ++i) {
        const CFileInfo& file = files[i];
        std::u16string ext = file.GetFileExt();
        if (!ext.empty()) ext.erase(0, 1);
        // Code 0 means no picture; such a file is passed over and does not affect the result,
        // unlike a picture that fails to load.
        if (ImageTypeFromExtension(ext.c_str()) == 0) continue;
        RasterImage image;
        if (!kit || !kit->Load(file.GetFilePath(), &image)) {
            allRead = false;
            continue;
        }
        // The extension stays in the folder name, so that a.png and a.jpg get separate grids.
        const std::u16string gridFolder = Join(gridRoot, file.GetFileName());
        quvoCreateDirectory(gridFolder.c_str());
        WriteTilesAndIndex(gridFolder, std::move(image));
    }
    return allRead;
}

bool ImageGrid_RebuildFullImage(const std::u16string& gridFolder) {
    platform::ImageKit* kit = platform::GetImageKit();
    long numbers[5];
    if (!kit || !ReadIndexNumbers(gridFolder, numbers)) return false;
    const long tileSize = numbers[2], width = numbers[3], height = numbers[4];
    // A damaged index must not ask for an absurd picture.
    constexpr long kMaxSide = 65535;       // the largest JPEG side
    // 16384 by 16384 is exactly this many and passes; 20000 by 20000 is refused although each side
    // is allowed.
    constexpr long kMaxPixels = 1L << 28;  // 1 GB of pixels
    if (tileSize <= 0 || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
        width * height > kMaxPixels)
        return false;
    RasterImage full = RasterImage::Make(static_cast<int>(width), static_cast<int>(height));
    int tile = 1;
    for (long y = 0; y < height; y += tileSize) {
        for (long x = 0; x < width; x += tileSize) {
            RasterImage piece;
            if (kit->Load(TileName(gridFolder, tile), &piece))
                platform::PasteImage(&full, piece, static_cast<int>(x), static_cast<int>(y));
            // Counts on even when a tile could not be loaded, so that the later ones keep their
            // places. With 1000 by 800 and tiles of 240, tile 6 goes to x 0, y 240.
            ++tile;
        }
    }
    return kit->SaveJpeg(full, Join(gridFolder, u"full"));
}
