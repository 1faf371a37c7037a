/*
 * Stores and reads byte values in sections under one per-user settings key, and can delete that
 * key as a whole. Reads and writes build their path with SectionKey, so they stay below the key
 * that DeleteAppProfile removes.
 */
#include "app/app_profile.h"

#include "base/registry.h"

const char16_t* const kAppProfileKey = u"Software\\Vantoro Ruve - gpsSorvelApp: 3.3";

namespace {

std::u16string SectionKey(const std::u16string& section) {
    return kAppProfileKey + (u"\\" + section);
}

}  // namespace

void DeleteAppProfile() {
    CRegistry profile;
    if (profile.Open(kAppProfileKey, HKEY_CURRENT_USER, KEY_ALL_ACCESS)) profile.DeleteKey();
}

void WriteAppProfileBytes(const std::u16string& section, const char16_t* name,
                          const std::string& bytes) {
    CRegistry key(CRegistry::kCreate);
    if (key.Open(SectionKey(section).c_str(), HKEY_CURRENT_USER, KEY_QUERY_VALUE | KEY_SET_VALUE))
        key[name].SetBinary(bytes.data(), bytes.size());
}

std::string ReadAppProfileBytes(const std::u16string& section, const char16_t* name) {
    CRegistry key;
    if (!key.Open(SectionKey(section).c_str(), HKEY_CURRENT_USER, KEY_QUERY_VALUE)) return {};
    CRegEntry& entry = key[name];
    // A value of another type reads as empty, the same as a missing one.
    if (entry.GetType() != REG_BINARY) return {};
    std::string bytes(entry.GetBinaryLength(), '\0');
    // The stored length sizes the buffer, and the count that GetBinary returns then cuts it to
    // what was read.
    bytes.resize(entry.GetBinary(bytes.data(), bytes.size()));
    return bytes;
}
