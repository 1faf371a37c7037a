// One raster map that can be drawn: its calibration, its image file and size, and the ground
// extent of the image, taken from the positions of its top-left and bottom-right pixels (a
// rotated calibration is still drawn axis-aligned between them).
#pragma once

#include <string>

#include "areamap/raster_map_calib.h"

struct RasterMapFile;

struct RasterMapEntry {
    RasterMapCalib calib;
    std::u16string imagePath;
    int width = 0;
    int height = 0;
    double west = 0;
    double east = 0;
    double north = 0;
    double south = 0;

    // Degrees of longitude per image pixel.
    double DegreesPerPixel() const { return (east - west) / width; }
};

// Builds the entry of a file read, whose image has that size: the points go to the calibration
// in file order (a later point with the pixel or the position of an earlier one replaces it),
// which must solve; the corners must be finite, on the earth (longitudes within 360 degrees)
// and span a west-to-east, south-to-north extent. False, with the reason in why, otherwise.
bool RasterMapEntry_Build(const RasterMapFile& file, int width, int height, RasterMapEntry* entry,
                          std::u16string* why);
