/*
 * Caches the values of one settings key as entries and passes changes on to the store. Open opens
 * the key and calls Load, which fills the entries through the same setters that callers use; the
 * kLoading flag keeps those setters from writing back what was just read. Otherwise a setter
 * updates its entry first and then goes through Write and WriteValue to ChangeKey. With
 * kOpenPerAccess the key is opened for each load or change and closed afterwards; without it the
 * handle from Open stays in use. With kNoCache the getters load the key again before answering.
 * Entries point back to their registry, so it must outlive any use of them.
 */
#include "base/registry.h"

#include <algorithm>
#include <cstring>

#include "platform/text_case.h"
#include "platform/utf16.h"

namespace {

// Values whose name or data would not fit these buffers are passed over when a key is loaded.
constexpr size_t kNameUnits = 260;
constexpr size_t kDataBytes = 2048;

std::u16string TextOf(const char16_t* text) {
    return text ? std::u16string(text) : u"";
}

int DigitValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'z') return c - u'a' + 10;
    if (c >= u'A' && c <= u'Z') return c - u'A' + 10;
    // Above every base in use, so the digit loop in ParseUnsigned ends at the terminator or at any
    // other unit that is no digit.
    return 99;
}

// As the C library reads an unsigned long of 32 bits in base 0: blanks, a sign, then
// hexadecimal after "0x", octal after a leading 0, else decimal. Overflow gives the largest
// number; a minus sign negates modulo 2^32.
uint32_t ParseUnsigned(const char16_t* p) {
    while (*p == u' ' || (*p >= u'\t' && *p <= u'\r')) ++p;
    bool negative = false;
    if (*p == u'+' || *p == u'-') negative = *p++ == u'-';
    int base = 10;
    // The prefix counts only when a hexadecimal digit follows: "0x1F" gives 31, while "0xg" is
    // read as octal 0 and stops at the 'x'.
    if (p[0] == u'0' && (p[1] == u'x' || p[1] == u'X') && DigitValue(p[2]) < 16) {
        base = 16;
        p += 2;
    } else if (p[0] == u'0') {
        // The leading 0 is not skipped, as it adds nothing to the value; "010" gives 8.
        base = 8;
    }
    uint64_t value = 0;
    bool overflow = false;
    for (int d; (d = DigitValue(*p)) < base; ++p) {
        value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
        if (value > 0xFFFFFFFFu) {
            overflow = true;
            // Holding the value at the 32-bit maximum keeps the next multiplication within 64 bits
            // however many digits follow.
            value = 0xFFFFFFFFu;
        }
    }
    if (overflow) return 0xFFFFFFFFu;
    uint32_t result = static_cast<uint32_t>(value);
    // "-1" gives 4294967295. An overflow has already returned above, whatever the sign.
    return negative ? static_cast<uint32_t>(0u - result) : result;
}

}  // namespace

// ---- CRegEntry ----

CRegEntry::CRegEntry(CRegistry* owner, const char16_t* name) : m_owner(owner) {
    if (name) {
        m_name = name;
        m_hasName = true;
    }
}

CRegEntry::~CRegEntry() = default;

// Clears the data of the other types, so an entry holds one kind of value at a time and getters
// for another kind find nothing stale. Setters copy their input before calling this, because it
// may point into the data being cleared.
void CRegEntry::SetType(int type) {
    m_type = type;
    // The buffer is emptied but not released, so a pointer from an earlier GetString stays valid
    // while the entry lives, though its text changes.
    if (type != REG_SZ && m_text) m_text[0] = 0;
    if (type != REG_DWORD) m_number = 0;
    if (type != REG_BINARY) m_bytes.clear();
    if (type != REG_MULTI_SZ) m_strings.clear();
}

char16_t* CRegEntry::TextBuffer() {
    if (!m_text) {
        m_text.reset(new char16_t[kTextUnits]);
        m_text[0] = 0;
    }
    return m_text.get();
}

// Text beyond kTextUnits - 1 units is cut in the cache only; SetString still sends the whole text
// to the store.
void CRegEntry::CacheText(const std::u16string& text) {
    char16_t* buffer = TextBuffer();
    size_t n = std::min(text.size(), kTextUnits - 1);
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n), buffer);
    buffer[n] = 0;
}

void CRegEntry::Write(uint32_t type, std::string data) {
    // An entry without an owner or a name is a value in memory only, and its setters stop here.
    if (!m_owner || !m_hasName || (m_owner->m_flags & CRegistry::kLoading)) return;
    // A write that cannot be made leaves the cache as set: the entry still counts as existing.
    m_owner->WriteValue(platform::SettingsValue{m_name, type, std::move(data)});
}

