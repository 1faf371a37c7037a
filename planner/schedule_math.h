// Whole minutes of the schedule from values that may come from damaged fields: sums are made
// wide and brought back into the int range, so no stored number can overflow them.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

inline int ClampToInt(int64_t value) {
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// Truncated toward zero; NaN gives 0.
inline int TruncToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// To the nearest whole number, halves away from zero; NaN gives 0.
inline int RoundToInt(double value) {
    return TruncToInt(std::isnan(value) ? value : std::round(value));
}
