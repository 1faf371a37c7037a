// Writes an archive of the program's own format (see tar_archive.h) from files and folders
// below a base folder. Entries are collected first and written in one go.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "store/projects/tar_archive.h"

class CFileTar {
  public:
    // A header with no entries and the format tag, and no base folder.
    CFileTar();
    virtual ~CFileTar();
    CFileTar(const CFileTar&) = delete;
    CFileTar& operator=(const CFileTar&) = delete;

    // The folder that entry names are relative to; kept with a trailing '/'.
    void SetBaseFolder(const char16_t* folder);
    // 0 added; 1 when the file cannot be opened or measured, is too large for the format, its
    // name does not fit into an entry, or the archive is full. A longer text is cut.
    int AddFile(const char16_t* name, const char* text);
    // 0 added; 1 when the name does not fit or the archive is full.
    int AddFolder(const char16_t* name, const char* text);
    // 0 written; 1 when the archive cannot be created or written. Each file entry gets exactly
    // the size measured when it was added, so that every later offset stays right even when
    // the file changed meanwhile (the rest is filled with zeros).
    int Write(const char16_t* path);

    const char* GetComment() const { return m_header.comment; }
    // Refuses a text of 512 characters or more.
    bool SetComment(const char* text);
    uint32_t GetCount() const { return m_header.count; }

  private:
    TarEntry* NewEntry(const char16_t* name, const char* text);

    TarHeader m_header;
    std::unique_ptr<TarEntry[]> m_entries;
    std::u16string m_base;
};
