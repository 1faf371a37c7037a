/*
 * Copies a tree depth first: a folder is made if missing, filled by one recursive call per entry,
 * and, if new, given its mode last; an entry that is not a folder goes to the library's copy.
 */
#include "base/folder_copy.h"

namespace fs = std::filesystem;

bool quvoCopyFolderTree(const fs::path& from, const fs::path& to, bool copySymlinks,
                        quvoFolderMode mode, std::error_code& ec) {
    // With copySymlinks a link to a folder does not count as a folder, so it is copied and not
    // entered.
    const fs::file_status status =
        copySymlinks ? fs::symlink_status(from, ec) : fs::status(from, ec);
    if (ec) return false;
    if (!fs::is_directory(status)) {
        fs::copy(from, to,
                 fs::copy_options::overwrite_existing |
                     (copySymlinks ? fs::copy_options::copy_symlinks : fs::copy_options::none),
                 ec);
        return !ec;
    }
    // Made with the default mode, which lets the owner write: the source's comes at the end.
    const bool made = fs::create_directory(to, ec);
    if (ec) return false;
    fs::directory_iterator entry(from, ec);
    for (; !ec && entry != fs::directory_iterator(); entry.increment(ec)) {
        if (!quvoCopyFolderTree(entry->path(), to / entry->path().filename(), copySymlinks, mode,
                                ec))
            return false;
    }
    // A failed step also ends the loop; ec tells that from the plain end.
    if (ec) return false;
    if (!made) return true;
    fs::perms perms = status.permissions();
    // A source mode of 0555 becomes 0755.
    if (mode == quvoFolderMode::kOwnerWritable) perms |= fs::perms::owner_all;
    fs::permissions(to, perms, fs::perm_options::replace, ec);
    return !ec;
}
