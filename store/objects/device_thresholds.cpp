/*
 * Stores the four thresholds of a line as one text property, with a space between the numbers, and
 * reads them back. Both directions loop over kValues and pass each number through Given, so the
 * order of that table is part of the stored format: changing it would put numbers from texts
 * already kept into the wrong fields. Reading is all or nothing.
 */
#include "store/objects/device_thresholds.h"

#include <charconv>
#include <cmath>
#include <string>

#include "store/objects/property.h"
#include "store/values/c_locale_number.h"

namespace {

constexpr const char16_t* kProperty = u"DeviceThresholds";

// The values in their order in the text.
double wivDeviceThresholds::*const kValues[] = {
    &wivDeviceThresholds::power,
    &wivDeviceThresholds::heartRate,
    &wivDeviceThresholds::maxHeartRate,
    &wivDeviceThresholds::restingHeartRate,
};

// Folds NaN, infinity, zero and negative numbers into -1, the mark for a missing value.
double Given(double value) {
    return std::isfinite(value) && value > 0 ? value : -1;
}

}  // namespace

bool wivDeviceThresholds::Any() const {
    for (double wivDeviceThresholds::*value : kValues)
        if (Given(this->*value) > 0) return true;
    return false;
}

bool wivLine_SetDeviceThresholds(const wivLine_C* line, const wivDeviceThresholds& thresholds) {
    // With nothing given, a text kept earlier stays as it is.
    if (!line || !thresholds.Any()) return true;
    std::string text;
    for (double wivDeviceThresholds::*value : kValues) {
        if (!text.empty()) text += ' ';
        text += FormatWholeC(Given(thresholds.*value));
    }
    const std::u16string wide(text.begin(), text.end());
    return wivObj_SetTextProperty(line, kProperty, wide.c_str());
}

wivDeviceThresholds wivLine_GetDeviceThresholds(const wivLine_C* line) {
    const char16_t* stored = line ? wivObj_GetTextProperty(line, kProperty) : nullptr;
    if (!stored) return {};
    std::string text;
    for (const char16_t* c = stored; *c; ++c) {
        // Checked before narrowing, as the cast would turn U+0131 into 0x31, the digit 1.
        if (*c > 0x7f) return {};
        text += static_cast<char>(*c);
    }
    wivDeviceThresholds thresholds;
    const char* at = text.data();
    const char* end = text.data() + text.size();
    for (double wivDeviceThresholds::*value : kValues) {
        while (at < end && *at == ' ') ++at;
        double read = 0;
        // from_chars skips no spaces itself and fails at the end of the text, so "250 -1 190"
        // gives the defaults for want of a fourth number.
        const auto [next, error] = std::from_chars(at, end, read);
        if (error != std::errc()) return {};
        thresholds.*value = Given(read);
        at = next;
    }
    // Anything left behind the fourth number, even a space, rejects the whole text.
    return at == end ? thresholds : wivDeviceThresholds{};
}
