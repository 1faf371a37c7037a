/*
 * Tests the project archive format from both sides: a written archive is examined byte by byte and
 * through the reader, and hand-built archives go to the reader alone. An archive is a header with
 * comment, count and tag, then records of fixed size, then the file data in the same order.
 * RawArchive builds these bytes without the writer, so it can claim counts and sizes that its
 * contents do not match. Several cases show that a result of 0 does not prove that an entry or a
 * valid header was read.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/utf16.h"
#include "store/projects/file_tar.h"
#include "store/projects/tar_archive.h"
#include "tests/support/test_files.h"
#include "tests/support/utf_text.h"

namespace {

namespace fs = std::filesystem;
using testsupport::N;
using testsupport::ReadBytes;
using testsupport::TempFolder;
using testsupport::U;
using testsupport::WriteBytes;

// Reads a little-endian number from its highest byte down. The cast to unsigned char matters: a
// negative char would be widened with its upper bits set and spoil the result.
uint32_t U32At(const std::string& bytes, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

// Each byte is 7 more than the one before, so seed 1 starts 1, 8, 15, 22. The values repeat after
// 256 bytes, and data shifted by a few bytes or taken from the other file does not match.
std::string Pattern(size_t n, char seed) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>(seed + i * 7);
    return s;
}

// Builds an archive byte by byte, independently of the writer, with entries of any name,
// offset and size.
struct RawArchive {
    struct Item {
        std::u16string name;
        std::string data;
        bool folder;
        uint32_t claimedSize;  // what the record says
    };
    std::vector<Item> items;
    void File(std::u16string name, std::string data) {
        // The size is taken first, because data is moved from on the next line.
        const auto size = static_cast<uint32_t>(data.size());
        items.push_back({std::move(name), std::move(data), false, size});
    }
    void Folder(std::u16string name) { items.push_back({std::move(name), "", true, 0}); }
    std::string Bytes(uint32_t count) const {
        std::string out(kTarHeaderSize, '\0');
        std::memcpy(&out[0], "made by the test", 16);
        // Writes the low byte first on any machine. out is captured by reference, so put still
        // works after a resize.
        auto put = [&out](size_t at, uint32_t v) {
            for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>(v >> (8 * i));
        };
        put(512, count);
        put(516, kTarFormatTag);
        // The data begins behind the records really written, whatever count says.
        uint32_t offset = kTarHeaderSize + kTarEntrySize * static_cast<uint32_t>(items.size());
        for (const Item& item : items) {
            const size_t at = out.size();
            out.resize(at + kTarEntrySize, '\0');
            put(at, offset);
            put(at + 4, item.claimedSize);
            for (size_t i = 0; i < item.name.size(); ++i) {
                // Low byte, then high byte. The name takes bytes 8 to 519 of the record, so 255
                // units leave room for the ending zero.
                out[at + 8 + 2 * i] = static_cast<char>(item.name[i]);
                out[at + 9 + 2 * i] = static_cast<char>(item.name[i] >> 8);
            }
            out[at + 776] = item.folder ? 1 : 0;
            // Uses the real length and not claimedSize, so that later offsets still point at their
            // data.
            offset += static_cast<uint32_t>(item.data.size());
        }
        for (const Item& item : items) out += item.data;
        return out;
    }
};

TEST(TarArchive, WriterLaysOutHeaderRecordsAndDataAsTheReaderExpects) {
    TempFolder tmp;
    fs::create_directories(tmp.File("src/sub"));
    // A chunk exactly, a chunk and one byte, and nothing.
    WriteBytes(tmp.File("src/sub/chunk.bin"), Pattern(kTarCopyChunk, 1));
    WriteBytes(tmp.File("src/more.bin"), Pattern(kTarCopyChunk + 1, 2));
    WriteBytes(tmp.File("src/empty.txt"), "");

    CFileTar tar;
    tar.SetBaseFolder(U(tmp.File("src")).c_str());
    EXPECT_TRUE(tar.SetComment("project archive"));
    EXPECT_EQ(tar.AddFolder(u"sub", "folder"), 0);
    EXPECT_EQ(tar.AddFile(u"sub/chunk.bin", "one chunk"), 0);
    EXPECT_EQ(tar.AddFile(u"more.bin", nullptr), 0);
    EXPECT_EQ(tar.AddFile(u"empty.txt", ""), 0);
    EXPECT_EQ(tar.AddFile(u"missing.txt", ""), 1);
    const std::u16string archive = U(tmp.File("project.tar"));
    ASSERT_EQ(tar.Write(archive.c_str()), 0);

    const std::string bytes = ReadBytes(tmp.File("project.tar"));
    const uint32_t dataStart = kTarHeaderSize + 4 * kTarEntrySize;
    ASSERT_EQ(bytes.size(), dataStart + 2 * kTarCopyChunk + 1);
    EXPECT_EQ(bytes.substr(0, 16), std::string("project archive\0", 16));
    EXPECT_EQ(bytes.substr(516, 4), "\x12\x8C\xAD\x01");
    EXPECT_EQ(U32At(bytes, 512), 4u);
    // The folder has no data, so the file after it starts at the same offset. The empty file's
    // offset is the end of the archive.
    const uint32_t offsets[] = {dataStart, dataStart, dataStart + kTarCopyChunk,
                                dataStart + 2 * kTarCopyChunk + 1};
    for (uint32_t n = 0; n < 4; ++n) {
        EXPECT_EQ(U32At(bytes, kTarHeaderSize + n * kTarEntrySize), offsets[n]) << n;
    }
    // The name in UTF-16LE, the text, the folder flag.
    const size_t second = kTarHeaderSize + kTarEntrySize;
    EXPECT_EQ(bytes.substr(second + 8, 6), std::string("s\0u\0b\0", 6));
    EXPECT_EQ(bytes.substr(second + 520, 10), std::string("one chunk\0", 10));
    EXPECT_EQ(bytes[kTarHeaderSize + 776], 1);
    EXPECT_EQ(bytes[second + 776], 0);

    TarHeader header;
    ASSERT_EQ(TarReadHeader(archive.c_str(), &header), 0);
    EXPECT_STREQ(header.comment, "project archive");
    EXPECT_EQ(header.count, 4u);
    EXPECT_EQ(header.tag, kTarFormatTag);
    TarEntry entry;
    // Entries are numbered from 1, so 2 is the file added right after the folder.
    ASSERT_EQ(TarReadEntry(archive.c_str(), &entry, 2), 0);
    EXPECT_EQ(TarEntryName(entry), u"sub/chunk.bin");
    EXPECT_EQ(entry.dataSize, kTarCopyChunk);
    // Past the count: the last entry.
    ASSERT_EQ(TarReadEntry(archive.c_str(), &entry, 99), 0);
    EXPECT_EQ(TarEntryName(entry), u"empty.txt");

    const std::u16string out = U(tmp.File("out"));
    fs::create_directories(tmp.File("out"));
    EXPECT_EQ(TarExtractAll(archive.c_str(), out.c_str()), 0);
    EXPECT_EQ(ReadBytes(tmp.File("out/sub/chunk.bin")), Pattern(kTarCopyChunk, 1));
    EXPECT_EQ(ReadBytes(tmp.File("out/more.bin")), Pattern(kTarCopyChunk + 1, 2));
    EXPECT_TRUE(fs::is_regular_file(tmp.File("out/empty.txt")));
    EXPECT_EQ(fs::file_size(tmp.File("out/empty.txt")), 0u);
}

TEST(TarArchive, ExtractionKeepsEveryEntryInsideTheFolder) {
    TempFolder tmp;
    RawArchive raw;
    raw.Folder(u"maps");
    raw.File(u"maps\\north.txt", "north");  // made on Windows
    // This name and the next three lead outside the folder: a step up with a backslash, more steps
    // up than down, an absolute path and a drive letter.
    raw.File(u"..\\escaped.txt", "evil");
    raw.File(u"maps/../../escaped2.txt", "evil");
    raw.File(U(tmp.File("escaped3.txt")), "evil");
    raw.File(u"C:\\escaped4.txt", "evil");
    WriteBytes(tmp.File("a.tar"), raw.Bytes(6));
    // The target lies two levels deep, so a file that climbed out by one level would still land in
    // the temporary folder, where the search below counts it.
    fs::create_directories(tmp.File("dest/project"));
    const std::u16string archive = U(tmp.File("a.tar"));
    const std::u16string folder = U(tmp.File("dest/project"));
    EXPECT_EQ(TarExtractAll(archive.c_str(), folder.c_str()), 0);
    EXPECT_EQ(ReadBytes(tmp.File("dest/project/maps/north.txt")), "north");
    int found = 0;
    for (const auto& e : fs::recursive_directory_iterator(tmp.path())) {
        if (e.is_regular_file() && e.path().filename() != "a.tar") ++found;
    }
    EXPECT_EQ(found, 1);

    std::u16string destination;
    EXPECT_TRUE(TarEntryDestination(u"/p/", u"a\\b.txt", &destination));
    EXPECT_EQ(destination, u"/p/a/b.txt");
    // One level down and two up ends above the folder, so no destination is given.
    EXPECT_FALSE(TarEntryDestination(u"/p", u"a/../..", &destination));
}

TEST(TarArchive, DamagedAndOddArchives) {
    TempFolder tmp;
    // Data cut short by the end of the file gives a shorter file.
    RawArchive raw;
    raw.File(u"short.bin", "0123456789");
    raw.items[0].claimedSize = 100;
    WriteBytes(tmp.File("short.tar"), raw.Bytes(1));
    const std::u16string shortTar = U(tmp.File("short.tar"));
    const std::u16string shortOut = U(tmp.File("short.bin"));
    EXPECT_EQ(TarExtractEntry(shortTar.c_str(), 1, shortOut.c_str()), 0);
    EXPECT_EQ(ReadBytes(tmp.File("short.bin")), "0123456789");

    // No entries: nothing to read or extract.
    WriteBytes(tmp.File("empty.tar"), RawArchive().Bytes(0));
    const std::u16string emptyTar = U(tmp.File("empty.tar"));
    TarEntry entry{};
    // 77 marks the buffer: finding it unchanged shows that the call wrote nothing, although it
    // returned 0.
    entry.dataSize = 77;
    EXPECT_EQ(TarReadEntry(emptyTar.c_str(), &entry, 1), 0);
    EXPECT_EQ(entry.dataSize, 77u);
    fs::create_directories(tmp.File("none"));
    TarExtractAll(emptyTar.c_str(), U(tmp.File("none")).c_str());
    EXPECT_TRUE(fs::is_empty(tmp.File("none")));

    // A count beyond the format's limit and records that are not there.
    WriteBytes(tmp.File("huge.tar"), RawArchive().Bytes(0xFFFFFFFF));
    const std::u16string hugeTar = U(tmp.File("huge.tar"));
    // Record 5 lies beyond the end of the file, so reading it gives 1, while extracting everything
    // still returns 0.
    EXPECT_EQ(TarReadEntry(hugeTar.c_str(), &entry, 5), 1);
    EXPECT_EQ(TarExtractAll(hugeTar.c_str(), U(tmp.File("none")).c_str()), 0);

    // A missing archive leaves the header buffer alone; one shorter than a header never
    // carries the tag.
    TarHeader header{};
    header.tag = kTarFormatTag;
    EXPECT_EQ(TarReadHeader(U(tmp.File("missing.tar")).c_str(), &header), 1);
    EXPECT_EQ(header.tag, kTarFormatTag);
    // The tag still holds the right value from above, so the 0 below shows that the call overwrote
    // it. As the result is 0 too, a caller must compare the tag to recognise an archive.
    WriteBytes(tmp.File("tiny.zip"), "PK\x05\x06");
    EXPECT_EQ(TarReadHeader(U(tmp.File("tiny.zip")).c_str(), &header), 0);
    EXPECT_EQ(header.tag, 0u);
}

TEST(TarArchive, WriterLimits) {
    CFileTar tar;
    // 511 characters and the ending zero fill the 512 bytes of the comment. The refused longer
    // text leaves this one in place.
    EXPECT_TRUE(tar.SetComment(std::string(511, 'c').c_str()));
    EXPECT_FALSE(tar.SetComment(std::string(512, 'c').c_str()));
    EXPECT_EQ(std::strlen(tar.GetComment()), 511u);
    // A name must fit into its record whole.
    EXPECT_EQ(tar.AddFolder(std::u16string(256, u'n').c_str(), ""), 1);
    EXPECT_EQ(tar.AddFolder(std::u16string(255, u'n').c_str(), ""), 0);
    // Starts at 1 because the folder above is already the first entry and the refused one was not
    // counted. Repeated names are accepted.
    for (uint32_t i = 1; i < kTarMaxEntries; ++i) ASSERT_EQ(tar.AddFolder(u"f", ""), 0);
    EXPECT_EQ(tar.AddFolder(u"one too many", ""), 1);
    EXPECT_EQ(tar.GetCount(), kTarMaxEntries);
    EXPECT_EQ(tar.Write(u"/nonexistent-folder/x.tar"), 1);
}

}  // namespace
