// Where a raster map lies in a window of a viewport, and which part of its image shows there.
//
// A map is drawn when its extent overlaps the window's, it covers at least 10 pixels on screen
// in one direction at least, and it is magnified at most 30 times (integer magnification, so
// 30.9 times still draws and 31 does not). The image is stretched over the pixels of its corners
// as the viewport gives them; only the part inside the window is drawn.
#pragma once

#include <cstdint>

class MapViewport;
struct RasterMapEntry;

struct RasterMapPlacement {
    // The whole image on screen: its top-left pixel and its size.
    int x0 = 0;
    int y0 = 0;
    int64_t dx = 0;
    int64_t dy = 0;
    // The part inside the window (left, top, width, height), and the part of the image that
    // fills it, in image pixels.
    int targetX = 0;
    int targetY = 0;
    int targetWidth = 0;
    int targetHeight = 0;
    double sourceX = 0;
    double sourceY = 0;
    double sourceWidth = 0;
    double sourceHeight = 0;
};

// False when the map is not drawn in the viewport's window.
bool PlaceRasterMap(const RasterMapEntry& entry, const MapViewport& view,
                    RasterMapPlacement* placement);
