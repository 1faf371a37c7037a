/*
 * Implements a UTF-16 string whose edits mostly build a complete new block and then pass it to
 * Take together with its length. Because the old block stays in place until Take, source texts may
 * point into the string being changed. When no block can be had, most edits return with the old
 * text intact, whereas FormatV empties the string. Only the letter-case methods write into the
 * existing block, since they never change the length.
 */
#include "base/wide_string.h"

#include <cstring>
#include <vector>

#include "base/c_string.h"
#include "base/memory_alloc.h"
#include "base/text_algorithms.h"
#include "base/wide_format.h"

namespace {

void CopyUnits(char16_t* target, const char16_t* source, int n) {
    // The check also keeps memcpy away from the null pointers an empty string or a missing text
    // may bring.
    if (n > 0) std::memcpy(target, source, static_cast<size_t>(n) * sizeof(char16_t));
}

// A new block of length + 1 units with its terminator set; null when memory is exhausted.
char16_t* NewBlock(int length) {
    char16_t* block = quvoWAlloc(static_cast<size_t>(length));
    if (block) block[length] = 0;
    return block;
}

}  // namespace

char16_t* quvoWStr_C::StartRewrite(int64_t length) {
    // The length comes in as 64 bits so that a result too large for int is still seen here. The
    // limit of INT32_MAX - 1 leaves a count for the terminator. Callers just return on null, as
    // the string is by then either emptied or left as it was.
    if (length <= 0) {
        Empty();
        return nullptr;
    }
    return length > INT32_MAX - 1 ? nullptr : NewBlock(static_cast<int>(length));
}

quvoWStr_C::quvoWStr_C(const char16_t* text) {
    Assign(text);
}

quvoWStr_C::quvoWStr_C(const char* text) {
    // Widened byte by byte here rather than through the shared buffer, so long text is kept
    // whole.
    const int length = quvoStrLen(text);
    // Nothing to store: the string stays as the base class set it up.
    if (length == 0) return;
    char16_t* block = NewBlock(length);
    if (!block) return;
    for (int i = 0; i < length; ++i) block[i] = static_cast<unsigned char>(text[i]);
    Take(block, length);
}

quvoWStr_C::quvoWStr_C(const quvoWStr_C& other) : quvoStrBlock_T() {
    AssignN(other.m_text, other.m_length);
}

quvoWStr_C& quvoWStr_C::operator=(const quvoWStr_C& other) {
    // Self-assignment would only copy the text onto itself, so it is skipped.
    if (&other != this) AssignN(other.m_text, other.m_length);
    return *this;
}

quvoWStr_C& quvoWStr_C::operator=(const char16_t* text) {
    Assign(text);
    return *this;
}

void quvoWStr_C::Assign(const char16_t* text) {
    AssignN(text, quvoWcsLen(text));
}

void quvoWStr_C::AssignN(const char16_t* text, int n) {
    // n is an upper bound, and a unit of 0 ends the text earlier: "abc" with n = 10 gives length
    // 3. A null text or an n of 0 or less leaves length 0 and empties the string.
    int length = 0;
    if (text)
        while (length < n && text[length]) ++length;
    if (length == 0) {
        Empty();
        return;
    }
    // The source may lie inside this string's own block: copy before the old block goes.
    char16_t* block = NewBlock(length);
    // Out of memory keeps the old text; callers are not told.
    if (!block) return;
    CopyUnits(block, text, length);
    Take(block, length);
}

void quvoWStr_C::Append(const char16_t* text) {
    const int added = quvoWcsLen(text);
    if (added == 0) return;
    // The block is sized exactly, so each append copies the whole text again. Text built from many
    // pieces is cheaper in quvoWTextBuf_C.
    char16_t* block = NewBlock(m_length + added);
    if (!block) return;
    CopyUnits(block, m_text, m_length);
    CopyUnits(block + m_length, text, added);
    Take(block, m_length + added);
}

