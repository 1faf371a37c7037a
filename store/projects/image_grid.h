// Image grids of raster maps: one folder per map picture holding a JPEG copy of the whole
// picture ("full"), the picture cut into tiles of 240 by 240 pixels at halving scales
// ("image_1.jpg", "image_2.jpg", ... numbered across all scales), a thumbnail that fits 240 by
// 240 ("thumbnail.jpg") and an "index" text: "1" CR LF, then the next free tile number, the
// number of scales, the tile size, and the full width and height, separated by spaces.
//
// Pictures are read, scaled and written through the installed image kit
// (platform/image_kit.h).
#pragma once

#include <string>

constexpr int kImageGridTileSize = 240;
// Scales stop before one would have fewer pixels than this (400 by 400).
constexpr long kImageGridMinScalePixels = 160000;
constexpr int kImageGridMaxScales = 20;

// The picture type code of a file extension (without the dot, any letter case): 1 bmp, 2 gif,
// 3 jpg/jpeg, 4 png, 5 ico, 6 tif/tiff, 7 tga, 8 pcx, 9 wbmp, 10 wmf/emf, 11 jp2/j2k,
// 12 jpc/j2c, 13 pgx, 14 pnm/pgm/ppm, 15 ras; 0 for anything else (not a picture).
int ImageTypeFromExtension(const char16_t* extension);

// Creates the folder when no folder of that path exists (a trailing '/' is allowed).
void CreateFolderIfMissing(const std::u16string& path);

// Writes "full", the tiles, the thumbnail and the index of the source picture into the grid
// folder. A picture that cannot be read, or whose copy cannot be written, is reported with
// "Can not open image file %s" and gives false; failures to write tiles, the thumbnail or the
// index are not reported.
bool ImageGrid_Build(const std::u16string& gridFolder, const std::u16string& source);

// Turns the pictures of an old project's "image" folder into grids under "imagegrid" (which is
// made afresh), one folder per picture named by its file name with extension, without "full".
// Files that are no pictures by their extension are skipped. Returns false when a picture
// could not be read: its grid is not made, and the old folder should then be kept.
bool ImageGrid_ConvertOldImageFolder(const std::u16string& projectFolder);

// Writes "full" again from the tiles of the first scale. Nothing happens without a readable
// index of version 1 with a sensible size.
bool ImageGrid_RebuildFullImage(const std::u16string& gridFolder);
