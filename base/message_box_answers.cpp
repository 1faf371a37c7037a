#include "base/message_box_answers.h"

#include <string>

#include "base/registry.h"
#include "base/utf_convert.h"
#include "platform/folders.h"

namespace {

// Value names are compared without case in the store, and backslashes separate key parts:
// the symbols are letters of one case, digits and punctuation without either slash.
constexpr char16_t kSymbols[] = u"0123456789abcdefghijklmnopqrstuvwxyz!#$%&'()+,-.;=@[]^_`{}~<>|:*";
static_assert(sizeof kSymbols / sizeof kSymbols[0] == 65, "64 symbols and the terminator");

std::u16string AnswersKey(const char16_t* company) {
    std::u16string key = u"Software\\";
    if (company && *company) {
        key += company;
        key += u'\\';
    }
    std::string exe = platform::ExecutablePath();
    key += quvoUtf8ToUtf16String(exe.substr(exe.rfind('/') + 1).c_str());
    key += u"\\XMessageBox";
    return key;
}

}  // namespace

void XMessageBox_EncodeKey(char16_t* text) {
    if (!text) return;
    for (unsigned pos = 0; text[pos]; ++pos) {
        unsigned u = text[pos];
        // Folds the high bits in, so units 64 apart do not share a symbol, then turns the
        // table by the position, so the order of the units counts.
        unsigned h = u ^ ((u >> 6) * 0x1F) ^ (u >> 12);
        text[pos] = kSymbols[(h + pos * 7) & 63];
    }
}

std::u16string XMessageBox_ValueName(const char16_t* keyText, int keyNumber) {
    if (!keyText || !*keyText) return std::u16string();
    std::u16string name = keyText;
    XMessageBox_EncodeKey(name.data());
    for (char c : std::to_string(keyNumber)) name += static_cast<char16_t>(c);
    return name;
}

uint32_t XMessageBox_ReadSaved(const char16_t* company, const char16_t* valueName) {
    if (!valueName || !*valueName) return 0;
    CRegistry reg(0);
    if (!reg.Open(AnswersKey(company).c_str(), HKEY_CURRENT_USER, KEY_QUERY_VALUE)) return 0;
    CRegEntry& entry = reg[valueName];
    if (!entry.Exists() || entry.GetType() != REG_DWORD) return 0;
    return entry.GetDword();
}

void XMessageBox_WriteSaved(const char16_t* company, const char16_t* valueName, uint32_t result) {
    if (!valueName || !*valueName) return;
    CRegistry reg(CRegistry::kCreate);
    if (!reg.Open(AnswersKey(company).c_str(), HKEY_CURRENT_USER, KEY_QUERY_VALUE | KEY_SET_VALUE))
        return;
    reg[valueName].SetDword(result);
}
