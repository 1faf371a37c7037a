/*
 * Validates the input first and writes the result last, blanks replaced on the way out.
 */
#include "logger/link/device_user_name.h"

#include "logger/link/sentence_numbers.h"

bool DeviceUserNameFromInput(const std::u16string& input, std::u16string& name) {
    if (input.size() > static_cast<size_t>(kMaxDeviceUserNameChars)) return false;
    std::string bytes;
    for (char16_t unit : input) {
        if (unit > 0xFF) return false;
        bytes += static_cast<char>(unit);
    }
    if (!IsSentenceFieldText(bytes)) return false;
    // Must precede the loop below, which would turn the blank into '_'.
    if (input.empty() || input == u" ") {
        name = u" ";
        return true;
    }
    name = input;
    for (char16_t& unit : name) {
        if (unit == u' ') unit = u'_';
    }
    return true;
}
