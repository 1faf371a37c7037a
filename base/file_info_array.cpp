#include "base/file_info_array.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace {

bool Cancelled(const std::atomic<bool>* cancel) {
    return cancel && cancel->load();
}

bool IsSortOrder(int order) {
    return order >= CFileInfoArray::kSizeAscending && order <= CFileInfoArray::kPathDescending;
}

// Whether a comes strictly before b in the order (a sort order).
bool ComesBefore(const CFileInfo& a, const CFileInfo& b, int order) {
    switch (order) {
        case CFileInfoArray::kSizeAscending:
            return a.GetLength() < b.GetLength();
        case CFileInfoArray::kSizeDescending:
            return a.GetLength() > b.GetLength();
        case CFileInfoArray::kPathAscending:
            return a.GetFilePath().compare(b.GetFilePath()) < 0;
        default:
            return a.GetFilePath().compare(b.GetFilePath()) > 0;
    }
}

// Whether an entry already at a position is where the new one goes.
bool GoesBefore(const CFileInfo& existing, const CFileInfo& added, int order) {
    return IsSortOrder(order) && !ComesBefore(existing, added, order);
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

void CFileInfoArray::AddAll(std::vector<CFileInfo> added, int order) {
    const auto before = [order](const CFileInfo& a, const CFileInfo& b) {
        return ComesBefore(a, b, order);
    };
    if (!IsSortOrder(order)) {
        m_items.insert(m_items.end(), std::make_move_iterator(added.begin()),
                       std::make_move_iterator(added.end()));
        return;
    }
    // Entries put in by other orders leave the array unsorted; there only one insertion after
    // the other places them where AddFileInfo does.
    if (!std::is_sorted(m_items.begin(), m_items.end(), before)) {
        for (const CFileInfo& info : added) AddFileInfo(info, order);
        return;
    }
    // One after the other, each goes before the entries of an equal key: among equal keys the
    // last added comes first, and the entries that were there come last.
    std::reverse(added.begin(), added.end());
    std::stable_sort(added.begin(), added.end(), before);
    std::vector<CFileInfo> merged;
    merged.reserve(m_items.size() + added.size());
    std::merge(std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()),
               std::make_move_iterator(m_items.begin()), std::make_move_iterator(m_items.end()),
               std::back_inserter(merged), before);
    m_items = std::move(merged);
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
    // Put in at once: one insertion after the other takes quadratic time in a large folder.
    std::vector<CFileInfo> found;
    const int count =
        AddDirBelow(std::move(dir), mask, recurse, includeFolders, cancel, counter, listing, found);
    AddAll(std::move(found), order);
    return count;
}

int CFileInfoArray::AddDirBelow(std::u16string dir, const char16_t* mask, bool recurse,
                                bool includeFolders, const std::atomic<bool>* cancel,
                                std::atomic<uint64_t>* counter, std::vector<FolderId>& listing,
                                std::vector<CFileInfo>& found) {
    int count = 0;
    auto add = [&](const platform::FoundFile& entry) {
        CFileInfo info;
        info.CreateFromFind(entry, dir.c_str(), 0);
        found.push_back(std::move(info));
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
                    count += AddDirBelow(dir + entry.name + u'/', mask, recurse, includeFolders,
                                         cancel, counter, listing, found);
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