void quvoWStr_C::Append(const quvoWStr_C& other) {
    if (other.m_length == 0) return;
    // other may be this very string. Its length is read up front and both copies are made before
    // Take, so the text is simply doubled.
    const int added = other.m_length;
    char16_t* block = NewBlock(m_length + added);
    if (!block) return;
    CopyUnits(block, m_text, m_length);
    CopyUnits(block + m_length, other.m_text, added);
    Take(block, m_length + added);
}

void quvoWStr_C::AppendChar(char16_t c) {
    const char16_t text[2] = {c, 0};
    Append(text);
}

int quvoWStr_C::Format(const char16_t* format, ...) {
    va_list args;
    va_start(args, format);
    const int length = FormatV(format, args);
    va_end(args);
    return length;
}

int quvoWStr_C::FormatV(const char16_t* format, va_list args) {
    // The same args serves the estimate and then the formatter, so the estimate must leave it
    // unconsumed; quvoFormatWide walks a copy of its own.
    const int estimate = EstimateFormat(format, args);
    if (estimate <= 0) {
        Empty();
        return 0;
    }
    char16_t* block = NewBlock(estimate);
    if (!block) {
        Empty();
        return 0;
    }
    // The block has estimate + 1 units, so the terminator fits even when the output fills the
    // whole estimate. A %s argument may be this string's own text, since the old block is still
    // there while formatting.
    const int written = quvoFormatWide(block, estimate, format, args);
    block[written] = 0;
    Take(block, written);
    return m_length;
}

int quvoWStr_C::EstimateFormat(const char16_t* format, va_list args) {
    return quvo_text::EstimateFormat(format, args);
}

int quvoWStr_C::Find(const char16_t* text, int start) const {
    if (m_length == 0) return -1;
    if (start < 0) start = 0;
    if (start >= m_length) return -1;
    const char16_t* found = quvoWcsStr(m_text + start, text);
    // The index counts from the beginning of the text, not from start: looking for "b" in "abcb"
    // from 2 gives 3.
    return found ? static_cast<int>(found - m_text) : -1;
}

void quvoWStr_C::Replace(const char16_t* oldText, const char16_t* newText) {
    const int oldLength = quvoWcsLen(oldText);
    if (oldLength == 0 || m_length == 0) return;
    const int newLength = quvoWcsLen(newText);
    std::vector<int> matches;
    // All matches are collected first because the new length must be known before the block is
    // made. The search resumes behind each match, so "aa" is found once in "aaa", at 0.
    for (int at = Find(oldText, 0); at >= 0; at = Find(oldText, at + oldLength))
        matches.push_back(at);
    if (matches.empty()) return;
    // For "a-b-c" with "-" replaced by "--" the matches are 1 and 3, and the length is 5 + 1 * 2 =
    // 7. The product is taken in 64 bits, as many matches with a long newText can exceed int.
    const int64_t length = m_length + static_cast<int64_t>(newLength - oldLength) *
                                          static_cast<int64_t>(matches.size());
    char16_t* block = StartRewrite(length);
    if (!block) return;
    char16_t* out = block;
    // from is the first old unit not yet copied. Each round copies the gap before a match and then
    // the new text; the tail after the last match follows the loop.
    int from = 0;
    for (int at : matches) {
        CopyUnits(out, m_text + from, at - from);
        out += at - from;
        CopyUnits(out, newText, newLength);
        out += newLength;
        from = at + oldLength;
    }
    CopyUnits(out, m_text + from, m_length - from);
    Take(block, static_cast<int>(length));
}

quvoWStr_C quvoWStr_C::Mid(int start, int count) const {
    int from = 0, n = 0;
    quvoWStr_C result;
    // When MidRange finds no range, the result stays empty.
    if (quvo_text::MidRange(m_length, start, count, &from, &n)) result.AssignN(m_text + from, n);
    return result;
}

int quvoWStr_C::ToInt() const {
    return m_length ? quvoWtoi(m_text) : 0;
}

void quvoWStr_C::Trim(char16_t unit) {
    // The right end goes first, so the copy made for the left end is already shorter.
    TrimRight(unit);
    TrimLeft(unit);
}

