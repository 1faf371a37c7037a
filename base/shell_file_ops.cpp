#include "base/shell_file_ops.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <system_error>
#include <vector>

#include "base/file_wrappers.h"
#include "base/folder_copy.h"
#include "platform/file_find.h"
#include "platform/last_error.h"
#include "platform/text_case.h"
#include "platform/utf16.h"

namespace fs = std::filesystem;

namespace {

bool Fail(int error) {
    platform::SetLastError(static_cast<uint32_t>(error));
    return false;
}

bool Fail(const std::error_code& ec) {
    return Fail(ec.value() ? ec.value() : EIO);
}

// The path as given when it can be acted on whole; see the header for why others are refused.
bool Usable(const char16_t* path, std::u16string& out) {
    out = path ? path : u"";
    if (out.empty()) return Fail(EINVAL);
    if (out.size() > kShellPathLimit) return Fail(ENAMETOOLONG);
    if (quvoNativePath(out.c_str()).empty()) return Fail(EILSEQ);
    return true;
}

fs::path FsPath(const std::u16string& path) {
    return fs::path(quvoNativePath(path.c_str()));
}

// The entry found in folder, by the name the file system gave it.
fs::path FoundPath(const std::u16string& folder, const platform::FoundFile& found) {
    return fs::path(quvoNativePath(folder.c_str()) + found.nativeName);
}

std::u16string WithoutTrailingSlash(std::u16string path) {
    while (path.size() > 1 && path.back() == u'/') path.pop_back();
    return path;
}

// Empty when it cannot be read or has no exact UTF-16 form (a name that is not UTF-8): a path
// built on a lookalike would name another folder.
std::u16string CurrentFolder() {
    char buf[PATH_MAX];
    if (!getcwd(buf, sizeof buf)) return {};
    std::u16string folder = platform::FromUtf8(buf);
    return platform::ToUtf8(folder) == buf ? folder : std::u16string();
}

// A copy or move whose target lies in its own source would never end.
bool TargetInsideSource(const fs::path& source, const fs::path& target) {
    std::error_code ec;
    fs::path src = fs::weakly_canonical(source, ec);
    if (ec) return false;
    fs::path dst = fs::weakly_canonical(target, ec);
    if (ec) return false;
    auto s = src.lexically_normal().generic_string();
    auto d = dst.lexically_normal().generic_string();
    return d == s || (d.size() > s.size() && d.compare(0, s.size(), s) == 0 && d[s.size()] == '/');
}

enum class Action { Copy, Move };

// A copy's folders are the user's to fill; a move keeps them as they were.
bool CopyTree(const fs::path& from, const fs::path& to, quvoFolderMode mode) {
    std::error_code ec;
    if (fs::is_directory(from, ec)) {
        quvoCopyFolderTree(from, to, true, mode, ec);
    } else {
        fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    }
    return ec ? Fail(ec) : true;
}

bool MoveEntry(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (!ec) return true;
    // Another file system, or a folder that is there already: copy (merging), then delete.
    if (ec != std::errc::cross_device_link && ec != std::errc::directory_not_empty &&
        ec != std::errc::file_exists)
        return Fail(ec);
    if (!CopyTree(from, to, quvoFolderMode::kAsSource)) return false;
    fs::remove_all(from, ec);
    return ec ? Fail(ec) : true;
}

// Copies or moves what pattern matches: into to when it is a folder (or several entries or a
// wildcard pattern need one), else as to.
bool Transfer(const std::u16string& pattern, const std::u16string& target, bool filesOnly,
              Action action) {
    std::u16string folder;
    std::vector<platform::FoundFile> found = platform::FindMatches(pattern, &folder);
    std::vector<platform::FoundFile> sources;
    for (auto& f : found) {
        if (!filesOnly || !(f.attributes & platform::kFileAttrDirectory))
            sources.push_back(std::move(f));
    }
    if (sources.empty()) return Fail(ENOENT);
    std::error_code ec;
    fs::path to = FsPath(WithoutTrailingSlash(target));
    bool intoFolder = fs::is_directory(to, ec) || target.back() == u'/' || sources.size() > 1 ||
                      platform::HasWildcards(std::u16string_view(pattern).substr(folder.size()));
    if (intoFolder) {
        fs::create_directories(to, ec);
        if (ec) return Fail(ec);
    }
    for (const auto& source : sources) {
        fs::path from = FoundPath(folder, source);
        fs::path dest = intoFolder ? to / source.nativeName : to;
        if (TargetInsideSource(from, dest)) return Fail(EINVAL);
        if (dest.has_parent_path()) fs::create_directories(dest.parent_path(), ec);
        bool done = action == Action::Copy ? CopyTree(from, dest, quvoFolderMode::kOwnerWritable)
                                           : MoveEntry(from, dest);
        if (!done) return false;
    }
    return true;
}

bool Remove(const std::u16string& pattern, bool filesOnly) {
    std::u16string folder;
    std::vector<platform::FoundFile> found = platform::FindMatches(pattern, &folder);
    bool any = false;
    for (const auto& f : found) {
        bool isFolder = (f.attributes & platform::kFileAttrDirectory) != 0;
        if (filesOnly && isFolder) continue;
        any = true;
        std::error_code ec;
        fs::path path = FoundPath(folder, f);
        if (isFolder)
            fs::remove_all(path, ec);
        else
            fs::remove(path, ec);
        if (ec) return Fail(ec);
    }
    return any ? true : Fail(ENOENT);
}

// The files-only operations refuse a source that names folders alone.
bool NamesOnlyFolders(const std::u16string& pattern) {
    if (quvoPatternHasFiles(pattern.c_str()) != 1) return false;
    platform::SetLastError(kErrorOnlyFolders);
    return true;
}

// A folder about to go must not hold the current folder: walk up until it lies inside the
// current folder, or the walk cannot go higher.
void LeaveFolder(const std::u16string& absolute) {
    for (std::u16string cwd = CurrentFolder();
         !cwd.empty() && !quvoPathIsInside(cwd.c_str(), absolute.c_str()); cwd = CurrentFolder()) {
        if (!quvoCwdToParent()) break;
    }
}

// The path made absolute against the current folder, so that moving the current folder
// cannot change what it names.
std::u16string Absolute(const std::u16string& path) {
    if (path[0] == u'/') return path;
    std::u16string cwd = CurrentFolder();
    if (cwd.empty()) return path;
    return cwd == u"/" ? cwd + path : cwd + u'/' + path;
}

}  // namespace

