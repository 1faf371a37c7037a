/*
 * Tests quvoJsonReader_C, which reads a lenient form of JSON from 16-bit text, 8-bit text or
 * streams and returns a tree of quvoJsonValue_C. Most tests go through Read, which parses a text,
 * copies the recorded errors and writes the tree back as text, so that a case is an input, a tree
 * text and a list of error codes. A failed read still returns a tree, holding whatever could be
 * kept. Errors pile up in a reader over its parses, which is why tests use either a fresh reader
 * or counts that include the earlier ones. The last tests try cut, random, deeply nested and very
 * large input.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "base/json_reader.h"
#include "base/json_value.h"

namespace {

using Value = std::unique_ptr<quvoJsonValue_C>;

// The struct owns the tree and holds its own copy of the errors, so it stays valid after the
// reader that made it is gone.
struct Parsed {
    Value value;
    std::vector<quvoJsonReader_C::Error> errors;
    std::u16string text;  // the tree as the writer shows it
};

Parsed Read(const std::u16string& input, quvoJsonReader_C& reader) {
    Parsed parsed;
    // The reader gets a copy without the closing NUL, so that a read past the count shows up.
    std::vector<char16_t> units(input.begin(), input.end());
    parsed.value.reset(reader.ParseW(units.data(), static_cast<int>(units.size())));
    parsed.errors = reader.GetErrors();
    parsed.text = parsed.value->ToString(u"<none>", true);
    return parsed;
}

// A new reader for each text keeps the errors of one case out of the next.
Parsed Read(const std::u16string& input) {
    quvoJsonReader_C reader;
    return Read(input, reader);
}

std::vector<int> Codes(const Parsed& parsed) {
    std::vector<int> codes;
    for (const auto& e : parsed.errors) codes.push_back(e.code);
    return codes;
}

// The errors are listed in the order in which the reader records them, and the list has to match
// in full, so an extra error fails the case as well.
struct ReadCase {
    std::u16string input;
    std::u16string tree;
    std::vector<int> errors;
};

template <size_t N>
void ExpectReads(const ReadCase (&cases)[N]) {
    // The failure message narrows each unit to a char, so text beyond ASCII looks garbled there;
    // the comparison itself is done on the 16-bit text.
    for (const auto& c : cases) {
        const Parsed parsed = Read(c.input);
        EXPECT_EQ(parsed.text, c.tree) << std::string(c.input.begin(), c.input.end());
        EXPECT_EQ(Codes(parsed), c.errors) << std::string(c.input.begin(), c.input.end());
    }
}

TEST(JsonReader, ReadsTheLenientDialect) {
    // The tree column shows the writer's form, with its own blanks and escapes, not the input. An
    // unknown or broken escape keeps its backslash, so \q comes back as \\q. Numbers out of range
    // stop at the nearest limit: twenty nines give 9223372036854775807, and 1e999 gives the
    // largest double. Of two members with one name the first stays and an error is recorded. After
    // a missing comma the container ends there, so "[1 2]" keeps only the 1.
    const ReadCase cases[] = {
        {u"{'a' : 1, b: \"x\"}", u" { \"a\" : 1 , \"b\" : \"x\" } ", {}},
        {u"[]", u" [  ] ", {}},
        {u"[ \t\r\n ]", u" [  ] ", {}},
        {u"{}", u" {  } ", {}},
        {u"{ }", u" {  } ", {}},
        {u"/* lead */ {\"a\": 1, /* between */ \"b\": [true, false, null]} // tail",
         u" { \"a\" : 1 , \"b\" :  [ true , false , null ]  } ",
         {}},
        {u"[1] // no line break at the end", u" [ 1 ] ", {}},
        {u"[1,\n// a line\n\n2]", u" [ 1 , 2 ] ", {}},
        {u"\"\\\" \\\\ \\/ \\b \\f \\n \\r \\t \\u00e9\\u20AC\"",
         u"\"\\\" \\\\ / \\u0008 \\u000C \\n \\r \t \u00e9\u20ac\"",
         {}},
        {u"\"a\\qb\"", u"\"a\\\\qb\"", {}},
        {u"\"x\\v\"", u"\"x\\u000B\"", {}},
        {u"\"a\\u12G4\"", u"\"a\\\\u12G4\"", {quvoJsonReader_C::kBadUnicodeEscape}},
        {u"\"\\u\"", u"\"\\\\u\"", {quvoJsonReader_C::kBadUnicodeEscape}},
        // A surrogate without its partner becomes U+FFFD; the character after it stays.
        {u"\"\\ud800lone\"", u"\"\ufffdlone\"", {}},
        {u"\"\\udc00x\\ud800\"", u"\"\ufffdx\ufffd\"", {}},
        {u"\"\\ud800\\ud800\\udc00\"", u"\"\ufffd\U00010000\"", {}},
        {u"\"\\ud83d\\ude00 \U0001F600\"", u"\"\U0001F600 \U0001F600\"", {}},
        {u"{\"\\udbffk\": 1}", u" { \"\ufffdk\" : 1 } ", {}},
        {u"12", u"12", {}},
        {u"-0", u"0", {}},
        {u"[12.0, 1e3, -2.5E-3, 1.]", u" [ 12 , 1000 , -0.0025 , 1 ] ", {}},
        {u"99999999999999999999", u"9223372036854775807", {}},
        {u"-99999999999999999999", u"-9223372036854775808", {}},
        {u"[1e999, -1e999, -1e-999, 1e9223372036854775807, 1e-99999999999999999999]",
         u" [ 1.7976931348623157E+308 , -1.7976931348623157E+308 , -0 , "
         u"1.7976931348623157E+308 , 0 ] ",
         {}},
        {u"{\"a\":1,\"a\":2}", u" { \"a\" : 1 } ", {quvoJsonReader_C::kDuplicateName}},
        {u"{a:1,}", u" { \"a\" : 1 } ", {}},
        {u"{a:}", u" {  } ", {quvoJsonReader_C::kNoValue}},
        {u"{a 1}", u" {  } ", {quvoJsonReader_C::kColonExpected}},
        {u"{a:1 b:2}", u" { \"a\" : 1 } ", {quvoJsonReader_C::kObjectCloseExpected}},
        {u"[1 2]", u" [ 1 ] ", {quvoJsonReader_C::kArrayCloseExpected}},
        {u"[tru]", u" [  ] ", {quvoJsonReader_C::kBadLiteral, quvoJsonReader_C::kNoValue}},
        {u"t/**/r\\u0075e", u"true", {}},
        {u"'single'", u"<none>", {quvoJsonReader_C::kNoValue}},
        {u"", u"<none>", {quvoJsonReader_C::kNoValue}},
        {u"\"abc", u"\"abc\"", {quvoJsonReader_C::kReadPastEnd}},
        {u"[1, 2", u" [ 1 , 2 ] ", {quvoJsonReader_C::kArrayCloseExpected}},
        {u"{\"a\":\"x",
         u" { \"a\" : \"x\" } ",
         {quvoJsonReader_C::kReadPastEnd, quvoJsonReader_C::kObjectCloseExpected,
          quvoJsonReader_C::kReadPastEnd}},
        {u"[1] trailing text is not read", u" [ 1 ] ", {}},
        {u"\u3000\u00a0\u2028[\u2029]", u" [  ] ", {}},
    };
    ExpectReads(cases);
}

