#include "store/values/lat_long_text.h"

#include "store/values/coord_value.h"

namespace {

constexpr char16_t kDegree = u'\u00B0';
// Stands for the degree sign in the narrow patterns, which hold ASCII only.
constexpr char kDegreeMark = '*';

}  // namespace

std::u16string LatLongText(double degrees, int kind, int latLongUnit) {
    CCoordValue value;
    value.SetValue(degrees, "%c", kind);
    // One pattern, so that the whole seconds carry their rounding into the minutes and degrees.
    const std::string narrow = value.Format(latLongUnit != 0 ? "%c*" : "%D*%M'%S\"%H");
    std::u16string text;
    for (char c : narrow) text += c == kDegreeMark ? kDegree : static_cast<char16_t>(c);
    return text;
}