bool quvoCopyFiles(const char16_t* fromPattern, const char16_t* to, bool /*quiet*/) {
    std::u16string from, target;
    if (!Usable(fromPattern, from) || !Usable(to, target)) return false;
    if (NamesOnlyFolders(from)) return false;
    return Transfer(from, target, true, Action::Copy);
}

bool quvoDeleteFiles(const char16_t* pattern, bool /*quiet*/) {
    std::u16string path;
    if (!Usable(pattern, path)) return false;
    if (NamesOnlyFolders(path)) return false;
    return Remove(path, true);
}

bool quvoRenameFiles(const char16_t* from, const char16_t* to, bool /*quiet*/) {
    std::u16string source, target;
    if (!Usable(from, source) || !Usable(to, target)) return false;
    if (NamesOnlyFolders(source)) return false;
    std::u16string folder;
    std::vector<platform::FoundFile> found = platform::FindMatches(source, &folder);
    if (found.size() != 1) return Fail(found.empty() ? ENOENT : EINVAL);
    std::error_code ec;
    fs::path dest = FsPath(target);
    if (fs::is_directory(dest, ec)) return Fail(EISDIR);
    return MoveEntry(FoundPath(folder, found.front()), dest);
}

bool quvoCopyFolder(const char16_t* from, const char16_t* to, bool /*quiet*/) {
    std::u16string source, target;
    if (!Usable(from, source) || !Usable(to, target)) return false;
    return Transfer(WithoutTrailingSlash(source), target, false, Action::Copy);
}

bool quvoDeleteFolder(const char16_t* folder, bool /*quiet*/) {
    std::u16string path;
    if (!Usable(folder, path)) return false;
    path = Absolute(WithoutTrailingSlash(path));
    LeaveFolder(path);
    return Remove(path, false);
}

bool quvoMoveFolder(const char16_t* from, const char16_t* to, bool /*quiet*/) {
    std::u16string source, target;
    if (!Usable(from, source) || !Usable(to, target)) return false;
    source = Absolute(WithoutTrailingSlash(source));
    target = Absolute(target);
    LeaveFolder(source);
    return Transfer(source, target, false, Action::Move);
}

int quvoPatternHasFiles(const char16_t* pattern) {
    std::vector<platform::FoundFile> found =
        platform::FindMatches(pattern ? pattern : u"", nullptr);
    if (found.empty()) return 0;
    for (const auto& f : found) {
        if (!(f.attributes & platform::kFileAttrDirectory)) return 2;
    }
    return 1;
}

bool quvoCwdToParent(std::u16string* buffer) {
    std::u16string cwd = CurrentFolder();
    if (cwd.empty() || quvoIsDriveRoot(cwd.c_str())) return false;
    std::u16string parent = cwd.substr(0, cwd.rfind(u'/'));
    if (buffer) *buffer = parent;
    // The parent of a folder directly below the root is the root: the walk ends there.
    if (parent.empty()) return false;
    if (chdir(quvoNativePath(parent.c_str()).c_str()) != 0) return Fail(errno);
    return CurrentFolder() == parent;
}

bool quvoPathIsInside(const char16_t* folder, const char16_t* path) {
    std::u16string_view f(folder ? folder : u""), p(path ? path : u"");
    return p.size() > f.size() + 1 && p[f.size()] == u'/' &&
           platform::EqualNoCase(p.substr(0, f.size()), f);
}

char16_t quvoIsDriveRoot(const char16_t* path) {
    std::u16string_view p(path ? path : u"");
    if (p == u"/") return u'/';
    bool letter =
        p.size() >= 2 && ((p[0] >= u'A' && p[0] <= u'Z') || (p[0] >= u'a' && p[0] <= u'z'));
    if (!letter || p[1] != u':') return 0;
    if (p.size() == 2 || (p.size() == 3 && p[2] == u'\\')) return p[0];
    return 0;
}
