// The values a photo record takes from the EXIF block inside a JPEG, read in process: the
// photo's own shot time, position and camera values, each only when the block holds it with
// the type the EXIF standard gives it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct ExifProperties {
    // DateTimeOriginal, else DateTimeDigitized; 0 when a text is there but no valid date.
    std::optional<uint64_t> shotTime;
    // GPSLatitudeRef is there: the position is read (a missing coordinate counts 0) ...
    bool hasPosition = false;
    // ... unless a rational of it has a zero denominator: then there is none.
    bool badPosition = false;
    double latitude = 0;
    double longitude = 0;
    std::optional<int32_t> orientation;
    // Each byte one character.
    std::optional<std::u16string> make;
    std::optional<std::u16string> model;
    std::optional<bool> flashFired;
    std::optional<double> focalLength;
    std::optional<int32_t> exposure;  // see ExposureFromSeconds
    std::optional<double> fNumber;
    std::optional<int32_t> iso;
    std::optional<double> exposureBias;
};

// The values of the file's EXIF block; false when the file is no JPEG or has no EXIF block.
bool ReadExifProperties(const std::string& path, ExifProperties* values);