// The lenient dialect takes what it is meant to take, but text that it could only read by
// changing the data records an error, and a member or item whose value failed is not kept.
TEST(JsonReader, InputThatWouldBendTheDataRecordsAnError) {
    using R = quvoJsonReader_C;
    // A number is taken as one run of characters before it is judged, so "1+2" fails as a whole
    // and does not leave a 1 behind. In an array a bad literal records two errors, the literal and
    // the missing item, while in an object it records just the first. Reading goes on after the
    // next comma in both: "{a:tru, b:1}" keeps b, and "[1e, 2]" keeps the 2.
    const ReadCase cases[] = {
        {u"{\"a\":\"b\",,\"c\":\"d\"}", u" { \"a\" : \"b\" } ", {R::kNameExpected}},
        {u"{[: \"x\"}", u" {  } ", {R::kNameExpected}},
        {u"{:\"b\"}", u" {  } ", {R::kNameExpected}},
        {u"{,}", u" {  } ", {R::kNameExpected}},
        {u"{a:tru, b:1}", u" { \"b\" : 1 } ", {R::kBadLiteral}},
        {u"{a:-}", u" {  } ", {R::kBadLiteral}},
        {u"[-]", u" [  ] ", {R::kBadLiteral, R::kNoValue}},
        {u"[1+2]", u" [  ] ", {R::kBadLiteral, R::kNoValue}},
        {u"[0.1.2]", u" [  ] ", {R::kBadLiteral, R::kNoValue}},
        {u"[1e, 2]", u" [ 2 ] ", {R::kBadLiteral, R::kNoValue}},
        {u"1-2", u"<none>", {R::kBadLiteral}},
        // What the dialect keeps.
        {u"{'a':1, b:2, /* c */ \"c\":[3],} tail",
         u" { \"a\" : 1 , \"b\" : 2 , \"c\" :  [ 3 ]  } ",
         {}},
        {u"{a:{b:1,},}", u" { \"a\" :  { \"b\" : 1 }  } ", {}},
        {u"[-1.5e+3, 1E-2]", u" [ -1500 , 0.01 ] ", {}},
    };
    ExpectReads(cases);
}

