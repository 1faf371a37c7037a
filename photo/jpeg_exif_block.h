// The EXIF block of a JPEG file: the payload of its APP1 segment that starts with "Exif\0\0".
// Only the segments before the image data are looked at, so a photo of any size costs a few
// reads.
#pragma once

#include <string>

// The block, "Exif\0\0" header included; false when the file is no JPEG or has none.
bool ReadJpegExifBlock(const std::string& path, std::string* block);

// Puts the block into a JPEG file we wrote (which must have none) right after its JFIF header,
// through a new file renamed over it; false when the file is no JPEG or the block is too large
// for a segment.
bool InsertJpegExifBlock(const std::string& path, const std::string& block);
