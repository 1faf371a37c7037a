/*
 * Adds text lines and code page conversion to the stream file. Open passes through AdjustOpenMode,
 * which may probe the file for a UTF-16 mark and records the outcome in m_isUnicodeText;
 * ReadString then takes either UTF-16 units or bytes converted from m_codePage. WriteString goes
 * by the modeWriteUnicode flag kept in m_openFlags instead. The narrow paths and the static
 * converters share ToNarrow and ToWide, which handle UTF-8 with the platform functions and leave
 * other character sets to iconv.
 */
#include "base/stdio_file_ex.h"

#include <iconv.h>
#include <langinfo.h>
#include <strings.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/file_wrappers.h"
#include "platform/utf16.h"

namespace {

#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
// Naming the byte order matches char16_t in memory and keeps iconv from writing a byte order mark,
// as plain UTF-16 may.
const char kWideCodeset[] = "UTF-16LE";
#else
const char kWideCodeset[] = "UTF-16BE";
#endif

bool IsUtf8Name(const char* name) {
    return strcasecmp(name, "UTF-8") == 0 || strcasecmp(name, "UTF8") == 0;
}

// The iconv name of a code page. -1 (and 0, which the platform's own calls take as the same)
// is the character set of the user's locale.
std::string CodesetName(int codePage) {
    if (codePage == CStdioFileEx::kAnsiCodePage || codePage == 0) {
        const char* codeset = nl_langinfo(CODESET);
        if (!codeset || !*codeset) return "ASCII";
        // One spelling for UTF-8, since ToNarrow and ToWide compare the name exactly to bypass
        // iconv.
        return IsUtf8Name(codeset) ? "UTF-8" : codeset;
    }
    if (codePage == CStdioFileEx::kUtf8CodePage) return "UTF-8";
    if (codePage == 20127) return "ASCII";
    // The ISO pages are numbered from 28590: 28592 gives ISO-8859-2, and 28605 below gives
    // ISO-8859-15.
    if (codePage >= 28591 && codePage <= 28599)
        return "ISO-8859-" + std::to_string(codePage - 28590);
    if (codePage == 28603 || codePage == 28605)
        return "ISO-8859-" + std::to_string(codePage - 28590);
    return "CP" + std::to_string(codePage);
}

// Runs iconv over the whole input. Input it cannot take (a character the target lacks, a byte
// that is not valid in the source) becomes `replacement` and the conversion goes on; `skip`
// says how many input bytes such a character occupies.
bool Iconv(const char* to, const char* from, const char* in, size_t inLeft,
           const std::string& replacement, size_t (*skip)(const char*, size_t), std::string& out) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    char buffer[4096];
    auto* source = const_cast<char*>(in);
    bool ok = true;
    for (;;) {
        char* target = buffer;
        size_t targetLeft = sizeof buffer;
        // The final call with no input writes what a stateful target still owes.
        const size_t r = inLeft ? iconv(cd, &source, &inLeft, &target, &targetLeft)
                                : iconv(cd, nullptr, nullptr, &target, &targetLeft);
        // Output is kept before the result is looked at, because iconv may have converted part of
        // the input before it stopped.
        out.append(buffer, static_cast<size_t>(target - buffer));
        if (r != static_cast<size_t>(-1)) {
            if (inLeft == 0 && source != nullptr) {
                source = nullptr;  // go round once more for the final call
                continue;
            }
            break;
        }
        if (errno == E2BIG) continue;
        // EINVAL is a sequence cut off at the end of the input. No more bytes will come, so it is
        // replaced like an invalid one; without the skip the same bytes would fail forever.
        if (errno == EILSEQ || errno == EINVAL) {
            out += replacement;
            const size_t n = std::min(skip(source, inLeft), inLeft);
            source += n;
            inLeft -= n;
            continue;
        }
        ok = false;
        break;
    }
    iconv_close(cd);
    return ok;
}