TEST(JsonReader, NumberTypes) {
    EXPECT_EQ(Read(u"12").value->GetType(), kJsonInteger);
    // The spelling decides the type, not the value. The writer shows 12.0 as "12", so the tree
    // texts used elsewhere could not tell the two apart.
    EXPECT_EQ(Read(u"12.0").value->GetType(), kJsonDouble);
    EXPECT_EQ(Read(u"1e3").value->GetType(), kJsonDouble);
    EXPECT_EQ(Read(u"-0").value->GetType(), kJsonInteger);
}

TEST(JsonReader, StrictRefusesTheVerticalTabEscape) {
    quvoJsonReader_C reader;
    reader.SetStrict(true);
    // In strict mode \v is an unknown escape like any other: the backslash stays in the string and
    // no error is recorded. The lenient reader turns the same input into U+000B.
    EXPECT_EQ(Read(u"\"x\\v\"", reader).text, u"\"x\\\\v\"");
    EXPECT_EQ(reader.GetErrorCount(), 0);
}

TEST(JsonReader, UnquotedNamesCanBeRefused) {
    quvoJsonReader_C reader;
    reader.SetUnquotedNamesAllowed(false);
    const Parsed parsed = Read(u"{a:1, 'b':2}", reader);
    // The refusal is only an error record; the member under the unquoted name is still kept in the
    // tree.
    EXPECT_EQ(parsed.text, u" { \"a\" : 1 , \"b\" : 2 } ");
    EXPECT_EQ(Codes(parsed), std::vector<int>{quvoJsonReader_C::kUnquotedName});
}

TEST(JsonReader, ErrorPositions) {
    const struct {
        std::u16string input;
        int line;
        int column;
    } cases[] = {
        {u"x", 1, 0},    // the first unit is column 0
        {u"  x", 1, 2},  // on line 1 the column is the index
        {u"\nx", 2, 1},  // after a line feed columns count from 1
        {u"[1,\n  2,\n   x]", 3, 4},
        {u"/x", 1, 0},  // a slash that starts no comment
        {u"[\n/x]", 2, 1},
        {u"\"\\u12", 1, 3},     // a cut Unicode escape: its first digit
        {u"\"ab\\uZ\"", 1, 5},  // the non-digit of a Unicode escape
    };
    for (const auto& c : cases) {
        const Parsed parsed = Read(c.input);
        // The test has to stop here when there is no error, because the next lines index the first
        // one. Later errors of the same input are not compared.
        ASSERT_FALSE(parsed.errors.empty()) << std::string(c.input.begin(), c.input.end());
        EXPECT_EQ(parsed.errors[0].line, c.line) << std::string(c.input.begin(), c.input.end());
        EXPECT_EQ(parsed.errors[0].column, c.column) << std::string(c.input.begin(), c.input.end());
    }
}

