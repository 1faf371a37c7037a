// What the photo list's property grid shows of a photo: ten rows of camera data, each with the
// string id of its caption.
#pragma once

#include <cstdint>
#include <string>

class CPhoto;

enum PhotoPropRow : int {
    kPhotoPropName = 0,
    kPhotoPropDateTime,
    kPhotoPropMake,
    kPhotoPropModel,
    kPhotoPropFlash,
    kPhotoPropFocalLength,
    kPhotoPropExposure,
    kPhotoPropAperture,
    kPhotoPropIso,
    kPhotoPropBias,
    kPhotoPropRowCount
};

// "Photo Name", "Date/Time", "Make", "Model", "Flash Used", "Focal Length", "Exposure Time",
// "Aperture", "ISO Equivalent", "Exposure Bias".
extern const uint32_t kPhotoPropCaptionIds[kPhotoPropRowCount];
// The flash row's "Yes" and "No" are kStrFlashYes and kStrFlashNo.

// The value of a row; the flash row gives the text the caller has for "Yes" or "No". Empty for
// a row outside the grid.
std::u16string PhotoProp_ValueText(const CPhoto& photo, int row, const std::u16string& yes,
                                   const std::u16string& no);
