// A list of CFileInfo entries, filled from a folder listing and kept in a chosen order.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "base/file_info.h"

class CFileInfoArray {
  public:
    // Order codes of AddFileInfo; any other code appends.
    static constexpr int kSizeAscending = 2;
    static constexpr int kSizeDescending = 3;
    static constexpr int kPathAscending = 4;  // paths compared with case
    static constexpr int kPathDescending = 5;

    CFileInfoArray();
    virtual ~CFileInfoArray();

    // Lists folder: its files that match mask ('*' and '?' wildcards, letters without case)
    // and, with includeFolders, its subfolders (whatever the mask); with recurse, the same in
    // every subfolder. cancel is polled after every entry; counter grows by one per entry
    // found. The entries go where AddFileInfo would put them, one after the other. Returns the
    // number of entries added.
    int AddDir(const char16_t* folder, const char16_t* mask, bool recurse, int order,
               bool includeFolders, const std::atomic<bool>* cancel = nullptr,
               std::atomic<uint64_t>* counter = nullptr);
    // Inserts the entry before the first one that does not come before it in the order (so
    // equal keys put the new entry first); returns its index.
    virtual int AddFileInfo(const CFileInfo& info, int order);
    // Looks the path up and inserts what it finds; -1 when nothing is found.
    int AddFile(const char16_t* path, int order);

    int GetSize() const { return static_cast<int>(m_items.size()); }
    const CFileInfo& GetAt(int index) const { return m_items[static_cast<size_t>(index)]; }
    const CFileInfo& operator[](int index) const { return GetAt(index); }
    void RemoveAll() { m_items.clear(); }

  private:
    // What a folder is on disk, so that a link back to one being listed is recognised.
    struct FolderId {
        uint64_t device;
        uint64_t inode;
    };
    // AddDir below the folders being listed (outermost first): what it finds is added to found,
    // in the order found.
    int AddDirBelow(std::u16string dir, const char16_t* mask, bool recurse, bool includeFolders,
                    const std::atomic<bool>* cancel, std::atomic<uint64_t>* counter,
                    std::vector<FolderId>& listing, std::vector<CFileInfo>& found);
    // Puts the entries in where AddFileInfo, called for each in turn, would put them; in
    // n log n time when the array is in the order already.
    void AddAll(std::vector<CFileInfo> added, int order);

    std::vector<CFileInfo> m_items;
};
