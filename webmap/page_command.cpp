/*
 * Splits a page's text into tokens once, in the constructor, and then hands them out by index or
 * joined again. A refused text leaves the token list empty, so IsCommand is false and the
 * accessors give empty texts.
 */
#include "webmap/page_command.h"

#include "base/wide_string.h"

namespace {

// Whether the text holds more tokens than the splitter keeps.
bool HasMoreTokens(const char16_t* text, int length, char16_t separator, int limit) {
    int count = 0;
    for (int i = 0; i < length; ++i) {
        // A token counts at its first character, so runs and leading separators add nothing:
        // ":a::b" gives 2.
        if (text[i] != separator && (i == 0 || text[i - 1] == separator) && ++count > limit)
            return true;
    }
    return false;
}

}  // namespace

PageCommand::PageCommand(const char16_t* text, int length, char16_t separator)
    : m_separator(separator) {
    if (!text || length <= 0 || length > kMaxTextLength) return;
    quvoWStr_C whole;
    whole.AssignN(text, length);
    const char16_t delimiters[] = {separator, 0};
    char16_t** parts = nullptr;
    const int count = whole.Split(&parts, delimiters);
    // A count at the limit can mean exactly 4095 tokens or a cut list; only a recount of the text
    // tells them apart.
    if (count == kMaxTokens && HasMoreTokens(text, length, separator, kMaxTokens)) {
        quvoWStr_C::FreeSplit(&parts);
        return;
    }
    m_tokens.reserve(count);
    for (int i = 0; i < count; ++i) m_tokens.emplace_back(parts[i]);
    quvoWStr_C::FreeSplit(&parts);
}

const std::u16string& PageCommand::GetToken(int index) const {
    static const std::u16string kNone;
    return index >= 0 && index < GetCount() ? m_tokens[index] : kNone;
}

std::u16string PageCommand::JoinFrom(int first) const {
    return Join(first, GetCount() - 1);
}

std::u16string PageCommand::Join(int first, int last) const {
    std::u16string out;
    if (first < 0) first = 0;
    if (last >= GetCount()) last = GetCount() - 1;
    // Clamped bounds make an empty range give "": Join(2, 9) on "cmd:a:b" gives "b".
    for (int i = first; i <= last; ++i) {
        if (i > first) out.push_back(m_separator);
        out += m_tokens[i];
    }
    return out;
}
