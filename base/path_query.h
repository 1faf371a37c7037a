// Queries on one path: what it names on disk, and its name and folder parts.
#pragma once

#include <cstdint>

class quvoPath_C {
  public:
    // Keeps its own copy of the path; a null path gives a null copy (an empty path).
    quvoPath_C(const char16_t* path, char16_t separator);
    ~quvoPath_C();
    quvoPath_C(const quvoPath_C&) = delete;
    quvoPath_C& operator=(const quvoPath_C&) = delete;

    // The path names an existing folder.
    bool IsDirectory() const;
    // The path names an existing entry that is not a folder.
    bool IsFile() const;
    // A file's size as a signed 32-bit number (the low 32 bits of the size); 0 for a folder
    // or a missing path.
    int32_t GetFileSize() const;
    // For an existing file, the index just after its last separator (0 without one); -1 when
    // the path is not an existing file.
    int GetNamePos() const;
    // The part after the last separator; with withoutExtension, cut before the first '.' of
    // that part that does not begin it. The folder: the path up to and including the last
    // separator. Both come in one process-wide buffer of kBufferUnits units, overwritten by the
    // next call, and give null for a result that would not fit with its terminator.
    const char16_t* GetFileName(bool withoutExtension) const;
    const char16_t* GetFolder() const;

    static constexpr int kBufferUnits = 512;

  private:
    int LastSeparator() const;

    char16_t m_separator;
    char16_t* m_path;
};
