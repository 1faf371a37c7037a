/*
 * Builds, edits, searches, formats and splits 8-bit strings whose length is kept beside the text.
 * Operations that lengthen or replace the text follow one path: quvoAlloc gives a new block, the
 * bytes are copied in, and Take makes it the string's block with its new length. The old block
 * lives until Take, so a source inside it can still be read, and Assign, Append and Reserve leave
 * the text as it was when no memory is left. Trimming and filtering move in a temporary built by
 * the raw constructor instead, while MakeLower works in place. The rules for format estimates,
 * middle ranges and part arrays come from quvo_text.
 */
#include "base/narrow_string.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "base/c_locale.h"
#include "base/c_string.h"
#include "base/memory_alloc.h"
#include "base/text_algorithms.h"

namespace {

bool IsBlank(char c) {
    // Without the cast, a platform with signed char would see bytes from 0x80 up as negative and
    // trim them as blanks; 0xE9 would compare as -23.
    return static_cast<unsigned char>(c) <= ' ';
}

}  // namespace

quvoAStr_C::quvoAStr_C(const char* text) {
    Assign(text);
}

quvoAStr_C::quvoAStr_C(const char16_t* text) {
    // Converted unit by unit here rather than through the shared buffer, so long text is kept
    // whole.
    const int length = quvoWcsLen(text);
    if (length == 0) return;
    char* block = quvoAlloc(length);
    if (!block) return;
    for (int i = 0; i < length; ++i) block[i] = quvoWcToAscii(text[i]);
    Take(block, length);
}

// A negative offset is moved to 0 without shortening count. In raw mode nothing is measured, so
// bytes of value 0 are copied like others and the caller must guarantee that the whole range is
// readable.
quvoAStr_C::quvoAStr_C(const char* source, int offset, int count, bool raw) {
    if (!source || count <= 0) return;
    if (offset < 0) offset = 0;
    if (!raw) {
        const int length = quvoStrLen(source);
        if (offset >= length) return;
        // With "abcdef", offset 4 and count 10, length is 6 and count becomes 2, giving "ef".
        // Subtracting avoids the overflow that offset + count could meet with a huge count.
        if (count > length - offset) count = length - offset;
    }
    char* block = quvoAlloc(count);
    if (!block) return;
    std::memcpy(block, source + offset, count);
    Take(block, count);
}

quvoAStr_C::quvoAStr_C(const quvoAStr_C& other) : quvoStrBlock_T() {
    Assign(other);
}

quvoAStr_C& quvoAStr_C::operator=(const quvoAStr_C& other) {
    Assign(other);
    return *this;
}

quvoAStr_C& quvoAStr_C::operator=(const char* text) {
    Assign(text);
    return *this;
}

void quvoAStr_C::Assign(const char* text) {
    // The source may lie inside this string's own block, so it is copied before the old block
    // goes.
    const int length = quvoStrLen(text);
    if (length == 0) {
        Empty();
        return;
    }
    char* block = quvoAlloc(length);
    if (!block) return;
    std::memcpy(block, text, length);
    Take(block, length);
}

// Copies by the stored length rather than up to a terminator, so bytes of value 0 inside the text
// survive, unlike in the overload for C texts.
void quvoAStr_C::Assign(const quvoAStr_C& other) {
    if (&other == this) return;
    if (other.m_length == 0) {
        Empty();
        return;
    }
    char* block = quvoAlloc(other.m_length);
    if (!block) return;
    std::memcpy(block, other.m_text, other.m_length);
    Take(block, other.m_length);
}

void quvoAStr_C::Append(const char* text) {
    const int added = quvoStrLen(text);
    if (added == 0) return;
    char* block = quvoAlloc(m_length + added);
    if (!block) return;
    if (m_length) std::memcpy(block, m_text, m_length);
    std::memcpy(block + m_length, text, added);
    Take(block, m_length + added);
}

void quvoAStr_C::Append(const quvoAStr_C& other) {
    if (&other == this) {
        // If this copy cannot be allocated it is empty, and the call below then appends nothing.
        const quvoAStr_C copy(other);
        Append(copy);
        return;
    }
    if (other.m_length == 0) return;
    char* block = quvoAlloc(m_length + other.m_length);
    if (!block) return;
    if (m_length) std::memcpy(block, m_text, m_length);
    std::memcpy(block + m_length, other.m_text, other.m_length);
    Take(block, m_length + other.m_length);
}

// Each call copies the whole text into a new block, so building a long string byte by byte takes
// time growing with the square of its length.
void quvoAStr_C::AppendChar(char c) {
    const char text[2] = {c, 0};
    Append(text);
}

quvoAStr_C quvoAStr_C::operator+(const char* text) const {
    quvoAStr_C result(*this);
    result.Append(text);
    return result;
}

quvoAStr_C quvoAStr_C::operator+(const quvoAStr_C& other) const {
    quvoAStr_C result(*this);
    result.Append(other);
    return result;
}

int quvoAStr_C::Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int length = FormatV(format, args);
    va_end(args);
    return length;
}

// Arguments may point into this string's own text, because the old block is still in place while
// vsnprintf reads them. Unlike Append, a failed allocation empties the string.
int quvoAStr_C::FormatV(const char* format, va_list args) {
    const int estimate = EstimateFormat(format, args);
    if (estimate <= 0) {
        Empty();
        return 0;
    }
    char* block = quvoAlloc(estimate);
    if (!block) {
        Empty();
        return 0;
    }
    // vsnprintf stops at the estimated size: a longer result is cut there.
    va_list ap;
    va_copy(ap, args);
    int written;
    {
        // The inner braces limit the C locale to this one call, where "%f" writes '.' as the
        // decimal point whatever the program's locale is.
        const quvoCLocaleScope_C cLocale;
        written = std::vsnprintf(block, static_cast<size_t>(estimate) + 1, format, ap);
    }
    va_end(ap);
    if (written < 0) written = 0;
    // vsnprintf returns the length the full output would have had, not what it stored. With an
    // estimate of 10 and a full length of 14 the block holds 10 characters, so the length must be
    // 10.
    Take(block, written < estimate ? written : estimate);
    return m_length;
}

