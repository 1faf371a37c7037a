// The read-only installation values, kept in a small UTF-8 text file that ships with the
// program:
//
//   # a comment
//   [Software\Maker\Product\Bundle]
//   CompanyName=Example Ltd.
//
// A line in brackets starts a key (a settings path, its parts separated by backslashes); each
// "name=value" line below it is a text value of that key, the value running to the end of the
// line. Blank lines and lines starting with '#' or ';' are skipped. Key paths and value names
// are compared without case.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/settings_value.h"

namespace platform {

class InstallationSettings {
  public:
    // Reads the file; false (and no keys) when it cannot be read.
    bool Load(const std::string& file);
    // Parses text in the format above.
    void Parse(std::string_view text);

    // A key named in the file, or a parent of one. Paths are normalised key paths.
    bool KeyExists(std::u16string_view path) const;
    // False when the key does not exist.
    bool ReadValues(std::u16string_view path, std::vector<SettingsValue>& values) const;

  private:
    struct Key {
        std::u16string folded;
        std::vector<SettingsValue> values;
    };
    // Index of the key, added when new.
    size_t KeyAt(const std::u16string& path);

    std::vector<Key> keys_;
};

}  // namespace platform
