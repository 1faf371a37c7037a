/*
 * Saves through a journal folder inside the project. Carry takes the folder lock, settles any
 * earlier save with RecoverLocked, then runs Stage (copy), Commit (write the list) and Apply (move
 * into place). Recover takes the same lock and hands a list it can read to the same Apply. A
 * readable "changes" file is what decides between finishing a save and dropping it, so the syncs
 * between the steps must keep their order.
 */
#include "store/projects/project_save_journal.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <system_error>

#include "base/file_wrappers.h"
#include "base/folder_copy.h"
#include "platform/folder_lock.h"
#include "platform/utf16.h"
#include "store/projects/project_trace.h"

namespace fs = std::filesystem;

namespace {

constexpr char kJournalFolder[] = ".saving";
constexpr char kList[] = "changes";
// The list is written under this name and renamed when complete; ReadList opens only "changes", so
// it does not see a half-written list.
constexpr char kListPart[] = "changes.part";
// The list: one record a change, a letter (removed or written) and the relative path, each
// record ended by a NUL, which no path holds.
constexpr char kRemoved = 'R';
constexpr char kWritten = 'W';

// An empty path for a text that cannot name a file exactly (see quvoNativePath).
fs::path Native(const std::u16string& path) {
    return fs::path(quvoNativePath(path.c_str()));
}

// Owns one file descriptor and closes it at the end of the scope. It cannot be copied, as a second
// close could hit a number already in use again. Get() is negative when the open failed, which
// callers must test.
class Descriptor {
  public:
    Descriptor(const fs::path& path, int flags, mode_t mode = 0)
        : m_fd(open(path.c_str(), flags | O_CLOEXEC, mode)) {}
    ~Descriptor() {
        if (m_fd >= 0) close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return m_fd; }

  private:
    int m_fd;
};

// Everything written to the folder's file system so far reaches the disk: the data and the
// folder entries of every file a step made, however many.
bool SyncFileSystem(const fs::path& folder) {
    const Descriptor fd(folder, O_RDONLY | O_DIRECTORY);
    return fd.Get() >= 0 && syncfs(fd.Get()) == 0;
}

// Makes the folder's own entries durable, such as a rename inside it, which syncing the file alone
// does not promise.
bool SyncFolder(const fs::path& folder) {
    const Descriptor fd(folder, O_RDONLY | O_DIRECTORY);
    return fd.Get() >= 0 && fsync(fd.Get()) == 0;
}

bool WriteSynced(const fs::path& path, const std::string& bytes) {
    const Descriptor fd(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd.Get() < 0) return false;
    // write may take fewer bytes than asked, so the loop goes on from done. An empty text skips it
    // and still leaves a synced, empty file.
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = write(fd.Get(), bytes.data() + done, bytes.size() - done);
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return fsync(fd.Get()) == 0;
}

bool Exists(const fs::path& path) {
    std::error_code ec;
    // symlink_status does not follow links, so a link with a missing target still counts as
    // existing.
    return fs::exists(fs::symlink_status(path, ec));
}

}  // namespace

ProjectSaveJournal::ProjectSaveJournal(const std::u16string& projectFolder)
    : m_project(Native(projectFolder).lexically_normal()) {
    // "/w/p/" stays as it is when normalized and has an empty filename; parent_path turns it into
    // "/w/p".
    if (!m_project.empty() && m_project.filename().empty()) m_project = m_project.parent_path();
    if (!m_project.empty()) m_journal = m_project / kJournalFolder;
}

bool ProjectSaveJournal::Recover() {
    if (m_project.empty() || !Exists(m_journal)) return true;
    platform::FolderLock lock;
    if (!lock.Lock(platform::FromUtf8(m_project.string()))) return false;
    return RecoverLocked();
}

bool ProjectSaveJournal::RecoverLocked() {
    // Looked up again under the lock, because another program may have finished the recovery since
    // Recover's first look.
    if (!Exists(m_journal)) return true;
    std::vector<Change> list;
    if (ReadList(list)) return Apply(list);
    // Stopped before it counted: the project stands as it was saved before.
    Drop();
    return !Exists(m_journal);
}

bool ProjectSaveJournal::Carry(const StagedChanges& changes) {
    if (m_project.empty()) return false;
    platform::FolderLock lock;
    if (!lock.Lock(platform::FromUtf8(m_project.string())) || !RecoverLocked()) return false;
    std::vector<Change> list;
    if (!Stage(changes, list) || !Commit(list)) {
        // The project's own files are untouched until Apply, so dropping the journal here leaves
        // the last saved state.
        Drop();
        return false;
    }
    return Apply(list);
}

