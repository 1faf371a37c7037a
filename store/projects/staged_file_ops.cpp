/*
 * Carries out file operations on single exact paths through std::filesystem. Each function first
 * converts its paths with Native and gives false if one cannot be named; failures come back as
 * error codes turned into a bool. StagedApply runs a whole set of changes and goes on past entries
 * that fail.
 */
#include "store/projects/staged_file_ops.h"

#include <filesystem>
#include <system_error>

#include "base/file_wrappers.h"
#include "base/folder_copy.h"

namespace fs = std::filesystem;

namespace {

// Empty for a path that cannot be named exactly (see quvoNativePath).
bool Native(const std::u16string& path, fs::path* out) {
    // Trailing slashes are dropped, "a/b//" becoming "a/b", because a slash after a link makes the
    // system follow it; a lone "/" stays.
    std::string native = quvoNativePath(path.c_str());
    while (native.size() > 1 && native.back() == '/') native.pop_back();
    if (native.empty()) return false;
    *out = fs::path(native);
    return true;
}

}  // namespace

bool StagedCopy(const std::u16string& from, const std::u16string& to) {
    fs::path source, target;
    if (!Native(from, &source) || !Native(to, &target)) return false;
    std::error_code ec;
    // A missing source is no directory, so it takes the file branch, where copy_file sets the
    // error.
    if (fs::is_directory(source, ec)) {
        quvoCopyFolderTree(source, target, false, quvoFolderMode::kOwnerWritable, ec);
    } else {
        fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec);
    }
    return !ec;
}

bool StagedDelete(const std::u16string& path) {
    fs::path target;
    if (!Native(path, &target)) return false;
    std::error_code ec;
    const auto removed = fs::remove_all(target, ec);
    // remove_all reports a missing path as 0 removed without an error, so deleting nothing gives
    // false.
    return !ec && removed != static_cast<std::uintmax_t>(-1) && removed > 0;
}

bool StagedMove(const std::u16string& from, const std::u16string& to) {
    fs::path source, target;
    if (!Native(from, &source) || !Native(to, &target)) return false;
    std::error_code ec;
    // The link itself is looked at, so even a dangling link blocks the move; rename alone could
    // replace an existing file.
    if (fs::exists(fs::symlink_status(target, ec))) return false;
    fs::rename(source, target, ec);
    return !ec;
}

bool StagedExists(const std::u16string& path) {
    fs::path target;
    if (!Native(path, &target)) return false;
    std::error_code ec;
    return fs::exists(fs::symlink_status(target, ec));
}

void StagedApply(const StagedChanges& changes) {
    for (const std::u16string& path : changes.removed) StagedDelete(path);
    for (const auto& [from, to] : changes.written) StagedCopy(from, to);
}
