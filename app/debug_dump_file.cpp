#include "app/debug_dump_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "app/cmd_registry.h"
#include "base/file_wrappers.h"

namespace {

// A lock held for as long as the returned descriptor stays open; -1 when the file cannot be
// opened or another program holds its lock. Opening does not empty the file.
int LockFile(const std::u16string& path) {
    const std::string native = quvoNativePath(path.c_str());
    if (native.empty()) return -1;
    const int fd = open(native.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return -1;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

CDebugDumpFile& CDebugDumpFile::Instance() {
    static CDebugDumpFile trace([] {
        const std::u16string folder = cmdRegistry_C::Instance().GetStateFolder();
        return folder.empty() ? folder : folder + u"debug.log";
    }());
    return trace;
}

CDebugDumpFile::CDebugDumpFile(const std::u16string& path) {
    if (path.empty()) return;
    m_lockFd = LockFile(path);
    if (m_lockFd < 0) return;
    if (!m_file.Open(path.c_str(), uniFile_C::kWrite, uniFile_C::kUtf16LE)) return;
    WriteLine(u">> Start debug dumping\n");
}

CDebugDumpFile::~CDebugDumpFile() {
    WriteLine(u">> End of debug dumping\n");
    m_file.CloseIfOpen();
    if (m_lockFd >= 0) close(m_lockFd);
}

void CDebugDumpFile::WriteLine(const char16_t* text) {
    if (!m_file.IsOpen() || !text) return;
    m_file.WriteChars(text, static_cast<int>(std::char_traits<char16_t>::length(text)));
    m_file.Flush();
}

void DebugTraceCallback(const char16_t* text) {
    CDebugDumpFile::Instance().WriteLine(text);
}
