#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/uni_file.h"
#include "base/wide_text_buffer.h"
#include "platform/utf16.h"
#include "tests/base/text_test_util.h"
#include "tests/support/test_files.h"

using testsupport::ReadBytes;
using testsupport::TempFolder;
using testsupport::WriteBytes;
using texttest::Hex;
using texttest::Utf16LE;
using texttest::W;

namespace {

// Every line ReadLine hands out until it reports the end (0 with nothing further to read is
// indistinguishable from an empty line, so the caller bounds it by count).
std::vector<std::u16string> ReadLines(uniFile_C& file, int count) {
    std::vector<std::u16string> lines;
    for (int i = 0; i < count; ++i) {
        const char16_t* text = nullptr;
        const int n = file.ReadLine(&text);
        EXPECT_NE(text, nullptr);
        if (!text) break;
        EXPECT_EQ(std::char_traits<char16_t>::length(text), static_cast<size_t>(n));
        lines.emplace_back(text, static_cast<size_t>(n));
    }
    return lines;
}

}  // namespace

// Lines read from a UTF-16LE file and written back with WriteLine give the same bytes: the
// CR stays in each line read, and WriteLine adds the LF without converting it.
TEST(UniFile, Utf16FileWithMarkRoundTrips) {
    TempFolder tmp;
    const std::u16string body = u"Line1\r\n\u041A\n\u0D41\r\n\U0001F600 end\r\n";
    const std::string bytes = "\xFF\xFE" + Utf16LE(body);
    ASSERT_TRUE(WriteBytes(tmp.File("in.txt"), bytes));

    uniFile_C in;
    ASSERT_TRUE(in.Open(W(tmp.File("in.txt")).c_str(), uniFile_C::kRead, uniFile_C::kAutomatic));
    EXPECT_EQ(in.GetEncoding(), uniFile_C::kUtf16LE);
    EXPECT_EQ(in.GetSize(), static_cast<int32_t>(bytes.size()));
    const auto lines = ReadLines(in, 5);
    const std::vector<std::u16string> expected = {u"Line1\r", u"\u041A", u"\u0D41\r",
                                                  u"\U0001F600 end\r", u""};
    EXPECT_EQ(lines, expected);

    uniFile_C out;
    ASSERT_TRUE(out.Open(W(tmp.File("out.txt")).c_str(), uniFile_C::kWrite, uniFile_C::kUtf16LE));
    for (size_t i = 0; i + 1 < lines.size(); ++i)
        EXPECT_EQ(out.WriteLine(0, lines[i].c_str(), static_cast<int>(lines[i].size())),
                  static_cast<int>(lines[i].size()) + 1);
    EXPECT_TRUE(out.Close());
    EXPECT_EQ(Hex(ReadBytes(tmp.File("out.txt"))), Hex(bytes));
}

// Saving through the per-unit writer: LF becomes CR LF in UTF-16LE (so CR LF becomes CR CR LF)
// and stays LF in UTF-8; a pair becomes one 4-byte sequence; nothing is written for NUL or an
// unpaired surrogate.
TEST(UniFile, SavedBytesFollowTheLineEndAndEncodingRules) {
    struct Case {
        const char* name;
        int encoding;
        std::u16string text;
        std::string bytes;
    };
    const Case cases[] = {
        {"utf16 lf", uniFile_C::kUtf16LE, u"a\nb", "\xFF\xFE" + Utf16LE(u"a\r\nb")},
        {"utf16 crlf", uniFile_C::kUtf16LE, u"a\r\nb", "\xFF\xFE" + Utf16LE(u"a\r\r\nb")},
        {"utf16 pair", uniFile_C::kUtf16LE, u"\U0001F600", "\xFF\xFE" + Utf16LE(u"\xD83D\xDE00")},
        {"utf8 lf", uniFile_C::kUtf8, u"a\nb",
         "\xEF\xBB\xBF"
         "a\nb"},
        {"utf8 crlf", uniFile_C::kUtf8, u"a\r\nb",
         "\xEF\xBB\xBF"
         "a\r\nb"},
        {"utf8 outside the bmp", uniFile_C::kUtf8, u"\U0001F600", "\xEF\xBB\xBF\xF0\x9F\x98\x80"},
        {"utf8 two and three bytes", uniFile_C::kUtf8, u"\u00E9\u20AC",
         "\xEF\xBB\xBF\xC3\xA9\xE2\x82\xAC"},
        {"utf8 unpaired and nul", uniFile_C::kUtf8,
         std::u16string(u"a\xD800"
                        "b\xDC00"
                        "c\0d",
                        7),
         "\xEF\xBB\xBF"
         "abcd"},
        {"utf8 high at the end", uniFile_C::kUtf8, u"x\xD83D", "\xEF\xBB\xBFx"},
    };
    TempFolder tmp;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        quvoWTextBuf_C text;
        ASSERT_TRUE(text.Append(c.text.data(), static_cast<int>(c.text.size())));
        const std::string path = tmp.File("saved.txt");
        EXPECT_TRUE(text.SaveToFile(W(path).c_str(), c.encoding));
        EXPECT_EQ(Hex(ReadBytes(path)), Hex(c.bytes));
    }
}

