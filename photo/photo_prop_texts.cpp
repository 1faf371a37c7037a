/*
 * Turns one row of a photo's property grid into display text. The row number picks both the
 * caption id and the value, so the table and the switch must agree with the row enum.
 */
#include "photo/photo_prop_texts.h"

#include "app/resource_ids.h"
#include "photo/photo.h"
#include "platform/utf16.h"
#include "store/values/c_locale_number.h"

// Indexed by PhotoPropRow: a new row needs its caption at the same position here and a case in
// PhotoProp_ValueText.
const uint32_t kPhotoPropCaptionIds[kPhotoPropRowCount] = {
    kStrPhotoName,   kStrDateTime,     kStrMake,     kStrModel,         kStrFlashUsed,
    kStrFocalLength, kStrExposureTime, kStrAperture, kStrIsoEquivalent, kStrExposureBias};

namespace {

// Joins the parts as UTF-8 first and converts the whole; the value is 64 bits wide so that a
// negated 32-bit exposure fits.
std::u16string Number(long long value, const char* prefix, const char* suffix) {
    return platform::FromUtf8(prefix + std::to_string(value) + suffix);
}

}  // namespace

std::u16string PhotoProp_ValueText(const CPhoto& photo, int row, const std::u16string& yes,
                                   const std::u16string& no) {
    switch (row) {
        case kPhotoPropName:
            return photo.GetFileName();
        case kPhotoPropDateTime:
            // The space is added even when one of the two texts is empty.
            return photo.GetDateText() + u" " + photo.GetTimeText();
        case kPhotoPropMake:
            return photo.GetMake();
        case kPhotoPropModel:
            return photo.GetModel();
        case kPhotoPropFlash:
            return photo.GetFlash() ? yes : no;
        case kPhotoPropFocalLength:
            return platform::FromUtf8(FormatWholeC(photo.GetFocalLength()) + " mm");
        case kPhotoPropExposure: {
            // The sign tells the two forms apart: 125 is a fraction and gives "1/125 sec", while
            // -2 is whole seconds and gives "2 sec". Zero takes the second form and gives "0 sec".
            const int32_t exposure = photo.GetExposure();
            // Widened before negating, so that the most negative value turns positive.
            if (exposure > 0) return Number(exposure, "1/", " sec");
            return Number(-static_cast<long long>(exposure), "", " sec");
        }
        case kPhotoPropAperture:
            return platform::FromUtf8("f/" + FormatFixedC(photo.GetFNumber(), 1));
        case kPhotoPropIso:
            return Number(photo.GetISO(), "", "");
        case kPhotoPropBias:
            return platform::FromUtf8(FormatFixedC(photo.GetExposureBias(), 1));
        default:
            return {};
    }
}
