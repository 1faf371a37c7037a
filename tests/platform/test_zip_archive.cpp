/*
 * Checks ZIP packages by writing them with ZipWriter, reading them back with ZipReader, and asking
 * the unzip tool for an independent opinion. The writer has to be closed before a package is read,
 * so the tests keep it in an inner block. Names stored in a package are not taken at their word:
 * extraction must stay inside the base folder set on the reader. The last tests feed it hostile
 * names, damaged data and files that are no ZIP.
 */
#include "platform/zip_archive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "platform/utf16.h"
#include "tests/support/run_tool.h"
#include "tests/support/test_files.h"
#include "tests/support/utf_text.h"

namespace {

namespace fs = std::filesystem;
using platform::FromUtf8;
using platform::ZipReader;
using platform::ZipWriter;
using testsupport::N;
using testsupport::ReadBytes;
using testsupport::RunTool;
using testsupport::TempFolder;
using testsupport::U;
using testsupport::WriteBytes;

// The fixed seed gives the same bytes on every run, so a failure can be repeated.
std::string RandomBytes(size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(gen());
    return s;
}

TEST(SafeRelativePath, KeepsNamesInsideAndRefusesTheRest) {
    // Both slashes count as separators. A ".." part is refused even where the path would end up
    // inside again, as in sub\..\evil.txt, while "..." and "a..b" are ordinary names. A drive
    // letter is refused with or without a slash after it, and so is an embedded zero, where a C
    // path would end early.
    const struct {
        std::u16string name;
        bool safe;
        std::u16string relative;
    } cases[] = {
        {u"a.txt", true, u"a.txt"},
        {u"sub/a.txt", true, u"sub/a.txt"},
        {u"sub\\deeper\\a.txt", true, u"sub/deeper/a.txt"},  // made on Windows
        {u"./sub//a.txt", true, u"sub/a.txt"},
        {u"sub/", true, u"sub"},
        {u"...", true, u"..."},
        {u"a..b", true, u"a..b"},
        {u"../evil.txt", false, u""},
        {u"..\\evil.txt", false, u""},
        {u"sub/../../evil.txt", false, u""},
        {u"sub\\..\\evil.txt", false, u""},
        {u"sub/..", false, u""},
        {u"/etc/passwd", false, u""},
        {u"\\etc\\passwd", false, u""},
        {u"C:\\evil.txt", false, u""},
        {u"c:evil.txt", false, u""},
        {u"", false, u""},
        {u".", false, u""},
        {u"./", false, u""},
        {std::u16string(u"a\0b", 3), false, u""},
    };
    for (const auto& c : cases) {
        std::u16string relative;
        EXPECT_EQ(platform::SafeRelativePath(c.name, &relative), c.safe)
            << platform::ToUtf8(c.name);
        // The relative path is compared only for accepted names; for the others the result alone
        // counts.
        if (c.safe) {
            EXPECT_EQ(relative, c.relative) << platform::ToUtf8(c.name);
        }
    }
}

// A small tree: folders, an empty file, a text with a non-ASCII name, and incompressible data.
struct SampleTree {
    explicit SampleTree(const std::string& root) {
        fs::create_directories(root + "/sub/deeper");
        files = {
            {"top.txt", "top level\n"},
            {"empty.bin", ""},
            {"sub/Straße.txt", "umlaut name"},
            {"sub/deeper/random.bin", RandomBytes(200000, 7)},
        };
        for (const auto& [name, bytes] : files) WriteBytes(root + "/" + name, bytes);
    }
    // Paths relative to the root with their contents, in the order in which the test adds them to
    // the package and expects them in the listing.
    std::vector<std::pair<std::string, std::string>> files;
};

TEST(ZipArchive, WrittenPackageIsAcceptedByUnzipAndReadsBack) {
    TempFolder tmp;
    SampleTree tree(tmp.File("src"));
    const std::string zip = tmp.File("package.zip");
    {
        ZipWriter writer;
        ASSERT_TRUE(writer.Create(U(zip)));
        EXPECT_TRUE(writer.AddFolder(u"sub"));
        // Given with a backslash, but the listing below expects it stored as "sub/deeper/".
        EXPECT_TRUE(writer.AddFolder(u"sub\\deeper"));
        for (const auto& [name, bytes] : tree.files)
            EXPECT_TRUE(writer.AddFile(U(name), U(tmp.File("src/" + name))));
        // A ZIP file's directory stands at its end, so the package is complete only once Close has
        // succeeded.
        EXPECT_TRUE(writer.Close());
    }
    std::string listing;
    // The -t option unpacks each entry in memory and compares its checksum; -Z1 then prints the
    // bare names, one to a line.
    EXPECT_EQ(RunTool({"unzip", "-t", "-qq", zip}), 0);
    ASSERT_EQ(RunTool({"unzip", "-Z1", zip}, &listing), 0);
    EXPECT_EQ(listing,
              "sub/\nsub/deeper/\ntop.txt\nempty.bin\nsub/Straße.txt\nsub/deeper/random.bin\n");

    ZipReader reader;
    ASSERT_TRUE(reader.Open(U(zip)));
    // Two folders and four files. The folders were added first, so they are items 0 and 1, the
    // files are 2 to 5, and index 6 is past the end and gives null.
    ASSERT_EQ(reader.GetItemCount(), 6);
    EXPECT_TRUE(reader.GetItem(0)->isFolder);
    EXPECT_FALSE(reader.GetItem(2)->isFolder);
    EXPECT_EQ(reader.GetItem(4)->name, u"sub/Straße.txt");
    EXPECT_EQ(reader.GetItem(5)->size, 200000u);
    EXPECT_EQ(reader.GetItem(6), nullptr);
    reader.SetBaseFolder(U(tmp.File("out")));
    // Items in reverse order: a file's folders are made when it needs them.
    for (int i = reader.GetItemCount() - 1; i >= 0; --i)
        EXPECT_TRUE(reader.UnzipItem(i, reader.GetItem(i)->name)) << i;
    for (const auto& [name, bytes] : tree.files)
        EXPECT_EQ(ReadBytes(tmp.File("out/" + name)), bytes) << name;
}

TEST(ZipArchive, ItemNamesLeadingOutsideTheBaseFolderAreRefused) {
    TempFolder tmp;
    WriteBytes(tmp.File("payload"), "payload");
    const std::string zip = tmp.File("evil.zip");
    // '#' stands in for '\', patched in below: this writer stores '/' as ZIP files should, but
    // packages made on Windows hold '\'.
    const std::u16string names[] = {u"../escaped1.txt", u"..#escaped2.txt",
                                    u"ok/../../escaped3.txt", U(tmp.File("escaped4.txt")),
                                    u"win#inside.txt"};
    {
        ZipWriter writer;
        ASSERT_TRUE(writer.Create(U(zip)));
        for (const auto& name : names) writer.AddFile(name, U(tmp.File("payload")));
        ASSERT_TRUE(writer.Close());
    }
    std::string bytes = ReadBytes(zip);
    // One byte replaces one byte, so lengths and offsets in the file stay valid. The name is
    // changed wherever the package stores it, and the checksums cover the contents, not the names.
    for (char& c : bytes) {
        if (c == '#') c = '\\';
    }
    WriteBytes(zip, bytes);
    ZipReader reader;
    ASSERT_TRUE(reader.Open(U(zip)));
    ASSERT_EQ(reader.GetItemCount(), 5);
    EXPECT_EQ(reader.GetItem(1)->name, u"..\\escaped2.txt");
    // The base lies two levels deep, so a file that climbed out of it by one level would land in
    // "base", still inside the temporary folder where the checks below can find it.
    fs::create_directories(tmp.File("base/inner"));
    reader.SetBaseFolder(U(tmp.File("base/inner")));
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(reader.UnzipItem(i, reader.GetItem(i)->name)) << i;
    // The fifth name only uses a backslash as separator and stays inside, so it must be extracted
    // into the folder "win".
    EXPECT_TRUE(reader.UnzipItem(4, reader.GetItem(4)->name));
    EXPECT_EQ(ReadBytes(tmp.File("base/inner/win/inside.txt")), "payload");
    for (const char* escaped : {"base/escaped1.txt", "base/escaped2.txt", "escaped3.txt",
                                "base/escaped3.txt", "escaped4.txt"}) {
        EXPECT_FALSE(fs::exists(tmp.File(escaped))) << escaped;
    }
}

TEST(ZipArchive, DamagedDataLeavesNoFileAndOtherFilesAreNoZip) {
    TempFolder tmp;
    WriteBytes(tmp.File("data.bin"), RandomBytes(5000, 3));
    const std::string zip = tmp.File("damaged.zip");
    {
        ZipWriter writer;
        ASSERT_TRUE(writer.Create(U(zip)));
        ASSERT_TRUE(writer.AddFile(u"data.bin", U(tmp.File("data.bin"))));
        ASSERT_TRUE(writer.Close());
    }
    std::string bytes = ReadBytes(zip);
    // The local header has 30 fixed bytes, then the 8 of "data.bin"; 100 more lands well within
    // the data, as 5000 random bytes hardly shrink. The exclusive or with a nonzero value is sure
    // to change the byte.
    bytes[30 + 8 + 100] ^= 0x55;  // inside the compressed data, after the local header
    WriteBytes(zip, bytes);
    ZipReader reader;
    // Opening still succeeds because the directory at the end is intact. The damage shows only
    // when the item is extracted.
    ASSERT_TRUE(reader.Open(U(zip)));
    reader.SetBaseFolder(U(tmp.File("out")));
    EXPECT_FALSE(reader.UnzipItem(0, u"data.bin"));
    // A failed extraction must not leave a partly written file that could pass for a good one.
    EXPECT_FALSE(fs::exists(tmp.File("out/data.bin")));

    WriteBytes(tmp.File("plain.txt"), std::string(600, 'x'));
    EXPECT_FALSE(reader.Open(U(tmp.File("plain.txt"))));
    EXPECT_FALSE(reader.Open(U(tmp.File("missing.zip"))));
    // The same reader held the damaged package before. Failed opens must leave it without items,
    // not with those of the earlier file.
    EXPECT_EQ(reader.GetItemCount(), 0);
}

}  // namespace