// WriteChar takes one unit at a time; the two halves of a pair still make one sequence.
TEST(UniFile, WriteCharJoinsAPairAcrossCalls) {
    TempFolder tmp;
    uniFile_C file;
    ASSERT_TRUE(file.Open(W(tmp.File("a.txt")).c_str(), uniFile_C::kWrite, uniFile_C::kUtf8));
    EXPECT_EQ(file.WriteChar(0xD83D), 0);
    EXPECT_EQ(file.WriteChar(0xDE00), 4);
    EXPECT_EQ(file.WriteChar(u'\n'), 1);
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(Hex(ReadBytes(tmp.File("a.txt"))), Hex("\xEF\xBB\xBF\xF0\x9F\x98\x80\n"));
}

TEST(UniFile, OpenForReadingByMark) {
    struct Case {
        const char* name;
        std::string bytes;
        int requested;
        bool opens;
        int encoding;
        std::u16string firstLine;
    };
    const Case cases[] = {
        {"utf16 mark, automatic", "\xFF\xFE" + Utf16LE(u"Ab\n"), 0, true, 3, u"Ab"},
        {"utf16 mark, utf16", "\xFF\xFE" + Utf16LE(u"Ab"), 3, true, 3, u"Ab"},
        {"utf16 mark, utf8 asked", "\xFF\xFE" + Utf16LE(u"Ab"), 2, false, 0, u""},
        {"utf8 mark skipped",
         "\xEF\xBB\xBF"
         "Ab\n",
         0, true, 2, u"Ab"},
        {"utf8 mark, utf16 asked",
         "\xEF\xBB\xBF"
         "Ab",
         3, false, 0, u""},
        // EF BB without BF is text: here the character U+FECF.
        {"EF BB then another byte",
         "\xEF\xBB\x8F"
         "A",
         0, true, 2,
         u"\uFECF"
         u"A"},
        {"no mark is utf8", "\xC3\xA9t\xC3\xA9\r\n", 0, true, 2, u"\u00E9t\u00E9\r"},
        {"utf16 without mark, utf16 asked", Utf16LE(u"Ab"), 3, false, 0, u""},
        {"one byte", "A", 0, true, 2, u"A"},
        {"empty", "", 0, true, 2, u""},
    };
    TempFolder tmp;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteBytes(tmp.File("f.txt"), c.bytes));
        uniFile_C file;
        EXPECT_EQ(file.Open(W(tmp.File("f.txt")).c_str(), uniFile_C::kRead, c.requested), c.opens);
        EXPECT_EQ(file.IsOpen(), c.opens);
        if (!c.opens) continue;
        EXPECT_EQ(file.GetEncoding(), c.encoding);
        EXPECT_EQ(ReadLines(file, 1).at(0), c.firstLine);
    }
}

