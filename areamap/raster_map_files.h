// The two calibration formats of raster maps, read into what a map entry is built from: the
// ".gmi" "Calibration data file" and the ".map" "OziExplorer Map Data File".
//
// A ".gmi" holds the header line, the image name (taken from the file's folder), the image's
// width and height, up to 256 point lines "x;y;longitude;latitude" and, after a line holding
// "Border", a line "north;west;south;east" of the image's top-left and bottom-right corners.
// A ".map" holds the header line, a title, the image path, lines up to the one holding
// "Point01", and from it up to 256 point lines "name,xy,x,y,in,deg,lat deg,lat min,N|S,lon deg,
// lon min,E|W,..."; the first point line with a blank x ends them.
#pragma once

#include <string>
#include <vector>

#include "areamap/raster_map_calib.h"

// A calibration file read whole.
struct RasterMapFile {
    // Where the image is looked for.
    std::u16string imagePath;
    // The image size the file states (".gmi"); 0 when the image itself tells (".map").
    int width = 0;
    int height = 0;
    // In file order, corners of a ".gmi" last.
    std::vector<CalibPoint> points;
};

// Point lines read at most from one file.
constexpr int kRasterMapMaxPointLines = 256;

// False, with the reason in why, when the file is not one of its format that can be used:
// unreadable or not a regular file, a wrong header, a missing name or size, fewer than 2 points,
// or a number that does not fit (beyond the 32-bit range, not finite, a latitude beyond 90 or a
// longitude beyond 180 degrees). folder is the file's own folder.
bool ReadGmiFile(const std::u16string& folder, const std::u16string& path, RasterMapFile* file,
                 std::u16string* why);
bool ReadOziMapFile(const std::u16string& folder, const std::u16string& path, RasterMapFile* file,
                    std::u16string* why);

// Where the image a ".map" names is looked for: a relative path below the file's folder ('\'
// read as '/'); a Windows path (a drive letter or a leading '\') that names no file here by the
// file's folder and its last name; any other absolute path as written.
std::u16string OziMapImagePath(const std::u16string& folder, const std::string& written);
