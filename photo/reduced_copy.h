// Reduced JPEG copies of photos, for the panes, the pages and the packages: made from a path
// alone, so that a thread that packs copies needs nothing of the photo records.
#pragma once

#include <string>

// A JPEG copy of the source whose longer side is at most longestSide (never enlarged), with the
// source's EXIF block; 0 asks for a plain copy of the file. False when the source cannot be read
// or the copy cannot be written. Safe on any thread while the image kit stays installed.
bool SaveReducedJpeg(const std::u16string& source, const std::u16string& destination,
                     int longestSide);
