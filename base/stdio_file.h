// A file on a C library stream, opened with the framework-style flags the text-file classes
// are written against. Reads and writes are raw: no newline translation happens here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

class CStdioFile {
  public:
    // Access (one of).
    static constexpr uint32_t modeRead = 0x0000;
    static constexpr uint32_t modeWrite = 0x0001;
    static constexpr uint32_t modeReadWrite = 0x0002;
    // Create or truncate; with modeNoTruncate an existing file keeps its content.
    static constexpr uint32_t modeCreate = 0x1000;
    static constexpr uint32_t modeNoTruncate = 0x2000;
    // Text or binary; both read and write the bytes as they are on this platform.
    static constexpr uint32_t typeText = 0x4000;
    static constexpr uint32_t typeBinary = 0x8000;

    CStdioFile();
    virtual ~CStdioFile();
    CStdioFile(const CStdioFile&) = delete;
    CStdioFile& operator=(const CStdioFile&) = delete;

    // False when a file is already open or the file cannot be opened (without modeCreate it
    // must exist; a folder is never opened).
    virtual bool Open(const char16_t* path, uint32_t flags);
    // False when nothing was open or buffered data could not be written.
    bool Close();
    bool IsOpen() const { return m_stream != nullptr; }

    // Up to n bytes; the count read.
    size_t Read(void* buffer, size_t n);
    // All n bytes, or false.
    bool Write(const void* bytes, size_t n);
    // The position and the length in bytes; 0 when no file is open.
    int64_t GetPosition() const;
    int64_t GetLength() const;

  protected:
    FILE* m_stream;
};
