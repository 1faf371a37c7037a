// Text file that recognises and writes a byte-order mark and reads and writes UTF-16LE or UTF-8.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

class uniFile_C {
  public:
    // Access modes.
    static constexpr int kRead = 1;
    static constexpr int kWrite = 2;
    // Encodings; automatic only when reading.
    static constexpr int kAutomatic = 0;
    static constexpr int kUtf8 = 2;
    static constexpr int kUtf16LE = 3;
    // The most units ReadLine hands out at once.
    static constexpr int kLineUnits = 8192;

    uniFile_C();
    ~uniFile_C();
    uniFile_C(const uniFile_C&) = delete;
    uniFile_C& operator=(const uniFile_C&) = delete;

    // Access 1 reads: the mark decides the encoding, and a requested encoding that the file
    // does not have fails. Any other access creates or truncates the file and writes the mark
    // of the encoding (FF FE for 3, EF BB BF for 2). False when a file is already open, for
    // writing with encoding 0, or when the file cannot be opened.
    bool Open(const char16_t* path, int access, int encoding);
    // False when no file was open or when written data could not be stored.
    bool Close();
    void CloseIfOpen();
    // Hands what was written so far to the system, so that it survives a crash of the program;
    // false when nothing is open for writing or the data could not be stored.
    bool Flush();

    // The next unit of a UTF-16LE file, 0 at its end; 0xFFFF when not open for reading.
    char16_t ReadChar();
    // The next line without its LF (a CR stays), at most kLineUnits units; a longer line comes
    // in pieces. The text lies in a process-wide buffer, overwritten by the next call. Gives the
    // count of units; 0 for an empty line and at the end; -1 (text null) when not readable.
    int ReadLine(const char16_t** text);
    // Up to n raw bytes or raw 2-byte units; the count read, -1 when not open for reading.
    int ReadBytes(void* buffer, int n);
    int ReadUnits(char16_t* buffer, int n);
    // The rest of the file as raw bytes in one buffer, their count in n. Null (n 0) when not open
    // for reading or when memory runs out.
    std::unique_ptr<char[]> ReadRest(int32_t* n);

    // Each unit through WriteChar; gives n, -1 when not writable or when writing failed.
    int WriteChars(const char16_t* units, int n);
    // One unit in the file's encoding: in UTF-16LE, LF as CR LF; in UTF-8, a surrogate pair as
    // one 4-byte sequence, and nothing for NUL or an unpaired surrogate. Gives the bytes
    // written, -1 when not writable or when writing failed.
    int WriteChar(char16_t unit);
    // n units as raw 2-byte values (n <= 0 takes the text's length); gives the units written.
    int WriteRaw(const char16_t* units, int n);
    // With indentFlag 1 the indent TABs, then the text (n <= 0 takes its length) and one LF,
    // without any line-end conversion. Gives the units written, -1 when not writable.
    int WriteLine(int indentFlag, const char16_t* text, int n);
    // WriteLine with the text formatted as quvoWStr_C::Format does.
    int WriteLineF(int indentFlag, const char16_t* format, ...);

    bool IsOpen() const { return m_open != 0; }
    int GetAccess() const { return m_access; }
    int GetEncoding() const { return m_encoding; }
    // Whether the file read began with a byte-order mark (which Open skipped).
    bool HasMark() const { return m_marked; }
    int32_t GetSize() const { return m_size; }
    int GetIndent() const { return m_indent; }
    void SetIndent(int indent) { m_indent = indent < 0 ? 0 : indent; }

  private:
    bool OpenRead(const char16_t* path);
    bool OpenWrite(const char16_t* path);
    bool IsReadable() const { return m_open && m_access != kWrite; }
    bool IsWritable() const { return m_open && m_access != kRead; }
    // The next UTF-16 unit, decoded from UTF-8 where needed; -1 at the end.
    int NextUnit();
    void PushBack(char16_t unit);
    int DecodeUtf8Char();
    // The file bytes of one unit, 0 to 4 (a surrogate pair completes at its low half).
    int EncodeUnit(char16_t unit, uint8_t* out);
    int WriteUnits(const char16_t* units, int n, bool raw);
    bool Put(const void* bytes, size_t n);

    uint8_t m_open;
    int32_t m_access;
    int32_t m_encoding;
    int32_t m_indent;
    int32_t m_size;
    bool m_marked = false;
    FILE* m_stream;

    // Units decoded but not yet handed out, last out on top.
    char16_t m_pending[8];
    int m_pendingCount;
    // A high surrogate written to a UTF-8 file, waiting for its low half.
    char16_t m_heldHigh;
    bool m_writeFailed;
};
