/*
 * Reads and writes text as UTF-16 units over a C stream, with the stored form chosen by
 * m_encoding. On reading, ReadChar and ReadLine draw on NextUnit, which hands out the units
 * waiting in m_pending before it takes more from the stream; the raw byte and unit reads go to the
 * stream directly. On writing, units pass through EncodeUnit, or are split into bytes unchanged
 * when raw, and reach the stream through Put. Put and Flush record a failure in m_writeFailed,
 * which lasts until the next Open, so that Close can still report an early one.
 */
#include "base/uni_file.h"

#include <climits>
#include <cstdarg>
#include <new>
#include <string>

#include "base/file_wrappers.h"
#include "base/memory_alloc.h"
#include "base/utf_convert.h"
#include "base/wide_string.h"

namespace {

// The extra unit holds the closing zero of a full piece, at index 8192.
char16_t g_lineBuffer[uniFile_C::kLineUnits + 1];

bool IsHigh(int u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLow(int u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

}  // namespace

uniFile_C::uniFile_C()
    : m_open(0),
      m_access(0),
      m_encoding(kAutomatic),
      m_indent(0),
      m_size(0),
      m_stream(nullptr),
      m_pending{},
      m_pendingCount(0),
      m_heldHigh(0),
      m_writeFailed(false) {}

uniFile_C::~uniFile_C() {
    CloseIfOpen();
}

bool uniFile_C::Open(const char16_t* path, int access, int encoding) {
    if (m_open || (access == kWrite && encoding == kAutomatic)) return false;
    m_access = access;
    m_encoding = encoding;
    m_pendingCount = 0;
    m_heldHigh = 0;
    // Close leaves this set, so without the reset a failed file would make the next one report
    // failure too.
    m_writeFailed = false;
    return access == kRead ? OpenRead(path) : OpenWrite(path);
}

bool uniFile_C::OpenRead(const char16_t* path) {
    FILE* stream = quvoFOpen(path, u"rb");
    if (!stream) return false;
    std::fseek(stream, 0, SEEK_END);
    const long long size = ftello(stream);
    std::rewind(stream);
    m_size = size < 0 ? 0 : size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(size);

    const int b0 = std::fgetc(stream);
    const int b1 = std::fgetc(stream);
    const bool utf16 = b0 == 0xFF && b1 == 0xFE;
    // The third byte is read only after EF BB, so a marked file is left standing at its first text
    // byte. A file without a mark counts as UTF-8, and a request for UTF-16LE then fails below.
    m_marked = utf16 || (b0 == 0xEF && b1 == 0xBB && std::fgetc(stream) == 0xBF);
    const int found = utf16 ? kUtf16LE : kUtf8;
    if (!m_marked) std::rewind(stream);  // the bytes are text
    if (m_encoding != kAutomatic && m_encoding != found) {
        std::fclose(stream);
        return false;
    }
    m_encoding = found;
    m_stream = stream;
    m_open = 1;
    return true;
}

bool uniFile_C::OpenWrite(const char16_t* path) {
    m_stream = quvoFOpen(path, u"wb");
    if (!m_stream) return false;
    m_open = 1;
    // An encoding other than these two gets no mark, and EncodeUnit treats it as UTF-8.
    const bool marked = m_encoding == kUtf16LE ? Put("\xFF\xFE", 2)
                        : m_encoding == kUtf8  ? Put("\xEF\xBB\xBF", 3)
                                               : true;
    if (!marked) Close();
    return marked;
}

bool uniFile_C::Close() {
    if (!m_open) return false;
    // fclose writes out what the stream still buffers, so a full disk may show only here.
    const bool closed = std::fclose(m_stream) == 0;
    m_stream = nullptr;
    m_open = 0;
    m_pendingCount = 0;
    m_heldHigh = 0;
    return closed && !m_writeFailed;
}

void uniFile_C::CloseIfOpen() {
    if (m_open) Close();
}

bool uniFile_C::Flush() {
    if (!IsWritable()) return false;
    if (std::fflush(m_stream) != 0) m_writeFailed = true;
    return !m_writeFailed;
}

bool uniFile_C::Put(const void* bytes, size_t n) {
    if (n && std::fwrite(bytes, 1, n, m_stream) != n) m_writeFailed = true;
    return !m_writeFailed;
}

char16_t uniFile_C::ReadChar() {
    if (!IsReadable()) return 0xFFFF;
    if (m_encoding != kUtf16LE) {
        quvoAssertFailed(".\\uniFile", 194);
        return 0;
    }
    const int unit = NextUnit();
    return unit < 0 ? 0 : static_cast<char16_t>(unit);
}

void uniFile_C::PushBack(char16_t unit) {
    m_pending[m_pendingCount++] = unit;
}

int uniFile_C::NextUnit() {
    if (m_pendingCount > 0) return m_pending[--m_pendingCount];
    return m_encoding == kUtf16LE ? quvoFGetWc(m_stream) : DecodeUtf8Char();
}

int uniFile_C::DecodeUtf8Char() {
    const int lead = std::fgetc(m_stream);
    if (lead == EOF) return -1;
    if (lead < 0x80) return lead;
    uint8_t bytes[4] = {static_cast<uint8_t>(lead)};
    // The lead byte sets the length to expect: E2 asks for 3 bytes, while a stray 80 to BF is
    // taken alone.
    const size_t want = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    size_t n = 1;
    while (n < want) {
        const int c = std::fgetc(m_stream);
        if (c == EOF) break;
        if ((c & 0xC0) != 0x80) {
            // Not part of this character: it may be the LF that ends the line.
            std::ungetc(c, m_stream);
            break;
        }
        bytes[n++] = static_cast<uint8_t>(c);
    }
    char16_t units[5];
    const uint8_t* s = bytes;
    char16_t* t = units;
    // The lenient conversion replaces illegal bytes itself but stops at a character cut short, so
    // the U+FFFD for that one is added here.
    if (quvoUtf8ToUtf16(&s, bytes + n, &t, units + 4, quvoUtfLenient) == quvoUtfSourceExhausted)
        *t++ = 0xFFFD;
    // Pushed last to first so that they come out in order: F0 9F 98 80 gives D83D DE00, of which
    // DE00 is pushed and D83D returned. NextUnit decodes only when m_pending is empty, so its 8
    // places are enough.
    for (char16_t* p = t - 1; p > units; --p) PushBack(*p);
    return units[0];
}

int uniFile_C::ReadLine(const char16_t** text) {
    if (!IsReadable()) {
        if (text) *text = nullptr;
        return -1;
    }
    int n = 0;
    while (n < kLineUnits) {
        const int unit = NextUnit();
        // A NUL unit ends the piece just as LF and the end of the file do.
        if (unit <= 0 || unit == '\n') break;
        if (n == kLineUnits - 1 && IsHigh(unit)) {
            // A surrogate pair is never split between two pieces.
            PushBack(static_cast<char16_t>(unit));
            break;
        }
        g_lineBuffer[n++] = static_cast<char16_t>(unit);
    }
    if (n == kLineUnits) {
        // A line of exactly the buffer's length ends here too, not with an extra empty line.
        const int unit = NextUnit();
        if (unit > 0 && unit != '\n') PushBack(static_cast<char16_t>(unit));
    }
    g_lineBuffer[n] = 0;
    if (text) *text = g_lineBuffer;
    return n;
}

int uniFile_C::ReadBytes(void* buffer, int n) {
    if (!IsReadable()) return -1;
    if (!buffer || n <= 0) return 0;
    return static_cast<int>(std::fread(buffer, 1, static_cast<size_t>(n), m_stream));
}

std::unique_ptr<char[]> uniFile_C::ReadRest(int32_t* n) {
    *n = 0;
    if (!IsReadable()) return nullptr;
    const long long at = ftello(m_stream);
    const int32_t left = at < 0 || at >= m_size ? 0 : static_cast<int32_t>(m_size - at);
    // One byte is allocated even when nothing is left, so that null keeps meaning failure.
    std::unique_ptr<char[]> bytes(new (std::nothrow) char[left > 0 ? left : 1]);
    if (!bytes) return nullptr;
    const int read = ReadBytes(bytes.get(), left);
    *n = read > 0 ? read : 0;
    return bytes;
}

int uniFile_C::ReadUnits(char16_t* buffer, int n) {
    if (!IsReadable()) return -1;
    if (!buffer || n <= 0) return 0;
    int count = 0;
    for (; count < n; ++count) {
        const int unit = quvoFGetWc(m_stream);
        if (unit < 0) break;
        buffer[count] = static_cast<char16_t>(unit);
    }
    return count;
}

// out needs room for 4 bytes. Outside UTF-16LE the result depends on the call before: D83D is kept
// in m_heldHigh and gives 0 bytes, then DE00 completes it and gives the 4 bytes F0 9F 98 80.
int uniFile_C::EncodeUnit(char16_t unit, uint8_t* out) {
    if (m_encoding == kUtf16LE) {
        if (unit == '\n') {
            out[0] = '\r', out[1] = 0, out[2] = '\n', out[3] = 0;
            return 4;
        }
        out[0] = static_cast<uint8_t>(unit), out[1] = static_cast<uint8_t>(unit >> 8);
        return 2;
    }
    char16_t pair[2] = {unit, 0};
    size_t units = 1;
    if (m_heldHigh) {
        if (IsLow(unit)) pair[0] = m_heldHigh, pair[1] = unit, units = 2;
        m_heldHigh = 0;  // unpaired: nothing is written for it
    }
    if (units == 1 && IsHigh(unit)) {
        m_heldHigh = unit;
        return 0;
    }
    if (unit == 0) return 0;
    const char16_t* s = pair;
    uint8_t* t = out;
    // Strict mode stops at a lone low surrogate without output, so t stays at out and the result
    // is 0.
    quvoUtf16ToUtf8(&s, pair + units, &t, out + 4, quvoUtfStrict);
    return static_cast<int>(t - out);
}

int uniFile_C::WriteChar(char16_t unit) {
    if (!IsWritable()) return -1;
    uint8_t bytes[4];
    const int n = EncodeUnit(unit, bytes);
    return Put(bytes, static_cast<size_t>(n)) ? n : -1;
}

int uniFile_C::WriteUnits(const char16_t* units, int n, bool raw) {
    uint8_t chunk[4096];
    size_t used = 0;
    for (int i = 0; i < n; ++i) {
        // Keeps 4 bytes free, the most that one unit takes, so the chunk goes out once more than
        // 4092 bytes are used.
        if (used > sizeof chunk - 4) {
            Put(chunk, used);
            used = 0;
        }
        if (raw) {
            chunk[used++] = static_cast<uint8_t>(units[i]);
            chunk[used++] = static_cast<uint8_t>(units[i] >> 8);
        } else {
            used += static_cast<size_t>(EncodeUnit(units[i], chunk + used));
        }
    }
    // Put answers from m_writeFailed, so a failure of an earlier chunk counts here too, even when
    // nothing is left to write.
    return Put(chunk, used) ? n : -1;
}

int uniFile_C::WriteChars(const char16_t* units, int n) {
    if (!IsWritable()) return -1;
    if (!units || n <= 0) return 0;
    return WriteUnits(units, n, false);
}

// Bypasses EncodeUnit, so LF stays 0A 00 and surrogates go out as they are, whatever the file's
// encoding.
int uniFile_C::WriteRaw(const char16_t* units, int n) {
    if (!IsWritable()) return -1;
    if (!units) return 0;
    if (n <= 0) n = static_cast<int>(std::char_traits<char16_t>::length(units));
    return WriteUnits(units, n, true);
}

int uniFile_C::WriteLine(int indentFlag, const char16_t* text, int n) {
    if (!IsWritable()) return -1;
    if (!text) text = u"";
    if (n <= 0) n = static_cast<int>(std::char_traits<char16_t>::length(text));
    // Raw units belong in a UTF-16LE file only; any other file gets its own encoding, whose
    // LF is a plain LF too, so the line reads back the same either way.
    const bool raw = m_encoding == kUtf16LE;
    const char16_t tab = u'\t';
    const char16_t lf = u'\n';
    const int tabs = indentFlag == 1 ? m_indent : 0;
    for (int i = 0; i < tabs; ++i) WriteUnits(&tab, 1, raw);
    WriteUnits(text, n, raw);
    WriteUnits(&lf, 1, raw);
    // Counts units, not bytes: two tabs, abc and the LF give 6 in either encoding.
    return m_writeFailed ? -1 : tabs + n + 1;
}

int uniFile_C::WriteLineF(int indentFlag, const char16_t* format, ...) {
    if (!IsWritable()) return -1;
    quvoWStr_C text;
    va_list args;
    va_start(args, format);
    text.FormatV(format, args);
    va_end(args);
    return WriteLine(indentFlag, text.GetBuffer(), text.GetLength());
}
