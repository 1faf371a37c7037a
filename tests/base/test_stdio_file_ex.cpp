/*
 * Round-trips text between UTF-16 strings and real files in a temporary folder, comparing the raw
 * bytes on disk in hex. Files opened with the Unicode flag must start with one FF FE mark and hold
 * little-endian units; others go through a code page chosen after opening and before the first
 * read or write. The reading tests start from hand-made bytes and gather lines until a read fails.
 * The static conversion helpers are checked without files, and the default code page is tied to
 * the process locale.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "base/stdio_file_ex.h"
#include "tests/base/text_test_util.h"
#include "tests/support/test_files.h"

using testsupport::ReadBytes;
using testsupport::TempFolder;
using testsupport::WriteBytes;
using texttest::Hex;
using texttest::Utf16LE;
using texttest::W;

namespace {

constexpr uint32_t kNewPage =
    CStdioFile::modeCreate | CStdioFile::modeWrite | CStdioFileEx::modeWriteUnicode;

// Relies on the return value of ReadString to stop, not on an empty line: a blank line in the file
// still returns true and is kept as an empty string.
std::vector<std::u16string> AllLines(CStdioFileEx& file) {
    std::vector<std::u16string> lines;
    std::u16string line;
    while (file.ReadString(line)) lines.push_back(line);
    return lines;
}

}  // namespace

// How the pages are written: one mark at the start, then the units as they are.
TEST(StdioFileEx, WriteUnicodePage) {
    TempFolder tmp;
    const std::u16string path = W(tmp.File("page.html"));
    {
        // No Close here: the bytes are read back after the closing brace, so this also checks that
        // destroying the object writes out what is pending.
        CStdioFileEx page;
        ASSERT_TRUE(page.Open(path.c_str(), kNewPage));
        EXPECT_TRUE(page.WriteString(u"<p>a</p>\r\n\u00E9\n"));
        // A second write continues the text without another mark; the character lies outside the
        // BMP and goes out as its two surrogate units.
        EXPECT_TRUE(page.WriteString(u"\U0001F600"));
        // Null counts as success and adds nothing, as the expected bytes show.
        EXPECT_TRUE(page.WriteString(nullptr));
    }
    EXPECT_EQ(Hex(ReadBytes(tmp.File("page.html"))),
              Hex("\xFF\xFE" + Utf16LE(u"<p>a</p>\r\n\u00E9\n\U0001F600")));

    // Opening again with create truncates; the constructor opens too.
    CStdioFileEx again(path.c_str(), kNewPage);
    ASSERT_TRUE(again.IsOpen());
    EXPECT_TRUE(again.WriteString(u"x"));
    // Closed by hand because the object is still in scope when the file is read on the next line.
    EXPECT_TRUE(again.Close());
    EXPECT_EQ(Hex(ReadBytes(tmp.File("page.html"))), Hex("\xFF\xFE" + Utf16LE(u"x")));
}

// 8-bit files: the code page decides the bytes; what it lacks becomes "#".
TEST(StdioFileEx, WriteInACodePage) {
    struct Case {
        int codePage;
        std::u16string text;
        std::string bytes;
    };
    const Case cases[] = {
        {1252, u"\u00E9", "\xE9"},
        {1252, u"\u20AC 5\r\n", "\x80 5\r\n"},
        {1252,
         u"a\u4E2D"
         u"b",
         "a#b"},
        {1252,
         u"a\U0001F600"
         u"b",
         "a#b"},  // a pair is one character
        {1252,
         u"a\xD800"
         u"b",
         "a#b"},
        {1251, u"\u0416", "\xC6"},
        {28591, u"\u00E9\u20AC", "\xE9#"},
        {65001, u"\u00E9\U0001F600", "\xC3\xA9\xF0\x9F\x98\x80"},
        {CStdioFileEx::kAnsiCodePage, u"a\u00E9", "a#"},  // the tests run in the C locale
    };
    TempFolder tmp;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codePage);
        CStdioFileEx file;
        // Every row reuses the same file, so modeCreate must empty it first. Without
        // modeWriteUnicode no mark is written, and the expected bytes are the converted text
        // alone.
        ASSERT_TRUE(file.Open(W(tmp.File("cp.txt")).c_str(),
                              CStdioFile::modeCreate | CStdioFile::modeWrite));
        file.UseCodePage(c.codePage);
        EXPECT_TRUE(file.WriteString(c.text.c_str()));
        EXPECT_TRUE(file.Close());
        EXPECT_EQ(Hex(ReadBytes(tmp.File("cp.txt"))), Hex(c.bytes));
    }
}

TEST(StdioFileEx, ReadUnicodeFileInTextMode) {
    TempFolder tmp;
    ASSERT_TRUE(WriteBytes(tmp.File("u.txt"), "\xFF\xFE" + Utf16LE(u"one\r\n\u0416two\nthree\r")));
    const std::u16string path = W(tmp.File("u.txt"));
    // With or without typeText the mark is noticed, and the flags then report typeBinary.
    for (uint32_t flags : {CStdioFile::modeRead | CStdioFile::typeText, CStdioFile::modeRead}) {
        CStdioFileEx file;
        ASSERT_TRUE(file.Open(path.c_str(), flags));
        EXPECT_TRUE(file.IsUnicodeText());
        EXPECT_EQ(file.GetOpenFlags() & (CStdioFile::typeText | CStdioFile::typeBinary),
                  CStdioFile::typeBinary);
        // The mark is not counted, the line ends are: 3+2 for the first line, 4+1 for the second,
        // 5+1 for the third make 16.
        EXPECT_EQ(file.CountChars(), 16);
        // CR LF, a lone LF and a lone CR at the end of the file are all stripped.
        const std::vector<std::u16string> expected = {u"one", u"\u0416two", u"three"};
        EXPECT_EQ(AllLines(file), expected);
    }

    // Asked for binary mode, the file is left as it is: bytes in the code page.
    CStdioFileEx binary;
    ASSERT_TRUE(binary.Open(path.c_str(), CStdioFile::modeRead | CStdioFile::typeBinary));
    EXPECT_FALSE(binary.IsUnicodeText());
    // Counted in bytes, mark included: 2 + 16 * 2 = 34.
    EXPECT_EQ(binary.CountChars(), 34);
}

TEST(StdioFileEx, ReadEightBitFile) {
    TempFolder tmp;
    ASSERT_TRUE(WriteBytes(tmp.File("a.txt"), "caf\xE9\nline\r\n\nlast"));
    CStdioFileEx file(W(tmp.File("a.txt")).c_str(), CStdioFile::modeRead | CStdioFile::typeText);
    ASSERT_TRUE(file.IsOpen());
    file.UseCodePage(1252);
    EXPECT_FALSE(file.IsUnicodeText());
    // The blank line is kept, and the last line is returned though no newline ends it.
    const std::vector<std::u16string> expected = {u"caf\u00E9", u"line", u"", u"last"};
    EXPECT_EQ(AllLines(file), expected);

    // A line longer than the read buffer comes in pieces of 4095 bytes.
    ASSERT_TRUE(WriteBytes(tmp.File("long.txt"), std::string(5000, 'x') + "\nend\n"));
    CStdioFileEx longFile(W(tmp.File("long.txt")).c_str(), CStdioFile::modeRead);
    const auto lines = AllLines(longFile);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].size(), 4095u);
    // 5000 - 4095 = 905; the newline ends this piece and yields no empty line of its own.
    EXPECT_EQ(lines[1].size(), 905u);
    EXPECT_EQ(lines[2], u"end");
}

TEST(StdioFileEx, OpenAndStateFailures) {
    TempFolder tmp;
    CStdioFileEx file;
    // Starts non-empty to show that a failed read clears the caller's string.
    std::u16string line = u"stale";
    EXPECT_FALSE(file.ReadString(line));
    EXPECT_EQ(line, u"");
    EXPECT_FALSE(file.WriteString(u"x"));
    EXPECT_EQ(file.CountChars(), 0);
    EXPECT_FALSE(file.Open(W(tmp.File("missing.txt")).c_str(), CStdioFile::modeRead));
    // modeWrite without modeCreate does not make a missing file.
    EXPECT_FALSE(file.Open(W(tmp.File("missing.txt")).c_str(), CStdioFile::modeWrite));
    EXPECT_FALSE(file.Open(W(tmp.path()).c_str(), CStdioFile::modeRead));
    EXPECT_FALSE(CStdioFileEx::HasUtf16Mark(W(tmp.File("missing.txt")).c_str()));
    ASSERT_TRUE(file.Open(W(tmp.File("n.txt")).c_str(), kNewPage));
    EXPECT_FALSE(file.Open(W(tmp.File("n.txt")).c_str(), kNewPage));  // already open
}

TEST(StdioFileEx, ConversionHelpers) {
    char narrow[8];
    // The result counts bytes without the terminating NUL, while the buffer size must include it:
    // three characters need a size of 4, so 3 fails below and leaves an empty string.
    EXPECT_EQ(CStdioFileEx::WideToNarrow(u"\u00E9t\u00E9", narrow, 8, 1252), 3);
    EXPECT_EQ(std::string(narrow), "\xE9t\xE9");
    EXPECT_EQ(CStdioFileEx::WideToNarrow(u"abc", narrow, 3, 1252), 0);  // no room for the NUL
    EXPECT_EQ(narrow[0], 0);
    EXPECT_EQ(CStdioFileEx::WideToNarrow(u"abc", narrow, 0, 1252), 0);
    EXPECT_EQ(CStdioFileEx::WideToNarrow(nullptr, narrow, 8, 1252), 0);
    // Sizes include the NUL: one byte plus one in 1252, two plus one in UTF-8. Empty text
    // therefore needs 1, and 0 is left for null.
    EXPECT_EQ(CStdioFileEx::NarrowSizeOf(u"\u00E9", 1252), 2);
    EXPECT_EQ(CStdioFileEx::NarrowSizeOf(u"\u00E9", 65001), 3);
    EXPECT_EQ(CStdioFileEx::NarrowSizeOf(u"", 1252), 1);
    EXPECT_EQ(CStdioFileEx::NarrowSizeOf(nullptr, 1252), 0);

    char16_t wide[8];
    EXPECT_EQ(CStdioFileEx::NarrowToWide("\xE9\x80", wide, 8, 1252), 2);
    EXPECT_EQ(std::u16string(wide), u"\u00E9\u20AC");
    // The literal is split because a hex escape would otherwise swallow the "b" as another digit.
    EXPECT_EQ(CStdioFileEx::NarrowToWide("a\x81"
                                         "b",
                                         wide, 8, 1252),
              3);  // unassigned byte
    EXPECT_EQ(std::u16string(wide), u"a\uFFFDb");
    // A valid two-byte sequence gives one unit, and the stray FF becomes U+FFFD instead of failing
    // the call.
    EXPECT_EQ(CStdioFileEx::NarrowToWide("\xC3\xA9\xFF", wide, 8, 65001), 2);
    EXPECT_EQ(std::u16string(wide), u"\u00E9\uFFFD");
    EXPECT_EQ(CStdioFileEx::NarrowToWide("abc", wide, 3, 1252), 0);
    EXPECT_EQ(CStdioFileEx::NarrowToWide(nullptr, wide, 8, 1252), 0);
    EXPECT_EQ(CStdioFileEx::NarrowToWide("a", wide, 8, 99999), 0);  // no such code page
}

TEST(StdioFileEx, LocaleCodePage) {
    EXPECT_EQ(CStdioFileEx::LocaleCodePage(), 20127);  // the C locale is ASCII
    // Copied into a string because a later setlocale call may overwrite the text it returned.
    const std::string previous = std::setlocale(LC_CTYPE, nullptr);
    // Skipped where the system lacks this locale; a failed setlocale changes nothing.
    if (std::setlocale(LC_CTYPE, "C.UTF-8")) {
        EXPECT_EQ(CStdioFileEx::LocaleCodePage(), 65001);
        char narrow[8];
        EXPECT_EQ(CStdioFileEx::WideToNarrow(u"\u00E9", narrow, 8, CStdioFileEx::kAnsiCodePage), 2);
    }
    // The locale belongs to the whole process, and the kAnsiCodePage row of the code page test
    // expects the C locale, so it must be put back.
    std::setlocale(LC_CTYPE, previous.c_str());
}