// The load may replace this entry's own type and data, so getters call this before they look at
// either. The kLoading test keeps a load from starting another one inside itself.
void CRegEntry::BeforeRead() {
    if (m_owner && (m_owner->m_flags & CRegistry::kNoCache) &&
        !(m_owner->m_flags & CRegistry::kLoading))
        m_owner->Load();
}

void CRegEntry::SetString(const char16_t* text) {
    std::u16string whole = TextOf(text);
    SetType(REG_SZ);
    CacheText(whole);
    m_exists = true;
    Write(platform::kSettingsText, platform::TextData(whole));
}

void CRegEntry::SetDword(uint32_t number) {
    SetType(REG_DWORD);
    m_number = number;
    m_exists = true;
    Write(platform::kSettingsNumber, platform::NumberData(number));
}

void CRegEntry::SetBinary(const void* bytes, size_t count) {
    // Empty data changes nothing: the entry keeps its former type and value, and nothing is
    // written.
    if (count == 0 || !bytes) return;
    auto* p = static_cast<const unsigned char*>(bytes);
    std::vector<unsigned char> copy(p, p + count);
    SetType(REG_BINARY);
    m_bytes = std::move(copy);
    m_exists = true;
    Write(platform::kSettingsBytes, std::string(reinterpret_cast<const char*>(p), count));
}

// The count is in units and includes the terminators. For "a", NUL, "bc", NUL, NUL it is 6; the
// final NUL is dropped and the loop takes "a" at 0 and "bc" at 2. The shortest list with text, one
// letter and two NULs, has 3 units, so a smaller count gives an empty list.
void CRegEntry::SetMultiString(const char16_t* list, size_t count) {
    if (!list) count = 0;
    std::vector<std::u16string> strings;
    if (count > 2) {
        std::u16string_view units(list, count);
        if (units.back() == 0) units.remove_suffix(1);  // the list's final NUL
        size_t pos = 0;
        while (pos < units.size()) {
            size_t end = units.find(u'\0', pos);
            if (end == std::u16string_view::npos) end = units.size();
            strings.emplace_back(units.substr(pos, end - pos));
            pos = end + 1;
        }
    }
    // The store gets the units exactly as passed in, not a list rebuilt from the strings.
    std::string data = platform::UnitsData(std::u16string_view(list, count));
    SetType(REG_MULTI_SZ);
    m_strings = std::move(strings);
    m_exists = true;
    Write(platform::kSettingsTextList, std::move(data));
}

void CRegEntry::SetList(std::vector<std::u16string> strings) {
    SetType(REG_MULTI_SZ);
    m_strings = std::move(strings);
    m_exists = true;
    std::u16string units = ListUnits();
    Write(platform::kSettingsTextList, platform::UnitsData(units));
}

// Each string is followed by its NUL and the list by one more: "a" and "bc" give 6 units. An empty
// list gives none at all.
std::u16string CRegEntry::ListUnits() const {
    std::u16string units;
    for (const auto& s : m_strings) {
        units += s;
        units.push_back(0);
    }
    if (!units.empty()) units.push_back(0);
    return units;
}

std::u16string CRegEntry::BinaryUnits() const {
    return platform::DataUnits(
        std::string_view(reinterpret_cast<const char*>(m_bytes.data()), m_bytes.size()));
}

// Numbers, bytes and lists are converted into the entry's single text buffer, which a later call
// or setter overwrites, so callers must copy a result they want to keep.
const char16_t* CRegEntry::GetString() {
    BeforeRead();
    switch (m_type) {
        case REG_SZ:
            return TextBuffer();
        case REG_DWORD:
            CacheText(platform::FromUtf8(std::to_string(m_number)));
            return TextBuffer();
        case REG_BINARY:
            CacheText(BinaryUnits());
            return TextBuffer();
        case REG_MULTI_SZ: {
            // Each string keeps its terminator, so the text reads as the first string.
            std::u16string units = ListUnits();
            char16_t* buffer = TextBuffer();
            size_t n = std::min(units.size(), kTextUnits - 1);
            std::copy(units.begin(), units.begin() + static_cast<std::ptrdiff_t>(n), buffer);
            buffer[n] = 0;
            return buffer;
        }
        default:
            return u"";
    }
}