// Turns a full path into one below the project: for "/w/p", "/w/p/icon/" gives "icon", while
// "/w/q/a" gives "../q/a" and is refused. The project folder itself (".") is refused too, since a
// removal would delete all of it, and so is the journal.
bool ProjectSaveJournal::Relative(const std::u16string& path, fs::path* relative) const {
    const fs::path native = Native(path);
    if (native.empty()) return false;
    *relative = native.lexically_normal().lexically_relative(m_project);
    if (!relative->empty() && relative->filename().empty()) *relative = relative->parent_path();
    return !relative->empty() && *relative != "." && *relative->begin() != ".." &&
           *relative->begin() != kJournalFolder;
}

bool ProjectSaveJournal::Stage(const StagedChanges& changes, std::vector<Change>& list) {
    std::error_code ec;
    // create_directory also returns false when the folder already exists, so an earlier journal
    // must be settled before staging.
    if (!fs::create_directory(m_journal, ec)) return false;
    for (const std::u16string& path : changes.removed) {
        fs::path relative;
        if (!Relative(path, &relative)) return false;
        list.push_back({true, relative});
    }
    for (const auto& [from, to] : changes.written) {
        fs::path relative;
        if (!Relative(to, &relative)) return false;
        const fs::path source = Native(from);
        // A skipped source gets no record either, so its target in the project stays as it is.
        if (source.empty() || !Exists(source)) continue;
        PrjTrace(u"SaveStage");
        // The copy mirrors the target's place, "icon/a" as ".saving/icon/a", so Apply finds both
        // ends from the one relative path.
        const fs::path staged = m_journal / relative;
        fs::create_directories(staged.parent_path(), ec);
        if (fs::is_directory(source, ec)) {
            quvoCopyFolderTree(source, staged, false, quvoFolderMode::kOwnerWritable, ec);
        } else {
            fs::copy_file(source, staged, ec);
        }
        if (ec) return false;
        list.push_back({false, relative});
    }
    PrjTrace(u"SaveSync");
    // The copies must be on disk before Commit, or a list could survive a power cut that its files
    // did not.
    return SyncFileSystem(m_journal);
}

bool ProjectSaveJournal::Commit(const std::vector<Change>& list) {
    PrjTrace(u"SaveCommit");
    std::string bytes;
    for (const Change& change : list) {
        // Removing "icon/a" becomes 8 bytes: 'R', the six of the path and the NUL.
        bytes += change.remove ? kRemoved : kWritten;
        bytes += change.relative.string();
        bytes += '\0';
    }
    std::error_code ec;
    if (!WriteSynced(m_journal / kListPart, bytes)) return false;
    fs::rename(m_journal / kListPart, m_journal / kList, ec);
    return !ec && SyncFolder(m_journal);
}

bool ProjectSaveJournal::ReadList(std::vector<Change>& list) const {
    std::ifstream in(m_journal / kList, std::ios::binary);
    if (!in) return false;
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    for (size_t at = 0; at < bytes.size();) {
        const size_t end = bytes.find('\0', at);
        // A missing last NUL means a cut-off list, and a length below 2 a letter without a path,
        // which would make the project folder itself the target. Either rejects the whole list.
        if (end == std::string::npos || end - at < 2) return false;
        const char kind = bytes[at];
        if (kind != kRemoved && kind != kWritten) return false;
        list.push_back({kind == kRemoved, fs::path(bytes.substr(at + 1, end - at - 1))});
        at = end + 1;
    }
    return true;
}

// Each change can be taken again after a stop: a removal finds nothing the second time, and a
// write whose staged copy is gone was moved already.
bool ProjectSaveJournal::Apply(const std::vector<Change>& list) {
    bool ok = true;
    for (const Change& change : list) {
        PrjTrace(u"SaveApply");
        std::error_code ec;
        const fs::path target = m_project / change.relative;
        if (change.remove) {
            fs::remove_all(target, ec);
            // A failure does not end the loop: the other changes are still tried, and the journal
            // stays for the next recovery.
            ok = ok && !ec;
            continue;
        }
        const fs::path staged = m_journal / change.relative;
        if (!Exists(staged)) continue;
        // A rename replaces a file in one step, but not a folder.
        if (fs::is_directory(staged, ec) || fs::is_directory(target, ec))
            fs::remove_all(target, ec);
        fs::create_directories(target.parent_path(), ec);
        // Errors of the preparing steps are discarded; if one of them matters, the rename fails
        // and reports it.
        ec.clear();
        fs::rename(staged, target, ec);
        ok = ok && !ec;
    }
    if (!ok) return false;
    PrjTrace(u"SaveSync");
    // The moves must be on disk before the journal goes, or a power cut could lose both.
    if (!SyncFileSystem(m_project)) return false;
    PrjTrace(u"SaveClean");
    Drop();
    return !Exists(m_journal) && SyncFolder(m_project);
}

void ProjectSaveJournal::Drop() {
    std::error_code ec;
    // Errors are ignored here; RecoverLocked and Apply check afterwards whether the folder is
    // gone.
    fs::remove_all(m_journal, ec);
}