TEST(JsonReader, ErrorTextAccumulatesOverParses) {
    quvoJsonReader_C reader;
    EXPECT_EQ(reader.GetErrorText(), u"");
    Read(u"x", reader);
    Read(u"\ny", reader);
    EXPECT_EQ(reader.GetErrorCount(), 2);
    // Each parse counts its lines and columns from its own start, although the errors collect in
    // one reader. The messages are joined by line feeds, with none after the last.
    EXPECT_EQ(reader.GetErrorText(),
              u"Could not find a valid Object value on line 1, column 0.\n"
              u"Could not find a valid Object value on line 2, column 1.");
}

TEST(JsonReader, EightBitAndStreamInputs) {
    quvoJsonReader_C reader;
    // 8-bit text is Windows-1252.
    Value bytes(reader.ParseA("{'k': \"\x80\xe9\"}"));
    // The byte 0x80 becomes U+20AC, as Windows-1252 has it; in Latin-1 it would be a control
    // character. The byte 0xE9 is U+00E9 in both.
    EXPECT_EQ(bytes->ToString(u"", true), u" { \"k\" : \"\u20ac\u00e9\" } ");
    // The count ends the text after "[1,2]", so "xyz" is outside the input.
    Value counted(reader.ParseA("[1,2]xyz", 5));
    EXPECT_EQ(counted->ToString(u"", true), u" [ 1 , 2 ] ");
    Value none(reader.ParseA(nullptr));
    EXPECT_EQ(none->GetType(), kJsonNone);
    // The one error comes from the null pointer; the two parses before it added none.
    EXPECT_EQ(reader.GetErrorCount(), 1);

    std::istringstream narrow("{ a : [1, \"\\u0041\"] } rest");
    Value fromBytes(reader.ParseStream(narrow));
    EXPECT_EQ(fromBytes->ToString(u"", true), u" { \"a\" :  [ 1 , \"A\" ]  } ");
    std::string rest;
    // After the closing brace the reader has also taken the blank and the 'r' from the stream.
    // Whoever reads on from the same stream gets the text without them.
    std::getline(narrow, rest);
    EXPECT_EQ(rest, "est");  // the next token is the only look-ahead

    std::basic_istringstream<char16_t> wide(u"[\"\u4e2d\", /*c*/ 2.5]");
    Value fromUnits(reader.ParseStream(wide));
    EXPECT_EQ(fromUnits->ToString(u"", true), u" [ \"\u4e2d\" , 2.5 ] ");
    EXPECT_EQ(reader.GetErrorCount(), 1);

    // Streams count columns from 1 on every line.
    quvoJsonReader_C streamReader;
    std::istringstream bad("x");
    Value nothing(streamReader.ParseStream(bad));
    ASSERT_EQ(streamReader.GetErrorCount(), 1);
    // The same "x" read from a buffer gives column 0, so positions from the two kinds of input
    // cannot be compared directly.
    EXPECT_EQ(streamReader.GetErrors()[0].column, 1);

    std::istringstream cut("{\"a\":\"x");
    Value partial(streamReader.ParseStream(cut));
    EXPECT_EQ(partial->ToString(u"", true), u" { \"a\" : \"x\" } ");
    // One error is left over from the "x" before, so more than one means that the cut text added
    // its own. The unfinished string is kept as the member's value all the same.
    EXPECT_GT(streamReader.GetErrorCount(), 1);
}

// A UTF-16 stream hands out its units as they are, U+FFFF included, though that unit is also
// what the stream's traits use for its end.
TEST(JsonReader, Utf16StreamGivesRawUnits) {
    quvoJsonReader_C reader;
    std::basic_istringstream<char16_t> wide(std::u16string(u"[\"a\uffff\ufffd\ufffe\"]"));
    Value value(reader.ParseStream(wide));
    // If the reader took the unit U+FFFF for the end of the stream, the string would be cut after
    // 'a' and errors would be recorded.
    EXPECT_EQ(reader.GetErrorCount(), 0);
    ASSERT_EQ(value->GetType(), kJsonArray);
    EXPECT_EQ(*value->GetArray()->at(0)->GetStringPtr(), u"a\uffff\ufffd\ufffe");
}

