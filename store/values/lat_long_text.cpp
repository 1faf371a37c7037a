#include "store/values/lat_long_text.h"

#include "store/values/coord_value.h"

namespace {

constexpr char16_t kDegree = u'\u00B0';

void AppendAscii(std::u16string& text, const std::string& ascii) {
    text.append(ascii.begin(), ascii.end());
}

}  // namespace

std::u16string LatLongText(double degrees, int kind, int latLongUnit) {
    CCoordValue value;
    value.SetValue(degrees, "%c", kind);
    const std::string whole = value.Format(latLongUnit != 0 ? "%c" : "%D");
    if (whole.empty()) return {};
    std::u16string text;
    AppendAscii(text, whole);
    text += kDegree;
    if (latLongUnit == 0) AppendAscii(text, value.Format("%M'%S\"%H"));
    return text;
}
