#include "webmap/coordinate_text.h"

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
