/*
 * Packs text and numbers into the little-endian bytes of SettingsValue::data and unpacks them.
 * Working by shifts keeps the layout the same whatever the machine's byte order. DataUnits keeps
 * the terminator that TextData appends, so callers cut it off themselves.
 */
#include "platform/settings_value.h"

namespace platform {

std::string UnitsData(std::u16string_view units) {
    std::string data;
    data.reserve(units.size() * 2 + 2);
    for (char16_t unit : units) {
        data.push_back(static_cast<char>(unit & 0xFF));
        data.push_back(static_cast<char>(unit >> 8));
    }
    return data;
}

std::string TextData(std::u16string_view text) {
    return UnitsData(text).append(2, '\0');
}

std::string NumberData(uint32_t number) {
    std::string data(4, '\0');
    for (size_t i = 0; i < 4; ++i) data[i] = static_cast<char>((number >> (8 * i)) & 0xFF);
    return data;
}

std::u16string DataUnits(std::string_view data) {
    std::u16string units;
    units.reserve(data.size() / 2);
    // Comparing i + 1 skips an odd last byte and, unlike size() - 1, cannot wrap on empty data.
    for (size_t i = 0; i + 1 < data.size(); i += 2) {
        units.push_back(static_cast<char16_t>(static_cast<unsigned char>(data[i]) |
                                              (static_cast<unsigned char>(data[i + 1]) << 8)));
    }
    return units;
}

uint32_t DataNumber(std::string_view data) {
    uint32_t number = 0;
    // Two bytes 01 02 give 0x0201 = 513.
    for (size_t i = 0; i < 4 && i < data.size(); ++i)
        number |= static_cast<uint32_t>(static_cast<unsigned char>(data[i])) << (8 * i);
    return number;
}

}  // namespace platform
