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
    // The whole image pixels that show in the window (left, top, width, height), and where they
    // lie on screen: whole source pixels let the painter stretch them fast, and the part of the
    // target outside the window is clipped.
    int sourceX = 0;
    int sourceY = 0;
    int sourceWidth = 0;
    int sourceHeight = 0;
    double targetX = 0;
    double targetY = 0;
    double targetWidth = 0;
    double targetHeight = 0;
};

// False when the map is not drawn in the viewport's window.
bool PlaceRasterMap(const RasterMapEntry& entry, const MapViewport& view,
                    RasterMapPlacement* placement);
