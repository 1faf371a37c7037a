// An open key of the settings store. Keys are paths whose parts are separated by backslashes,
// as in "Software\Maker\Product\Options"; parts and value names are compared without case.
// The user root lives in the per-user database (SettingsDatabase), the installation root in
// the read-only installation file (InstallationSettings).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/settings_value.h"

namespace platform {

class SettingsKey {
  public:
    // Opens the key under root with the given access rights (kKey* bits). With create, a
    // missing key of the user root is made together with its missing parents. Null when the
    // key does not exist and cannot be made. Installation keys open whatever the rights asked,
    // but never take a write.
    static std::unique_ptr<SettingsKey> Open(SettingsRoot root, std::u16string_view path,
                                             uint32_t access, bool create);
    static bool Exists(SettingsRoot root, std::u16string_view path);
    // Deletes the key with all its sub-keys and their values; false when it did not exist.
    // The root itself and installation keys are never deleted.
    static bool DeleteTree(SettingsRoot root, std::u16string_view path);
    // The path with empty parts (leading, trailing or doubled backslashes) left out.
    static std::u16string NormalizePath(std::u16string_view path);

    // The key's values in the order they were first written. Needs query access; false when
    // the key no longer exists.
    bool ReadValues(std::vector<SettingsValue>& values) const;
    // Adds or replaces a value. Needs set access; false for installation keys and for a key
    // that was deleted since it was opened.
    bool WriteValue(const SettingsValue& value) const;
    // False when the value was not there or cannot be deleted.
    bool DeleteValue(std::u16string_view name) const;
    bool SubKeyExists(std::u16string_view name) const;

    SettingsRoot root() const { return root_; }
    const std::u16string& path() const { return path_; }

  private:
    SettingsKey(SettingsRoot root, std::u16string path, uint32_t access)
        : root_(root), path_(std::move(path)), access_(access) {}

    SettingsRoot root_;
    std::u16string path_;
    uint32_t access_;
};

}  // namespace platform
