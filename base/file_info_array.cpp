#include "base/file_info_array.h"

#include <string>

namespace {

bool Cancelled(const std::atomic<bool>* cancel) {
    return cancel && cancel->load();
}

// Whether an entry already at a position is where the new one goes.
bool GoesBefore(const CFileInfo& existing, const CFileInfo& added, int order) {
    switch (order) {
        case CFileInfoArray::kSizeAscending:
            return existing.GetLength() >= added.GetLength();
        case CFileInfoArray::kSizeDescending:
            return existing.GetLength() <= added.GetLength();
        case CFileInfoArray::kPathAscending:
            return existing.GetFilePath().compare(added.GetFilePath()) >= 0;
        case CFileInfoArray::kPathDescending:
            return existing.GetFilePath().compare(added.GetFilePath()) <= 0;
        default:
            return false;
    }
}

}  // namespace

CFileInfoArray::CFileInfoArray() {
    m_items.reserve(50);
}

CFileInfoArray::~CFileInfoArray() = default;

int CFileInfoArray::AddFileInfo(const CFileInfo& info, int order) {
    size_t index = 0;
    while (index < m_items.size() && !GoesBefore(m_items[index], info, order)) ++index;
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(index), info);
    return static_cast<int>(index);
}

int CFileInfoArray::AddFile(const char16_t* path, int order) {
    CFileInfo info;
    if (!info.Create(path, 0)) return -1;
    return AddFileInfo(info, order);
}

int CFileInfoArray::AddDir(const char16_t* folder, const char16_t* mask, bool recurse, int order,
                           bool includeFolders, const std::atomic<bool>* cancel,
                           std::atomic<uint64_t>* counter) {
    std::u16string dir = folder ? folder : u"";
    if (dir.empty()) return 0;
    // Names are appended to the folder, so it must end in a separator.
    if (dir.back() != u'/') dir.push_back(u'/');
    std::vector<FolderId> listing;
    platform::FoundFile self;
    if (recurse && platform::StatFile(dir, self)) listing.push_back({self.device, self.inode});
    return AddDirBelow(std::move(dir), mask, recurse, order, includeFolders, cancel, counter,
                       listing);
}

int CFileInfoArray::AddDirBelow(std::u16string dir, const char16_t* mask, bool recurse, int order,
                                bool includeFolders, const std::atomic<bool>* cancel,
                                std::atomic<uint64_t>* counter, std::vector<FolderId>& listing) {
    int count = 0;
    auto add = [&](const platform::FoundFile& found) {
        CFileInfo info;
        info.CreateFromFind(found, dir.c_str(), 0);
        AddFileInfo(info, order);
        ++count;
        if (counter) counter->fetch_add(1);
    };
    // A link that leads back to a folder being listed is listed but not entered: entering it
    // would list that folder again, without end.
    auto beingListed = [&](const platform::FoundFile& found) {
        for (const FolderId& id : listing)
            if (id.device == found.device && id.inode == found.inode) return true;
        return false;
    };
    // Folders are found whatever the mask, files only through it. A listing that neither shows
    // nor enters folders has no use for them.
    if (includeFolders || recurse) {
        for (const auto& entry : platform::FindFiles(dir, u"*")) {
            if (entry.attributes & platform::kFileAttrDirectory) {
                if (includeFolders) add(entry);
                if (recurse && !beingListed(entry)) {
                    listing.push_back({entry.device, entry.inode});
                    count += AddDirBelow(dir + entry.name + u'/', mask, recurse, order,
                                         includeFolders, cancel, counter, listing);
                    listing.pop_back();
                }
            }
            if (Cancelled(cancel)) return count;
        }
    }
    for (const auto& entry : platform::FindFiles(dir, mask ? mask : u"")) {
        if (!(entry.attributes & platform::kFileAttrDirectory)) add(entry);
        if (Cancelled(cancel)) break;
    }
    return count;
}
