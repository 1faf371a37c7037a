/*
 * Exercises the byte string quvoAStr_C: building it, appending, searching, trimming, splitting and
 * formatting, often through tables of inputs and expected results. Helpers turn its results into
 * standard strings first, so comparisons cover the exact length and inner NULs. The split helper
 * also frees the array it is given, and the format tests check both the estimated size and the
 * text that is made.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/narrow_string.h"

namespace {

std::string S(const quvoAStr_C& s) {
    return std::string(s.GetBuffer(), s.GetLength());
}

int Estimate(const char* format, ...) {
    va_list args;
    // EstimateFormat takes a started va_list, so the variadic call is wrapped here.
    va_start(args, format);
    const int n = quvoAStr_C::EstimateFormat(format, args);
    va_end(args);
    return n;
}

// The parts of a split as strings; "<untouched>" when the caller's pointer was left alone.
std::vector<std::string> Parts(char** parts) {
    if (!parts) return {"<untouched>"};
    std::vector<std::string> result;
    // The array ends in a null pointer. The parts are copied out before FreeSplit, and the
    // caller's own pointer must not be used afterwards.
    for (char** p = parts; *p; ++p) result.emplace_back(*p);
    quvoAStr_C::FreeSplit(&parts);
    return result;
}

}  // namespace

TEST(NarrowString, Construction) {
    EXPECT_EQ(S(quvoAStr_C(static_cast<const char*>(nullptr))), "");
    // Empty text takes no storage, so GetData is null while GetBuffer still gives a readable empty
    // string.
    EXPECT_EQ(quvoAStr_C("").GetData(), nullptr);
    EXPECT_STREQ(quvoAStr_C("").GetBuffer(), "");
    EXPECT_EQ(S(quvoAStr_C(u"D\u00E9j\u00E0")), "Deja");

    struct Case {
        int offset, count;
        bool raw;
        std::string expected;
    };
    const char source[] = "ab\0cdef";  // the raw form copies past the inner NUL
    // Without raw, the text ends at the NUL at index 2: offset 1 with count 10 gives only b, and
    // offset 5 gives nothing. Raw takes b, NUL and c from offset 1. A negative offset counts as 0.
    const Case cases[] = {
        {0, 2, false, "ab"},
        {1, 10, false, "b"},
        {2, 1, false, ""},
        {5, 1, false, ""},
        {1, 3, true, std::string("b\0c", 3)},
        {-3, 1, false, "a"},
        {0, 0, true, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(S(quvoAStr_C(source, c.offset, c.count, c.raw)), c.expected)
            << c.offset << "," << c.count << "," << c.raw;
}

TEST(NarrowString, AssignAppendAndConcatenate) {
    quvoAStr_C s("PMTK");
    const quvoAStr_C t = s + "001" + quvoAStr_C(",3");
    EXPECT_EQ(S(s), "PMTK");
    EXPECT_EQ(S(t), "PMTK001,3");
    s.AppendChar(0);
    s.AppendChar('*');
    s.Append(nullptr);
    s.Append("");
    EXPECT_EQ(S(s), "PMTK*");
    // The source here is the string's own buffer, which must not be freed or overwritten before it
    // has been read.
    s.Assign(s);
    s.Append(s);
    EXPECT_EQ(S(s), "PMTK*PMTK*");
    s.Assign(s.GetBuffer() + 5);
    EXPECT_EQ(S(s), "PMTK*");
    // An index outside the text is moved to the nearest end; an empty string gives 0.
    EXPECT_EQ(s.GetAt(-1), 'P');
    EXPECT_EQ(s.GetAt(50), '*');
    EXPECT_EQ(quvoAStr_C().GetAt(0), 0);
}

TEST(NarrowString, FindMidAndNumbers) {
    const quvoAStr_C s("$GPRMC,1,2");
    EXPECT_EQ(s.Find("RMC", -5), 3);
    EXPECT_EQ(s.Find(quvoAStr_C(","), 7), 8);
    EXPECT_EQ(s.Find("RMC", 20), -1);
    EXPECT_EQ(s.Find(""), -1);
    EXPECT_EQ(s.FindChar(',', 7), 8);
    EXPECT_EQ(s.FindChar(0), -1);
    EXPECT_EQ(quvoAStr_C().Find("a"), -1);
    EXPECT_EQ(S(s.Mid(1, 5)), "GPRMC");
    // A count of 0 means up to the end, so index 7 gives the last three characters.
    EXPECT_EQ(S(s.Mid(7, 0)), "1,2");
    EXPECT_EQ(S(s.Mid(11, 1)), "");
    EXPECT_EQ(quvoAStr_C("  -12,5").ToInt(), -12);
    EXPECT_EQ(quvoAStr_C().ToInt(), 0);
}

TEST(NarrowString, TrimCaseLettersAndOrder) {
    quvoAStr_C s(" \t OK 01\r\n");
    s.Trim();
    EXPECT_EQ(S(s), "OK 01");
    s = " \r\n";
    s.TrimRight();
    EXPECT_EQ(S(s), "");
    s = "  a ";
    s.TrimLeft();
    EXPECT_EQ(S(s), "a ");
    s = "MiXeD 1";
    s.MakeLower();
    EXPECT_EQ(S(s), "mixed 1");

    s = "a1 b\tc!";
    s.KeepLetters(true);
    EXPECT_EQ(S(s), "abc");
    s = "a1 b\tc!";
    // False spares white space; digits and punctuation go either way.
    s.KeepLetters(false);
    EXPECT_EQ(S(s), "a b\tc");
    s = "123";
    s.KeepLetters(true);
    EXPECT_EQ(s.GetLength(), 0);

    struct Case {
        const char* text;
        bool number;
    };
    for (const Case& c :
         {Case{"+12", true}, Case{"-7", true}, Case{"0", true}, Case{"-", true}, Case{"1a", false},
          Case{"12-", false}, Case{"", false}, Case{" 1", false}})
        EXPECT_EQ(quvoAStr_C(c.text).IsNumber(), c.number) << c.text;

    struct Order {
        const char *a, *b;
        bool greater;
    };
    for (const Order& o : {Order{"b", "a", true}, Order{"a", "b", false}, Order{"a", "a", false},
                           Order{"", "a", false}, Order{"a", "", true}, Order{"", "", false},
                           Order{"ab", "a", true}})
        EXPECT_EQ(quvoAStr_C(o.a).IsGreater(quvoAStr_C(o.b)), o.greater) << o.a << " " << o.b;
}

TEST(NarrowString, SplitAtOneSeparator) {
    struct Case {
        const char* text;
        char separator;
        int count;
        std::vector<std::string> parts;
    };
    // Leading separators are skipped and a run counts as one, but a separator at the very end
    // leaves an empty last part. With no parts the caller's pointer is not written.
    const Case cases[] = {
        {"a,b,c", ',', 3, {"a", "b", "c"}}, {",,a,b", ',', 2, {"a", "b"}},
        {"a,b,", ',', 3, {"a", "b", ""}},   {"a,,b", ',', 2, {"a", "b"}},
        {"abc", ',', 1, {"abc"}},           {",,,", ',', 0, {"<untouched>"}},
        {"", ',', 0, {"<untouched>"}},      {"a,b", 0, 0, {"<untouched>"}},
    };
    for (const Case& c : cases) {
        char** parts = nullptr;
        EXPECT_EQ(quvoAStr_C(c.text).Split(&parts, c.separator), c.count) << c.text;
        EXPECT_EQ(Parts(parts), c.parts) << c.text;
    }
}

TEST(NarrowString, TokenizeAtASeparatorSet) {
    char** parts = nullptr;
    EXPECT_EQ(quvoAStr_C(" $GPGGA, 1 *").Tokenize(&parts, " ,*"), 2);
    EXPECT_EQ(Parts(parts), (std::vector<std::string>{"$GPGGA", "1"}));
    parts = nullptr;
    EXPECT_EQ(quvoAStr_C(",,").Tokenize(&parts, ","), 0);
    // Unlike Split, Tokenize hands back an array even when it finds nothing; it holds just the
    // closing null pointer.
    EXPECT_EQ(Parts(parts), std::vector<std::string>{});
}

TEST(NarrowString, FormatAndEstimate) {
    quvoAStr_C s;
    EXPECT_EQ(s.Format("%s,%d,%.6f", "PMTK", 182, 121.5), 19);
    EXPECT_EQ(S(s), "PMTK,182,121.500000");
    // The full text would have 201 digits, a point and 6 decimals, 208 characters in all.
    EXPECT_EQ(s.Format("%f", 1e200), 128);  // cut at the estimate
    EXPECT_EQ(s.Format("%zu", static_cast<size_t>(987)), 3);
    EXPECT_EQ(S(s), "987");
    EXPECT_EQ(s.Format("%s", ""), 0);

    EXPECT_EQ(Estimate("%5.2f", 1.0), 128);
    EXPECT_EQ(Estimate("%s", ""), 1);
    EXPECT_EQ(Estimate("%%a"), 2);
    // The real text has 10 characters, 8 for the padded field, the bar and one digit; the estimate
    // leaves room for a much longer number.
    EXPECT_EQ(Estimate("%-8s|%ld", "ab", 3L), 41);
    EXPECT_EQ(Estimate("%#o%p", 8, static_cast<void*>(nullptr)), 66);
}

// Conversions the size estimate does not count still take their argument, so the text
// argument behind them is the right one and not a number read as a pointer. (The estimate
// counts the letter behind such a conversion only, so one digit of the number fits.)
TEST(NarrowString, FormatStaysInStepWithItsArguments) {
    quvoAStr_C s;
    s.Format("%zu%s", static_cast<size_t>(7), "tail");
    EXPECT_EQ(S(s), "7tail");
    s.Format("%jd%s", static_cast<intmax_t>(8), "tail");
    EXPECT_EQ(S(s), "8tail");
    s.Format("%td%s", static_cast<ptrdiff_t>(9), "tail");
    EXPECT_EQ(S(s), "9tail");
    s.Format("%hhd%s", 3, "tail");
    EXPECT_EQ(S(s), "3tail");
}

TEST(NarrowString, Reserve) {
    quvoAStr_C s("abc");
    ASSERT_TRUE(s.Reserve(8, true));
    EXPECT_EQ(S(s), "abc");
    // Nine bytes are read: the 8 reserved plus the terminator, with everything behind abc zeroed.
    EXPECT_EQ(std::string(s.GetData(), 9), std::string("abc") + std::string(6, '\0'));
    ASSERT_TRUE(s.Reserve(8, false));
    EXPECT_EQ(S(s), "");
}