TEST(UniFile, WrongStatesFail) {
    TempFolder tmp;
    const std::u16string path = W(tmp.File("w.txt"));
    uniFile_C file;
    EXPECT_EQ(file.ReadChar(), 0xFFFF);
    const char16_t* text = u"x";
    EXPECT_EQ(file.ReadLine(&text), -1);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(file.WriteChars(u"a", 1), -1);
    EXPECT_EQ(file.WriteRaw(u"a", 1), -1);
    EXPECT_EQ(file.WriteLine(0, u"a", 1), -1);
    EXPECT_EQ(file.WriteLineF(0, u"%d", 1), -1);
    EXPECT_FALSE(file.Close());

    EXPECT_FALSE(file.Open(path.c_str(), uniFile_C::kWrite, uniFile_C::kAutomatic));
    EXPECT_FALSE(file.Open(W(tmp.File("missing.txt")).c_str(), uniFile_C::kRead, 0));
    EXPECT_FALSE(file.Open(W(tmp.path()).c_str(), uniFile_C::kRead, 0));  // a folder
    ASSERT_TRUE(file.Open(path.c_str(), uniFile_C::kWrite, uniFile_C::kUtf8));
    EXPECT_FALSE(file.Open(path.c_str(), uniFile_C::kWrite, uniFile_C::kUtf8));
    char byte;
    EXPECT_EQ(file.ReadBytes(&byte, 1), -1);  // open for writing only
    EXPECT_EQ(file.WriteChars(u"ab", 2), 2);
    file.CloseIfOpen();

    // Reading units of a UTF-8 file is a caller's mistake: reported, and 0.
    ASSERT_TRUE(file.Open(path.c_str(), uniFile_C::kRead, 0));
    testing::internal::CaptureStdout();
    EXPECT_EQ(file.ReadChar(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Assertion failed in file .\\uniFile, line 194.\n\n");
    EXPECT_EQ(file.WriteChars(u"a", 1), -1);  // open for reading only
}

TEST(UniFile, ReadCharAndRawReads) {
    TempFolder tmp;
    ASSERT_TRUE(WriteBytes(tmp.File("u.txt"), "\xFF\xFE" + Utf16LE(u"ab\ncd") + "\x01"));
    uniFile_C file;
    ASSERT_TRUE(file.Open(W(tmp.File("u.txt")).c_str(), uniFile_C::kRead, 0));
    EXPECT_EQ(file.ReadChar(), u'a');
    char16_t units[2];
    EXPECT_EQ(file.ReadUnits(units, 2), 2);
    EXPECT_EQ(std::u16string(units, 2), u"b\n");
    char bytes[8];
    EXPECT_EQ(file.ReadBytes(bytes, 8), 5);  // "cd" and the odd last byte
    EXPECT_EQ(file.ReadChar(), 0);           // the end
}

// A line longer than the line buffer comes back whole, in pieces of the buffer's size; a
// surrogate pair is never split between two pieces.
TEST(UniFile, LongLinesComeInPieces) {
    struct Case {
        const char* name;
        std::u16string line;
        std::vector<int> pieces;
    };
    const std::u16string pairAtEdge = std::u16string(8191, u'x') + u"\U0001F600" + u"yz";
    const Case cases[] = {
        {"10000 units", std::u16string(10000, u'x'), {8192, 1808}},
        {"exactly the buffer", std::u16string(8192, u'x'), {8192}},
        {"pair on the edge", pairAtEdge, {8191, 4}},
        {"two buffers and one", std::u16string(16385, u'x'), {8192, 8192, 1}},
    };
    TempFolder tmp;
    for (int encoding : {uniFile_C::kUtf16LE, uniFile_C::kUtf8}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (encoding == uniFile_C::kUtf8 ? " utf8" : " utf16"));
            const std::u16string body = c.line + u"\nnext\n";
            const std::string bytes =
                encoding == uniFile_C::kUtf8 ? platform::ToUtf8(body) : "\xFF\xFE" + Utf16LE(body);
            ASSERT_TRUE(WriteBytes(tmp.File("long.txt"), bytes));

            uniFile_C file;
            ASSERT_TRUE(file.Open(W(tmp.File("long.txt")).c_str(), uniFile_C::kRead, encoding));
            const auto lines = ReadLines(file, static_cast<int>(c.pieces.size()) + 1);
            std::u16string joined;
            for (size_t i = 0; i < c.pieces.size(); ++i) {
                EXPECT_EQ(static_cast<int>(lines[i].size()), c.pieces[i]) << "piece " << i;
                joined += lines[i];
            }
            EXPECT_EQ(lines.back(), u"next");
            EXPECT_TRUE(joined == c.line);
        }
    }
}