int quvoAStr_C::EstimateFormat(const char* format, va_list args) {
    return quvo_text::EstimateFormat(format, args);
}

int quvoAStr_C::Find(const char* text, int start) const {
    if (m_length == 0) return -1;
    if (start < 0) start = 0;
    if (start >= m_length) return -1;
    const char* found = quvoStrStr(m_text + start, text);
    // The index counts from the beginning of the text, not from start: looking for "bc" in
    // "abcabc" from 2 gives 4.
    return found ? static_cast<int>(found - m_text) : -1;
}

int quvoAStr_C::Find(const quvoAStr_C& other, int start) const {
    return Find(other.GetBuffer(), start);
}

int quvoAStr_C::FindChar(char c, int start) const {
    if (m_length == 0 || c == 0) return -1;
    if (start < 0) start = 0;
    for (int i = start; i < m_length; ++i)
        if (m_text[i] == c) return i;
    return -1;
}

quvoAStr_C quvoAStr_C::Mid(int start, int count) const {
    int from = 0, n = 0;
    if (!quvo_text::MidRange(m_length, start, count, &from, &n)) return quvoAStr_C();
    // The raw constructor does not check the range against the length, so from and n must already
    // lie inside the text.
    return quvoAStr_C(m_text, from, n, true);
}

int quvoAStr_C::ToInt() const {
    return m_length ? quvoAtoi(m_text) : 0;
}

void quvoAStr_C::Trim() {
    // The right end goes first so that the copy TrimLeft may make is already the shorter one.
    TrimRight();
    TrimLeft();
}

void quvoAStr_C::TrimLeft() {
    int skip = 0;
    while (skip < m_length && IsBlank(m_text[skip])) ++skip;
    // For a wholly blank text the count is 0, which the constructor turns into the empty string.
    if (skip > 0) *this = quvoAStr_C(m_text, skip, m_length - skip, true);
}

void quvoAStr_C::TrimRight() {
    int keep = m_length;
    while (keep > 0 && IsBlank(m_text[keep - 1])) --keep;
    if (keep < m_length) *this = quvoAStr_C(m_text, 0, keep, true);
}

void quvoAStr_C::MakeLower() {
    // Only 'A' to 'Z' change, by the 32 that separates 65 from 97; accented bytes stay as they
    // are.
    for (int i = 0; i < m_length; ++i)
        if (m_text[i] >= 'A' && m_text[i] <= 'Z') m_text[i] = static_cast<char>(m_text[i] + 32);
}

void quvoAStr_C::KeepLetters(bool lettersOnly) {
    std::vector<char> kept;
    for (int i = 0; i < m_length; ++i) {
        const char c = m_text[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (letter || (!lettersOnly && (c == ' ' || c == '\t'))) kept.push_back(c);
    }
    // Equal sizes mean that no byte was dropped, so the copy is spared.
    if (static_cast<int>(kept.size()) == m_length) return;
    *this = quvoAStr_C(kept.data(), 0, static_cast<int>(kept.size()), true);
}

bool quvoAStr_C::IsNumber() const {
    if (m_length == 0) return false;
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (!digit(m_text[0]) && m_text[0] != '+' && m_text[0] != '-') return false;
    for (int i = 1; i < m_length; ++i)
        if (!digit(m_text[i])) return false;
    return true;
}

bool quvoAStr_C::IsGreater(const quvoAStr_C& other) const {
    if (m_length == 0) return false;
    if (other.m_length == 0) return true;
    return std::strcmp(m_text, other.m_text) > 0;
}

// Splitting ";;a;;b;" at ';' skips the first two bytes, records the ranges 2-3 and 5-6, and ends
// with the empty range 7-7: "a", "b" and "".
int quvoAStr_C::Split(char*** parts, char separator) const {
    if (!parts || m_length == 0 || separator == 0) return 0;
    int i = 0;
    while (i < m_length && m_text[i] == separator) ++i;
    if (i == m_length) return 0;
    // A run of separators inside the text ends one part; a run at the end leaves a last,
    // empty part.
    std::vector<std::pair<int, int>> ranges;
    int start = i;
    for (; i < m_length; ++i) {
        // Only the first separator of a run ends a part. Reading m_text[i - 1] is valid because
        // the loop begins on a byte that is not a separator, so the second test is not reached at
        // index 0.
        if (m_text[i] != separator || m_text[i - 1] == separator) continue;
        ranges.emplace_back(start, i);
        start = i;
        while (start < m_length && m_text[start] == separator) ++start;
    }
    ranges.emplace_back(start, m_length);
    return quvo_text::MakeParts(m_text, ranges, parts);
}

int quvoAStr_C::Tokenize(char*** parts, const char* separators) const {
    return quvo_text::Tokenize(m_text, m_length, separators, parts);
}

void quvoAStr_C::FreeSplit(char*** parts) {
    quvo_text::FreeParts(parts);
}

bool quvoAStr_C::Reserve(int n, bool keep) {
    if (n < 0) n = 0;
    char* block = quvoAlloc(n);
    if (!block) return false;
    // A text of 5 bytes survives Reserve(6, true), but Reserve(5, true) empties it.
    const int kept = keep && m_length < n ? m_length : 0;
    if (kept) std::memcpy(block, m_text, kept);
    Take(block, kept);
    return true;
}
