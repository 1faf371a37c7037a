/*
 * Pins down the behaviour of a UTF-16 string class: copying, searching, editing, splitting,
 * escaping and printf-like formatting. S turns a result into std::u16string, so gtest compares
 * contents and length together, while Tokens and Estimate wrap the calls that need an array
 * released or a va_list built. The formatting tests build on one another: the estimate worked out
 * from format and arguments is also the limit at which Format cuts its output. That is why the
 * estimate has to step through the arguments exactly as the formatter does.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/wide_string.h"

namespace {

// Uses the stored length instead of looking for the terminator, so a length that disagrees with
// the text makes the comparison fail.
std::u16string S(const quvoWStr_C& s) {
    return std::u16string(s.GetBuffer(), s.GetLength());
}

// EstimateFormat takes a va_list, which only a variadic function can build, hence this wrapper.
int Estimate(const char16_t* format, ...) {
    va_list args;
    va_start(args, format);
    const int n = quvoWStr_C::EstimateFormat(format, args);
    va_end(args);
    return n;
}

// The string being split is a temporary that is gone after the call, so the array must hold its
// own text. parts starts as null, which turns a Split that leaves the pointer alone into an empty
// list. The tokens are copied out before FreeSplit, which must also reset the caller's pointer to
// null.
std::vector<std::u16string> Tokens(const char16_t* text, const char16_t* delimiters, int* count) {
    char16_t** parts = nullptr;
    *count = quvoWStr_C(text).Split(&parts, delimiters);
    std::vector<std::u16string> tokens;
    if (!parts) return tokens;
    for (char16_t** p = parts; *p; ++p) tokens.emplace_back(*p);
    quvoWStr_C::FreeSplit(&parts);
    EXPECT_EQ(parts, nullptr);
    return tokens;
}

}  // namespace

TEST(WideString, EmptyStringsNeverHandOutNull) {
    // The cast gives both list elements the type const char16_t*; a bare nullptr would leave the
    // loop's element type undeducible.
    for (const char16_t* source : {static_cast<const char16_t*>(nullptr), u""}) {
        quvoWStr_C s(source);
        EXPECT_EQ(s.GetLength(), 0);
        ASSERT_NE(s.GetBuffer(), nullptr);
        EXPECT_EQ(s.GetBuffer()[0], 0);
        EXPECT_EQ(s.GetAt(0), 0);
    }
    quvoWStr_C s(u"ab");
    s.Assign(nullptr);
    EXPECT_EQ(S(s), u"");
}

TEST(WideString, CopiesAreDeepAndSelfAssignmentKeepsText) {
    quvoWStr_C a(u"track");
    quvoWStr_C b(a);
    b.Append(u"s");
    a = a;
    EXPECT_EQ(S(a), u"track");
    EXPECT_EQ(S(b), u"tracks");
    // Source and target are the same object: 5 units become 10, so growing the block must not lose
    // the source before it is copied.
    a.Append(a);
    EXPECT_EQ(S(a), u"tracktrack");
    a.Assign(a.GetBuffer() + 5);  // from inside its own block
    EXPECT_EQ(S(a), u"track");
    // A zero unit is not appended; otherwise the next character would stand behind a terminator
    // and the text would be 7 units long.
    a.AppendChar(0);
    a.AppendChar(u'!');
    EXPECT_EQ(S(a), u"track!");
    EXPECT_EQ(S(quvoWStr_C("COM4")), u"COM4");
    quvoWStr_C n;
    n.AssignN(u"abcdef", 3);
    EXPECT_EQ(S(n), u"abc");
    // A count beyond the source stops at its terminator, so 10 copies just 2 units.
    n.AssignN(u"ab", 10);
    EXPECT_EQ(S(n), u"ab");
    // Out-of-range positions are clamped: -3 reads the first unit and 99 the last, not the
    // terminator.
    EXPECT_EQ(n.GetAt(-3), u'a');
    EXPECT_EQ(n.GetAt(99), u'b');
}

TEST(WideString, Mid) {
    struct Case {
        const char16_t* text;
        int start, count;
        const char16_t* expected;
    };
    // A negative start counts as 0, so (-2, 2) gives the first two units, and a count of 0 means
    // up to the end. A start at or past the length gives an empty string. In the last row start
    // plus count exceeds the int range, so the count has to be limited by what remains, not by
    // that sum.
    const Case cases[] = {
        {u"abc", 5, 1, u""},     {u"abcd", -2, 2, u"ab"},
        {u"abcd", 1, 0, u"bcd"}, {u"abcd", 3, 5, u"d"},
        {u"abcd", 4, 1, u""},    {u"abcd", 1, 2, u"bc"},
        {u"", 0, 3, u""},        {u"abcd", 1, 2147483647, u"bcd"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(S(quvoWStr_C(c.text).Mid(c.start, c.count)), c.expected)
            << c.start << "," << c.count;
}

TEST(WideString, Find) {
    const quvoWStr_C s(u"abcabc");
    EXPECT_EQ(s.Find(u""), -1);
    EXPECT_EQ(s.Find(nullptr), -1);
    // A negative start searches from the beginning; a start of 2 passes over the match at 1 and
    // finds the one at 4.
    EXPECT_EQ(s.Find(u"bc", -4), 1);
    EXPECT_EQ(s.Find(u"bc", 2), 4);
    EXPECT_EQ(s.Find(u"bc", 6), -1);
    EXPECT_EQ(s.Find(u"bc", 100), -1);
    EXPECT_EQ(quvoWStr_C().Find(u"a"), -1);
}

TEST(WideString, Replace) {
    struct Case {
        const char16_t *text, *oldText, *newText, *expected;
    };
    // Matching runs left to right without overlap: in "aaa" the first two units become b and the
    // single a left over stays, giving "ba". An empty or null old text changes nothing, while a
    // null new text deletes the matches.
    const Case cases[] = {
        {u"\\dir\\file", u"\\", u"/", u"/dir/file"},
        {u"aaa", u"aa", u"b", u"ba"},
        {u"xyxy", u"x", u"", u"yy"},
        {u"xxx", u"x", u"", u""},
        {u"abc", u"", u"z", u"abc"},
        {u"abc", nullptr, u"z", u"abc"},
        {u"abc", u"q", u"z", u"abc"},
        {u"a.b", u".", u"::", u"a::b"},
        {u"a.b", u".", nullptr, u"ab"},
    };
    for (const Case& c : cases) {
        quvoWStr_C s(c.text);
        s.Replace(c.oldText, c.newText);
        EXPECT_EQ(S(s), c.expected) << S(quvoWStr_C(c.text)).size();
    }
}

TEST(WideString, SplitSkipsRunsOfDelimiters) {
    int count = -1;
    EXPECT_EQ(Tokens(u",;one,,two;,", u",;", &count),
              (std::vector<std::u16string>{u"one", u"two"}));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(Tokens(u"one", u",", &count), std::vector<std::u16string>{u"one"});
    EXPECT_EQ(count, 1);

    // Delimiters only: 0 tokens, but an array holding only the terminating null.
    char16_t** parts = nullptr;
    EXPECT_EQ(quvoWStr_C(u",,,").Split(&parts, u","), 0);
    ASSERT_NE(parts, nullptr);
    EXPECT_EQ(parts[0], nullptr);
    quvoWStr_C::FreeSplit(&parts);

    // An empty string or delimiter set leaves the caller's pointer untouched.
    char16_t* marker[1] = {nullptr};
    // Aims at a local array, so a Split that stored a new pointer would show in the last check.
    // Nothing is released here because nothing was allocated.
    parts = marker;
    EXPECT_EQ(quvoWStr_C().Split(&parts, u","), 0);
    EXPECT_EQ(quvoWStr_C(u"a,b").Split(&parts, u""), 0);
    EXPECT_EQ(quvoWStr_C(u"a,b").Split(&parts, nullptr), 0);
    EXPECT_EQ(parts, marker);
}

TEST(WideString, SplitStopsAt4095Tokens) {
    std::u16string text;
    // Offers 5000 tokens; the last 905 are dropped, and the returned count must agree with the
    // null-terminated array.
    for (int i = 0; i < 5000; ++i) text += u"t,";
    int count = 0;
    const auto tokens = Tokens(text.c_str(), u",", &count);
    EXPECT_EQ(count, 4095);
    EXPECT_EQ(tokens.size(), 4095u);
}

TEST(WideString, Trim) {
    quvoWStr_C s(u"//a/b//");
    s.Trim(u'/');
    EXPECT_EQ(S(s), u"a/b");
    s = u"xxx";
    s.TrimRight(u'x');
    EXPECT_EQ(S(s), u"");
    s = u"  a  ";
    s.TrimLeft(u' ');
    EXPECT_EQ(S(s), u"a  ");
}

TEST(WideString, CaseAndLetterFolding) {
    // Lowercasing touches ASCII letters only, so C changes while the accented capitals stay.
    // Folding then maps unit for unit: the accented A and E become plain lowercase letters, the
    // hyphen and the ligature become blanks, and the length stays 6.
    quvoWStr_C s(u"\u00C0bC-\u00C9\u00C6");
    s.MakeLower();
    EXPECT_EQ(S(s), u"\u00C0bc-\u00C9\u00C6");
    s.FoldLetters();
    EXPECT_EQ(S(s), u"abc e ");
    EXPECT_EQ(quvoWStr_C(u"-42km").ToInt(), -42);
    EXPECT_EQ(quvoWStr_C().ToInt(), 0);
}

TEST(WideString, Escaping) {
    enum Kind { Strip, Js };
    struct Case {
        Kind kind;
        const char16_t *text, *expected;
    };
    // StripTags puts a line break in place of a closed tag and of a lone '>', but keeps a '<' that
    // is never closed. EscapeJs drops line ends at the end of the text, first a run of \n and then
    // a run of \r, once each: "\r\n" vanishes, whereas "\n\r" loses just the \r and its \n is
    // escaped.
    const Case cases[] = {
        {Strip, u"<b>word</b>", u"\r\nword\r\n"},
        {Strip, u"a<b", u"a<b"},
        {Strip, u"1 > 0", u"1 \r\n 0"},
        {Js, u"say \"hi\"\r\n", u"say \\\"hi\\\""},
        {Js, u"a\tb'c\\d\ne", u"a\\tb\\'c\\\\d\\ne"},
        {Js, u"plain\n\n", u"plain"},
        {Js, u"text\n\r", u"text\\n"},
        {Js, u"text\r\n\r", u"text\\r\\n"},
    };
    for (const Case& c : cases) {
        quvoWStr_C s(c.text);
        if (c.kind == Strip) s.StripTags();
        if (c.kind == Js) s.EscapeJs();
        EXPECT_EQ(S(s), c.expected) << c.kind << " " << std::u16string(c.text).size();
    }
}

TEST(WideString, FormatEstimate) {
    // A floating-point field counts as at least 128, or width plus precision if that is more: 100
    // + 40 = 140. An integer counts as 32, with 2 more for '#', and text as at least 1. "ab%10sc"
    // gives 2 + 10 + 1 = 13. A '*' takes an int argument of its own: 40 + 1 + 4 = 45.
    EXPECT_EQ(Estimate(u"%5.2f", 1.0), 128);
    EXPECT_EQ(Estimate(u"%s", u""), 1);
    EXPECT_EQ(Estimate(u"%%a"), 2);
    EXPECT_EQ(Estimate(u"ab%10sc", u"xyz"), 13);
    EXPECT_EQ(Estimate(u"%.2s", u"abcdef"), 2);
    EXPECT_EQ(Estimate(u"%c%s", 65, u"xy"), 4);
    EXPECT_EQ(Estimate(u"%#x", 255), 34);
    EXPECT_EQ(Estimate(u"%*d|%s", 40, 1, u"tail"), 45);
    EXPECT_EQ(Estimate(u"%.*s", 3, u"abcdef"), 3);
    EXPECT_EQ(Estimate(u"%lld", 5LL), 32);
    EXPECT_EQ(Estimate(u"%20.20f", 1.0), 128);
    EXPECT_EQ(Estimate(u"%100.40e", 1.0), 140);
    EXPECT_EQ(Estimate(u"%w"), 0);
}

TEST(WideString, FormatWritesUtf16WithCNumbers) {
    quvoWStr_C s;
    // The result counts UTF-16 units, so each accented letter adds one, and %s reads char16_t
    // text.
    EXPECT_EQ(s.Format(u"%s=%d (%5.2f) %c%%", u"\u00E9l\u00E9", -12, 3.14159, u'\u00B0'), 18);
    EXPECT_EQ(S(s), u"\u00E9l\u00E9=-12 ( 3.14) \u00B0%");
    s.Format(u"[%-4s|%4s|%.1s|%x|%05d|%lu|%lld]", u"ab", u"cd", u"ef", 255, 42, 7UL, -5LL);
    EXPECT_EQ(S(s), u"[ab  |  cd|e|ff|00042|7|-5]");
    s.Format(u"%s|%e", static_cast<const char16_t*>(nullptr), 1.5);
    EXPECT_EQ(S(s), u"|1.500000e+00");
}

TEST(WideString, FormatIsCutAtTheEstimate) {
    quvoWStr_C s;
    // 1e200 in %f has 201 digits before the point; the estimate allows 128 units.
    EXPECT_EQ(s.Format(u"%f", 1e200), 128);
    EXPECT_EQ(S(s).find_first_not_of(u"0123456789"), std::u16string::npos);
    // The estimate reads length modifiers as the formatter does.
    EXPECT_EQ(s.Format(u"%zu", static_cast<size_t>(12345)), 5);
    EXPECT_EQ(S(s), u"12345");
    EXPECT_EQ(s.Format(u""), 0);
    EXPECT_EQ(s.GetBuffer()[0], 0);
}

// Every length modifier takes its argument at its own size, so the text argument behind it is
// the right one and not a number read as a pointer.
TEST(WideString, FormatStaysInStepWithItsArguments) {
    quvoWStr_C s;
    s.Format(u"%zu%s", static_cast<size_t>(7), u"tail");
    EXPECT_EQ(S(s), u"7tail");
    s.Format(u"%jd%s", static_cast<intmax_t>(8), u"tail");
    EXPECT_EQ(S(s), u"8tail");
    s.Format(u"%td%s", static_cast<ptrdiff_t>(9), u"tail");
    EXPECT_EQ(S(s), u"9tail");
    s.Format(u"%hhd%s", 3, u"tail");
    EXPECT_EQ(S(s), u"3tail");
    // %F has to consume a double like %f, or the second %s would not get its own argument.
    s.Format(u"%s%F%s", u"ab", 1.5, u"cd");
    EXPECT_EQ(S(s), u"ab1.500000cd");
}

// %n stores the count so far in a target of the size its length modifier gives, no wider.
TEST(WideString, FormatCountTargetsTakeTheirOwnSize) {
    quvoWStr_C s;
    // The second element is a guard: a store wider than the modifier asks for would overwrite its
    // 7.
    signed char small[2] = {7, 7};
    short middle[2] = {7, 7};
    long long wide = 0;
    s.Format(u"ab%hhn%hn%s%lln", &small[0], &middle[0], u"cde", &wide);
    EXPECT_EQ(small[0], 2);
    EXPECT_EQ(small[1], 7);
    EXPECT_EQ(middle[0], 2);
    EXPECT_EQ(middle[1], 7);
    EXPECT_EQ(wide, 5);
}

TEST(WideString, FormatIgnoresTheProcessNumberLocale) {
    // Copied into a string because a later setlocale call may overwrite the buffer it returned.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "de_DE"))
        GTEST_SKIP() << "no German locale installed";
    quvoWStr_C s;
    s.Format(u"%.2f", 1.5);
    // Restored before the comparison, so later tests run under the earlier locale even if this one
    // fails.
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_EQ(S(s), u"1.50");
}

TEST(WideString, ReserveKeepsShorterText) {
    quvoWStr_C s(u"abc");
    // Text of 3 units is below 10 and survives; with 2 it is not below, and the string comes back
    // empty.
    EXPECT_TRUE(s.Reserve(10, true));
    EXPECT_EQ(S(s), u"abc");
    EXPECT_TRUE(s.Reserve(2, true));  // text not below n: not kept
    EXPECT_EQ(S(s), u"");
    s = u"abc";
    s.FreeBuffer();
    EXPECT_EQ(S(s), u"");
}