// A character the target lacks is one unit, or two for a surrogate pair.
size_t SkipWideChar(const char* at, size_t left) {
    // U+1F600 is the pair D83D DE00, so 4 bytes are skipped and one replacement stands for both
    // units; a lone surrogate takes 2.
    char16_t units[2] = {};
    std::memcpy(units, at, std::min(left, sizeof units));
    const bool pair = left >= 4 && units[0] >= 0xD800 && units[0] <= 0xDBFF && units[1] >= 0xDC00 &&
                      units[1] <= 0xDFFF;
    return pair ? 4 : 2;
}

size_t SkipByte(const char*, size_t) {
    return 1;
}

bool ToNarrow(const char16_t* text, int codePage, std::string& out) {
    out.clear();
    if (!text) return false;
    const size_t n = std::char_traits<char16_t>::length(text);
    const std::string codeset = CodesetName(codePage);
    if (codeset == "UTF-8") {
        out = platform::ToUtf8(std::u16string_view(text, n));
        return true;
    }
    return Iconv(codeset.c_str(), kWideCodeset, reinterpret_cast<const char*>(text),
                 n * sizeof(char16_t), "#", SkipWideChar, out);
}

bool ToWide(const char* text, size_t n, int codePage, std::u16string& out) {
    out.clear();
    const std::string codeset = CodesetName(codePage);
    if (codeset == "UTF-8") {
        out = platform::FromUtf8(std::string_view(text, n));
        return true;
    }
    std::string bytes;
    // Goes into the output as raw bytes, which fit because kWideCodeset has the byte order of this
    // unit in memory. SkipByte makes it one replacement for each rejected byte.
    const char16_t replacement = 0xFFFD;
    if (!Iconv(kWideCodeset, codeset.c_str(), text, n,
               std::string(reinterpret_cast<const char*>(&replacement), sizeof replacement),
               SkipByte, bytes))
        return false;
    out.resize(bytes.size() / sizeof(char16_t));
    std::memcpy(&out[0], bytes.data(), out.size() * sizeof(char16_t));
    return true;
}

}  // namespace

CStdioFileEx::CStdioFileEx() : m_isUnicodeText(false), m_openFlags(0), m_codePage(kAnsiCodePage) {}

CStdioFileEx::CStdioFileEx(const char16_t* path, uint32_t flags) : CStdioFileEx() {
    Open(path, flags);
}

CStdioFileEx::~CStdioFileEx() = default;

bool CStdioFileEx::Open(const char16_t* path, uint32_t flags) {
    return CStdioFile::Open(path, AdjustOpenMode(path, flags));
}

uint32_t CStdioFileEx::AdjustOpenMode(const char16_t* path, uint32_t flags) {
    m_isUnicodeText = false;
    // Text mode is what a file gets when it asks for neither.
    const bool textMode = (flags & typeText) || !(flags & typeBinary);
    // Of the text-mode opens, only those without modeCreate and modeWrite are probed, so
    // modeReadWrite alone counts as reading here. modeRead is 0 and cannot be tested as a bit.
    if (textMode && !(flags & (modeCreate | modeWrite)) && HasUtf16Mark(path)) {
        flags = (flags & ~typeText) | typeBinary;
        m_isUnicodeText = true;
    }
    m_openFlags = flags;
    return flags;
}

bool CStdioFileEx::HasUtf16Mark(const char16_t* path) {
    FILE* stream = quvoFOpen(path, u"rb");
    if (!stream) return false;
    unsigned char mark[2] = {};
    const bool marked = std::fread(mark, 1, 2, stream) == 2 && mark[0] == 0xFF && mark[1] == 0xFE;
    std::fclose(stream);
    return marked;
}