void quvoWStr_C::TrimLeft(char16_t unit) {
    int skip = 0;
    while (skip < m_length && m_text[skip] == unit) ++skip;
    // The source lies in this string's own block, which AssignN allows.
    if (skip > 0) AssignN(m_text + skip, m_length - skip);
}

void quvoWStr_C::TrimRight(char16_t unit) {
    int keep = m_length;
    while (keep > 0 && m_text[keep - 1] == unit) --keep;
    if (keep < m_length) AssignN(m_text, keep);
}

void quvoWStr_C::MakeLower() {
    for (int i = 0; i < m_length; ++i) m_text[i] = quvoWcToLowerAscii(m_text[i]);
}

void quvoWStr_C::FoldLetters() {
    for (int i = 0; i < m_length; ++i) m_text[i] = quvoWcFoldLower(m_text[i]);
}

int quvoWStr_C::Split(char16_t*** parts, const char16_t* delimiters) const {
    return quvo_text::Tokenize(m_text, m_length, delimiters, parts);
}

void quvoWStr_C::FreeSplit(char16_t*** parts) {
    quvo_text::FreeParts(parts);
}

void quvoWStr_C::StripTags() {
    // Without any '>' the text stays as it is, even if it contains '<'.
    if (!quvoWcsChr(GetBuffer(), u'>')) return;
    // The result is never longer than twice the text (each '>' becomes two units).
    std::vector<char16_t> plain;
    plain.reserve(static_cast<size_t>(m_length) * 2);
    bool inTag = false;
    for (int i = 0; i < m_length; ++i) {
        const char16_t c = m_text[i];
        // Ends a line whether or not a tag was open: "<b>Hi</b>" becomes CR LF, "Hi", CR LF. A '<'
        // that is never closed drops everything after it.
        if (c == u'>') {
            inTag = false;
            plain.push_back(u'\r');
            plain.push_back(u'\n');
        } else if (c == u'<') {
            inTag = true;
        } else if (!inTag) {
            plain.push_back(c);
        }
    }
    AssignN(plain.data(), static_cast<int>(plain.size()));
}

void quvoWStr_C::EscapeJs() {
    // One run of LF and then one run of CR is cut. "a" CR LF becomes "a", but of "a" CR LF CR LF
    // the first CR LF remains and is escaped below.
    int keep = m_length;
    while (keep > 0 && m_text[keep - 1] == u'\n') --keep;
    while (keep > 0 && m_text[keep - 1] == u'\r') --keep;
    // The two tables run in step: the unit at an index of kSpecial is written as a backslash and
    // the unit at the same index of kEscaped. An addition must go into both at the same place.
    static const char16_t kSpecial[] = u"\t\n\r\"'\\";
    static const char16_t kEscaped[] = u"tnr\"'\\";
    int64_t length = keep;
    for (int i = 0; i < keep; ++i)
        if (quvoWcsChr(kSpecial, m_text[i])) ++length;
    // Nothing needs escaping, so at most the trimmed line ends have to go.
    if (length == keep) {
        if (keep < m_length) AssignN(m_text, keep);
        return;
    }
    char16_t* block = StartRewrite(length);
    if (!block) return;
    char16_t* out = block;
    for (int i = 0; i < keep; ++i) {
        const char16_t* special = quvoWcsChr(kSpecial, m_text[i]);
        if (special) {
            *out++ = u'\\';
            *out++ = kEscaped[special - kSpecial];
        } else {
            *out++ = m_text[i];
        }
    }
    Take(block, static_cast<int>(length));
}

bool quvoWStr_C::Reserve(int n, bool keep) {
    if (n < 0) n = 0;
    char16_t* block = quvoWAlloc(static_cast<size_t>(n));
    if (!block) return false;
    // The old length must be strictly below n: a text of 5 units survives n = 6 but not n = 5. The
    // new length is that of the kept text, never n.
    const int kept = keep && m_length < n ? m_length : 0;
    CopyUnits(block, m_text, kept);
    block[kept] = 0;
    Take(block, kept);
    return true;
}