// Text goes through ParseUnsigned, so a stored "0x10" gives 16. Bytes are first taken as text
// units and then parsed the same way. A list gives 0, because SetType cleared the number.
uint32_t CRegEntry::GetDword() {
    BeforeRead();
    switch (m_type) {
        case REG_SZ:
            return ParseUnsigned(TextBuffer());
        case REG_BINARY:
            return ParseUnsigned(BinaryUnits().c_str());
        default:
            return m_number;
    }
}

size_t CRegEntry::GetBinary(void* buffer, size_t size) {
    BeforeRead();
    if (!buffer) return 0;
    // A buffer that is too small gets the first bytes only; the return value is the number copied,
    // so compare it with GetBinaryLength to notice a cut.
    size_t n = std::min(size, m_bytes.size());
    if (n) std::memcpy(buffer, m_bytes.data(), n);
    return n;
}

size_t CRegEntry::GetBinaryLength() {
    BeforeRead();
    return m_bytes.size();
}

size_t CRegEntry::GetMultiCount() {
    BeforeRead();
    return m_strings.size();
}

// The pointer leads into the cached list and ends with the next change of it. With kNoCache even
// another getter can replace the list.
const char16_t* CRegEntry::GetItemAt(size_t i) {
    BeforeRead();
    return i < m_strings.size() ? m_strings[i].c_str() : u"";
}

void CRegEntry::SetItemAt(size_t i, const char16_t* text) {
    // An index equal to the count appends. An entry of another type has no strings, so index 0
    // turns it into a list of one.
    if (i > m_strings.size()) return;
    // Working on a copy keeps the old strings in place while text is read, as text may itself come
    // from GetItemAt.
    std::vector<std::u16string> strings = m_strings;
    if (i == strings.size())
        strings.push_back(TextOf(text));
    else
        strings[i] = TextOf(text);
    SetList(std::move(strings));
}

void CRegEntry::RemoveItemAt(size_t i) {
    if (i >= m_strings.size()) return;
    std::vector<std::u16string> strings = m_strings;
    strings.erase(strings.begin() + static_cast<std::ptrdiff_t>(i));
    SetList(std::move(strings));
}

size_t CRegEntry::GetMultiLength() {
    BeforeRead();
    return ListUnits().size();
}

void CRegEntry::GetMultiString(char16_t* buffer, size_t size) {
    BeforeRead();
    if (!buffer || size == 0) return;
    if (m_type != REG_MULTI_SZ) {
        buffer[0] = 0;
        return;
    }
    std::u16string units = ListUnits();
    // GetMultiLength reports 0 for an empty list, yet the buffer still receives one NUL so that it
    // reads as empty.
    if (units.empty()) units.push_back(0);
    // Six units for "a" and "bc" in a buffer of 4 leave "a", NUL, "b", NUL.
    size_t n = std::min(units.size(), size);
    std::copy(units.begin(), units.begin() + static_cast<std::ptrdiff_t>(n), buffer);
    // A list cut short still ends in a NUL, so a reader of the buffer stops inside it.
    if (n < units.size()) buffer[n - 1] = 0;
}

// An entry that already has a name keeps it. The value passes through the setters, so it is also
// written to the store under this entry's name when there is an owner.
CRegEntry& CRegEntry::Assign(const CRegEntry& other) {
    if (&other == this) return *this;
    if (!m_hasName && other.m_hasName) {
        m_name = other.m_name;
        m_hasName = true;
    }
    switch (other.m_type) {
        case REG_SZ:
            SetString(std::u16string(other.m_text ? other.m_text.get() : u"").c_str());
            break;
        case REG_DWORD:
            SetDword(other.m_number);
            break;
        case REG_BINARY:
            SetBinary(other.m_bytes.data(), other.m_bytes.size());
            break;
        case REG_MULTI_SZ: {
            std::u16string units = other.ListUnits();
            SetMultiString(units.data(), units.size());
            break;
        }
        default:
            break;
    }
    return *this;
}

// The entry stays in its owner's list with its cached value; only m_exists is cleared, and that
// happens even if the store refuses the deletion.
bool CRegEntry::Delete() {
    m_exists = false;
    if (!m_owner || !m_hasName) return false;
    return m_owner->DeleteValue(m_name);
}

// ---- CRegistry ----

CRegistry::CRegistry(int flags) : m_flags(flags) {}

CRegistry::~CRegistry() {
    Close();
}

