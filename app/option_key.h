// One open key of the options for the time of one accessor: opened when made, closed when it
// goes out of scope, so the next accessor reads the store afresh.
#pragma once

#include <cstdint>
#include <string>

#include "base/registry.h"

class OptionKey {
  public:
    // The options key itself, or one of its sub-keys (path parts after the options key, joined
    // by backslashes). A reading key never creates what is missing; a writing key does.
    enum Mode { kRead, kWrite };
    explicit OptionKey(Mode mode, const std::u16string& subKey = u"");
    // Another program's options key, by its whole path under the user's settings.
    struct WholePath {
        std::u16string path;
    };
    OptionKey(Mode mode, const WholePath& key);
    ~OptionKey();
    OptionKey(const OptionKey&) = delete;
    OptionKey& operator=(const OptionKey&) = delete;

    bool IsOpen() const { return m_open; }
    // The stored value of the name, or null when the key is not open or has no such value.
    CRegEntry* Stored(const char16_t* name);

    int32_t ReadInt(const char16_t* name, int32_t byDefault);
    bool ReadFlag(const char16_t* name, bool byDefault);
    double ReadReal(const char16_t* name, double byDefault);
    std::u16string ReadText(const char16_t* name, const std::u16string& byDefault);
    // The same, with an empty stored text read as none stored.
    std::u16string ReadNonEmptyText(const char16_t* name, const std::u16string& byDefault);

    void WriteText(const char16_t* name, const std::u16string& text);
    // "%d"
    void WriteInt(const char16_t* name, int32_t value);
    // The number through the printf format (in the C locale), such as "%lf" or "%.7lf".
    void WriteReal(const char16_t* name, double value, const char* format = "%lf");
    // Removes the value when it is there.
    void Delete(const char16_t* name);
    // Removes the sub-key of the open key with everything under it.
    void DeleteSubKey(const std::u16string& name);
    // The open key's entry of the name, for values of other types.
    CRegEntry& Entry(const char16_t* name) { return m_registry[name]; }

  private:
    CRegistry m_registry;
    std::u16string m_path;
    bool m_open = false;
};

// The number a text of digits reads as, as the C library's wtof reads it in the C locale.
double Opt_TextToReal(const char16_t* text);
