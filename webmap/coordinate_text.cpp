#include "webmap/coordinate_text.h"

#include "app/localized_strings.h"
#include "store/values/coord_value.h"

namespace {

constexpr char16_t kDegree = u'\u00B0';

std::u16string Widen(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

}  // namespace

std::u16string CoordinateText(double degrees, int kind, int latLongUnit) {
    CCoordValue value(degrees, kind, "%c");
    if (latLongUnit != 0) return Widen(value.Format("%c")) + kDegree;
    return Widen(value.Format("%D")) + kDegree + Widen(value.Format("%M'%S\"%H"));
}

std::u16string LocationIndicatorText(double latitude, double longitude, int latLongUnit) {
    std::u16string latitudeLabel, longitudeLabel;
    LoadLocalizedString(241, latitudeLabel);
    LoadLocalizedString(242, longitudeLabel);
    return latitudeLabel + u" " + CoordinateText(latitude, CCoordValue::kLatitude, latLongUnit) +
           u" \t " + longitudeLabel + u" " +
           CoordinateText(longitude, CCoordValue::kLongitude, latLongUnit) + u"            ";
}
