// ZIP files: writing a package item by item and reading one back into a folder.
//
// Item names are relative paths. They are stored with '/' between their parts (the ZIP rule) and
// in UTF-8; names read back may use '\' as packages made on Windows do.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The relative path that an archive item name stands for, with '/' between its parts and
// without empty or "." parts; false for a name that could reach outside the folder it is
// unpacked into: an absolute path (a leading separator or a drive letter), a ".." part, or
// nothing at all. '\' counts as a separator.
bool SafeRelativePath(std::u16string_view name, std::u16string* relative);

class ZipWriter {
  public:
    ZipWriter() = default;
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // Creates (or replaces) the ZIP file.
    bool Create(std::u16string_view path);
    // Adds the bytes of the file at source as an item of that name (deflated).
    bool AddFile(std::u16string_view itemName, std::u16string_view source);
    // Adds a folder item.
    bool AddFolder(std::u16string_view itemName);
    // Writes the central directory; true when the whole file was written.
    bool Close();

  private:
    void* m_zip = nullptr;
    bool m_failed = false;
};

struct ZipItem {
    std::u16string name;  // as stored, separators included
    uint64_t size = 0;
    bool isFolder = false;
};

class ZipReader {
  public:
    ZipReader() = default;
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // Opens the file and reads its directory; false when it is no ZIP file.
    bool Open(std::u16string_view path);
    void Close();
    // The folder that UnzipItem writes into.
    void SetBaseFolder(std::u16string_view folder) {
        m_base = folder;
        m_madeFolder.clear();
    }
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    // Null for an index out of range.
    const ZipItem* GetItem(int index) const;
    // Writes item index to the base folder joined with name (missing folders made, an existing
    // file replaced); a folder item makes the folder. Refuses a name that SafeRelativePath
    // refuses. A file whose data is damaged is not left behind.
    bool UnzipItem(int index, std::u16string_view name);
    // The bytes of file item index, whatever size its entry claims: false for damaged data, and
    // for an item that inflates to more than maxBytes, which is not inflated further.
    bool ReadItem(int index, uint64_t maxBytes, std::vector<unsigned char>* bytes);

  private:
    bool OpenItem(int index);

    struct Entry {
        uint64_t posInDirectory;
        uint64_t numOfFile;
    };
    void* m_unzip = nullptr;
    std::u16string m_base;
    // The folder UnzipItem made last for an item's file.
    std::string m_madeFolder;
    std::vector<ZipItem> m_items;
    std::vector<Entry> m_positions;
};

}  // namespace platform