bool CStdioFileEx::ReadString(std::u16string& text) {
    text.clear();
    if (!IsOpen()) return false;
    if (m_isUnicodeText) {
        if (GetPosition() == 0) {
            unsigned char mark[2];
            Read(mark, 2);
        }
        int unit = quvoFGetWc(m_stream);
        // Nothing left to read is told apart from an empty line here: a lone newline still returns
        // true, with empty text.
        if (unit < 0) return false;
        for (; unit >= 0; unit = quvoFGetWc(m_stream)) {
            text.push_back(static_cast<char16_t>(unit));
            if (unit == '\n') break;
        }
    } else {
        char line[4096];
        // Takes at most 4095 bytes, so a longer line comes back over several calls.
        if (!std::fgets(line, sizeof line, m_stream)) return false;
        ToWide(line, std::strlen(line), m_codePage, text);
    }
    const size_t n = text.size();
    // At most one line end is dropped: "ab\r\n" and "ab\r" both give "ab", and a last line without
    // one stays as it is.
    if (n >= 2 && text[n - 2] == '\r' && text[n - 1] == '\n')
        text.resize(n - 2);
    else if (n >= 1 && (text[n - 1] == '\r' || text[n - 1] == '\n'))
        text.resize(n - 1);
    return true;
}

bool CStdioFileEx::WriteString(const char16_t* text) {
    if (!IsOpen()) return false;
    if (!text) text = u"";
    if (m_openFlags & modeWriteUnicode) {
        const size_t n = std::char_traits<char16_t>::length(text);
        std::string bytes;
        if (GetPosition() == 0) bytes = "\xFF\xFE";
        for (size_t i = 0; i < n; ++i) {
            // Low byte first whatever the host's order, to agree with the mark: U+20AC is written
            // as AC 20.
            bytes.push_back(static_cast<char>(text[i] & 0xFF));
            bytes.push_back(static_cast<char>(text[i] >> 8));
        }
        return Write(bytes.data(), bytes.size());
    }
    std::string bytes;
    if (!ToNarrow(text, m_codePage, bytes)) return false;
    return Write(bytes.data(), bytes.size());
}

int64_t CStdioFileEx::CountChars() const {
    if (!IsOpen()) return 0;
    const int64_t bytes = GetLength();
    // The 2 bytes of the mark are left out: 10 bytes make 4 units. Otherwise this is a plain byte
    // count, line ends included.
    return m_isUnicodeText ? (bytes - 2) / 2 : bytes;
}

int CStdioFileEx::LocaleCodePage() {
    const char* codeset = nl_langinfo(CODESET);
    if (!codeset || !*codeset) return 0;
    if (IsUtf8Name(codeset)) return kUtf8CodePage;
    if (strcasecmp(codeset, "ANSI_X3.4-1968") == 0 || strcasecmp(codeset, "ASCII") == 0)
        return 20127;
    int number = 0;
    if (std::sscanf(codeset, "CP%d", &number) == 1 && number > 0) return number;
    // The reverse of CodesetName: ISO-8859-15 gives 28605. The 0 for an unknown name is taken
    // there as the locale's character set again.
    if (std::sscanf(codeset, "ISO-8859-%d", &number) == 1 && number > 0) return 28590 + number;
    return 0;
}

int CStdioFileEx::NarrowToWide(const char* text, char16_t* out, int size, int codePage) {
    if (!text || !out || size <= 0) return 0;
    std::memset(out, 0, static_cast<size_t>(size) * sizeof(char16_t));
    std::u16string wide;
    // The result must fit with its terminator or nothing is copied: "abc" needs size 4, and with 3
    // the buffer stays all zeros and 0 is returned. Empty text also returns 0.
    if (!ToWide(text, std::strlen(text), codePage, wide) || wide.size() + 1 > size_t(size))
        return 0;
    std::memcpy(out, wide.data(), wide.size() * sizeof(char16_t));
    return static_cast<int>(wide.size());
}

int CStdioFileEx::WideToNarrow(const char16_t* text, char* out, int size, int codePage) {
    if (!text || !out || size <= 0) return 0;
    std::memset(out, 0, static_cast<size_t>(size));
    std::string narrow;
    if (!ToNarrow(text, codePage, narrow) || narrow.size() + 1 > size_t(size)) return 0;
    std::memcpy(out, narrow.data(), narrow.size());
    return static_cast<int>(narrow.size());
}

int CStdioFileEx::NarrowSizeOf(const char16_t* text, int codePage) {
    std::string narrow;
    if (!ToNarrow(text, codePage, narrow)) return 0;
    // Counts the terminator, so the result is the size WideToNarrow needs: 4 for "abc".
    return static_cast<int>(narrow.size() + 1);
}
