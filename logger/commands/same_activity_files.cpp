#include "logger/commands/same_activity_files.h"

#include <cstdio>
#include <cstring>

#include "base/file_wrappers.h"

namespace {

// Whether the two files hold the same bytes; false where either cannot be read.
bool SameBytes(const std::u16string& a, const std::u16string& b) {
    FILE* one = quvoFOpen(a.c_str(), u"rb");
    FILE* other = quvoFOpen(b.c_str(), u"rb");
    bool same = one && other;
    char x[8192];
    char y[sizeof x];
    while (same) {
        const size_t got = std::fread(x, 1, sizeof x, one);
        same = std::fread(y, 1, sizeof y, other) == got && std::memcmp(x, y, got) == 0;
        if (got < sizeof x) break;
    }
    quvoFClose(one);
    quvoFClose(other);
    return same;
}

}  // namespace

std::u16string SameActivityFiles::EarlierCopy(const std::u16string& path) {
    m_asked = {path, LogFile_Head(path.c_str())};
    const LogFileHead& head = m_asked.head;
    if (head.time == 0) return {};
    for (const Seen& seen : m_kept) {
        if (seen.head.time != head.time || seen.head.kind != head.kind) continue;
        // Two devices may start at one second; one device never starts twice in it.
        if (head.device.Known() || seen.head.device.Known()) {
            if (seen.head.device == head.device) return seen.path;
        } else if (SameBytes(seen.path, path)) {
            return seen.path;
        }
    }
    return {};
}

void SameActivityFiles::Keep(const std::u16string& path) {
    if (m_asked.path == path && m_asked.head.time != 0) m_kept.push_back(m_asked);
}
