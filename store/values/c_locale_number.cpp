/*
 * Formats numbers with std::to_chars, which ignores the locale, and adds the padding and special
 * cases around it.
 */
#include "store/values/c_locale_number.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

// A double has at most 1074 digits after the point; beyond that the digits are all zeros.
constexpr int kExactDecimals = 1100;

}  // namespace

std::string FormatFixedC(double value, int decimals) {
    if (decimals < 0) decimals = 0;
    const int computed = decimals < kExactDecimals ? decimals : kExactDecimals;
    // The largest double has 309 digits before the point, so 320 leaves room for sign and point
    // and the conversion cannot run out of space.
    std::string text(320 + computed, '\0');
    auto res = std::to_chars(text.data(), text.data() + text.size(), value,
                             std::chars_format::fixed, computed);
    text.resize(res.ptr - text.data());
    // For 1200 decimals, 1100 are computed and 100 zeros appended; "inf" and "nan" take none.
    if (decimals > computed && std::isfinite(value)) text.append(decimals - computed, '0');
    return text;
}

std::string FormatWholeC(double value) {
    if (std::isnan(value)) return "nan";
    const double whole = std::trunc(value);
    // Catches negative zero: -0.4 truncates to -0.0, which would print as "-0".
    if (whole == 0) return "0";
    return FormatFixedC(whole, 0);
}

std::string FormatIntC(int64_t value, int minDigits) {
    char buf[24];
    // Work on the magnitude as unsigned so that INT64_MIN has one.
    uint64_t magnitude =
        value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    auto res = std::to_chars(buf, buf + sizeof buf, magnitude);
    std::string digits(buf, res.ptr);
    std::string text = value < 0 ? "-" : "";
    // The sign is not counted: -5 with minDigits 2 gives "-05".
    if (minDigits > static_cast<int>(digits.size())) text.append(minDigits - digits.size(), '0');
    return text + digits;
}

int TruncToInt(double value) {
    if (std::isnan(value)) return 0;
    // Clamped before the cast, since converting an out-of-range double to int is undefined.
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}
