// The program's own archive format, in which older project packages were made.
//
// A 520-byte header (a comment, the entry count and a format tag), then one 780-byte record per
// entry (where its data lies, how long it is, its relative name in UTF-16LE, a text and a
// folder flag), then the data of the file entries back to back. All numbers are unsigned
// 32-bit little-endian. Entries are numbered from 1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr uint32_t kTarFormatTag = 0x01AD8C12;
constexpr uint32_t kTarMaxEntries = 1024;
constexpr uint32_t kTarHeaderSize = 520;
constexpr uint32_t kTarEntrySize = 780;
constexpr size_t kTarCommentSize = 512;
constexpr size_t kTarNameUnits = 256;
constexpr size_t kTarTextSize = 256;
// Data is copied in pieces of this size in either direction.
constexpr size_t kTarCopyChunk = 8092;

struct TarHeader {
    char comment[kTarCommentSize];  // zero-terminated
    uint32_t count;
    uint32_t tag;
};

struct TarEntry {
    uint32_t dataOffset;           // from the start of the archive
    uint32_t dataSize;             // 0 for a folder
    char16_t name[kTarNameUnits];  // zero-terminated, relative to the archived folder
    char text[kTarTextSize];       // zero-terminated
    uint8_t isFolder;
    uint8_t unused[3];
};

// The byte images of the records.
void TarEncodeHeader(const TarHeader& header, unsigned char out[kTarHeaderSize]);
void TarDecodeHeader(const unsigned char in[kTarHeaderSize], TarHeader* header);
void TarEncodeEntry(const TarEntry& entry, unsigned char out[kTarEntrySize]);
void TarDecodeEntry(const unsigned char in[kTarEntrySize], TarEntry* entry);

// The entry's name up to its terminating zero.
std::u16string TarEntryName(const TarEntry& entry);

// Reads the header: 0, or 1 when the archive cannot be opened (the buffer is then left as it
// was). A file shorter than a header fills what it has and zeros the rest, so that its tag
// never matches.
int TarReadHeader(const char16_t* path, TarHeader* header);
// Reads entry n (from 1); for n above the count the last entry, and for an archive without
// entries nothing. 0, or 1 when the archive cannot be opened or the record is cut short.
int TarReadEntry(const char16_t* path, TarEntry* entry, uint32_t n);
// Extracts entry n to destination: a folder entry makes that folder (one level), a file entry
// writes its data there, replacing a file. 0, or 1 when the archive, the entry or the
// destination cannot be opened. Data cut short by the end of the archive gives a shorter file.
int TarExtractEntry(const char16_t* path, uint32_t n, const char16_t* destination);
// Extracts every entry into folder under its own name; entries whose names would lead outside
// the folder are skipped. Always 0.
int TarExtractAll(const char16_t* path, const char16_t* folder);

// The path at which an entry of that name belongs inside folder; false for a name that could
// reach outside it (see platform::SafeRelativePath). '\' in names counts as a separator.
bool TarEntryDestination(const char16_t* folder, const std::u16string& name,
                         std::u16string* destination);
// The number of entries to walk for a header: its count, never more than the format allows.
uint32_t TarEntryCount(const TarHeader& header);
