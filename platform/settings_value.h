// The vocabulary of the settings store: its two roots, the access rights of an open key and the
// typed values a key holds. Numbers are those of the registry the programs were designed
// around, so the callers' constants and the stored type codes mean the same thing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// User: the per-user store that both programs read and write. Installation: read-only values
// that come with the installed program.
enum class SettingsRoot { User, Installation };

// Access rights asked for when a key is opened.
constexpr uint32_t kKeyQueryValue = 0x0001;
constexpr uint32_t kKeySetValue = 0x0002;
constexpr uint32_t kKeyCreateSubKey = 0x0004;
constexpr uint32_t kKeyEnumerateSubKeys = 0x0008;

// Value types.
constexpr uint32_t kSettingsText = 1;      // UTF-16 text
constexpr uint32_t kSettingsBytes = 3;     // raw bytes
constexpr uint32_t kSettingsNumber = 4;    // 32-bit unsigned number
constexpr uint32_t kSettingsTextList = 7;  // NUL-separated UTF-16 strings

// One named value. The data is laid out as the registry lays it out, so callers can size and
// copy it the same way: a text as UTF-16LE units with a terminating NUL, a number as four
// little-endian bytes, a text list as its UTF-16LE units, bytes as they are.
struct SettingsValue {
    std::u16string name;
    uint32_t type = 0;
    std::string data;
};

// The data of those layouts.
// UTF-16LE units as they are (a text list's data is its units).
std::string UnitsData(std::u16string_view units);
// A text: its units and a terminating NUL unit.
std::string TextData(std::u16string_view text);
std::string NumberData(uint32_t number);
// The units of UTF-16LE data; an odd last byte is no unit.
std::u16string DataUnits(std::string_view data);
// The first four bytes, little-endian (missing ones count as 0).
uint32_t DataNumber(std::string_view data);

}  // namespace platform
