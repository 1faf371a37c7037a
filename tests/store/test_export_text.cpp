// The pieces the exchange writers share: calendar fields of file times, number and text forms
// of the scratch line, and saving as UTF-8.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "base/wide_text_buffer.h"
#include "store/exchange/export_text.h"
#include "store/values/time_value.h"
#include "tests/store/writer_test_util.h"

using writertest::U16;
using writertest::U8;

TEST(ExportText, CalendarFieldsAgreeWithTheCLibrary) {
    // From 1601 to beyond 2400, in steps that land on every time of day and on leap days.
    const int64_t first = -11644473600LL;
    const int64_t last = 14000000000LL;
    for (int64_t s = first; s < last; s += 86400LL * 97 + 3607) {
        for (int64_t offset : {int64_t{0}, int64_t{-86399}, int64_t{480 * 60}}) {
            wivTime t;
            t.TimeToFileTime(s, 0);
            int y, mo, d, h, mi, se;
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
    EXPECT_EQ(wivFileTime_ToUnixSeconds(leap.high, leap.low), 951825599);
}

TEST(ExportText, NumberForms) {
    wivTextLine_C line;
    struct Case {
        std::string got;
        const char* expected;
    };
    auto text = [&](auto fill) {
        line.Clear();
        fill(line);
        return U8(line.Str());
    };
    const Case cases[] = {
        {text([](wivTextLine_C& l) { l.Fixed6(0.0000005); }), "0.000000"},
        {text([](wivTextLine_C& l) { l.Fixed6(0.0000015); }), "0.000002"},
        {text([](wivTextLine_C& l) { l.Fixed6(-0.0); }), "-0.000000"},
        {text([](wivTextLine_C& l) { l.Fixed(1e20, 2); }), "100000000000000000000.00"},
        {text([](wivTextLine_C& l) { l.Fixed(2.5, 0); }), "2"},
        {text([](wivTextLine_C& l) { l.Int(7, 2); }), "07"},
        {text([](wivTextLine_C& l) { l.Int(-7, 2); }), "-7"},
        {text([](wivTextLine_C& l) { l.Int(-7, 3); }), "-07"},
        {text([](wivTextLine_C& l) { l.Int(INT64_MIN); }), "-9223372036854775808"},
        {text([](wivTextLine_C& l) { l.Hex(0xAB, 2, true); }), "AB"},
        {text([](wivTextLine_C& l) { l.Hex(0x5, 2, false); }), "05"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
    char printed[64];
    snprintf(printed, sizeof printed, "%f|%.9f", 123.4567895, -0.1234567895);
    EXPECT_EQ(
        text([](wivTextLine_C& l) { l.Fixed6(123.4567895).Char(u'|').Fixed(-0.1234567895, 9); }),
        printed);
}

TEST(ExportText, XmlTextForms) {
    struct Case {
        std::u16string in;
        const char* text;
        const char* attr;
        const char* cdata;
    };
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
        EXPECT_EQ(U8(line.Clear().XmlAttr(c.in.c_str()).Str()), c.attr);
        EXPECT_EQ(U8(line.Clear().CData(c.in.c_str()).Str()), c.cdata);
    }
    wivTextLine_C line;
    EXPECT_EQ(line.XmlText(nullptr).CData(nullptr).Text(nullptr).Length(), 0);
}

TEST(ExportText, SaveAsUtf8WithAndWithoutMark) {
    testsupport::TempFolder dir;
    quvoWTextBuf_C text;
    // A long text, so that conversion chunks meet non-ASCII runs and surrogate pairs at their
    // edges; a lone surrogate becomes U+FFFD.
    std::u16string in;
    std::string out;
    for (int i = 0; i < 30000; ++i) {
        in += u"ab\u00e9\U0001F600\u6771";
        out += "ab\xC3\xA9\xF0\x9F\x98\x80\xE6\x9D\xB1";
    }
    std::u16string run(5000, u'\u00e9');
    in += run + u"\U0001F600";
    for (int i = 0; i < 5000; ++i) out += "\xC3\xA9";
    out += "\xF0\x9F\x98\x80";
    in += u"x\xD800y";
    out += "x\xEF\xBF\xBDy";
    ASSERT_TRUE(text.Append(in.c_str(), static_cast<int>(in.size())));
    const std::string marked = dir.File("m.txt");
    const std::string plain = dir.File("p.txt");
    ASSERT_TRUE(wivSaveUtf8(text, U16(marked).c_str(), true));
    ASSERT_TRUE(wivSaveUtf8(text, U16(plain).c_str(), false));
    EXPECT_TRUE(testsupport::ReadBytes(marked) == "\xEF\xBB\xBF" + out);
    EXPECT_TRUE(testsupport::ReadBytes(plain) == out);

    quvoWTextBuf_C empty;
    const std::string none = dir.File("e.txt");
    EXPECT_FALSE(wivSaveUtf8(empty, U16(none).c_str(), false));
    EXPECT_EQ(testsupport::ReadBytes(none), "");
    EXPECT_FALSE(wivSaveUtf8(text, U16(dir.File("missing/x.txt")).c_str(), true));
}