bool CRegistry::Open(const char16_t* path, HKEY root, uint32_t access) {
    std::u16string newPath = TextOf(path);
    // Moving to another path destroys the entries, so references from operator[] end here. Opening
    // the same path again, in whatever letter case, keeps them and the first spelling.
    if (m_hasPath && !platform::EqualNoCase(m_path, newPath)) {
        m_entries.clear();
        m_hasPath = false;
    }
    if (!m_hasPath) {
        m_path = newPath;
        m_hasPath = true;
    }
    m_root = root;
    Close();
    // With kOpenPerAccess the caller's access is ignored: this opening needs only the rights to
    // create and read, and ChangeKey asks for the right to write when it opens the key itself.
    uint32_t asked = (m_flags & kOpenPerAccess) ? (KEY_CREATE_SUB_KEY | KEY_QUERY_VALUE) : access;
    if (!OpenKey(asked)) return false;
    bool loaded = Load();
    if (m_flags & kOpenPerAccess) Close();
    return loaded;
}

bool CRegistry::OpenKey(uint32_t access) {
    Close();
    bool create = (m_flags & kCreate) != 0;
    if (create) access |= KEY_CREATE_SUB_KEY;
    m_hKey = platform::SettingsKey::Open(m_root, m_path, access, create);
    return m_hKey != nullptr;
}

void CRegistry::Close() {
    m_hKey.reset();
}

bool CRegistry::Load() {
    bool perAccess = (m_flags & kOpenPerAccess) != 0;
    if (perAccess && !OpenKey(KEY_QUERY_VALUE)) return false;
    std::vector<platform::SettingsValue> values;
    bool read = m_hKey && m_hKey->ReadValues(values);
    // A failed read leaves the cached entries as they were.
    if (read) {
        int saved = m_flags;
        // With kOpenPerAccess cleared, ChangeKey would use the handle already open instead of
        // closing it. The saved flags must come back after the loop, or later setters would no
        // longer reach the store.
        m_flags = (m_flags & ~kOpenPerAccess) | kLoading;
        for (const auto& value : values) {
            // A name of 260 units is already too long, as it needs room for its terminator, while
            // data of exactly 2048 bytes is still loaded.
            if (value.name.size() >= kNameUnits || value.data.size() > kDataBytes) continue;
            CRegEntry& entry = (*this)[value.name.c_str()];
            switch (value.type) {
                case platform::kSettingsText:
                    entry.SetString(platform::DataUnits(value.data).c_str());
                    break;
                case platform::kSettingsBytes:
                    entry.SetBinary(value.data.data(), value.data.size());
                    break;
                case platform::kSettingsNumber:
                    entry.SetDword(platform::DataNumber(value.data));
                    break;
                case platform::kSettingsTextList: {
                    std::u16string units = platform::DataUnits(value.data);
                    entry.SetMultiString(units.data(), units.size());
                    break;
                }
                default:
                    break;
            }
        }
        m_flags = saved;
    }
    if (perAccess) Close();
    return read;
}

// Looking up an unknown name adds an entry to the cache but writes nothing. A null name counts as
// the empty one. Entries are held by pointer, so a returned reference stays valid when later
// lookups make the vector grow.
CRegEntry& CRegistry::operator[](const char16_t* name) {
    std::u16string wanted = TextOf(name);
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        const CRegEntry& entry = **it;
        if (entry.m_hasName && platform::EqualNoCase(entry.m_name, wanted)) return **it;
    }
    m_entries.push_back(std::make_unique<CRegEntry>(this, wanted.c_str()));
    return *m_entries.back();
}

// The cached entries remain after the key is gone from the store.
void CRegistry::DeleteKey() {
    if (m_hasPath) platform::SettingsKey::DeleteTree(m_root, m_path);
    Close();
}

bool CRegistry::SubKeyExists(const char16_t* name) {
    return m_hKey && m_hKey->SubKeyExists(TextOf(name));
}

bool CRegistry::KeyExists(const char16_t* path, HKEY root) {
    return platform::SettingsKey::Exists(root, TextOf(path));
}

// Runs one change on an open key and returns its result, or false when there is no key to work on.
// Without kOpenPerAccess it uses the handle from Open, so the access asked for there must include
// writing.
template <typename Change>
bool CRegistry::ChangeKey(Change change) {
    if (m_flags & kOpenPerAccess) {
        if (!OpenKey(KEY_SET_VALUE)) return false;
        bool changed = change(*m_hKey);
        Close();
        return changed;
    }
    return m_hKey && change(*m_hKey);
}

bool CRegistry::WriteValue(const platform::SettingsValue& value) {
    return ChangeKey([&](const platform::SettingsKey& key) { return key.WriteValue(value); });
}

bool CRegistry::DeleteValue(const std::u16string& name) {
    return ChangeKey([&](const platform::SettingsKey& key) { return key.DeleteValue(name); });
}