// What a broken UTF-8 sequence becomes: U+FFFD, and the byte after it (an LF too) survives.
TEST(UniFile, BrokenUtf8ReadsAsReplacement) {
    struct Case {
        std::string bytes;
        std::vector<std::u16string> lines;
    };
    const Case cases[] = {
        {"a\xFF"
         "b",
         {u"a\uFFFDb"}},
        {"\xE2\x82\nz", {u"\uFFFD", u"z"}},
        {"\xED\xA0\x80!", {u"\uFFFD\uFFFD\uFFFD!"}},
        {"ok\xC3", {u"ok\uFFFD"}},
        {std::string("a\0b", 3), {u"a", u"b"}},  // NUL ends a line
    };
    TempFolder tmp;
    for (const auto& c : cases) {
        SCOPED_TRACE(Hex(c.bytes));
        ASSERT_TRUE(WriteBytes(tmp.File("b.txt"), c.bytes));
        uniFile_C file;
        ASSERT_TRUE(file.Open(W(tmp.File("b.txt")).c_str(), uniFile_C::kRead, uniFile_C::kUtf8));
        EXPECT_EQ(ReadLines(file, static_cast<int>(c.lines.size())), c.lines);
    }
}

TEST(UniFile, WriteLineIndentsAndWritesRawUnits) {
    TempFolder tmp;
    uniFile_C file;
    ASSERT_TRUE(file.Open(W(tmp.File("l.txt")).c_str(), uniFile_C::kWrite, uniFile_C::kUtf16LE));
    file.SetIndent(2);
    EXPECT_EQ(file.WriteLine(1, u"a\r", 0), 5);
    EXPECT_EQ(file.WriteLine(0, u"bc", 1), 2);
    EXPECT_EQ(file.WriteRaw(u"d\ne", 0), 3);
    // The command record's line: the format carries the CR, the LF comes raw.
    EXPECT_EQ(file.WriteLineF(1, u"%s(%s);\r", u"gpsReadLog", u"{\"n\":12}"), 25);
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(Hex(ReadBytes(tmp.File("l.txt"))),
              Hex("\xFF\xFE" + Utf16LE(u"\t\ta\r\nb\nd\ne\t\tgpsReadLog({\"n\":12});\r\n")));

    // A UTF-8 file gets its lines in UTF-8, not as 2-byte units behind a UTF-8 mark.
    ASSERT_TRUE(file.Open(W(tmp.File("l8.txt")).c_str(), uniFile_C::kWrite, uniFile_C::kUtf8));
    file.SetIndent(1);
    EXPECT_EQ(file.WriteLine(1, u"\u00E9", 0), 3);
    EXPECT_EQ(file.WriteLine(1, nullptr, 0), 2);
    EXPECT_EQ(file.WriteLineF(0, u"%d;%s", -42, u"\U0001F600"), 7);
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(Hex(ReadBytes(tmp.File("l8.txt"))),
              Hex("\xEF\xBB\xBF\t\xC3\xA9\n\t\n-42;\xF0\x9F\x98\x80\n"));
}

// A full disk is not reported as success.
TEST(UniFile, WriteFailureIsReported) {
    uniFile_C file;
    ASSERT_TRUE(file.Open(u"/dev/full", uniFile_C::kWrite, uniFile_C::kUtf8));
    const std::u16string big(20000, u'x');
    EXPECT_EQ(file.WriteChars(big.c_str(), static_cast<int>(big.size())), -1);
    EXPECT_FALSE(file.Close());

    quvoWTextBuf_C text;
    text.Append(u"x", 0);
    EXPECT_FALSE(text.SaveToFile(u"/dev/full", uniFile_C::kUtf16LE));
}
