#include "photo/work_copy.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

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

class Folder {
  public:
    Folder() {
        const char* env = std::getenv("TMPDIR");
        std::string base = env && IsPlainPath(env) ? env : "/tmp";
        if (base.back() != '/') base += '/';
        std::string pattern = base + "gts-photo-XXXXXX";
        // mkdtemp makes the folder with mode 0700.
        if (mkdtemp(pattern.data())) m_path = pattern + '/';
    }
    ~Folder() {
        std::error_code ec;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
    }
    const std::string& Path() const { return m_path; }

  private:
    std::string m_path;
};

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
