/*
 * Converts between metres, feet and tenths of a metre, by table or by arithmetic.
 */
#include "logger/link/log_distance_units.h"

#include <algorithm>
#include <limits>

#include "base/units.h"

namespace {

using units::kFeetPerMetre;

constexpr struct {
    int32_t metres;
    int32_t feet;
} kFeetPresets[] = {{15, 50}, {30, 100}, {45, 150}, {91, 300}, {152, 500}, {304, 1000}};

}  // namespace

// Relies on ascending rows: 31 m passes 15 and 30 and gives 150 ft.
int32_t MetresToFeetPreset(int32_t metres) {
    for (const auto& row : kFeetPresets) {
        if (metres <= row.metres) return row.feet;
    }
    return 0;
}

int32_t TenthsToShown(int32_t tenths, bool feet) {
    if (!feet) return tenths / 10;
    return static_cast<int32_t>(tenths / 10.0 * kFeetPerMetre + 0.5);
}

int32_t ShownToTenths(int64_t shown, bool feet) {
    double tenths = static_cast<double>(shown) * 10;
    // The 0.5 makes the cast round: 33 ft is 100.58 tenths, plus 0.5 is 101.08, giving 101.
    if (feet) tenths = tenths / kFeetPerMetre + 0.5;
    // Far beyond what any device takes; kept in range so that the check that follows sees it.
    tenths = std::clamp(tenths, 1.0, static_cast<double>(std::numeric_limits<int32_t>::max()));
    return static_cast<int32_t>(tenths);
}
