#include "platform/file_find.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/text_case.h"
#include "platform/utf16.h"

namespace platform {
namespace {

// The entry at path, taken from folder dirFd when path is relative (AT_FDCWD: the working
// folder). name is what the entry is called in the listing.
bool StatAt(int dirFd, const char* path, std::u16string name, std::string nativeName,
            FoundFile& info) {
    struct stat st;
    // A dangling symbolic link is still an entry; it is described by the link itself.
    if (fstatat(dirFd, path, &st, 0) != 0 && fstatat(dirFd, path, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    info.name = std::move(name);
    info.nativeName = std::move(nativeName);
    info.attributes = 0;
    info.size = 0;
    info.device = static_cast<uint64_t>(st.st_dev);
    info.inode = static_cast<uint64_t>(st.st_ino);
    if (S_ISDIR(st.st_mode)) {
        info.attributes |= kFileAttrDirectory;
    } else {
        info.size = static_cast<uint64_t>(st.st_size);
    }
    if (!(st.st_mode & S_IWUSR)) info.attributes |= kFileAttrReadOnly;
    if (!info.name.empty() && info.name[0] == u'.') info.attributes |= kFileAttrHidden;
    if (info.attributes == 0) info.attributes = kFileAttrNormal;
    return true;
}

bool StatUtf8(const std::string& path, std::string nativeName, FoundFile& info) {
    std::u16string name = FromUtf8(nativeName);
    return StatAt(AT_FDCWD, path.c_str(), std::move(name), std::move(nativeName), info);
}

// Sorts the entries by their names without case, then as they are (the order UpperCased gives),
// each name upper-cased once rather than in every comparison: a folder of many thousand
// entries compares each name some thirty times.
void SortByName(std::vector<FoundFile>& found) {
    std::vector<std::u16string> keys(found.size());
    for (size_t i = 0; i < found.size(); ++i) {
        keys[i] = found[i].name;
        for (char16_t& unit : keys[i]) unit = UpperUnit(unit);
    }
    std::vector<size_t> order(found.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const int c = keys[a].compare(keys[b]);
        return c != 0 ? c < 0 : found[a].name < found[b].name;
    });
    std::vector<FoundFile> sorted;
    sorted.reserve(found.size());
    for (size_t i : order) sorted.push_back(std::move(found[i]));
    found = std::move(sorted);
}

bool MatchFrom(std::u16string_view name, std::u16string_view mask) {
    // Iterative match with one backtrack point: the last '*' seen.
    size_t n = 0, m = 0, starMask = std::u16string_view::npos, starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == u'*') {
            starMask = m++;
            starName = n;
        } else if (m < mask.size() &&
                   (mask[m] == u'?' || UpperUnit(mask[m]) == UpperUnit(name[n]))) {
            ++m;
            ++n;
        } else if (starMask != std::u16string_view::npos) {
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == u'*') ++m;
    return m == mask.size();
}

}  // namespace

bool HasWildcards(std::u16string_view text) {
    return text.find_first_of(u"*?") != std::u16string_view::npos;
}

bool MatchesMask(std::u16string_view name, std::u16string_view mask) {
    if (mask == u"*.*") return true;
    return MatchFrom(name, mask);
}

std::vector<FoundFile> FindFiles(std::u16string_view folder, std::u16string_view mask) {
    std::vector<FoundFile> found;
    std::string dir = ToUtf8(folder);
    if (dir.empty()) dir = ".";
    std::unique_ptr<DIR, int (*)(DIR*)> handle(opendir(dir.c_str()), closedir);
    if (!handle) return found;
    // Entries are looked up within the open folder, not by their whole path again.
    const int dirFd = dirfd(handle.get());
    while (dirent* entry = readdir(handle.get())) {
        const char* name8 = entry->d_name;
        if (std::strcmp(name8, ".") == 0 || std::strcmp(name8, "..") == 0) continue;
        std::u16string name = FromUtf8(name8);
        if (!MatchesMask(name, mask)) continue;
        FoundFile info;
        if (StatAt(dirFd, name8, std::move(name), name8, info)) found.push_back(std::move(info));
    }
    SortByName(found);
    return found;
}

std::vector<FoundFile> FindMatches(std::u16string_view pattern, std::u16string* folder) {
    size_t slash = pattern.rfind(u'/');
    std::u16string_view dir =
        slash == std::u16string_view::npos ? std::u16string_view() : pattern.substr(0, slash + 1);
    std::u16string_view last = pattern.substr(dir.size());
    if (folder) folder->assign(dir);
    if (last.empty()) return {};
    if (HasWildcards(last)) return FindFiles(dir, last);
    FoundFile info;
    if (!StatUtf8(ToUtf8(pattern), ToUtf8(last), info)) return {};
    return {info};
}

bool StatFile(std::u16string_view path, FoundFile& info) {
    size_t slash = path.rfind(u'/');
    std::u16string_view name = slash == std::u16string_view::npos ? path : path.substr(slash + 1);
    return StatUtf8(ToUtf8(path), ToUtf8(name), info);
}

}  // namespace platform
