// A strip of images side by side in one bitmap of the program's resources, cut into images of
// one width, with one colour standing for transparency.
#pragma once

#include <QColor>
#include <QIcon>
#include <cstdint>
#include <vector>

// The images of the bitmap (bitmaps/<id>.png) from the left, each imageWidth pixels wide and as
// high as the bitmap; columns left over at the right are not used. Pixels of the mask colour
// become transparent. False, with the list left empty, when the bitmap cannot be read or is
// narrower than one image.
bool LoadBitmapImageList(std::vector<QIcon>& list, uint32_t bitmapId, QColor mask, int imageWidth);
