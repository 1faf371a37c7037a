// The pieces the exchange writers share: calendar fields of file times, number and text forms
// of the scratch lines, and the export file that replaces its target only when complete.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "base/wide_text_buffer.h"
#include "store/exchange/export_file.h"
#include "store/exchange/export_text.h"
#include "store/values/time_value.h"
#include "tests/store/writer_test_util.h"

using writertest::U16;
using writertest::U8;

// Checks date fields, number and XML formatting, and file output with fixed inputs whose exact
// results are written out or worked out beside them. The formatting tests run the same calls on a
// UTF-16 line and a UTF-8 line and expect equal text, so a change to one class has to be matched
// in the other. The file tests write into a temporary folder, commit, and read the bytes back.
// Their order matters: text goes in through Put, and the target changes only once Commit has
// returned true.
TEST(ExportText, CalendarFieldsAgreeWithTheCLibrary) {
    // From 1601 to beyond 2400, in steps that land on every time of day and on leap days.
    const int64_t first = -11644473600LL;
    const int64_t last = 14000000000LL;
    // The step is 97 days plus 3607 seconds, so the time of day moves on by an hour and seven
    // seconds each round and hours, minutes and seconds all vary.
    for (int64_t s = first; s < last; s += 86400LL * 97 + 3607) {
        // Offsets are in seconds: none, one second less than a day backwards, and eight hours. The
        // large ones push the result over day, month and year ends.
        for (int64_t offset : {int64_t{0}, int64_t{-86399}, int64_t{480 * 60}}) {
            wivTime t;
            t.TimeToFileTime(s, 0);
            int y, mo, d, h, mi, se;
            // The six ints are not initialised, so this must stop the test on failure before they
            // are read below.
            ASSERT_TRUE(t.GetUtcFields(&y, &mo, &d, &h, &mi, &se, static_cast<int32_t>(offset)));
            const wivDateTime f = wivDateTime_FromFileTime(t.high, t.low, offset);
            ASSERT_EQ((std::vector<int>{f.year, f.month, f.day, f.hour, f.minute, f.second}),
                      (std::vector<int>{y, mo, d, h, mi, se}))
                << s << " " << offset;
        }
    }
    wivTime leap;
    leap.TimeToFileTime(951825599, 999);  // 2000-02-29 11:59:59.999
    const wivDateTime f = wivDateTime_FromFileTime(leap.high, leap.low, 0);
    EXPECT_EQ(f.month * 100 + f.day, 229);
    EXPECT_EQ(f.second, 59);  // fractions are cut, not rounded
    // The 999 milliseconds are dropped on the way back as well.
    EXPECT_EQ(wivFileTime_ToUnixSeconds(leap.high, leap.low), 951825599);
}