// The text has to end with its closing brace. With a blank or line feed behind it, the longest cut
// would still be a complete document, and the truncation test, which wants an error for each cut,
// would fail.
const char16_t kDocument[] =
    u"{\n"
    u"  \"name\": \"Trip \\\"north\\\" \\u00e9\",\n"
    u"  'points': [[121.5654177, 25.0329636, -3], [1e-5, 0.5, 12]],\n"
    u"  tags: [\"a\", \"b\\\\c\"], /* note */\n"
    u"  \"done\": true, \"none\": null, \"off\": false\n"
    u"}";

TEST(JsonReader, EveryTruncationGivesAnErrorAndNoFault) {
    const std::u16string document(kDocument);
    const Parsed whole = Read(document);
    ASSERT_TRUE(whole.errors.empty());
    // The comparison is exact: the reader must arrive at the same double as the compiler does for
    // this literal.
    EXPECT_EQ(whole.value->ObjectGet(u"points")->GetArray()->at(0)->GetArray()->at(0)->GetDouble(0),
              121.5654177);
    // The cuts run from the empty text to the one that lacks only the last brace. What the tree
    // holds in between is left open; just the error is required.
    for (size_t n = 0; n < document.size(); ++n) {
        const Parsed cut = Read(document.substr(0, n));
        EXPECT_FALSE(cut.errors.empty()) << "cut at " << n;
    }
}

// Whatever the input, a read that finds no value says why, every error is one of the reader's
// codes at a place within the input, and what is read without an error is a value the reader
// reads again to the same tree. Random input mostly is no JSON: most reads have errors.
void ExpectErrorsWhereDue(const quvoJsonValue_C& value,
                          const std::vector<quvoJsonReader_C::Error>& errors, size_t units,
                          size_t lines, int* withErrors) {
    if (!errors.empty()) ++*withErrors;
    EXPECT_TRUE(value.GetType() != kJsonNone || !errors.empty());
    for (const auto& e : errors) {
        // The two names serve as the lowest and highest code, so a new code outside this range
        // needs a change here as well.
        EXPECT_GE(e.code, quvoJsonReader_C::kBadUnicodeEscape);
        EXPECT_LE(e.code, quvoJsonReader_C::kNameExpected);
        EXPECT_GE(e.line, 1);
        EXPECT_LE(static_cast<size_t>(e.line), lines);
        EXPECT_GE(e.column, 0);
        // The extra 1 is needed because columns count from 1 after a line feed and an error may
        // lie just behind the last unit.
        EXPECT_LE(static_cast<size_t>(e.column), units + 1);
    }
    if (errors.empty()) {
        // Written text is compared with written text: the first pass brings the input into the
        // writer's form, and reading that form again must not change it. The second read uses a
        // reader with default settings, as the first one did.
        const std::u16string text = value.ToString(u"<none>", true);
        const Parsed again = Read(text);
        EXPECT_TRUE(again.errors.empty());
        EXPECT_EQ(again.text, text);
    }
}

