/*
 * Maps case one UTF-16 unit at a time, so a string keeps its length. UpperUnit and LowerUnit
 * handle ASCII by arithmetic and send other non-surrogate units through one shared locale; the
 * UTF-16 string functions apply them unit by unit. AsciiLowerCased works on bytes and consults no
 * locale.
 */
#include "platform/text_case.h"

#include <locale.h>
#include <wctype.h>

namespace platform {
namespace {

// The C.UTF-8 locale carries the full Unicode case tables whatever the user's locale is. Should
// it be missing, the C locale still maps ASCII.
locale_t CaseLocale() {
    // Built on the first call and kept for the life of the process; the initialisation of a local
    // static is thread-safe.
    static const locale_t loc = [] {
        locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
        if (!l) l = newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(0));
        return l;
    }();
    return loc;
}

bool IsSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

// A result beyond 0xFFFF, or one that is itself a surrogate, cannot replace a single unit, so the
// original stays.
char16_t Mapped(char16_t c, char32_t mapped) {
    if (mapped > 0xFFFF || IsSurrogate(mapped)) return c;
    return static_cast<char16_t>(mapped);
}

}  // namespace

char16_t UpperUnit(char16_t c) {
    if (c < 0x80) return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
    if (IsSurrogate(c)) return c;
    return Mapped(c, static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), CaseLocale())));
}

char16_t LowerUnit(char16_t c) {
    if (c < 0x80) return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
    if (IsSurrogate(c)) return c;
    return Mapped(c, static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), CaseLocale())));
}

std::u16string UpperCased(std::u16string_view text) {
    std::u16string out(text);
    for (auto& c : out) c = UpperUnit(c);
    return out;
}

std::u16string LowerCased(std::u16string_view text) {
    std::u16string out(text);
    for (auto& c : out) c = LowerUnit(c);
    return out;
}

// Lengths can be compared first because the mapping never changes them; identical units skip it.
bool EqualNoCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i] && UpperUnit(a[i]) != UpperUnit(b[i])) return false;
    }
    return true;
}

std::string AsciiLowerCased(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return lower;
}

}  // namespace platform
