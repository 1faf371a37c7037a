// A settings key with a cache of its values: CRegistry opens one key of the settings store and
// keeps a CRegEntry per value name. Reads go through the cache; a write updates the cache and
// the store at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/settings_key.h"

// The roots, access rights and value types under the names the callers use.
using HKEY = platform::SettingsRoot;
constexpr HKEY HKEY_CURRENT_USER = platform::SettingsRoot::User;
constexpr HKEY HKEY_LOCAL_MACHINE = platform::SettingsRoot::Installation;

constexpr uint32_t KEY_QUERY_VALUE = platform::kKeyQueryValue;
constexpr uint32_t KEY_SET_VALUE = platform::kKeySetValue;
constexpr uint32_t KEY_CREATE_SUB_KEY = platform::kKeyCreateSubKey;
constexpr uint32_t KEY_ENUMERATE_SUB_KEYS = platform::kKeyEnumerateSubKeys;
constexpr uint32_t KEY_READ = 0x20019;
constexpr uint32_t KEY_WRITE = 0x20006;
constexpr uint32_t KEY_ALL_ACCESS = 0xF003F;

constexpr int REG_NONE = 0;
constexpr int REG_SZ = static_cast<int>(platform::kSettingsText);
constexpr int REG_BINARY = static_cast<int>(platform::kSettingsBytes);
constexpr int REG_DWORD = static_cast<int>(platform::kSettingsNumber);
constexpr int REG_MULTI_SZ = static_cast<int>(platform::kSettingsTextList);

class CRegistry;

// One cached value of a key. Texts are held in a buffer of kTextUnits UTF-16 units; a longer
// text is written whole but cached cut short.
class CRegEntry {
  public:
    static constexpr size_t kTextUnits = 2048;

    // An entry of owner (none: an entry that belongs to no key and is never written) named
    // name (null: an entry without name).
    explicit CRegEntry(CRegistry* owner = nullptr, const char16_t* name = nullptr);
    virtual ~CRegEntry();
    CRegEntry(const CRegEntry&) = delete;
    CRegEntry& operator=(const CRegEntry&) = delete;

    void SetString(const char16_t* text);
    void SetDword(uint32_t number);
    // Nothing for a count of 0.
    void SetBinary(const void* bytes, size_t count);
    // list: NUL-terminated strings one after another; count in UTF-16 units.
    void SetMultiString(const char16_t* list, size_t count);

    // The value as text, in the entry's own buffer: a number in decimal, bytes taken as UTF-16
    // units, a string list as its strings each with its terminator (so it reads as the first).
    // "" when not set.
    const char16_t* GetString();
    // A number, or a text or bytes read as an unsigned number (decimal, hexadecimal after 0x,
    // octal after a leading 0). 0 when not set.
    uint32_t GetDword();
    // Copies at most size bytes of a bytes value; returns how many were copied.
    size_t GetBinary(void* buffer, size_t size);
    size_t GetBinaryLength();

    size_t GetMultiCount();
    // String i of a string list; "" when there is none.
    const char16_t* GetItemAt(size_t i);
    // Replaces string i, or appends when i is the count; writes the list back.
    void SetItemAt(size_t i, const char16_t* text);
    void RemoveItemAt(size_t i);
    // Units of the list with its terminators and the final NUL; 0 for no strings.
    size_t GetMultiLength();
    // The list with its terminators and final NUL, cut at size units (the last unit copied
    // then being a NUL); an empty text when the value is no string list.
    void GetMultiString(char16_t* buffer, size_t size);

    // Takes other's name when this entry has none, then its value by type.
    CRegEntry& Assign(const CRegEntry& other);
    // Clears the exists flag and deletes the value from the key.
    bool Delete();
    bool IsMultiString() const { return m_type == REG_MULTI_SZ; }

    // REG_NONE until a value is loaded or set.
    int GetType() const { return m_type; }
    // The value is in the key: the callers' test for stored value against their default.
    bool Exists() const { return m_exists; }
    // Null for an entry without name.
    const char16_t* GetName() const { return m_hasName ? m_name.c_str() : nullptr; }

  private:
    friend class CRegistry;

    // Sets the type and drops what the previous type held.
    void SetType(int type);
    char16_t* TextBuffer();
    // Copies text into the text buffer, cut to fit with its terminator.
    void CacheText(const std::u16string& text);
    void SetList(std::vector<std::u16string> strings);
    std::u16string ListUnits() const;
    // The bytes of a binary value taken as UTF-16 units, as many as they fill.
    std::u16string BinaryUnits() const;
    void Write(uint32_t type, std::string data);
    // Reloads the key first when its registry reads through.
    void BeforeRead();

    std::u16string m_name;
    bool m_hasName = false;
    int m_type = REG_NONE;
    CRegistry* m_owner;
    bool m_exists = false;
    uint32_t m_number = 0;
    std::unique_ptr<char16_t[]> m_text;
    std::vector<unsigned char> m_bytes;
    std::vector<std::u16string> m_strings;
};

class CRegistry {
  public:
    // Flag word bits. Callers pass 0 or kCreate.
    static constexpr int kCreate = 1;         // Open creates a missing key
    static constexpr int kOpenPerAccess = 2;  // the key stays closed between operations
    static constexpr int kNoCache = 4;        // every read reloads the key first
    static constexpr int kLoading = 8;        // internal: the cache is being filled

    explicit CRegistry(int flags = 0);
    virtual ~CRegistry();
    CRegistry(const CRegistry&) = delete;
    CRegistry& operator=(const CRegistry&) = delete;

    // Opens the key (path parts separated by backslashes) and loads all its values. Opening
    // another path than the stored one (compared without case) forgets all entries first; the
    // path is stored even when the open fails.
    bool Open(const char16_t* path, HKEY root, uint32_t access);
    // Closes the key; the entries stay.
    void Close();
    // The entry of that name (without case), added empty when missing. References stay valid
    // until the object is destroyed or opened on another path.
    CRegEntry& operator[](const char16_t* name);
    // Deletes the key of the last Open with all its sub-keys, then closes.
    void DeleteKey();
    // A sub-key of the open key can be opened for reading.
    bool SubKeyExists(const char16_t* name);
    static bool KeyExists(const char16_t* path, HKEY root);

  private:
    friend class CRegEntry;

    // Opens the stored path with the rights given (and the create right under kCreate).
    bool OpenKey(uint32_t access);
    bool Load();
    // Runs a change on the key: reopened for it under kOpenPerAccess, else the open key.
    template <typename Change>
    bool ChangeKey(Change change);
    bool WriteValue(const platform::SettingsValue& value);
    bool DeleteValue(const std::u16string& name);

    std::unique_ptr<platform::SettingsKey> m_hKey;
    int m_flags;
    HKEY m_root = HKEY_CURRENT_USER;
    bool m_hasPath = false;
    std::u16string m_path;
    std::vector<std::unique_ptr<CRegEntry>> m_entries;
};
