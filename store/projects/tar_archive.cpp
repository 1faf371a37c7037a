/*
 * Converts archive records to and from their byte images and extracts entries from an archive
 * file. The decoders and encoders work on fixed offsets, so the file layout does not depend on how
 * the compiler lays out the structs. TarExtractAll reads the header for the count, then for each
 * number reads the record, works out the destination and extracts. No open file is shared between
 * calls: each read opens the archive by path again.
 */
#include "store/projects/tar_archive.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "base/file_wrappers.h"
#include "base/path_query.h"
#include "platform/zip_archive.h"

namespace {

// unique_ptr does not call its deleter for a null pointer, so a failed open needs no special case.
struct FileCloser {
    void operator()(FILE* f) const { quvoFClose(f); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

// Put together byte by byte, so the host's byte order does not matter: 12 8C AD 01 reads as
// 0x01AD8C12. The casts come before the shifts because a byte promoted to int could overflow into
// the sign bit at 24.
uint32_t GetU32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

void PutU32(unsigned char* p, uint32_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}

bool ReadEntryRecord(FILE* f, uint32_t n, TarEntry* entry) {
    unsigned char record[kTarEntrySize];
    // n must be at least 1, or n - 1 wraps. Entry 1 lies at 520 and entry 3 at 520 + 2 * 780 =
    // 2080.
    const long at = static_cast<long>(kTarHeaderSize) + static_cast<long>(n - 1) * kTarEntrySize;
    if (std::fseek(f, at, SEEK_SET) != 0 ||
        std::fread(record, 1, kTarEntrySize, f) != kTarEntrySize)
        return false;
    TarDecodeEntry(record, entry);
    return true;
}

bool ReadHeaderFrom(FILE* f, TarHeader* header) {
    // Zeroed first, so bytes a short file does not supply decode as 0.
    unsigned char bytes[kTarHeaderSize] = {};
    std::fread(bytes, 1, kTarHeaderSize, f);
    TarDecodeHeader(bytes, header);
    return true;
}

}  // namespace

void TarEncodeHeader(const TarHeader& header, unsigned char out[kTarHeaderSize]) {
    std::memcpy(out, header.comment, kTarCommentSize);
    PutU32(out + 512, header.count);
    PutU32(out + 516, header.tag);
}

void TarDecodeHeader(const unsigned char in[kTarHeaderSize], TarHeader* header) {
    std::memcpy(header->comment, in, kTarCommentSize);
    // The last byte is overwritten so that the comment ends even when the file filled all 512
    // bytes.
    header->comment[kTarCommentSize - 1] = '\0';
    header->count = GetU32(in + 512);
    header->tag = GetU32(in + 516);
}

void TarEncodeEntry(const TarEntry& entry, unsigned char out[kTarEntrySize]) {
    PutU32(out, entry.dataOffset);
    PutU32(out + 4, entry.dataSize);
    // The name takes 8 to 519, two bytes a unit with the low one first; the text follows at 520,
    // the flag at 776 and three zero bytes fill up to 780.
    for (size_t i = 0; i < kTarNameUnits; ++i) {
        out[8 + 2 * i] = static_cast<unsigned char>(entry.name[i]);
        out[9 + 2 * i] = static_cast<unsigned char>(entry.name[i] >> 8);
    }
    std::memcpy(out + 520, entry.text, kTarTextSize);
    out[776] = entry.isFolder;
    std::memset(out + 777, 0, 3);
}

void TarDecodeEntry(const unsigned char in[kTarEntrySize], TarEntry* entry) {
    entry->dataOffset = GetU32(in);
    entry->dataSize = GetU32(in + 4);
    for (size_t i = 0; i < kTarNameUnits; ++i) {
        entry->name[i] = static_cast<char16_t>(in[8 + 2 * i] | in[9 + 2 * i] << 8);
    }
    // A name filling all 256 units loses its last one to the terminator.
    entry->name[kTarNameUnits - 1] = u'\0';
    std::memcpy(entry->text, in + 520, kTarTextSize);
    entry->text[kTarTextSize - 1] = '\0';
    entry->isFolder = in[776];
    std::memcpy(entry->unused, in + 777, 3);
}

std::u16string TarEntryName(const TarEntry& entry) {
    size_t n = 0;
    while (n < kTarNameUnits && entry.name[n]) ++n;
    return std::u16string(entry.name, n);
}

uint32_t TarEntryCount(const TarHeader& header) {
    // A header claiming 5000 entries is walked as 1024.
    return header.count < kTarMaxEntries ? header.count : kTarMaxEntries;
}

int TarReadHeader(const char16_t* path, TarHeader* header) {
    FilePtr f(quvoFOpen(path, u"rb"));
    if (!f) return 1;
    if (header) ReadHeaderFrom(f.get(), header);
    return 0;
}

int TarReadEntry(const char16_t* path, TarEntry* entry, uint32_t n) {
    FilePtr f(quvoFOpen(path, u"rb"));
    if (!f || !entry) return 1;
    TarHeader header;
    ReadHeaderFrom(f.get(), &header);
    const uint32_t count = TarEntryCount(header);
    // Entry 0 reads nothing, which also keeps n - 1 from wrapping in ReadEntryRecord.
    if (count == 0 || n == 0) return 0;
    // A number past the end is held at the last entry: 7 of 5 reads entry 5.
    return ReadEntryRecord(f.get(), n < count ? n : count, entry) ? 0 : 1;
}

int TarExtractEntry(const char16_t* path, uint32_t n, const char16_t* destination) {
    TarEntry entry;
    if (TarReadEntry(path, &entry, n) != 0) return 1;
    if (entry.isFolder) {
        if (quvoCreateDirectory(destination)) return 0;
        // Creation can fail because the folder is already there, which counts as success.
        return quvoPath_C(destination, u'/').IsDirectory() ? 0 : 1;
    }
    FilePtr in(quvoFOpen(path, u"rb"));
    FilePtr out(quvoFOpen(destination, u"wb"));
    if (!in || !out) return 1;
    if (std::fseek(in.get(), static_cast<long>(entry.dataOffset), SEEK_SET) != 0) return 0;
    unsigned char chunk[kTarCopyChunk];
    uint32_t left = entry.dataSize;
    while (left > 0) {
        // The last piece is whatever is left: 20000 bytes go as 8092, 8092 and 3816. Asking for
        // more would copy the next entry's data.
        const size_t want = left < kTarCopyChunk ? left : kTarCopyChunk;
        const size_t got = std::fread(chunk, 1, want, in.get());
        // The archive ended early; what was copied so far is kept.
        if (got == 0) break;
        if (std::fwrite(chunk, 1, got, out.get()) != got) return 1;
        left -= static_cast<uint32_t>(got);
    }
    // Closed by hand because buffered data may reach the disk only now; the deleter would discard
    // a failure.
    return quvoFClose(out.release()) == 0 ? 0 : 1;
}

bool TarEntryDestination(const char16_t* folder, const std::u16string& name,
                         std::u16string* destination) {
    std::u16string relative;
    // On a refused name, destination is left as it was.
    if (!platform::SafeRelativePath(name, &relative)) return false;
    std::u16string path = folder ? folder : u"";
    // "a/b" with "c.png" gives "a/b/c.png"; an empty folder adds no slash, which would make the
    // path absolute.
    if (!path.empty() && path.back() != u'/') path += u'/';
    *destination = path + relative;
    return true;
}

int TarExtractAll(const char16_t* path, const char16_t* folder) {
    TarHeader header;
    if (TarReadHeader(path, &header) != 0) return 0;
    const uint32_t count = TarEntryCount(header);
    // Entries go out in archive order, so a folder's entry has to precede its contents unless the
    // folder exists.
    for (uint32_t n = 1; n <= count; ++n) {
        TarEntry entry;
        std::u16string destination;
        // An unreadable record ends the walk, whereas a refused name or a failed extraction only
        // loses that entry.
        if (TarReadEntry(path, &entry, n) != 0) break;
        if (TarEntryDestination(folder, TarEntryName(entry), &destination))
            TarExtractEntry(path, n, destination.c_str());
    }
    return 0;
}
