/*
 * Checks the converters between UTF-8, UTF-16 and UTF-32, the legality check for one UTF-8
 * sequence and the string helpers, using tables of edge cases and one exhaustive run. The
 * converters share a calling pattern: the caller passes the addresses of a source and a target
 * cursor along with the end of both ranges, and the call moves the cursors past what it read and
 * wrote. The tables for UTF-8 and UTF-16 input therefore compare the result code, the output up to
 * the target cursor, and how far the source cursor moved. A source that is fed to a second
 * converter needs its cursor set back first.
 */
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>
#include <vector>

#include "base/utf_convert.h"
#include "platform/utf16.h"
#include "tests/base/text_test_util.h"

using texttest::Hex;

namespace {

// Taking ints lets values above 0x7F stand in a braced list, which would be a narrowing error for
// a signed char. It also avoids hex escapes in string literals, where a following letter such as A
// would be read as one more digit.
std::string Bytes(const std::vector<int>& values) {
    std::string out;
    for (int v : values) out += static_cast<char>(v);
    return out;
}

struct Utf8To16Case {
    const char* name;
    std::string input;
    int flags;
    int result;
    std::u16string output;
    // Counted in source bytes from the start of the input, also when the call fails, so it pins
    // down where a caller would resume.
    size_t consumed;
};

}  // namespace

