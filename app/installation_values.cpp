/*
 * Reads one named text from the program's key under the local machine hive, opened for querying
 * only.
 */
#include "app/installation_values.h"

#include "base/registry.h"

namespace {

constexpr char16_t kInstallationKey[] = u"Software\\Vantoro-Ruve Applications\\FyndelDaze\\Bundle";

}  // namespace

std::u16string Install_GetText(const char16_t* name) {
    CRegistry key;
    if (!key.Open(kInstallationKey, HKEY_LOCAL_MACHINE, KEY_QUERY_VALUE)) return u"";
    CRegEntry& entry = key[name];
    return entry.Exists() ? std::u16string(entry.GetString()) : std::u16string();
}
