/*
 * Packs files and folders from under a base folder into one archive: a header, then one fixed-size
 * record for each entry, then the bytes of the files in entry order. Adding a file only measures
 * it and fills the next slot of the entry table; its contents are read when Write opens the source
 * again. The base folder therefore has to be the same when a file is added and when the archive is
 * written.
 */
#include "store/projects/file_tar.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "base/file_wrappers.h"

namespace {

struct FileCloser {
    void operator()(FILE* f) const { quvoFClose(f); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

size_t TextLength(const char16_t* text) {
    return text ? std::char_traits<char16_t>::length(text) : 0;
}

}  // namespace

CFileTar::CFileTar() : m_header{}, m_entries(new TarEntry[kTarMaxEntries]()) {
    m_header.tag = kTarFormatTag;
}

CFileTar::~CFileTar() = default;

void CFileTar::SetBaseFolder(const char16_t* folder) {
    m_base = folder ? folder : u"";
    if (m_base.empty() || m_base.back() != u'/') m_base += u'/';
}

bool CFileTar::SetComment(const char* text) {
    const size_t n = text ? std::strlen(text) : 0;
    if (n >= kTarCommentSize) return false;
    std::memset(m_header.comment, 0, kTarCommentSize);
    if (n) std::memcpy(m_header.comment, text, n);
    return true;
}

// Fills the slot at the current count without raising the count. The callers raise it once the
// entry is complete, so a refused add changes nothing. A name must leave room for its closing zero
// or it is refused, whereas a long text is cut.
TarEntry* CFileTar::NewEntry(const char16_t* name, const char* text) {
    const size_t n = TextLength(name);
    if (m_header.count >= kTarMaxEntries || n == 0 || n >= kTarNameUnits) return nullptr;
    TarEntry* entry = &m_entries[m_header.count];
    *entry = TarEntry{};
    std::char_traits<char16_t>::copy(entry->name, name, n);
    if (text) std::strncpy(entry->text, text, kTarTextSize - 1);
    return entry;
}

int CFileTar::AddFile(const char16_t* name, const char* text) {
    const std::u16string path = m_base + (name ? name : u"");
    FilePtr f(quvoFOpen(path.c_str(), u"rb"));
    if (!f || std::fseek(f.get(), 0, SEEK_END) != 0) return 1;
    const long size = std::ftell(f.get());
    // The format keeps sizes in 32 bits.
    if (size < 0 || static_cast<unsigned long>(size) > UINT32_MAX) return 1;
    TarEntry* entry = NewEntry(name, text);
    if (!entry) return 1;
    entry->dataSize = static_cast<uint32_t>(size);
    ++m_header.count;
    return 0;
}

int CFileTar::AddFolder(const char16_t* name, const char* text) {
    TarEntry* entry = NewEntry(name, text);
    if (!entry) return 1;
    entry->isFolder = 1;
    ++m_header.count;
    return 0;
}

int CFileTar::Write(const char16_t* path) {
    FilePtr out(quvoFOpen(path, u"wb"));
    if (!out) return 1;
    unsigned char header[kTarHeaderSize];
    TarEncodeHeader(m_header, header);
    bool ok = std::fwrite(header, 1, kTarHeaderSize, out.get()) == kTarHeaderSize;

    // The data starts behind all the records: with 3 entries, at kTarHeaderSize + 3 *
    // kTarEntrySize. The sum has 64 bits so that it can pass UINT32_MAX and be caught below
    // instead of wrapping.
    uint64_t offset = kTarHeaderSize + uint64_t{kTarEntrySize} * m_header.count;
    for (uint32_t i = 0; i < m_header.count && ok; ++i) {
        TarEntry& entry = m_entries[i];
        if (offset > UINT32_MAX) return 1;  // the offsets of the format cannot say where
        entry.dataOffset = static_cast<uint32_t>(offset);
        unsigned char record[kTarEntrySize];
        TarEncodeEntry(entry, record);
        ok = std::fwrite(record, 1, kTarEntrySize, out.get()) == kTarEntrySize;
        offset += entry.dataSize;
    }

    unsigned char chunk[kTarCopyChunk];
    for (uint32_t i = 0; i < m_header.count && ok; ++i) {
        const TarEntry& entry = m_entries[i];
        if (entry.isFolder) continue;
        const std::u16string source = m_base + TarEntryName(entry);
        FilePtr in(quvoFOpen(source.c_str(), u"rb"));
        uint32_t left = entry.dataSize;
        // Exactly dataSize bytes must go out, because the offsets of the later entries are already
        // written. If 10 bytes were recorded and only 4 can be read, 6 zeros follow; a file that
        // has grown is cut at 10.
        while (left > 0 && ok) {
            const size_t want = left < kTarCopyChunk ? left : kTarCopyChunk;
            size_t got = in ? std::fread(chunk, 1, want, in.get()) : 0;
            if (got < want) {
                std::memset(chunk + got, 0, want - got);
                in.reset();  // the file shrank: the rest of its room stays zero
                got = want;
            }
            ok = std::fwrite(chunk, 1, got, out.get()) == got;
            left -= static_cast<uint32_t>(got);
        }
    }
    // Closing flushes buffered bytes, so a full disk may show only here; release keeps the file
    // from being closed twice.
    if (quvoFClose(out.release()) != 0) ok = false;
    return ok ? 0 : 1;
}
