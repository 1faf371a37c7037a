/*
 * Reads and writes options in registry keys under HKEY_CURRENT_USER. The constructor opens the key
 * once and keeps the outcome in m_open. Reads go through Stored, where a closed key or a missing
 * entry becomes null and so the caller's default; writes to a closed key do nothing. Numbers are
 * written as text.
 */
#include "app/option_key.h"

#include <cstdio>
#include <cstdlib>

#include "app/options_store.h"
#include "base/c_locale.h"
#include "platform/utf16.h"

OptionKey::OptionKey(Mode mode, const std::u16string& subKey)
    : OptionKey(mode,
                WholePath{subKey.empty() ? Opt_GetKeyPath() : Opt_GetKeyPath() + u"\\" + subKey}) {}

OptionKey::OptionKey(Mode mode, const WholePath& key)
    : m_registry(mode == kWrite ? CRegistry::kCreate : 0), m_path(key.path) {
    m_open = m_registry.Open(m_path.c_str(), HKEY_CURRENT_USER, KEY_QUERY_VALUE | KEY_SET_VALUE);
}

OptionKey::~OptionKey() {
    m_registry.Close();
}

CRegEntry* OptionKey::Stored(const char16_t* name) {
    if (!m_open) return nullptr;
    CRegEntry& entry = m_registry[name];
    // Indexing yields an entry even for a name that is not stored, so Exists has to decide.
    return entry.Exists() ? &entry : nullptr;
}

int32_t OptionKey::ReadInt(const char16_t* name, int32_t byDefault) {
    CRegEntry* entry = Stored(name);
    return entry ? Opt_ReadInt(*entry) : byDefault;
}

bool OptionKey::ReadFlag(const char16_t* name, bool byDefault) {
    CRegEntry* entry = Stored(name);
    return entry ? RegValueToBool(*entry) : byDefault;
}

double OptionKey::ReadReal(const char16_t* name, double byDefault) {
    CRegEntry* entry = Stored(name);
    return entry ? Opt_TextToReal(entry->GetString()) : byDefault;
}

std::u16string OptionKey::ReadText(const char16_t* name, const std::u16string& byDefault) {
    CRegEntry* entry = Stored(name);
    return entry ? std::u16string(entry->GetString()) : byDefault;
}

std::u16string OptionKey::ReadNonEmptyText(const char16_t* name, const std::u16string& byDefault) {
    const std::u16string text = ReadText(name, byDefault);
    // A stored but empty text counts as missing here, unlike in ReadText.
    return text.empty() ? byDefault : text;
}

void OptionKey::WriteText(const char16_t* name, const std::u16string& text) {
    if (m_open) m_registry[name].SetString(text.c_str());
}

void OptionKey::WriteInt(const char16_t* name, int32_t value) {
    WriteText(name, platform::FromUtf8(std::to_string(value)));
}

void OptionKey::WriteReal(const char16_t* name, double value, const char* format) {
    char text[400];
    {
        // The C locale keeps the decimal separator a dot, as Opt_TextToReal expects; the block
        // ends the scope before the text is stored.
        quvoCLocaleScope_C cLocale;
        std::snprintf(text, sizeof text, format, value);
    }
    WriteText(name, platform::FromUtf8(text));
}

void OptionKey::Delete(const char16_t* name) {
    if (CRegEntry* entry = Stored(name)) entry->Delete();
}

void OptionKey::DeleteSubKey(const std::u16string& name) {
    CRegistry sub(0);
    const std::u16string path = m_path + u"\\" + name;
    if (sub.Open(path.c_str(), HKEY_CURRENT_USER, KEY_QUERY_VALUE | KEY_SET_VALUE)) sub.DeleteKey();
}

double Opt_TextToReal(const char16_t* text) {
    const std::string utf8 = platform::ToUtf8(text);
    // Text that does not start with a number gives 0, not the caller's default; "12.5 km" gives
    // 12.5.
    return strtod_l(utf8.c_str(), nullptr, quvoCLocale());
}
