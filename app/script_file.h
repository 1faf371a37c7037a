// A script of recorded commands, read back one command line at a time.
//
// The file is UTF-16LE, after an optional FF FE; a UTF-8 mark (EF BB BF) makes it UTF-8. Every
// CR LF pair reads as one LF, as a file read in text mode does, and then a line ends only at a
// LF that follows a CR: the record file's own line end CR CR LF. Every other CR and LF is
// dropped, so lines that end in a plain CR LF run together with the next one.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

enum cmdScriptLine : int32_t {
    kScriptLine = 0,       // a command: its name and argument text
    kScriptEnd = 1,        // nothing but line ends was left
    kScriptNoCommand = 2,  // no "(" in the line, nothing after the first one, or an empty line
    kScriptTooLong = 3,    // more than kMaxLineChars characters
};

class cmdScriptFile_C {
  public:
    // The longest line that plays, CR and LF not counted.
    static constexpr int kMaxLineChars = 8191;

    cmdScriptFile_C() = default;
    ~cmdScriptFile_C();
    cmdScriptFile_C(const cmdScriptFile_C&) = delete;
    cmdScriptFile_C& operator=(const cmdScriptFile_C&) = delete;

    // False when the file cannot be opened for reading or is no regular file.
    bool Open(const char16_t* path);

    // The next line: the text before its first "(" as the name, everything after it up to the
    // line end as the argument text (the closing ");" included). Only kScriptLine fills them.
    // A line that is too long is refused as soon as it passes the limit. Any result but
    // kScriptLine ends the reading.
    cmdScriptLine ReadScriptLine(std::u16string& name, std::u16string& args);

    // The line of the file, counted from 1 by its LFs, on which the last line read began.
    int64_t GetLineNumber() const { return m_lineNumber; }

  private:
    // The next unit after text-mode reading; -1 at the end.
    int32_t GetChar();
    // The next decoded unit; -1 at the end.
    int32_t GetUnit();
    int32_t DecodeUtf8();
    // At least n bytes ahead unless the file ends first; false when fewer are left.
    bool Have(size_t n);

    FILE* m_file = nullptr;
    bool m_utf8 = false;
    uint8_t m_bytes[16384];
    size_t m_pos = 0;
    size_t m_len = 0;
    int32_t m_lowSurrogate = -1;  // the second half of a character decoded from UTF-8
    int32_t m_peeked = -1;        // a unit read after a CR that was not a LF
    bool m_hasPeeked = false;
    int64_t m_lfCount = 0;
    int64_t m_lineNumber = 0;
};
