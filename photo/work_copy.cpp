#include "photo/work_copy.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "photo/file_replace.h"
#include "photo/photo_paths.h"

namespace {

bool IsPlainPathChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
           c == '.' || c == '_' || c == '+' || c == '-';
}

bool IsPlainPath(const std::string& path) {
    if (path.empty() || path.front() != '/') return false;
    for (char c : path) {
        if (!IsPlainPathChar(c)) return false;
    }
    return true;
}

constexpr char kFolderPrefix[] = "gts-photo-";
// Held locked by the folder's process while it runs: the lock goes with the process, however
// it ends, so a later start can tell a folder left behind from one in use.
constexpr char kOwnerFile[] = ".owner";

std::string WorkFolderBase() {
    const char* env = std::getenv("TMPDIR");
    std::string base = env && IsPlainPath(env) ? env : "/tmp";
    if (base.back() != '/') base += '/';
    return base;
}

class Folder {
  public:
    Folder() {
        std::string pattern = WorkFolderBase() + kFolderPrefix + "XXXXXX";
        // mkdtemp makes the folder with mode 0700.
        if (!mkdtemp(pattern.data())) return;
        m_path = pattern + '/';
        // The owner file gets its name only once it is locked, so no other start ever finds it
        // free while this process lives; without a lock the folder has no owner file and is
        // never taken for one left behind.
        const std::string making = m_path + kOwnerFile + ".new";
        m_owner = open(making.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (m_owner < 0) return;
        if (flock(m_owner, LOCK_EX | LOCK_NB) != 0 ||
            rename(making.c_str(), (m_path + kOwnerFile).c_str()) != 0) {
            unlink(making.c_str());
        }
    }
    ~Folder() {
        std::error_code ec;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
        if (m_owner >= 0) close(m_owner);
    }
    const std::string& Path() const { return m_path; }

  private:
    std::string m_path;
    int m_owner = -1;
};

// A work folder of this user whose owner file nobody holds locked: its process has ended.
bool IsLeftBehind(const std::string& folder) {
    struct stat st {};
    if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid()) {
        return false;
    }
    const int owner = open((folder + '/' + kOwnerFile).c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    // A folder without the file may be one that is being made right now.
    if (owner < 0) return false;
    const bool free = flock(owner, LOCK_EX | LOCK_NB) == 0;
    close(owner);
    return free;
}

// The extension of the file name with its dot, when it is letters and digits only.
std::string PlainExtension(const std::string& path) {
    const size_t dot = ExtensionDot(std::string_view(path));
    if (dot == std::string::npos) return {};
    const std::string ext = path.substr(dot);
    if (ext.size() < 2 || ext.size() > 8) return {};
    for (size_t i = 1; i < ext.size(); ++i) {
        const char c = ext[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) {
            return {};
        }
    }
    return ext;
}

}  // namespace

const std::string& PhotoWorkFolder() {
    static const Folder folder;
    return folder.Path();
}

int RemoveLeftPhotoWorkFolders() {
    const std::string base = WorkFolderBase();
    DIR* dir = opendir(base.c_str());
    if (!dir) return 0;
    std::vector<std::string> left;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() == sizeof(kFolderPrefix) - 1 + 6 && name.rfind(kFolderPrefix, 0) == 0 &&
            IsLeftBehind(base + name)) {
            left.push_back(base + name);
        }
    }
    closedir(dir);
    int removed = 0;
    for (const std::string& folder : left) {
        std::error_code ec;
        if (std::filesystem::remove_all(folder, ec) > 0 && !ec) ++removed;
    }
    return removed;
}

WorkCopy::~WorkCopy() {
    Remove();
}

WorkCopy& WorkCopy::operator=(WorkCopy&& other) noexcept {
    if (this != &other) {
        Remove();
        m_path = other.Release();
    }
    return *this;
}

bool WorkCopy::Make(const std::string& source) {
    Remove();
    const std::string& folder = PhotoWorkFolder();
    if (folder.empty()) return false;
    const std::string ext = PlainExtension(source);
    std::string path = folder + "JPEXXXXXX" + ext;
    const int fd = mkostemps(path.data(), static_cast<int>(ext.size()), O_CLOEXEC);
    if (fd < 0) return false;
    m_path = path;
    const bool copied = CopyFileContent(source, fd);
    if (close(fd) != 0 || !copied) {
        Remove();
        return false;
    }
    return true;
}

void WorkCopy::Remove() {
    if (m_path.empty()) return;
    unlink(m_path.c_str());
    unlink(BackupPath().c_str());
    m_path.clear();
}

std::string WorkCopy::Release() {
    std::string path;
    path.swap(m_path);
    return path;
}

std::string InsertBeforeExtension(const std::string& path, const std::string& text) {
    const size_t dot = ExtensionDot(std::string_view(path));
    if (dot == std::string::npos) return path + text;
    return path.substr(0, dot) + text + path.substr(dot);
}

bool CopyBackWorkCopy(WorkCopy& work, const std::string& destination) {
    const bool copied = ReplaceFileWithCopy(work.Path(), destination);
    work.Remove();
    return copied;
}
