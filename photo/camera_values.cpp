/*
 * Brings exposure times and camera names into one stored form; neither function keeps state.
 */
#include "photo/camera_values.h"

#include <cmath>

namespace {

constexpr size_t kCameraNameMax = 127;

bool IsPadding(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == 0;
}

}  // namespace

bool ExposureFromSeconds(double seconds, int32_t* exposure) {
    if (!std::isfinite(seconds) || seconds <= 0) return false;
    if (seconds >= 1) {
        // 2^31 and above would not fit the int32_t cast, which also drops the fraction.
        if (seconds >= 2147483648.0) return false;
        *exposure = -static_cast<int32_t>(seconds);
        return true;
    }
    const double reciprocal = 1 / seconds;
    // The limit lies ten below 2^31, leaving room for the rounding up, which adds at most 4.
    if (reciprocal >= 2147483638.0) return false;
    int32_t n = static_cast<int32_t>(reciprocal);
    const int32_t r = n % 10;
    // 0.0167 s gives 59.88, cut to 59 and raised to 60; a last digit of 5 takes neither branch.
    if (r > 5) {
        n += 10 - r;
    } else if (r > 0 && r < 5) {
        n -= r;
    }
    *exposure = n;
    return true;
}

std::u16string CameraNameText(std::u16string_view text) {
    // Cut before trimming, so leading blanks count towards the 127.
    text = text.substr(0, kCameraNameMax);
    // A zero ends the name as it ends a C string.
    text = text.substr(0, text.find(char16_t(0)));
    size_t first = 0;
    while (first < text.size() && IsPadding(text[first])) ++first;
    size_t last = text.size();
    while (last > first && IsPadding(text[last - 1])) --last;
    return std::u16string(text.substr(first, last - first));
}
