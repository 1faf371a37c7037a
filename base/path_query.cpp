/*
 * Answers questions about one stored path. Kind and size come from a new stat at each call, so
 * they follow changes on disk, while the name and folder parts are cut from the text alone and
 * need no existing file. Both parts are split at the position LastSeparator finds.
 */
#include "base/path_query.h"

#include <sys/stat.h>

#include <cstring>
#include <string>

#include "base/file_wrappers.h"
#include "base/memory_alloc.h"

namespace {

char16_t g_partBuffer[quvoPath_C::kBufferUnits];

bool Status(const char16_t* path, struct stat& st) {
    const std::string native = quvoNativePath(path);
    return !native.empty() && stat(native.c_str(), &st) == 0;
}

const char16_t* ToSharedBuffer(const char16_t* from, size_t n) {
    // The longest part that fits is 511 units, leaving one for the terminator.
    if (n + 1 > static_cast<size_t>(quvoPath_C::kBufferUnits)) return nullptr;
    std::memcpy(g_partBuffer, from, n * sizeof(char16_t));
    g_partBuffer[n] = 0;
    return g_partBuffer;
}

}  // namespace

quvoPath_C::quvoPath_C(const char16_t* path, char16_t separator)
    : m_separator(separator), m_path(nullptr) {
    if (!path) return;
    const size_t bytes = (std::char_traits<char16_t>::length(path) + 1) * sizeof(char16_t);
    // If this fails, m_path stays null and the object behaves as if built from a null path.
    m_path = static_cast<char16_t*>(quvoMalloc(bytes, false));
    if (m_path) std::memcpy(m_path, path, bytes);
}

quvoPath_C::~quvoPath_C() {
    quvoFree(m_path);
}

bool quvoPath_C::IsDirectory() const {
    struct stat st;
    return Status(m_path, st) && S_ISDIR(st.st_mode);
}

bool quvoPath_C::IsFile() const {
    struct stat st;
    return Status(m_path, st) && !S_ISDIR(st.st_mode);
}

int32_t quvoPath_C::GetFileSize() const {
    struct stat st;
    if (!Status(m_path, st) || S_ISDIR(st.st_mode)) return 0;
    // A file of 3221225472 bytes is reported as -1073741824.
    return static_cast<int32_t>(static_cast<uint32_t>(st.st_size));
}

// The -1 for "none" is relied upon: callers add 1, so a path without a separator is all name and
// its folder is empty.
int quvoPath_C::LastSeparator() const {
    if (!m_path) return -1;
    int last = -1;
    for (int i = 0; m_path[i]; ++i) {
        if (m_path[i] == m_separator) last = i;
    }
    return last;
}

int quvoPath_C::GetNamePos() const {
    if (!IsFile()) return -1;
    return LastSeparator() + 1;
}

const char16_t* quvoPath_C::GetFileName(bool withoutExtension) const {
    if (!m_path) return ToSharedBuffer(u"", 0);
    const char16_t* name = m_path + (LastSeparator() + 1);
    size_t n = std::char_traits<char16_t>::length(name);
    // "a.tar.gz" becomes "a" and ".rc.txt" becomes ".rc", since the search starts at the second
    // unit.
    if (withoutExtension && n > 1) {
        // A leading '.' names a hidden file; it is not an extension.
        const char16_t* dot = std::char_traits<char16_t>::find(name + 1, n - 1, u'.');
        if (dot) n = static_cast<size_t>(dot - name);
    }
    return ToSharedBuffer(name, n);
}

const char16_t* quvoPath_C::GetFolder() const {
    if (!m_path) return ToSharedBuffer(u"", 0);
    return ToSharedBuffer(m_path, static_cast<size_t>(LastSeparator() + 1));
}
