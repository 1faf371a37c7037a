/*
 * Keeps the list of a project sub-folder's entries and stages additions and removals until the
 * project is saved. Refresh fills the list from the saved folder; AddEntry and RemoveEntry then
 * change it, each entry's state telling which folder holds it. Save collects the changes, applies
 * them and lets Saved settle the states. The folders and the kind of entry must be set before
 * Refresh.
 */
#include "store/projects/image_grid_list.h"

#include <unordered_set>

#include "base/file_info.h"
#include "base/file_info_array.h"
#include "platform/text_case.h"
#include "store/projects/image_grid.h"
#include "store/projects/staged_file_ops.h"

namespace {

std::u16string Join(const std::u16string& folder, const std::u16string& name) {
    if (!folder.empty() && folder.back() == u'/') return folder + name;
    return folder + u'/' + name;
}

// Title and name both count, so "MAP" and "map.png" find the same file entry.
bool Matches(const ImageGridEntry& entry, const std::u16string& name) {
    return platform::EqualNoCase(entry.title, name) || platform::EqualNoCase(entry.name, name);
}

std::u16string Numbered(const std::u16string& text, int n) {
    const std::string digits = std::to_string(n);
    return text + std::u16string(digits.begin(), digits.end());
}

}  // namespace

// The dot is searched in the name part alone, so a dot in a folder name does no harm: "a.b/map"
// gives "map" and "". "map.old.png" splits into "map.old" and ".png".
void SplitFileName(const std::u16string& path, std::u16string* title, std::u16string* ext) {
    const size_t slash = path.rfind(u'/');
    const std::u16string name = slash == std::u16string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind(u'.');
    *title = dot == std::u16string::npos ? name : name.substr(0, dot);
    *ext = dot == std::u16string::npos ? u"" : name.substr(dot);
}

ImageGridList::ImageGridList() = default;
ImageGridList::~ImageGridList() = default;

void ImageGridList::SetSavedFolder(const std::u16string& folder) {
    m_savedFolder = folder;
    if (m_savedFolder.empty() || m_savedFolder.back() != u'/') m_savedFolder += u'/';
}

void ImageGridList::Refresh() {
    m_entries.clear();
    CFileInfoArray items;
    items.AddDir(m_savedFolder.c_str(), u"*", false, CFileInfoArray::kPathAscending, true);
    for (int i = 0; i < items.GetSize(); ++i) {
        const CFileInfo& item = items[i];
        if (item.IsDirectory() != m_folderEntries) continue;
        // The items come in ascending path order, so adding at the front leaves the last path
        // first.
        m_entries.push_front({item.GetFileName(), item.GetFileTitle(), ImageGridEntry::kUnchanged});
    }
}

std::u16string ImageGridList::AddEntry(const std::u16string& source) {
    std::u16string sourceTitle, ext;
    SplitFileName(source, &sourceTitle, &ext);
    // Every live title and name, upper-cased as EqualNoCase compares them, so that each numbered
    // candidate costs one look-up instead of a walk of the whole list.
    std::unordered_set<std::u16string> taken;
    for (const ImageGridEntry& entry : m_entries) {
        // A removed entry frees its name, so a picture can be removed and added again under the
        // same title before a save.
        if (entry.state == ImageGridEntry::kRemoved) continue;
        taken.insert(platform::UpperCased(entry.title));
        taken.insert(platform::UpperCased(entry.name));
    }
    std::u16string title = sourceTitle;
    int n = 0;
    while (taken.count(platform::UpperCased(title))) {
        // The plain title and the numbers 1 to 1000 are tried. Giving up here leaves list, disk
        // and modified flag untouched.
        if (++n > 1000) return u"";
        title = Numbered(sourceTitle, n);
    }
    const std::u16string fileName = title + ext;
    ImageGridEntry entry{m_folderEntries ? title : fileName, title, ImageGridEntry::kAdded};
    m_entries.push_front(entry);
    if (m_folderEntries) {
        // Makes just the folder; source gives only the title here, and the caller has to fill the
        // folder.
        CreateFolderIfMissing(Join(m_workingFolder, entry.name));
    } else {
        StagedCopy(source, Join(m_workingFolder, fileName));
    }
    m_modified = true;
    return title;
}

void ImageGridList::RemoveEntry(const std::u16string& name) {
    for (ImageGridEntry& entry : m_entries) {
        // Marked rather than erased, because ListChanges needs the name to delete the entry in the
        // saved folder.
        if (Matches(entry, name)) entry.state = ImageGridEntry::kRemoved;
    }
    m_modified = true;
}

std::u16string ImageGridList::GetEntryPath(const std::u16string& name) const {
    for (const ImageGridEntry& entry : m_entries) {
        if (entry.state == ImageGridEntry::kRemoved || !Matches(entry, name)) continue;
        return EntryPath(entry.state == ImageGridEntry::kAdded ? m_workingFolder : m_savedFolder,
                         entry);
    }
    return u"";
}

std::u16string ImageGridList::EntryPath(const std::u16string& folder, const ImageGridEntry& entry) {
    return Join(folder, entry.name);
}

void ImageGridList::Save() {
    if (!m_modified) return;
    StagedChanges changes;
    ListChanges(changes);
    StagedApply(changes);
    Saved();
}

// A removed entry is listed even when it was added and removed again without a save between, so
// its path may not exist in the saved folder.
void ImageGridList::ListChanges(StagedChanges& changes) const {
    for (const ImageGridEntry& entry : m_entries) {
        if (entry.state == ImageGridEntry::kRemoved) {
            changes.removed.push_back(EntryPath(m_savedFolder, entry));
        } else if (entry.state == ImageGridEntry::kAdded) {
            changes.written.emplace_back(EntryPath(m_workingFolder, entry),
                                         EntryPath(m_savedFolder, entry));
        }
    }
}

// Call it once the changes are applied: from here on GetEntryPath looks for the added entries in
// the saved folder. The removed ones must be dropped first, or resetting the states would bring
// them back.
void ImageGridList::Saved() {
    m_entries.remove_if(
        [](const ImageGridEntry& entry) { return entry.state == ImageGridEntry::kRemoved; });
    for (ImageGridEntry& entry : m_entries) entry.state = ImageGridEntry::kUnchanged;
    m_modified = false;
}

bool ImageGridList::CopyTo(const std::u16string& destination) const {
    for (const ImageGridEntry& entry : m_entries) {
        if (entry.state == ImageGridEntry::kRemoved) continue;
        const std::u16string& from =
            entry.state == ImageGridEntry::kAdded ? m_workingFolder : m_savedFolder;
        StagedCopy(EntryPath(from, entry), Join(destination, entry.name));
    }
    return true;
}