TEST(ExportText, NumberForms) {
    struct Case {
        std::string got;
        const char* expected;
    };
    // Both lines, UTF-16 and UTF-8, give the same text.
    auto text = [](auto fill) {
        // The two lines are different types, so a case passes a generic lambda that is run once on
        // each.
        wivTextLine_C wide;
        fill(wide);
        wivUtf8Line_C narrow;
        fill(narrow);
        EXPECT_EQ(U8(wide.Str()), narrow.Str());
        return narrow.Str();
    };
    // An exact tie goes to the even digit, so 2.5 with no decimals gives 2. The width given to Int
    // is a minimum that counts the minus sign: -7 stays "-7" at width 2 and becomes "-07" at width
    // 3, while 305 at width 2 is not cut. INT64_MIN is here because its magnitude does not fit in
    // an int64_t.
    const Case cases[] = {
        {text([](auto& l) { l.Fixed6(0.0000005); }), "0.000000"},
        {text([](auto& l) { l.Fixed6(0.0000015); }), "0.000002"},
        {text([](auto& l) { l.Fixed6(-0.0); }), "-0.000000"},
        {text([](auto& l) { l.Fixed(1e20, 2); }), "100000000000000000000.00"},
        {text([](auto& l) { l.Fixed(2.5, 0); }), "2"},
        {text([](auto& l) { l.Int(7, 2); }), "07"},
        {text([](auto& l) { l.Int(0); }), "0"},
        {text([](auto& l) { l.Int(5, 4); }), "0005"},
        {text([](auto& l) { l.Int(2009, 4); }), "2009"},
        {text([](auto& l) { l.Int(305, 2); }), "305"},
        {text([](auto& l) { l.Int(9999); }), "9999"},
        {text([](auto& l) { l.Int(10000, 2); }), "10000"},
        {text([](auto& l) { l.Int(42, 6); }), "000042"},
        {text([](auto& l) { l.Int(-7, 2); }), "-7"},
        {text([](auto& l) { l.Int(-7, 3); }), "-07"},
        {text([](auto& l) { l.Int(INT64_MIN); }), "-9223372036854775808"},
        {text([](auto& l) { l.Hex(0xAB, 2, true); }), "AB"},
        {text([](auto& l) { l.Hex(0x5, 2, false); }), "05"},
        {text([](auto& l) { l.Char(u'\u00e9').Text(u"\U0001F600x\xD800").Crlf(); }),
         "\xC3\xA9\xF0\x9F\x98\x80x\xEF\xBF\xBD\r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
    char printed[64];
    // Both numbers have one digit more than is kept, and it is a 5. Which way they round depends
    // on the binary value of the double, so the C library supplies the expected text.
    snprintf(printed, sizeof printed, "%f|%.9f", 123.4567895, -0.1234567895);
    EXPECT_EQ(text([](auto& l) { l.Fixed6(123.4567895).Char(u'|').Fixed(-0.1234567895, 9); }),
              printed);
}

TEST(ExportText, XmlTextForms) {
    struct Case {
        std::u16string in;
        const char* text;
        const char* attr;
        const char* cdata;
    };
    // Quotes are escaped only in attributes. CData writes the content without the outer markers,
    // and splits a "]]>" by closing and reopening the section before the ">": "]]]>" becomes three
    // brackets, then "]]><![CDATA[", then ">". Control characters and U+FFFE, which XML 1.0
    // forbids, are dropped, but tab, line feed and carriage return stay.
    const Case cases[] = {
        {u"a&b<c>d\"e'", "a&amp;b&lt;c&gt;d\"e'", "a&amp;b&lt;c&gt;d&quot;e'", "a&b<c>d\"e'"},
        {u"x]]>y]]>", "x]]&gt;y]]&gt;", "x]]&gt;y]]&gt;", "x]]]]><![CDATA[>y]]]]><![CDATA[>"},
        {u"]]]>", "]]]&gt;", "]]]&gt;", "]]]]]><![CDATA[>"},
        {u"t\tl\nc\r\x01\x1f\uFFFE.", "t\tl\nc\r.", "t\tl\nc\r.", "t\tl\nc\r."},
        {u"\u00e9\U0001F600", "\xC3\xA9\xF0\x9F\x98\x80", "\xC3\xA9\xF0\x9F\x98\x80",
         "\xC3\xA9\xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases) {
        wivTextLine_C line;
        EXPECT_EQ(U8(line.XmlText(c.in.c_str()).Str()), c.text);
        // Clear lets the same line be used again; text left from the call before would show up
        // here.
        EXPECT_EQ(U8(line.Clear().XmlAttr(c.in.c_str()).Str()), c.attr);
        EXPECT_EQ(U8(line.Clear().CData(c.in.c_str()).Str()), c.cdata);
        wivUtf8Line_C narrow;
        EXPECT_EQ(narrow.XmlText(c.in.c_str()).Str(), c.text);
        EXPECT_EQ(narrow.Clear().XmlAttr(c.in.c_str()).Str(), c.attr);
        EXPECT_EQ(narrow.Clear().CData(c.in.c_str()).Str(), c.cdata);
    }
    wivTextLine_C line;
    // A null pointer adds nothing and the chain goes on.
    EXPECT_EQ(line.XmlText(nullptr).CData(nullptr).Text(nullptr).Length(), 0);
}

// A line grows past its first buffer without losing what it holds, and a line moved from is
// empty and takes text again.
TEST(ExportText, LinesGrowAndSurviveAMove) {
    wivUtf8Line_C line;
    std::string expected;
    // Each round adds 26 characters: "ab", then "123456.5" and 16 zeros to make 17 decimals. That
    // is 7800 in the end.
    for (int i = 0; i < 300; ++i) {
        line.Ascii("ab").Fixed(123456.5, 17);
        expected += "ab123456.5" + std::string(16, '0');
    }
    EXPECT_EQ(line.Str(), expected);
    EXPECT_EQ(std::string(line.CStr()), expected);
    wivUtf8Line_C moved(std::move(line));
    EXPECT_EQ(moved.GetView(), expected);
    // The standard library promises no particular state after a move, but these lines do: length
    // 0, and a CStr that is an empty string rather than null.
    EXPECT_EQ(line.Length(), 0);
    EXPECT_STREQ(line.CStr(), "");
    line.Ascii("x").Fixed(1.5, 1);
    EXPECT_EQ(line.Str(), "x1.5");
    wivTextLine_C wide, other;
    wide.Text(u"\u00e9t\u00e9");
    // Move assignment has to keep the same promise as the move constructor above.
    other = std::move(wide);
    EXPECT_EQ(other.Str(), u"\u00e9t\u00e9");
    EXPECT_EQ(wide.Length(), 0);
}

TEST(ExportFile, EncodesAsItGoesInEachForm) {
    testsupport::TempFolder dir;
    // A long text written in pieces of many sizes, so that chunks end inside multi-byte
    // characters; a lone surrogate becomes U+FFFD in UTF-8.
    std::u16string in;
    std::string out;
    for (int i = 0; i < 30000; ++i) {
        in += u"ab\u00e9\U0001F600\u6771";
        // Six UTF-16 units become 11 bytes. As 11 is odd, the places where even-sized chunks end
        // shift through the characters.
        out += "ab\xC3\xA9\xF0\x9F\x98\x80\xE6\x9D\xB1";
    }
    in += u"x\xD800y";
    out += "x\xEF\xBF\xBDy";
    auto write = [&](wivExportFile_C& file) {
        file.Put("<");
        // Piece lengths run 1, 6, 11 and so on up to 101, then start again from 9, unless the pair
        // check below lengthens one.
        for (size_t at = 0, piece = 1; at < in.size(); at += piece, piece = piece % 97 + 5) {
            // A piece never ends between the two halves of a pair.
            if (at + piece < in.size() && in[at + piece - 1] >= 0xD800 &&
                in[at + piece - 1] < 0xDC00) {
                ++piece;
            }
            // The last piece may ask for more than is left; substr cuts it at the end of the text.
            file.Put(std::u16string_view(in).substr(at, piece));
        }
        // Narrow text is taken as UTF-8, so in the UTF-16 form these two bytes must come out as
        // the single unit 00E9.
        file.Put(">\xC3\xA9");
        return file.Commit();
    };
    // The UTF-16 case compares with the memory of the input itself, which assumes a little-endian
    // machine, and the lone surrogate passes through unchanged. The explicit lengths 2 and 4 keep
    // the zero bytes in the literals.
    const struct {
        wivFileText form;
        std::string expected;
    } cases[] = {
        {wivFileText::kUtf8, "<" + out + ">\xC3\xA9"},
        {wivFileText::kUtf8WithMark, "\xEF\xBB\xBF<" + out + ">\xC3\xA9"},
        {wivFileText::kUtf16WithMark,
         "\xFF\xFE" + std::string("<\0", 2) +
             std::string(reinterpret_cast<const char*>(in.data()), in.size() * 2) +
             std::string(">\0\xE9\0", 4)},
    };
    for (const auto& c : cases) {
        const std::string path = dir.File("f" + std::to_string(static_cast<int>(c.form)));
        wivExportFile_C file(U16(path).c_str(), c.form);
        ASSERT_TRUE(write(file));
        // The file object is still alive here, so the content must be in place after Commit, not
        // only after destruction. Comparing to a bool keeps a failure from printing hundreds of
        // kilobytes.
        EXPECT_TRUE(testsupport::ReadBytes(path) == c.expected) << static_cast<int>(c.form);
    }
}

TEST(ExportFile, ReplacesItsTargetOnlyWhenComplete) {
    testsupport::TempFolder dir;
    const std::string target = dir.File("old.gpx");
    ASSERT_TRUE(testsupport::WriteBytes(target, "old"));
    {
        // Abandoned (an export that stopped on the way): the old file stays.
        wivExportFile_C file(U16(target).c_str(), wivFileText::kUtf8);
        file.Put("new");
    }
    EXPECT_EQ(testsupport::ReadBytes(target), "old");
    {
        // Nothing written: false, and the old file stays.
        wivExportFile_C file(U16(target).c_str(), wivFileText::kUtf8WithMark);
        // The byte order mark does not count as content.
        EXPECT_FALSE(file.Commit());
    }
    EXPECT_EQ(testsupport::ReadBytes(target), "old");
    // Nothing but the target in the folder: no unfinished file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);
    {
        // The folder does not exist, so the failure already shows after construction. Put must
        // still be harmless then, and Commit must report it.
        wivExportFile_C file(U16(dir.File("missing/x.txt")).c_str(), wivFileText::kUtf8);
        EXPECT_FALSE(file.IsGood());
        file.Put("x");
        EXPECT_FALSE(file.Commit());
    }
    wivExportFile_C file(U16(target).c_str(), wivFileText::kUtf8);
    file.Put("new");
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(testsupport::ReadBytes(target), "new");
    // The permissions of any new file, not those of a private temporary one.
    const std::string plain = dir.File("plain");
    ASSERT_TRUE(testsupport::WriteBytes(plain, "x"));
    struct stat exported {
    }, made{};
    ASSERT_EQ(stat(target.c_str(), &exported), 0);
    ASSERT_EQ(stat(plain.c_str(), &made), 0);
    // Both files are created under the same umask, so comparing them holds whatever the umask is.
    // The mask 0777 leaves out the file type bits.
    EXPECT_EQ(exported.st_mode & 0777, made.st_mode & 0777);
}

TEST(ExportFile, PageTextSavedWholeAsUtf8) {
    testsupport::TempFolder dir;
    const std::string target = dir.File("page.html");
    ASSERT_TRUE(testsupport::WriteBytes(target, "old"));
    quvoWTextBuf_C empty;
    // Asking for the mark does not turn an empty text into a file.
    EXPECT_FALSE(wivSaveUtf8(empty, U16(target).c_str(), true));
    EXPECT_EQ(testsupport::ReadBytes(target), "old");
    // Pairs that straddle the pieces the text is written in stay whole, at any offset.
    for (const size_t ascii : {size_t{16383}, size_t{16382}, size_t{32767}}) {
        SCOPED_TRACE(ascii);
        // With 16383 letters the first pair takes units 16383 and 16384, on both sides of a
        // multiple of 16384. With 16382 it ends exactly there, and 32767 repeats the split at the
        // next multiple.
        std::u16string text(ascii, u'a');
        text += u"\U0001F600\u00E4\U0001F600b";
        quvoWTextBuf_C page;
        ASSERT_TRUE(page.Append(text.data(), static_cast<int>(text.size())));
        ASSERT_TRUE(wivSaveUtf8(page, U16(target).c_str(), true));
        EXPECT_EQ(testsupport::ReadBytes(target), "\xEF\xBB\xBF" + U8(text));
        // Saving again without the mark must replace the longer file completely, with none of its
        // three extra bytes left.
        ASSERT_TRUE(wivSaveUtf8(page, U16(target).c_str(), false));
        EXPECT_EQ(testsupport::ReadBytes(target), U8(text));
    }
}