TEST(JsonReader, BinaryInputGivesErrorsAndNoFault) {
    // The fixed seed gives the same inputs on each run, so a failure can be repeated. The lengths
    // below go from 0 to 63, which brings in empty input too.
    std::mt19937 random(99);
    constexpr int kRounds = 2000;
    int wideWithErrors = 0;
    int bytesWithErrors = 0;
    for (int i = 0; i < kRounds; ++i) {
        std::u16string units(random() % 64, u'\0');
        for (auto& u : units) {
            // Mostly the characters the grammar reacts to, some anything at all.
            static const char16_t kSyntax[] = u"{}[],:\"'\\/*\nu0123456789.eE+-tfnrl \t";
            // Three units in four come from kSyntax. Its size in bytes halved is the number of
            // units, and the 1 taken off keeps the closing NUL out of the choice.
            u = random() % 4 ? kSyntax[random() % (sizeof kSyntax / 2 - 1)]
                             : static_cast<char16_t>(random());
        }
        const Parsed parsed = Read(units);
        // A text with n line feeds has n + 1 lines, the highest line number an error may carry.
        const size_t wideLines = std::count(units.begin(), units.end(), u'\n') + 1;
        ExpectErrorsWhereDue(*parsed.value, parsed.errors, units.size(), wideLines,
                             &wideWithErrors);
        std::string bytes(random() % 64, '\0');
        for (auto& b : bytes) b = static_cast<char>(random());
        quvoJsonReader_C reader;
        Value value(reader.ParseA(bytes.data(), static_cast<int>(bytes.size())));
        const size_t byteLines = std::count(bytes.begin(), bytes.end(), '\n') + 1;
        ExpectErrorsWhereDue(*value, reader.GetErrors(), bytes.size(), byteLines, &bytesWithErrors);
    }
    // Texts made mostly of the grammar's own characters start a valid value more often.
    EXPECT_GT(wideWithErrors, kRounds * 3 / 4);
    // At least nine tenths, more than 1800 of the 2000 byte inputs, must record an error. The
    // bound guards the checks above: a reader that accepted nearly anything would otherwise pass
    // many of them.
    EXPECT_GT(bytesWithErrors, kRounds * 9 / 10);
}

TEST(JsonReader, NestingIsLimited) {
    // Within the limit the tree is read whole.
    const int fine = quvoJsonReader_C::kMaxDepth;
    std::u16string nested = std::u16string(fine, u'[') + std::u16string(fine, u']');
    Parsed parsed = Read(nested);
    EXPECT_TRUE(parsed.errors.empty());
    // The writer puts a blank on each side of a bracket, so "[]" becomes the six units of " [  ]
    // ". Three units for each bracket read shows that no level was lost.
    EXPECT_EQ(parsed.text.size(), nested.size() * 3);

    // Hostile depth: an error, no stack overflow, and the reader stops early.
    for (const std::u16string& open : {std::u16string(u"["), std::u16string(u"{a:")}) {
        std::u16string deep;
        // Nothing is ever closed here, so the reader meets 200000 levels with no end to any of
        // them.
        for (int i = 0; i < 200000; ++i) deep += open;
        parsed = Read(deep);
        ASSERT_FALSE(parsed.errors.empty());
        EXPECT_EQ(parsed.errors[0].code, quvoJsonReader_C::kTooDeep);
        // Levels that are already open may each record errors while the reader backs out of them.
        // The bound therefore grows with kMaxDepth, and it would be broken if errors grew with the
        // 200000 levels of the input.
        EXPECT_LT(parsed.errors.size(), 4u * quvoJsonReader_C::kMaxDepth);
    }
    quvoJsonReader_C reader;
    EXPECT_EQ(reader.ErrorMessage(quvoJsonReader_C::kTooDeep),
              std::u16string(u"Arrays or Objects nested too deeply"));
}

TEST(JsonReader, EnormousInputs) {
    std::u16string big = u"{\"s\": \"" + std::u16string(4000000, u'x') + u"\", \"list\": [";
    for (int i = 0; i < 200000; ++i) big += u"1.5, ";
    // Each 1.5 above is followed by a comma, so this last item completes the list and makes it
    // 200001 long.
    big += u"2]}";
    const Parsed parsed = Read(big);
    EXPECT_TRUE(parsed.errors.empty());
    EXPECT_EQ(parsed.value->ObjectGet(u"s")->GetStringPtr()->size(), 4000000u);
    EXPECT_EQ(parsed.value->ObjectGet(u"list")->GetArray()->size(), 200001u);

    // The number is 100003 characters long and far beyond the range of a double, so it ends at the
    // largest one, with no limit on the length of a number getting in the way.
    const Parsed digits = Read(u"1" + std::u16string(100000, u'0') + u".5");
    EXPECT_EQ(digits.text, u"1.7976931348623157E+308");
}

}  // namespace
