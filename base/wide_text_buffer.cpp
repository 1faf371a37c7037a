/*
 * Collects text in one growing, terminated heap block and writes it to a file in one go. Both
 * append methods ask Grow for room, which picks a size and leaves the reallocation to Reserve. As
 * that can move the block, a source inside the buffer is remembered as an offset beforehand and
 * located again afterwards. A failed growth leaves block, length and text unchanged.
 */
#include "base/wide_text_buffer.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>

#include "base/memory_alloc.h"
#include "base/uni_file.h"

namespace {

constexpr int64_t kBlock = quvoWTextBuf_C::kBlockUnits;
// The largest block multiple that an int32_t can hold: 262143 * 8192 = 2147475456.
constexpr int64_t kMaxCapacity = INT32_MAX / kBlock * kBlock;

// Where text lies inside block (so that it can be found again once the block has moved), or
// -1 when it lies elsewhere.
int64_t OffsetIn(const char16_t* block, int32_t capacity, const char16_t* text) {
    // Compared as integers, because C++ gives no dependable order to pointers into different
    // blocks.
    const auto at = reinterpret_cast<uintptr_t>(text);
    const auto start = reinterpret_cast<uintptr_t>(block);
    if (!block || at < start || at >= start + static_cast<uintptr_t>(capacity) * 2) return -1;
    return static_cast<int64_t>((at - start) / 2);
}

}  // namespace

quvoWTextBuf_C::quvoWTextBuf_C(int /*sizeHint*/)
    : m_indent(0), m_capacity(0), m_length(0), m_text(nullptr) {
    // If this fails, m_text stays null with capacity 0, and the next append tries again through
    // Grow.
    Reserve(kBlockUnits);
}

quvoWTextBuf_C::~quvoWTextBuf_C() {
    quvoFree(m_text);
}

int quvoWTextBuf_C::RoundUp(int n) {
    // Goes up even from an exact multiple: 8191 gives 8192, but 8192 gives 16384.
    return (n / kBlockUnits + 1) * kBlockUnits;
}

bool quvoWTextBuf_C::Reserve(int n) {
    int64_t units = n == 0 ? int64_t{m_capacity} * 2 : n;
    // The lower bound of m_length + 1 keeps text and terminator when a smaller size is asked for.
    // Unlike RoundUp, the next line leaves exact multiples alone: 8192 stays 8192 and 8193 becomes
    // 16384.
    units = std::max({units, kBlock, int64_t{m_length} + 1});
    units = (units + kBlock - 1) / kBlock * kBlock;
    if (units > kMaxCapacity) return false;
    if (units == m_capacity) return true;
    const size_t bytes = static_cast<size_t>(units) * sizeof(char16_t);
    void* block = m_text ? quvoRealloc(m_text, bytes, false) : quvoMalloc(bytes, true);
    if (!block) return false;  // the old block and its text stay
    m_text = static_cast<char16_t*>(block);
    m_capacity = static_cast<int32_t>(units);
    m_text[m_length] = 0;
    return true;
}

bool quvoWTextBuf_C::Grow(int64_t need) {
    // With a capacity of 8192 a need of 8190 still fits, while 8191 grows the block to 16384.
    if (need < m_capacity - 1) return true;
    const int64_t exact = (need + 1) / kBlock * kBlock + kBlock;  // RoundUp(need + 1)
    // Doubling keeps appends linear overall; a block multiple stays a block multiple.
    const int64_t doubled = std::min(int64_t{m_capacity} * 2, kMaxCapacity);
    const int64_t units = std::max(exact, doubled);
    return units <= kMaxCapacity && Reserve(static_cast<int>(units));
}

bool quvoWTextBuf_C::Append(const char16_t* text, int n) {
    if (!text) return false;
    if (n <= 0) n = static_cast<int>(std::char_traits<char16_t>::length(text));
    // Must be taken before Grow, after which the old address may no longer be valid.
    const int64_t own = OffsetIn(m_text, m_capacity, text);
    if (!Grow(int64_t{m_length} + n)) return false;
    if (own >= 0) text = m_text + own;
    std::memcpy(m_text + m_length, text, static_cast<size_t>(n) * sizeof(char16_t));
    m_length += n;
    m_text[m_length] = 0;
    return true;
}

bool quvoWTextBuf_C::AppendLine(const char16_t* text, int n) {
    if (!text) text = u"";
    if (n <= 0) n = static_cast<int>(std::char_traits<char16_t>::length(text));
    const int64_t own = OffsetIn(m_text, m_capacity, text);
    // Counts the TABs, the text and the LF: indent 2 with "ab" needs 5 units. With the room made
    // up front, a line is added whole or not at all.
    if (!Grow(int64_t{m_length} + m_indent + n + 1)) return false;
    if (own >= 0) text = m_text + own;
    for (int i = 0; i < m_indent; ++i) m_text[m_length++] = u'\t';
    std::memcpy(m_text + m_length, text, static_cast<size_t>(n) * sizeof(char16_t));
    m_length += n;
    m_text[m_length++] = u'\n';
    m_text[m_length] = 0;
    return true;
}

void quvoWTextBuf_C::Clear() {
    m_length = 0;
    // The block is kept for reuse at its present capacity.
    if (m_text) std::memset(m_text, 0, static_cast<size_t>(m_capacity) * sizeof(char16_t));
}

bool quvoWTextBuf_C::SaveToFile(const char16_t* path, int encoding) const {
    uniFile_C file;
    if (!file.Open(path, uniFile_C::kWrite, encoding)) return false;
    const int written = file.WriteChars(m_text, m_length);
    // Closed before the result is judged, so a failing Close also makes the save fail.
    const bool closed = file.Close();
    return written > 0 && closed;
}
