/*
 * Describes one disk entry and sums its content. A platform search supplies name, size and
 * attributes, and the path getters split the stored path anew on each call. Both sums run through
 * one block loop, which hands them pieces of up to four bytes. They share the position m_summed,
 * so a later call can continue, and restart resets it together with the sum's start value.
 */
#include "base/file_info.h"

#include <array>
#include <fstream>
#include <vector>

#include "base/file_wrappers.h"

namespace {

// A multiple of 4, so that a full block ends on a word boundary of the checksum.
constexpr size_t kBlockBytes = 16 * 1024;

// Built on the first call and kept. An entry is its index after eight steps of the reflected
// CRC-32 polynomial: index 128 shifts down to 1 in seven steps, and the eighth gives 0xEDB88320.
const std::array<uint32_t, 256>& CrcTable() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    return table;
}

// Views into the text given to Split, valid only while it lives; the getters copy them into
// strings.
struct PathParts {
    std::u16string_view drive, dir, title, ext;
};

// As the C library splits a path: a drive letter and colon, the folder up to the last '/' or
// '\', then the name, whose extension starts at its last dot.
PathParts Split(std::u16string_view path) {
    PathParts parts;
    if (path.size() >= 2 && path[1] == u':') {
        parts.drive = path.substr(0, 2);
        path.remove_prefix(2);
    }
    size_t sep = path.find_last_of(u"/\\");
    size_t nameStart = sep == std::u16string_view::npos ? 0 : sep + 1;
    parts.dir = path.substr(0, nameStart);
    std::u16string_view name = path.substr(nameStart);
    size_t dot = name.rfind(u'.');
    // Without a dot the count is npos, which takes the whole name. "/a/b.tar.gz" gives title
    // "b.tar" and extension ".gz".
    parts.title = name.substr(0, dot);
    if (dot != std::u16string_view::npos) parts.ext = name.substr(dot);
    return parts;
}

}  // namespace

CFileInfo::CFileInfo() = default;

bool CFileInfo::Create(const char16_t* path, uint32_t userData) {
    std::u16string folder;
    std::vector<platform::FoundFile> found = platform::FindMatches(path ? path : u"", &folder);
    if (found.empty()) return false;
    CreateFromFind(found.front(), folder.c_str(), userData);
    return true;
}

void CFileInfo::CreateFromFind(const platform::FoundFile& found, const char16_t* folder,
                               uint32_t userData) {
    m_path = std::u16string(folder ? folder : u"") + found.name;
    m_attributes = found.attributes;
    m_size = found.size;
    m_summed = 0;
    m_userData = userData;
}

std::u16string CFileInfo::GetFileDrive() const {
    return std::u16string(Split(m_path).drive);
}
std::u16string CFileInfo::GetFileDir() const {
    return std::u16string(Split(m_path).dir);
}
std::u16string CFileInfo::GetFileTitle() const {
    return std::u16string(Split(m_path).title);
}
std::u16string CFileInfo::GetFileExt() const {
    return std::u16string(Split(m_path).ext);
}

std::u16string CFileInfo::GetFileName() const {
    PathParts parts = Split(m_path);
    return std::u16string(parts.title) + std::u16string(parts.ext);
}

template <typename Fold>
void CFileInfo::SumFile(uint64_t limit, const std::atomic<bool>* cancel,
                        std::atomic<uint64_t>* counter, Fold fold) {
    // Rounding up keeps the next call on a word boundary: 5 becomes 8. A limit so large that the
    // addition wraps comes out as 0, which means the whole file.
    limit = (limit + 3) / 4 * 4;
    if (limit == 0 || limit > m_size) limit = m_size;
    if (m_summed >= limit) return;
    const std::string native = quvoNativePath(m_path.c_str());
    if (native.empty()) return;  // no file has this name
    std::ifstream in(native, std::ios::binary);
    // This fails too when the open failed; the sum and position then stay as they were.
    if (!in.seekg(static_cast<std::streamoff>(m_summed))) return;
    std::vector<unsigned char> block(kBlockBytes);
    while (m_summed < limit) {
        size_t want = static_cast<size_t>(std::min<uint64_t>(kBlockBytes, limit - m_summed));
        in.read(reinterpret_cast<char*>(block.data()), static_cast<std::streamsize>(want));
        size_t got = static_cast<size_t>(in.gcount());
        if (got == 0) break;
        for (size_t i = 0; i < got; i += 4) {
            size_t n = std::min<size_t>(4, got - i);
            fold(block.data() + i, n);
            if (counter) counter->fetch_add(n);
        }
        // Moved on before cancel is polled, so the position covers the block just folded in and a
        // later call can resume after it.
        m_summed += got;
        if (cancel && cancel->load()) break;
    }
}

uint32_t CFileInfo::GetChecksum(uint64_t limit, bool restart, const std::atomic<bool>* cancel,
                                std::atomic<uint64_t>* counter) {
    if (restart) {
        m_checksum = 0;
        m_summed = 0;
    }
    SumFile(limit, cancel, counter, [this](const unsigned char* p, size_t n) {
        uint32_t word = 0;
        // Low byte first: bytes 01 02 03 04 give 0x04030201, and a last lone 05 adds 5.
        for (size_t k = 0; k < n; ++k) word |= static_cast<uint32_t>(p[k]) << (8 * k);
        m_checksum += word;
    });
    return m_checksum;
}

uint32_t CFileInfo::GetCRC(uint64_t limit, bool restart, const std::atomic<bool>* cancel,
                           std::atomic<uint64_t>* counter) {
    if (restart) {
        m_crc = 0xFFFFFFFFu;
        m_summed = 0;
    }
    const auto& table = CrcTable();
    SumFile(limit, cancel, counter, [this, &table](const unsigned char* p, size_t n) {
        for (size_t k = 0; k < n; ++k) m_crc = table[(m_crc ^ p[k]) & 0xFF] ^ (m_crc >> 8);
    });
    // m_crc itself stays uninverted, so asking again at the end returns the same value. An empty
    // file gives 0 after a restart.
    return m_summed >= m_size ? ~m_crc : m_crc;
}
