#include "base/cmd_line_parser.h"

#include "platform/text_case.h"

namespace {

constexpr char16_t kKeyStart = u'-';
constexpr char16_t kValueSeparators[] = u" :";
constexpr char16_t kQuote = u'"';

}  // namespace

CCmdLineParser::CCmdLineParser(const char16_t* commandLine, bool caseSensitive)
    : m_caseSensitive(caseSensitive) {
    if (commandLine) Parse(commandLine);
}

CCmdLineParser::~CCmdLineParser() = default;

std::u16string CCmdLineParser::Key(std::u16string_view key) const {
    return m_caseSensitive ? std::u16string(key) : platform::LowerCased(key);
}

void CCmdLineParser::Insert(std::u16string_view key, std::u16string_view value) {
    // The first occurrence of a key wins.
    if (!key.empty()) m_switches.emplace(Key(key), value);
}

void CCmdLineParser::Parse(const char16_t* commandLine) {
    m_commandLine = commandLine ? commandLine : u"";
    m_switches.clear();
    const std::u16string_view text(m_commandLine);
    const size_t npos = std::u16string_view::npos;
    size_t pos = 0;
    while (pos < text.size()) {
        // A key starts with '-' only at the start of a word: a file name on the line (the
        // program's own path too) is never read as switches, whatever it holds.
        pos = text.find_first_not_of(u' ', pos);
        if (pos == npos) return;
        if (text[pos] == kQuote) {  // a quoted word: an argument with blanks in it
            pos = text.find(kQuote, pos + 1);
            if (pos == npos) return;
            ++pos;
            continue;
        }
        if (text[pos] != kKeyStart) {
            pos = text.find(u' ', pos);
            if (pos == npos) return;
            continue;
        }
        size_t keyStart = pos + 1;
        if (keyStart >= text.size()) return;
        size_t sep = text.find_first_of(kValueSeparators, keyStart);
        if (sep == npos) {
            Insert(text.substr(keyStart), u"");
            return;
        }
        std::u16string_view key = text.substr(keyStart, sep - keyStart);
        if (text[sep] == u' ' || sep + 1 == text.size()) {
            // A key followed by a blank takes no value; the next word is scanned for a key.
            Insert(key, u"");
            pos = sep + 1;
            continue;
        }
        size_t valueStart = sep + 1;
        size_t valueEnd;
        if (text[valueStart] == kQuote) {
            ++valueStart;
            valueEnd = text.find(kQuote, valueStart);
        } else {
            valueEnd = text.find(u' ', valueStart);
        }
        if (valueEnd == npos) {
            Insert(key, text.substr(valueStart));
            return;
        }
        Insert(key, text.substr(valueStart, valueEnd - valueStart));
        pos = valueEnd + 1;
    }
}

const std::u16string* CCmdLineParser::Find(const char16_t* key) const {
    auto it = m_switches.find(Key(key ? key : u""));
    return it == m_switches.end() ? nullptr : &it->second;
}

bool CCmdLineParser::HasKey(const char16_t* key) const {
    return Find(key) != nullptr;
}

bool CCmdLineParser::HasVal(const char16_t* key) const {
    const std::u16string* value = Find(key);
    return value && !value->empty();
}

const char16_t* CCmdLineParser::GetVal(const char16_t* key) const {
    const std::u16string* value = Find(key);
    return value ? value->c_str() : nullptr;
}

bool CCmdLineParser::GetVal(const char16_t* key, std::u16string& value) const {
    const std::u16string* found = Find(key);
    if (!found) return false;
    value = *found;
    return true;
}