TEST(UtfConvert, Utf8ToUtf16Table) {
    // Strict stops in front of the faulty sequence and keeps what came before: 41 C0 80 gives "A"
    // with 1 byte consumed. Lenient writes U+FFFD and goes on, once per part that could not
    // continue: E2 82 is a proper start and yields one mark, while ED may not be followed by A0,
    // so ED A0 80 yields three. Input that merely ends too early is reported as exhausted under
    // both flags, with the cursor left on the lead byte so that the rest can still be supplied.
    const Utf8To16Case cases[] = {
        {"ascii", "Az", quvoUtfStrict, quvoUtfOk, u"Az", 2},
        {"two bytes", Bytes({0xC3, 0xA9}), quvoUtfStrict, quvoUtfOk, u"\u00E9", 2},
        {"three bytes", Bytes({0xE2, 0x82, 0xAC}), quvoUtfStrict, quvoUtfOk, u"\u20AC", 3},
        {"four bytes give a pair", Bytes({0xF0, 0x9F, 0x98, 0x80}), quvoUtfStrict, quvoUtfOk,
         u"\U0001F600", 4},
        {"cut by the end", Bytes({'A', 0xE2, 0x82}), quvoUtfStrict, quvoUtfSourceExhausted, u"A",
         1},
        {"cut by the end, lenient", Bytes({'A', 0xE2, 0x82}), quvoUtfLenient,
         quvoUtfSourceExhausted, u"A", 1},
        {"overlong", Bytes({'A', 0xC0, 0x80}), quvoUtfStrict, quvoUtfSourceIllegal, u"A", 1},
        {"overlong, lenient", Bytes({0xC0, 0x80}), quvoUtfLenient, quvoUtfOk, u"\uFFFD\uFFFD", 2},
        {"encoded surrogate", Bytes({0xED, 0xA0, 0x80}), quvoUtfStrict, quvoUtfSourceIllegal, u"",
         0},
        {"encoded surrogate, lenient", Bytes({0xED, 0xA0, 0x80}), quvoUtfLenient, quvoUtfOk,
         u"\uFFFD\uFFFD\uFFFD", 3},
        {"beyond U+10FFFF", Bytes({0xF4, 0x90, 0x80, 0x80}), quvoUtfStrict, quvoUtfSourceIllegal,
         u"", 0},
        {"stray continuation, lenient", Bytes({0x80, 'b'}), quvoUtfLenient, quvoUtfOk, u"\uFFFDb",
         2},
        // The broken sequence is replaced once and the byte after it survives.
        {"sequence broken by ASCII, lenient", Bytes({0xE2, 0x82, 'A'}), quvoUtfLenient, quvoUtfOk,
         u"\uFFFDA", 3},
        {"invalid lead, lenient", Bytes({0xFF, 'x'}), quvoUtfLenient, quvoUtfOk, u"\uFFFDx", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto* begin = reinterpret_cast<const uint8_t*>(c.input.data());
        const uint8_t* s = begin;
        char16_t out[16] = {};
        char16_t* t = out;
        EXPECT_EQ(quvoUtf8ToUtf16(&s, begin + c.input.size(), &t, out + 16, c.flags), c.result);
        // The string ends at the moved target cursor, so a wrong number of written units fails
        // here as well as a wrong unit.
        EXPECT_EQ(std::u16string(out, t), c.output);
        EXPECT_EQ(static_cast<size_t>(s - begin), c.consumed);
    }
}

TEST(UtfConvert, Utf16ToUtf8Table) {
    struct Case {
        const char* name;
        std::u16string input;
        int flags;
        int result;
        std::string output;
        // Counted in UTF-16 units, not bytes: the pair consumes 2 and writes 4 bytes.
        size_t consumed;
    };
    // A high surrogate followed by another character is an error, replaced when lenient. One at
    // the very end of the input is exhausted even when lenient, because its low half could still
    // follow.
    const Case cases[] = {
        {"ascii", u"Az", quvoUtfStrict, quvoUtfOk, "Az", 2},
        {"latin", u"\u00E9", quvoUtfStrict, quvoUtfOk, Bytes({0xC3, 0xA9}), 1},
        {"bmp", u"\uFFFF", quvoUtfStrict, quvoUtfOk, Bytes({0xEF, 0xBF, 0xBF}), 1},
        {"pair", u"\U0001F600", quvoUtfStrict, quvoUtfOk, Bytes({0xF0, 0x9F, 0x98, 0x80}), 2},
        {"lone low", u"a\xDE00", quvoUtfStrict, quvoUtfSourceIllegal, "a", 1},
        {"lone low, lenient", u"a\xDE00", quvoUtfLenient, quvoUtfOk, Bytes({'a', 0xEF, 0xBF, 0xBD}),
         2},
        {"high then no low",
         u"\xD83D"
         u"A",
         quvoUtfStrict, quvoUtfSourceIllegal, "", 0},
        {"high then no low, lenient",
         u"\xD83D"
         u"A",
         quvoUtfLenient, quvoUtfOk, Bytes({0xEF, 0xBF, 0xBD, 'A'}), 2},
        {"high at the end", u"A\xD83D", quvoUtfLenient, quvoUtfSourceExhausted, "A", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const char16_t* s = c.input.data();
        uint8_t out[16] = {};
        uint8_t* t = out;
        EXPECT_EQ(quvoUtf16ToUtf8(&s, s + c.input.size(), &t, out + 16, c.flags), c.result);
        EXPECT_EQ(Hex(std::string(reinterpret_cast<char*>(out), reinterpret_cast<char*>(t))),
                  Hex(c.output));
        EXPECT_EQ(static_cast<size_t>(s - c.input.data()), c.consumed);
    }
}

TEST(UtfConvert, Utf32Table) {
    struct Case {
        char32_t input;
        int flags;
        int result;
        std::u16string utf16;
        std::string utf8;
    };
    const Case cases[] = {
        {0x41, quvoUtfStrict, quvoUtfOk, u"A", "A"},
        {0x10FFFF, quvoUtfStrict, quvoUtfOk, u"\U0010FFFF", Bytes({0xF4, 0x8F, 0xBF, 0xBF})},
        {0x110000, quvoUtfStrict, quvoUtfSourceIllegal, u"", ""},
        {0x110000, quvoUtfLenient, quvoUtfOk, u"\uFFFD", Bytes({0xEF, 0xBF, 0xBD})},
        {0xD800, quvoUtfStrict, quvoUtfSourceIllegal, u"", ""},
        {0xDFFF, quvoUtfLenient, quvoUtfOk, u"\uFFFD", Bytes({0xEF, 0xBF, 0xBD})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c.input));
        // The single value serves as a source range of one element, from its address to one past
        // it.
        const char32_t* s = &c.input;
        char16_t out16[4];
        char16_t* t16 = out16;
        EXPECT_EQ(quvoUtf32ToUtf16(&s, &c.input + 1, &t16, out16 + 4, c.flags), c.result);
        EXPECT_EQ(std::u16string(out16, t16), c.utf16);
        // The first call may have moved the cursor past the value, so it goes back before the
        // second converter reads the same input.
        s = &c.input;
        uint8_t out8[8];
        uint8_t* t8 = out8;
        EXPECT_EQ(quvoUtf32ToUtf8(&s, &c.input + 1, &t8, out8 + 8, c.flags), c.result);
        EXPECT_EQ(Hex(std::string(out8, t8)), Hex(c.utf8));
    }
}

// Every scalar value through each direction, judged by the C library's iconv.
TEST(UtfConvert, AllScalarValuesAgreeWithIconv) {
    std::u32string all;
    // Surrogates are left out because they are not scalar values, and zero is not covered. That
    // leaves 0x10FFFF - 2048 = 1112063 characters.
    for (char32_t c = 1; c <= 0x10FFFF; ++c) {
        if (c < 0xD800 || c > 0xDFFF) all.push_back(c);
    }
    // Four bytes is the longest UTF-8 sequence, so the reference output is sure to fit; it is
    // trimmed once iconv has reported the space left over.
    std::string utf8(all.size() * 4, '\0');
    {
        // The target encoding comes first. Naming the byte order keeps iconv from looking for or
        // writing a byte order mark, and it requires char32_t to be little-endian in memory.
        iconv_t cd = iconv_open("UTF-8", "UTF-32LE");
        ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
        auto* in = reinterpret_cast<char*>(&all[0]);
        size_t inLeft = all.size() * 4;
        char* out = &utf8[0];
        size_t outLeft = utf8.size();
        ASSERT_NE(iconv(cd, &in, &inLeft, &out, &outLeft), static_cast<size_t>(-1));
        utf8.resize(utf8.size() - outLeft);
        iconv_close(cd);
    }

    const char32_t* s32 = all.data();
    // Sized to exactly the expected length, so a converter that wrote one byte too many would run
    // out of target instead of passing.
    std::string ours8(utf8.size(), '\0');
    auto* t8 = reinterpret_cast<uint8_t*>(&ours8[0]);
    ASSERT_EQ(quvoUtf32ToUtf8(&s32, all.data() + all.size(), &t8, t8 + ours8.size(), 0), 0);
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both strings on a mismatch, and
    // each is over 4 MB.
    EXPECT_TRUE(ours8 == utf8);

    const auto* s8 = reinterpret_cast<const uint8_t*>(utf8.data());
    // A character takes at most two units. The surplus is cut off below, since leftover zeros
    // would be converted as characters in the next step.
    std::u16string utf16(all.size() * 2, u'\0');
    char16_t* t16 = &utf16[0];
    ASSERT_EQ(quvoUtf8ToUtf16(&s8, s8 + utf8.size(), &t16, t16 + utf16.size(), 0), 0);
    utf16.resize(static_cast<size_t>(t16 - utf16.data()));

    const char16_t* s16 = utf16.data();
    std::u32string back(all.size(), U'\0');
    char32_t* t32 = &back[0];
    ASSERT_EQ(quvoUtf16ToUtf32(&s16, s16 + utf16.size(), &t32, t32 + back.size(), 0), 0);
    EXPECT_TRUE(back == all);

    // The earlier conversion left this cursor at the end of the text; without the reset the call
    // would see an empty source.
    s8 = reinterpret_cast<const uint8_t*>(utf8.data());
    std::u32string direct(all.size(), U'\0');
    t32 = &direct[0];
    ASSERT_EQ(quvoUtf8ToUtf32(&s8, s8 + utf8.size(), &t32, t32 + direct.size(), 0), 0);
    EXPECT_TRUE(direct == all);

    s32 = all.data();
    std::u16string from32(utf16.size(), u'\0');
    t16 = &from32[0];
    ASSERT_EQ(quvoUtf32ToUtf16(&s32, all.data() + all.size(), &t16, t16 + from32.size(), 0), 0);
    EXPECT_TRUE(from32 == utf16);

    s16 = utf16.data();
    std::string from16(utf8.size(), '\0');
    t8 = reinterpret_cast<uint8_t*>(&from16[0]);
    ASSERT_EQ(quvoUtf16ToUtf8(&s16, s16 + utf16.size(), &t8, t8 + from16.size(), 0), 0);
    EXPECT_TRUE(from16 == utf8);
}

// A full target stops in front of the character that does not fit, so a caller can go on
// with a fresh target and lose nothing.
TEST(UtfConvert, TargetExhaustedResumesWithoutLoss) {
    const std::u16string text = u"a\u00E9\u20AC\U0001F600z";
    const char16_t* s = text.data();
    const char16_t* end = s + text.size();
    std::string joined;
    int result = quvoUtfTargetExhausted;
    int calls = 0;
    while (result == quvoUtfTargetExhausted) {
        uint8_t out[4];
        uint8_t* t = out;
        // Targets of 4 and 3 bytes alternate, so the cut falls at different places. The calls
        // write "a" with the two-byte character (3 bytes), then the euro sign (3), the pair (4)
        // and "z" (1), which makes four calls and 11 bytes.
        result = quvoUtf16ToUtf8(&s, end, &t, out + 4 - (calls % 2), quvoUtfStrict);
        joined.append(reinterpret_cast<char*>(out), reinterpret_cast<char*>(t));
        // Ends the test if the converter keeps reporting a full target without making progress,
        // which would otherwise loop forever.
        ASSERT_LT(++calls, 20);
    }
    EXPECT_EQ(result, quvoUtfOk);
    EXPECT_EQ(joined, platform::ToUtf8(text));

    // The pair needs two units; one free unit takes nothing.
    const uint8_t smile[] = {0xF0, 0x9F, 0x98, 0x80};
    const uint8_t* s8 = smile;
    char16_t one[1];
    char16_t* t16 = one;
    EXPECT_EQ(quvoUtf8ToUtf16(&s8, smile + 4, &t16, one + 1, quvoUtfStrict),
              quvoUtfTargetExhausted);
    // All four bytes must stay unread although they form a complete character, or the retry would
    // lose it.
    EXPECT_EQ(s8, smile);
    EXPECT_EQ(t16, one);
}

TEST(UtfConvert, NullCursorsDoNothing) {
    const uint8_t* none = nullptr;
    char16_t out[2];
    char16_t* t = out;
    // Two kinds of null are covered: no cursor at all here, and a cursor that itself holds null in
    // the next call. Both count as an empty source.
    EXPECT_EQ(quvoUtf8ToUtf16(nullptr, nullptr, &t, out + 2, 0), quvoUtfOk);
    EXPECT_EQ(quvoUtf8ToUtf16(&none, nullptr, &t, out + 2, 0), quvoUtfOk);
    const uint8_t a[] = {'a'};
    const uint8_t* s = a;
    // With a byte waiting, a missing target is treated as a full one, and the source stays where
    // it was.
    EXPECT_EQ(quvoUtf8ToUtf16(&s, a + 1, nullptr, nullptr, 0), quvoUtfTargetExhausted);
    EXPECT_EQ(s, a);
    EXPECT_EQ(t, out);
}

TEST(UtfConvert, IsLegalUtf8SeqTable) {
    struct Case {
        std::string bytes;
        bool legal;
    };
    // The rows sit on both sides of the limits for the second byte: E0 needs at least A0, ED at
    // most 9F, F0 more than 8F and F4 at most 8F.
    const Case cases[] = {
        {"A", true},
        {Bytes({0xC3, 0xA9}), true},
        {Bytes({0xC3}), false},  // announces two bytes, has one
        {Bytes({0x80}), false},
        {Bytes({0xC1, 0xBF}), false},
        {Bytes({0xE0, 0x9F, 0xBF}), false},  // overlong
        {Bytes({0xE0, 0xA0, 0x80}), true},
        {Bytes({0xED, 0x9F, 0xBF}), true},
        {Bytes({0xED, 0xA0, 0x80}), false},  // a surrogate
        {Bytes({0xF0, 0x8F, 0xBF, 0xBF}), false},
        {Bytes({0xF4, 0x8F, 0xBF, 0xBF}), true},
        {Bytes({0xF4, 0x90, 0x80, 0x80}), false},
        {Bytes({0xF5, 0x80, 0x80, 0x80}), false},
        {Bytes({0xE2, 0x82, 0xAC, 'A'}), true},  // one sequence is checked, not what follows
        {Bytes({0xE2, 0x82, 'A'}), false},
    };
    for (const auto& c : cases) {
        const auto* b = reinterpret_cast<const uint8_t*>(c.bytes.data());
        EXPECT_EQ(quvoIsLegalUtf8Seq(b, b + c.bytes.size()), c.legal) << Hex(c.bytes);
    }
    EXPECT_FALSE(quvoIsLegalUtf8Seq(nullptr, nullptr));
}

TEST(UtfConvert, StringHelpersTakeNull) {
    EXPECT_EQ(quvoUtf8ToUtf16String(nullptr), u"");
    EXPECT_EQ(quvoUtf16ToUtf8String(nullptr), "");
    // The length of 2 takes in the "a" and the lead byte E2 but not 82. The helper turns the cut
    // sequence into U+FFFD, whereas the converter itself stops and reports it as exhausted.
    EXPECT_EQ(quvoUtf8ToUtf16String("a\xE2\x82", 2), u"a\uFFFD");
}
