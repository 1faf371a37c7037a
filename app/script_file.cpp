#include "app/script_file.h"

#include <cstring>

#include "base/file_wrappers.h"
#include "platform/regular_file.h"
#include "platform/utf16.h"

cmdScriptFile_C::~cmdScriptFile_C() {
    if (m_file) std::fclose(m_file);
}

bool cmdScriptFile_C::Open(const char16_t* path) {
    if (m_file) return false;
    // A FIFO would keep the start waiting for a writer, and a device such as /dev/zero would
    // feed it without end: only a regular file is a script.
    m_file = platform::OpenRegularFile(quvoNativePath(path));
    if (!m_file) return false;
    if (Have(3) && std::memcmp(m_bytes, "\xEF\xBB\xBF", 3) == 0) {
        m_utf8 = true;
        m_pos = 3;
    } else if (Have(2) && m_bytes[0] == 0xFF && m_bytes[1] == 0xFE) {
        m_pos = 2;
    }
    return true;
}

bool cmdScriptFile_C::Have(size_t n) {
    if (m_len - m_pos >= n) return true;
    std::memmove(m_bytes, m_bytes + m_pos, m_len - m_pos);
    m_len -= m_pos;
    m_pos = 0;
    while (m_len < n) {
        const size_t got = std::fread(m_bytes + m_len, 1, sizeof m_bytes - m_len, m_file);
        if (got == 0) return false;
        m_len += got;
    }
    return true;
}

int32_t cmdScriptFile_C::DecodeUtf8() {
    if (!Have(1)) return -1;
    Have(4);  // a character takes at most four bytes; fewer are left only at the end
    const platform::DecodedChar c = platform::DecodeUtf8(m_bytes + m_pos, m_bytes + m_len);
    if (c.kind != platform::DecodedChar::kChar) {
        // A sequence cut by the end of the file takes the rest of it.
        m_pos += c.kind == platform::DecodedChar::kCut ? m_len - m_pos : c.used;
        return 0xFFFD;
    }
    m_pos += c.used;
    if (c.cp < 0x10000) return static_cast<int32_t>(c.cp);
    m_lowSurrogate = static_cast<int32_t>(0xDC00 + ((c.cp - 0x10000) & 0x3FF));
    return static_cast<int32_t>(0xD800 + ((c.cp - 0x10000) >> 10));
}

int32_t cmdScriptFile_C::GetUnit() {
    if (m_lowSurrogate >= 0) {
        const int32_t low = m_lowSurrogate;
        m_lowSurrogate = -1;
        return low;
    }
    if (m_utf8) return DecodeUtf8();
    // A last odd byte is no unit.
    if (!Have(2)) return -1;
    const int32_t unit = m_bytes[m_pos] | (m_bytes[m_pos + 1] << 8);
    m_pos += 2;
    return unit;
}

int32_t cmdScriptFile_C::GetChar() {
    int32_t unit;
    if (m_hasPeeked) {
        m_hasPeeked = false;
        unit = m_peeked;
    } else {
        unit = GetUnit();
    }
    if (unit == u'\r') {
        const int32_t next = GetUnit();
        if (next == u'\n') {
            unit = next;
        } else {
            m_peeked = next;
            m_hasPeeked = true;
        }
    }
    if (unit == u'\n') ++m_lfCount;
    return unit;
}

cmdScriptLine cmdScriptFile_C::ReadScriptLine(std::u16string& name, std::u16string& args) {
    m_lineNumber = m_lfCount + 1;
    std::u16string text;
    size_t argStart = std::u16string::npos;
    int64_t count = 0;
    bool previousWasCR = false;
    bool ended = false;
    for (int32_t c; (c = GetChar()) >= 0;) {
        if (c == u'\n') {
            if (previousWasCR) {
                ended = true;
                break;
            }
            continue;
        }
        if (c == u'\r') {
            previousWasCR = true;
            continue;
        }
        previousWasCR = false;
        // Refused once it passes the limit: its end may be far away, or never come.
        if (++count > kMaxLineChars) return kScriptTooLong;
        if (c == u'(' && argStart == std::u16string::npos) argStart = text.size() + 1;
        text.push_back(static_cast<char16_t>(c));
    }
    if (argStart == std::u16string::npos || argStart >= text.size()) {
        if (count > 0) return kScriptNoCommand;
        // Empty lines with nothing but line ends after them end the script; an empty line with
        // more after it stops the script there.
        for (int32_t c; ended && (c = GetChar()) >= 0;)
            if (c != u'\r' && c != u'\n') return kScriptNoCommand;
        return kScriptEnd;
    }
    name.assign(text, 0, argStart - 1);
    args.assign(text, argStart, std::u16string::npos);
    return kScriptLine;
}
