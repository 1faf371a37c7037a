/*
 * Pins down the edge behaviour of the C-style string helpers in their narrow and 16-bit forms:
 * null and empty input, cut copies, searches, number parsing and character folding. Most tests run
 * a table of inputs against expected results, with pointers turned into offsets so that a failure
 * prints a readable number. Several helpers differ on purpose from their standard namesakes, for
 * instance with an empty needle or a leading blank, so the tables are the reference for callers.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/c_string.h"
#include "base/memory_alloc.h"

namespace {

// Building a string from null is undefined, and the marker keeps a null result distinct from an
// empty one.
std::u16string U(const char16_t* text) {
    return text ? std::u16string(text) : u"<null>";
}

// Offset of a found pointer, -1 for null.
template <class Ch>
long At(const Ch* text, const Ch* found) {
    return found ? static_cast<long>(found - text) : -1;
}

}  // namespace

TEST(CString, NullTextsCountAsEmpty) {
    EXPECT_EQ(quvoStrLen(nullptr), 0);
    EXPECT_EQ(quvoWcsLen(nullptr), 0);
    EXPECT_EQ(quvoStrDup(nullptr), nullptr);
    EXPECT_EQ(quvoWcsDup(nullptr), nullptr);
    EXPECT_EQ(quvoAtoi(nullptr), 0);
    EXPECT_EQ(quvoAtof(nullptr), 0.0);
    EXPECT_EQ(quvoWtof(nullptr), 0.0);
    EXPECT_EQ(quvoStrChr(static_cast<const char*>(nullptr), 'a'), nullptr);
    // Without a target there is nothing to write to, and null comes back. A null source, as below,
    // empties the target instead of leaving the old text.
    EXPECT_EQ(quvoWcsCpy(nullptr, u"abc"), nullptr);

    char16_t target[8] = u"xyz";
    quvoWcsCpy(target, nullptr);
    EXPECT_EQ(U(target), u"");
    char narrow[8] = "xyz";
    quvoStrNCpy(narrow, nullptr, 3);
    EXPECT_STREQ(narrow, "");
}

TEST(CString, BoundedCopiesAlwaysTerminate) {
    // Room for three units and the terminator: the count passed to the bounded copies leaves the
    // terminator out, so a count of n needs n + 1 units.
    char16_t wide[4] = u"zzz";
    EXPECT_EQ(U(quvoWcsNCpy(wide, u"abcdef", 3)), u"abc");
    // Even a count of 0 writes the terminator, which wipes the "abc" of the line before.
    EXPECT_EQ(U(quvoWcsNCpy(wide, u"abcdef", 0)), u"");
    char narrow[4] = "zzz";
    EXPECT_STREQ(quvoStrNCpy(narrow, "abcdef", 3), "abc");

    char16_t joined[16] = u"ab";
    quvoWcsCat(joined, u"cd");
    // The count limits the units appended, not the total length: "abcd" gains "ef".
    quvoWcsNCat(joined, u"efgh", 2);
    EXPECT_EQ(U(joined), u"abcdef");

    char16_t* copy = quvoWcsDup(u"text");
    EXPECT_EQ(U(copy), u"text");
    // The duplicate belongs to the caller and goes back through quvoFree.
    quvoFree(copy);
}

TEST(CString, SubstringSearches) {
    struct Case {
        const char* text;
        const char* needle;
        long first, last;
    };
    // In "abcabd" the match begun at 0 fails on its third character and the search must still find
    // 3. An empty needle finds nothing, where strstr would return the text itself.
    const Case cases[] = {
        {"hello", "lo", 3, 3},      {"hello", "l", 2, 3},  {"aab", "ab", 1, 1},
        {"abcabd", "abd", 3, 3},    {"abab", "ab", 0, 2},  {"abxab", "abz", -1, -1},
        {"ab", "abc", -1, -1},      {"hello", "", -1, -1}, {"", "a", -1, -1},
        {"x/ab/ab/y", "ab/", 2, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(At(c.text, quvoStrStr(c.text, c.needle)), c.first) << c.text << " " << c.needle;
        EXPECT_EQ(At(c.text, quvoStrRStr(c.text, c.needle)), c.last) << c.text << " " << c.needle;
        // Widens character by character, which is enough for these ASCII cases and holds both
        // forms to the same offsets.
        const std::u16string wide(c.text, c.text + std::string(c.text).size());
        const std::u16string needle(c.needle, c.needle + std::string(c.needle).size());
        EXPECT_EQ(At(wide.c_str(), quvoWcsStr(wide.c_str(), needle.c_str())), c.first) << c.text;
        EXPECT_EQ(At(wide.c_str(), quvoWcsRStr(wide.c_str(), needle.c_str())), c.last) << c.text;
    }
    EXPECT_EQ(quvoStrStr(static_cast<const char*>(nullptr), "a"), nullptr);
    EXPECT_EQ(quvoWcsRStr(u"a", nullptr), nullptr);
}

TEST(CString, LastCharacterAtOrBeforeAPosition) {
    const char16_t* path = u"a/b/c";
    // The start position itself counts: from 3 the slash at 3 is found, while from 2 the search
    // goes back to the one at 1.
    EXPECT_EQ(At(path, quvoWcsRChrFrom(path, path + 3, u'/')), 3);
    EXPECT_EQ(At(path, quvoWcsRChrFrom(path, path + 2, u'/')), 1);
    EXPECT_EQ(At(path, quvoWcsRChrFrom(path, path + 4, u'x')), -1);
    EXPECT_EQ(quvoWcsRChrFrom(u"", nullptr, u'/'), nullptr);
    const char* narrow = "a.b.c";
    EXPECT_EQ(At(narrow, quvoStrRChrFrom(narrow, narrow + 4, '.')), 3);
}

TEST(CString, Equality) {
    struct Case {
        const char16_t *a, *b;
        bool exact, folded;
    };
    // Ignoring case covers ASCII letters only, so the accented pair stays different. Null equals
    // nothing, not even an empty text.
    const Case cases[] = {
        {u"Track", u"track", false, true},
        {u"track", u"track", true, true},
        {u"track", u"tracks", false, false},
        {u"\u00C9", u"\u00E9", false, false},
        {u"", u"", true, true},
        {nullptr, u"", false, false},
        {u"a", nullptr, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(quvoWcsEqual(c.a, c.b, false), c.exact) << U(c.a).size();
        EXPECT_EQ(quvoWcsEqual(c.a, c.b, true), c.folded) << U(c.a).size();
    }
    EXPECT_TRUE(quvoStrEqual("GPS", "GPS"));
    EXPECT_FALSE(quvoStrEqual("GPS", "gps"));
    EXPECT_FALSE(quvoStrEqual("GPS", "GPSX"));
    EXPECT_FALSE(quvoStrEqual(nullptr, nullptr));
}

TEST(CString, WideIntegerParser) {
    struct Case {
        const char16_t* text;
        int value;
    };
    // Parsing stops at the first character that is no digit, and a leading blank already ends it
    // with 0. quvoAtoi, tested below, does skip leading blanks.
    const Case cases[] = {{u"-12a", -12}, {u" 12", 0},  {u"+7", 7},     {u"-", 0},
                          {u"", 0},       {nullptr, 0}, {u"0042x1", 42}};
    for (const Case& c : cases) EXPECT_EQ(quvoWtoi(c.text), c.value) << U(c.text).size();
}

TEST(CString, NumbersReadInTheCLocale) {
    EXPECT_DOUBLE_EQ(quvoWtof(u"  -3.25e1x"), -32.5);
    EXPECT_DOUBLE_EQ(quvoAtof("1.5"), 1.5);
    EXPECT_EQ(quvoAtoi("  -17 km"), -17);
}

TEST(CString, SkipBlanks) {
    const char* text = "  a b";
    // With 1 the result is the first character that is not blank, here the "a" at 2. With 0 it is
    // the first blank, one past that "a". Null means the text ended before either was found.
    EXPECT_EQ(At(text, quvoStrSkipBlanks(text, 1)), 2);
    EXPECT_EQ(At(text + 2, quvoStrSkipBlanks(text + 2, 0)), 1);
    EXPECT_EQ(quvoStrSkipBlanks("abc", 0), nullptr);
    EXPECT_EQ(quvoStrSkipBlanks(" \t\r", 1), nullptr);
    EXPECT_EQ(quvoStrSkipBlanks(nullptr, 1), nullptr);
}

TEST(CString, CharacterFolding) {
    struct Case {
        char16_t in, accent, lower, folded;
    };
    // The columns are the input, the accent removed with case kept, ASCII lower case only, and
    // both combined. The combined form gives a space for whatever does not end up as a letter a to
    // z, such as digits, signs and letters like 0x00E6 without a single base letter. 0x0100 lies
    // outside Latin-1, so its accent stays.
    const Case cases[] = {
        {0x00E0, 'a', 0x00E0, 'a'}, {0x00C0, 'A', 0x00C0, 'a'},    {0x00E6, 0x00E6, 0x00E6, ' '},
        {0x00FF, 'y', 0x00FF, 'y'}, {0x00FE, 0x00FE, 0x00FE, ' '}, {0x00D7, 0x00D7, 0x00D7, ' '},
        {0x00DD, 'Y', 0x00DD, 'y'}, {0x00D1, 'N', 0x00D1, 'n'},    {0x00DF, 0x00DF, 0x00DF, ' '},
        {'Q', 'Q', 'q', 'q'},       {'7', '7', '7', ' '},          {0x0100, 0x0100, 0x0100, ' '},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(quvoFoldLatin1Accent(c.in), c.accent) << std::hex << c.in;
        EXPECT_EQ(quvoWcToLowerAscii(c.in), c.lower) << std::hex << c.in;
        EXPECT_EQ(quvoWcFoldLower(c.in), c.folded) << std::hex << c.in;
    }
    EXPECT_EQ(quvoWcToAscii(0x00E9), 'e');
    EXPECT_EQ(quvoWcToAscii(0x4E2D), '\x2D');  // low byte of a unit outside Latin-1
    EXPECT_TRUE(quvoIsDigitW(u'0'));
    EXPECT_FALSE(quvoIsDigitW(0xFF10));  // full-width digit
}

TEST(CString, SharedBuffersConvertAndCutLongInput) {
    // Each result is read before the next call, since the helpers return a buffer of their own
    // that a later call may overwrite; nothing is freed here.
    EXPECT_STREQ(quvoWideToAsciiStatic(u"D\u00E9j\u00E0 vu"), "Deja vu");
    EXPECT_EQ(U(quvoAsciiToWideStatic("COM3")), u"COM3");
    EXPECT_EQ(U(quvoFoldAccentsStatic(u"\u00C5re")), u"Are");
    EXPECT_STREQ(quvoWideToAsciiStatic(nullptr), "");
    EXPECT_EQ(U(quvoAsciiToWideStatic("")), u"");

    // One unit more than fits: cut at 1023, never written past the buffer.
    const std::string longText(kQuvoStaticBufSize, 'x');
    EXPECT_EQ(quvoWcsLen(quvoAsciiToWideStatic(longText.c_str())), kQuvoStaticBufSize - 1);
    const std::u16string longWide(3000, u'y');
    EXPECT_EQ(quvoStrLen(quvoWideToAsciiStatic(longWide.c_str())), kQuvoStaticBufSize - 1);
    EXPECT_EQ(quvoWcsLen(quvoFoldAccentsStatic(longWide.c_str())), kQuvoStaticBufSize - 1);
}
