// Text file that reads and writes both UTF-16LE files with a byte-order mark and files in an
// 8-bit code page. Generated pages are written with modeWriteUnicode: FF FE, then the units.
#pragma once

#include <cstdint>
#include <string>

#include "base/stdio_file.h"

class CStdioFileEx : public CStdioFile {
  public:
    // WriteString writes UTF-16LE with a mark instead of code-page bytes.
    static constexpr uint32_t modeWriteUnicode = 0x20000;
    // Code page numbers with a meaning of their own.
    static constexpr int kAnsiCodePage = -1;  // the user's locale's character set
    static constexpr int kUtf8CodePage = 65001;

    CStdioFileEx();
    // Opens as Open does; IsOpen tells whether that worked.
    CStdioFileEx(const char16_t* path, uint32_t flags);
    ~CStdioFileEx() override;

    bool Open(const char16_t* path, uint32_t flags) override;
    // Reading a file that starts with FF FE in text mode switches to binary mode and UTF-16.
    uint32_t AdjustOpenMode(const char16_t* path, uint32_t flags);
    // True when the file starts with FF FE.
    static bool HasUtf16Mark(const char16_t* path);

    // The next line without its line end (CR LF, CR or LF); false at the end of the file. Lines
    // of an 8-bit file come in pieces of at most 4095 bytes.
    bool ReadString(std::u16string& text);
    // The text (null counts as empty): with modeWriteUnicode its units, preceded by FF FE at
    // the start of the file; otherwise its characters in the code page, "#" for those the code
    // page lacks. False when writing failed.
    bool WriteString(const char16_t* text);

    void UseCodePage(int codePage) { m_codePage = codePage; }
    // (bytes - 2) / 2 for a UTF-16 file being read, the byte count otherwise; 0 when closed.
    int64_t CountChars() const;
    bool IsUnicodeText() const { return m_isUnicodeText; }
    uint32_t GetOpenFlags() const { return m_openFlags; }

    // The code page of the locale's character set: 65001 for UTF-8, the number of a Windows
    // ("CPnnnn"), ISO 8859 or ASCII set, 0 when it has none.
    static int LocaleCodePage();
    // 8-bit text to wide: the units written without the terminator, which must fit into size
    // units too; 0 for a null pointer or on failure. Bytes that are not valid become U+FFFD.
    static int NarrowToWide(const char* text, char16_t* out, int size, int codePage);
    // Wide text to 8-bit, "#" for characters the code page lacks (UTF-8 has them all): the bytes
    // written without the terminator, which must fit into size bytes too; 0 for a size of 0 or
    // less, a null pointer, or on failure.
    static int WideToNarrow(const char16_t* text, char* out, int size, int codePage);
    // The bytes WideToNarrow needs, terminator included; 0 for a null text or on failure.
    static int NarrowSizeOf(const char16_t* text, int codePage);

  private:
    bool m_isUnicodeText;
    uint32_t m_openFlags;
    int32_t m_codePage;
};
