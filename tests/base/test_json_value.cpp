/*
 * Checks how JSON values are built, read, copied and written as text, and that the text reads back
 * through the reader. Most writer tests fill a value, turn it into text through one shared helper
 * and compare it character by character, spaces included. The round-trip tests feed such text to a
 * reader and compare the resulting tree with what went in, allowing for the replacements the
 * writer and reader make. A smaller test covers the byte to UTF-16 conversion that narrow strings
 * and names rely on. Random inputs use fixed seeds, so a failure can be repeated.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>

#include "base/byte_to_wide.h"
#include "base/json_reader.h"
#include "base/json_value.h"
#include "platform/utf16.h"
#include "tests/support/run_tool.h"
#include "tests/support/test_files.h"

namespace {

using Builder = std::function<void(quvoJsonValue_C&)>;

// One row of the writer table: the builder fills a value that starts out empty, and the expected
// text must match exactly, including the blanks around brackets and separators.
struct WriterCase {
    const char* what;
    Builder build;
    std::u16string expected;
};

// Returns a heap value that the caller owns until a container accepts it. When an add is refused,
// the caller still has to delete it.
quvoJsonValue_C* Int(int64_t v) {
    auto* value = new quvoJsonValue_C();
    value->SetInt64(v);
    return value;
}

// Writes with quotes on and an empty default text, so a value with no text form shows up as
// nothing at all between its neighbours.
std::u16string Write(const quvoJsonValue_C& value) {
    return value.ToString(u"", true);
}

// Containers open with " [ " or " { ", close with " ] " or " } ", and join their items with " , ".
// That is why an empty array has two blanks inside: the one after the opening bracket and the one
// before the closing bracket.
TEST(JsonWriter, TextFormOfEachKind) {
    const WriterCase cases[] = {
        {"empty array", [](quvoJsonValue_C& v) { v.SetArray(); }, u" [  ] "},
        {"empty object", [](quvoJsonValue_C& v) { v.SetObject(); }, u" {  } "},
        {"members in name order",
         [](quvoJsonValue_C& v) {
             v.SetObject();
             v.ObjectAdd(u"b", Int(1));
             v.ObjectAdd(u"a", Int(2));
         },
         u" { \"a\" : 2 , \"b\" : 1 } "},
        {"names ordered by code unit, upper case first",
         [](quvoJsonValue_C& v) {
             v.SetObject();
             v.ObjectAdd(u"\u00e9", Int(1));
             v.ObjectAdd(u"a", Int(2));
             v.ObjectAdd(u"Z", Int(3));
         },
         u" { \"Z\" : 3 , \"a\" : 2 , \"\u00e9\" : 1 } "},
        {"nested containers add their spaces",
         [](quvoJsonValue_C& v) {
             v.SetObject();
             // A nested container keeps its own outer blanks. The " : " after the name followed by
             // " [ " therefore gives two blanks in a row, and so does " ] " before " , ".
             auto* list = new quvoJsonValue_C(kJsonArray);
             list->ArrayAppend(Int(1));
             list->ArrayAppend(new quvoJsonValue_C(u"x"));
             v.ObjectAdd(u"a", list);
             v.ObjectAdd(u"b", new quvoJsonValue_C(kJsonObject));
         },
         u" { \"a\" :  [ 1 , \"x\" ]  , \"b\" :  {  }  } "},
        {"backslash then quote", [](quvoJsonValue_C& v) { v.SetString(u"\\\""); }, u"\"\\\\\\\"\""},
        {"LF and CR escaped, TAB, slash and non-ASCII not",
         [](quvoJsonValue_C& v) { v.SetString(u"a\nb\rc\td/\u00e9"); }, u"\"a\\nb\\rc\td/\u00e9\""},
        {"other control units as Unicode escapes",
         [](quvoJsonValue_C& v) { v.SetString(std::u16string(u"a\0b\x01\x1f\x7f", 6)); },
         u"\"a\\u0000b\\u0001\\u001F\x7f\""},
        {"literals",
         [](quvoJsonValue_C& v) {
             v.SetArray();
             auto* t = new quvoJsonValue_C();
             t->SetBool(1);
             auto* f = new quvoJsonValue_C();
             f->SetBool(0);
             // SetBool takes more than two states: 1 gives true, 0 gives false and 2 gives null.
             auto* n = new quvoJsonValue_C();
             n->SetBool(2);
             v.ArrayAppend(t);
             v.ArrayAppend(f);
             v.ArrayAppend(n);
         },
         u" [ true , false , null ] "},
        {"unknown literal code gives the default text",
         [](quvoJsonValue_C& v) {
             v.SetArray();
             auto* odd = new quvoJsonValue_C();
             // The item is in the array but its code has no text, so the empty default is written
             // between the brackets and the result looks like an empty array.
             odd->SetLiteral(7);
             v.ArrayAppend(odd);
         },
         u" [  ] "},
        {"integers", [](quvoJsonValue_C& v) { v = -3; }, u"-3"},
        {"64-bit integer", [](quvoJsonValue_C& v) { v = INT64_MIN; }, u"-9223372036854775808"},
        {"double 0.5", [](quvoJsonValue_C& v) { v = 0.5; }, u"0.5"},
        {"whole double", [](quvoJsonValue_C& v) { v = 100000.0; }, u"100000"},
        {"large double in exponent form", [](quvoJsonValue_C& v) { v = 1e20; }, u"1E+20"},
        {"six digits as before", [](quvoJsonValue_C& v) { v = 1e6; }, u"1E+06"},
        {"small double", [](quvoJsonValue_C& v) { v = 0.0001; }, u"0.0001"},
        {"smaller double", [](quvoJsonValue_C& v) { v = 0.00001; }, u"1E-05"},
        {"negative zero", [](quvoJsonValue_C& v) { v = -0.0; }, u"-0"},
        // More than six significant digits are kept so that positions survive a round trip.
        {"coordinate keeps its digits", [](quvoJsonValue_C& v) { v = 121.5654177; },
         u"121.5654177"},
        {"seven-digit whole double", [](quvoJsonValue_C& v) { v = 1234567.0; }, u"1234567"},
        {"third", [](quvoJsonValue_C& v) { v = 1.0 / 3.0; }, u"0.3333333333333333"},
        {"tiny", [](quvoJsonValue_C& v) { v = -2.5e-300; }, u"-2.5E-300"},
        // What no reader takes is written as what reads back: an infinity as the largest finite
        // double of its sign, a value that is no number as null.
        {"infinity", [](quvoJsonValue_C& v) { v = HUGE_VAL; }, u"1.7976931348623157E+308"},
        {"minus infinity", [](quvoJsonValue_C& v) { v = -HUGE_VAL; }, u"-1.7976931348623157E+308"},
        {"not a number", [](quvoJsonValue_C& v) { v = std::nan(""); }, u"null"},
        {"float widened", [](quvoJsonValue_C& v) { v = 0.25f; }, u"0.25"},
        {"missing member made by ObjectGet is empty",
         [](quvoJsonValue_C& v) {
             v.SetObject();
             // Looking up a narrow name that is missing adds a member for it. The new member has
             // no type yet, so nothing is written after the colon.
             v.ObjectGet("m");
         },
         u" { \"m\" :  } "},
    };
    for (const auto& c : cases) {
        // A fresh value for each row, so that no content or type carries over from the row before.
        quvoJsonValue_C value;
        c.build(value);
        EXPECT_EQ(Write(value), c.expected) << c.what;
    }
}

// The quote flag affects string values only. With it off, va"lue is written bare and unescaped,
// while the member name keeps its quotes and its escaped quote.
TEST(JsonWriter, QuoteFlagAndDefaultText) {
    quvoJsonValue_C object(kJsonObject);
    object.ObjectAdd(u"na\"me", new quvoJsonValue_C(u"va\"lue"));
    EXPECT_EQ(object.ToString(u"", false), u" { \"na\\\"me\" : va\"lue } ");
    EXPECT_EQ(quvoJsonValue_C(u"bare").ToString(u"", false), u"bare");

    // A value without a type writes the default text passed in, and a null default counts as an
    // empty one.
    quvoJsonValue_C none;
    EXPECT_EQ(none.ToString(u"DEF", true), u"DEF");
    EXPECT_EQ(none.ToString(nullptr, true), u"");
}

// The line break comes after the whole " , " separator, blank included. None is added after the
// opening bracket or before the closing one.
TEST(JsonWriter, PrettyBreaksAfterSeparators) {
    quvoJsonValue_C list(kJsonArray);
    list.ArrayAppend(Int(1));
    list.ArrayAppend(Int(2));
    list.SetPretty(true);
    EXPECT_EQ(Write(list), u" [ 1 , \n2 ] ");
}

// The constructor normalises its code: kJsonString2 becomes kJsonString, and a code outside the
// known ones, such as 9, leaves the value without a type, so the default "-" is written.
TEST(JsonValue, ConstructionFromTypeCodes) {
    const struct {
        quvoJsonType code;
        int32_t type;
        std::u16string text;
    } cases[] = {
        {kJsonNone, kJsonNone, u"-"},
        {kJsonString, kJsonString, u"\"\""},
        {kJsonString2, kJsonString, u"\"\""},
        {kJsonLiteral, kJsonLiteral, u"null"},
        {kJsonDouble, kJsonDouble, u"0"},
        {kJsonInteger, kJsonInteger, u"0"},
        {kJsonArray, kJsonArray, u" [  ] "},
        {kJsonObject, kJsonObject, u" {  } "},
        {static_cast<quvoJsonType>(9), kJsonNone, u"-"},
    };
    for (const auto& c : cases) {
        quvoJsonValue_C value(c.code);
        EXPECT_EQ(value.GetType(), c.type) << c.code;
        EXPECT_EQ(value.ToString(u"-", true), c.text) << c.code;
    }
}

// The argument of each numeric getter is the fallback returned when the value cannot be given in
// that form. The fallbacks here differ from the correct results, so the two cannot be confused.
TEST(JsonValue, GettersByType) {
    quvoJsonValue_C value;
    value.SetBool(1);
    EXPECT_EQ(value.GetInt64(-1), 1);
    value.SetBool(0);
    EXPECT_EQ(value.GetInt64(-1), 0);
    value.SetLiteral(kJsonNull);
    // Null counts as 0 when read as an integer but gives the fallback when read as a double.
    EXPECT_EQ(value.GetInt64(-1), 0);
    EXPECT_EQ(value.GetDouble(-1.5), -1.5);
    value.SetLiteral(5);
    EXPECT_EQ(value.GetInt64(-1), -1);
    // Conversion cuts towards zero: 2.9 gives 2, and -2.9 gives -2 rather than -3.
    value = 2.9;
    EXPECT_EQ(value.GetInt64(-1), 2);
    value = -2.9;
    EXPECT_EQ(value.GetInt64(-1), -2);
    value = 1e300;  // saturates rather than overflowing the conversion
    EXPECT_EQ(value.GetInt64(-1), INT64_MAX);
    value = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(value.GetInt64(-1), -1);
    value = "text";
    EXPECT_EQ(value.GetInt64(-1), -1);
    EXPECT_EQ(value.GetDouble(0.5), 0.5);
    ASSERT_NE(value.GetStringPtr(), nullptr);
    EXPECT_EQ(*value.GetStringPtr(), u"text");
    EXPECT_EQ(value.GetArray(), nullptr);
    // 2 to the power 40 is 1099511627776, too large for 32 bits yet exact in a double, so a
    // narrowing on either path would show.
    value = int64_t{1} << 40;
    EXPECT_EQ(value.GetDouble(0), 1099511627776.0);
    EXPECT_EQ(value.GetStringPtr(), nullptr);
}

TEST(JsonValue, WrongTypeOperationsChangeNothing) {
    quvoJsonValue_C text(u"t");
    // The same pointer can be offered to both calls because each refuses it; had one accepted it,
    // the delete at the end would free it twice.
    auto* item = Int(1);
    EXPECT_FALSE(text.ArrayAppend(item));
    EXPECT_FALSE(text.ObjectAdd(u"a", item));
    EXPECT_EQ(text.ObjectGet(u"a"), nullptr);
    EXPECT_FALSE(text.ObjectRemove(u"a"));
    EXPECT_EQ(Write(text), u"\"t\"");
    delete item;  // refused, so still the caller's

    quvoJsonValue_C none;
    EXPECT_FALSE(none.Reset());
}

// A name that is already taken is refused and the first value stays in place. The object owns only
// what it accepted, so the second value is deleted here.
TEST(JsonValue, ObjectMembers) {
    quvoJsonValue_C object(kJsonObject);
    auto* first = Int(1);
    EXPECT_TRUE(object.ObjectAdd(u"k", first));
    auto* second = Int(2);
    EXPECT_FALSE(object.ObjectAdd(u"k", second));
    EXPECT_FALSE(object.ObjectAddPair(u"k", second));
    EXPECT_EQ(object.ObjectGet(u"k"), first);
    delete second;

    // ObjectAddCopy stores a separate value: the source can live on the stack, and changing it
    // afterwards leaves the member as it was.
    quvoJsonValue_C source(u"copied");
    EXPECT_TRUE(object.ObjectAddCopy(u"c", &source));
    EXPECT_FALSE(object.ObjectAddCopy(std::u16string(u"c"), &source));
    source = "changed";
    EXPECT_EQ(*object.ObjectGet("c")->GetStringPtr(), u"copied");

    EXPECT_EQ(object.GetObjectMap()->size(), 2u);
    EXPECT_TRUE(object.ObjectRemove(u"k"));
    EXPECT_FALSE(object.ObjectRemove(u"k"));
    EXPECT_EQ(Write(object), u" { \"c\" : \"copied\" } ");

    // 8-bit names are read as Windows-1252.
    object.ObjectGet("\x80")->SetInt64(int64_t{5});
    // Byte 0x80 is the euro sign in Windows-1252, so the member created under the narrow name is
    // found under U+20AC.
    EXPECT_EQ(object.ObjectGet(u"\u20ac")->GetInt64(0), 5);
}

TEST(JsonValue, CopyAndReset) {
    quvoJsonValue_C tree(kJsonObject);
    auto* list = new quvoJsonValue_C(kJsonArray);
    for (int i = 0; i < 3; ++i) {
        auto* member = new quvoJsonValue_C(kJsonObject);
        member->ObjectAdd(u"i", Int(i));
        list->ArrayAppend(member);
    }
    tree.ObjectAdd(u"list", list);
    tree.ObjectAdd(u"pi", new quvoJsonValue_C(3.25));

    quvoJsonValue_C copy(u"before");
    ASSERT_TRUE(copy.CopyFrom(&tree));
    EXPECT_EQ(Write(copy), Write(tree));
    // The list pointer still refers to the array inside the tree. Reset empties that array in
    // place, so the tree's text changes, while the copy keeps its three members because it shares
    // nothing with the tree.
    ASSERT_TRUE(list->Reset());
    EXPECT_EQ(list->GetArray()->size(), 0u);
    EXPECT_EQ(Write(tree), u" { \"list\" :  [  ]  , \"pi\" : 3.25 } ");
    EXPECT_EQ(copy.ObjectGet(u"list")->GetArray()->size(), 3u);

    // Copying a member over its own container must not read freed memory.
    ASSERT_TRUE(copy.CopyFrom(copy.ObjectGet(u"list")->GetArray()->at(1).get()));
    EXPECT_EQ(Write(copy), u" { \"i\" : 1 } ");

    // Copying from a value without a type, or from null, fails and leaves the target's earlier
    // content alone.
    quvoJsonValue_C none;
    EXPECT_FALSE(copy.CopyFrom(&none));
    EXPECT_FALSE(copy.CopyFrom(nullptr));
    EXPECT_EQ(Write(copy), u" { \"i\" : 1 } ");

    // Reset clears the content but keeps the type: a string becomes empty and a literal becomes
    // null.
    quvoJsonValue_C text(u"abc");
    EXPECT_TRUE(text.Reset());
    EXPECT_EQ(Write(text), u"\"\"");
    quvoJsonValue_C literal;
    literal.SetBool(1);
    EXPECT_TRUE(literal.Reset());
    EXPECT_EQ(Write(literal), u"null");
}

TEST(JsonValue, SettersReplaceAnyContent) {
    quvoJsonValue_C value(kJsonObject);
    value.ObjectAdd(u"a", new quvoJsonValue_C(kJsonArray));
    value = 7;
    EXPECT_EQ(value.GetType(), kJsonInteger);
    // The temporary string is gone when the statement ends, so the value must hold its own copy of
    // the text.
    value.SetString(*std::make_unique<std::u16string>(u"s"));
    EXPECT_EQ(value.GetType(), kJsonString);
    // Assigning a value its own text.
    value.SetString(*value.GetStringPtr());
    EXPECT_EQ(Write(value), u"\"s\"");
    // The cast picks the narrow overload. A null pointer gives an empty string, not a value
    // without a type.
    value.SetString(static_cast<const char*>(nullptr));
    EXPECT_EQ(Write(value), u"\"\"");
    // Unlike Reset, Free drops the type as well.
    value.Free();
    EXPECT_EQ(value.GetType(), kJsonNone);
}

// 0x80 and 0x9F differ from their Unicode code points, whereas 0x81 has no character in
// Windows-1252 and passes through as U+0081.
TEST(ByteToWide, Windows1252) {
    EXPECT_EQ(quvoByteToWide(0x41), u'A');
    EXPECT_EQ(quvoByteToWide(0x80), u'\u20ac');
    EXPECT_EQ(quvoByteToWide(0x81), u'\u0081');
    EXPECT_EQ(quvoByteToWide(0x9F), u'\u0178');
    EXPECT_EQ(quvoByteToWide(0xE9), u'\u00e9');

    // Filled with x so that a missing terminator would show. The size counts the terminator: of
    // "abcdef" with room for 4, three units are copied and 3 is returned.
    char16_t target[4] = {u'x', u'x', u'x', u'x'};
    EXPECT_EQ(quvoAsciiToWideN(target, "abcdef", 4), 3);
    EXPECT_EQ(std::u16string(target), u"abc");
    EXPECT_EQ(quvoAsciiToWideN(target, nullptr, 4), 0);
    EXPECT_EQ(target[0], 0);
    EXPECT_EQ(quvoAsciiToWideN(nullptr, "abc", 4), 0);
}

// Numbers that six significant digits carry exactly keep the text of the C conversion "%lG".
TEST(JsonWriter, SixDigitDoublesKeepTheirFormerText) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-12, 12);
    for (int i = 0; i < 3000; ++i) {
        char text[64];
        // "%.5e" prints one digit before the point and five after it, so the double parsed back
        // from that text is one that six significant digits describe, as "%lG" then prints it.
        std::snprintf(text, sizeof text, "%.5e",
                      mantissa(random) * std::pow(10.0, exponent(random)));
        const double value = std::strtod(text, nullptr);
        std::snprintf(text, sizeof text, "%lG", value);
        EXPECT_EQ(Write(quvoJsonValue_C(value)), std::u16string(text, text + std::strlen(text)))
            << text;
    }
}

// Recorded command scripts carry coordinates as doubles: whatever is written must read back as
// the same number.
TEST(JsonRoundTrip, DoublesSurviveWriteAndRead) {
    // The fixed values include both ends of the range: 5e-324 is the smallest positive double and
    // 1.7976931348623157e308 the largest finite one.
    std::vector<double> values = {0.0,
                                  -0.5,
                                  51.4779280,
                                  -0.0014816,
                                  121.5654177,
                                  25.03296,
                                  -33.8688197,
                                  1e-7,
                                  1.0 / 3.0,
                                  6378137.0,
                                  1e21,
                                  5e-324,
                                  1.7976931348623157e308,
                                  123456789.125};
    std::mt19937_64 random(12345);
    std::uniform_real_distribution<double> longitude(-180.0, 180.0);
    for (int i = 0; i < 2000; ++i) values.push_back(longitude(random));
    for (int i = 0; i < 2000; ++i) {
        // Random bits taken as a double reach all magnitudes, which a uniform range would not.
        // Infinities and NaN are skipped because the writer replaces them, so they could not
        // compare equal.
        const uint64_t bits = random();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        if (std::isfinite(d)) values.push_back(d);
    }

    quvoJsonValue_C list(kJsonArray);
    for (double d : values) list.ArrayAppend(new quvoJsonValue_C(d));
    const std::u16string text = Write(list);

    quvoJsonReader_C reader;
    std::unique_ptr<quvoJsonValue_C> back(reader.ParseW(text.c_str(), int(text.size())));
    EXPECT_EQ(reader.GetErrorCount(), 0) << std::string(text.begin(), text.begin() + 200);
    // The type and size checks stop the test on failure, since the loop below indexes both lists
    // in step.
    ASSERT_EQ(back->GetType(), kJsonArray);
    ASSERT_EQ(back->GetArray()->size(), values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        const double read = back->GetArray()->at(i)->GetDouble(-1);
        // Whole numbers come back as integers of the same value; -0 as 0.
        EXPECT_TRUE(read == values[i]) << i << ": " << values[i];
    }
}

// Every UTF-16 unit, NUL and unpaired surrogates included, and every non-finite double: the text
// written reads back as the value (an unpaired surrogate as U+FFFD), and what was read writes
// and reads back unchanged.
TEST(JsonRoundTrip, WhatIsWrittenReadsBack) {
    std::u16string units;
    // Each unit sits at the index equal to its own value, which the surrogate replacement further
    // down depends on.
    for (uint32_t u = 0; u <= 0xFFFF; ++u) units.push_back(static_cast<char16_t>(u));
    quvoJsonValue_C list(kJsonArray);
    list.ArrayAppend(new quvoJsonValue_C(units));
    auto* object = new quvoJsonValue_C(kJsonObject);
    // A name passed as a pointer ends at the first NUL. Unit 0 is that NUL, so the name starts at
    // unit 1 and holds the remaining 65535 units.
    object->ObjectAdd(units.c_str() + 1, new quvoJsonValue_C(u"name from unit 1 on"));
    list.ArrayAppend(object);
    for (double d : {HUGE_VAL, -HUGE_VAL, std::nan("")}) list.ArrayAppend(new quvoJsonValue_C(d));
    const std::u16string text = Write(list);

    quvoJsonReader_C reader;
    std::unique_ptr<quvoJsonValue_C> back(reader.ParseW(text.c_str(), int(text.size())));
    EXPECT_EQ(reader.GetErrorCount(), 0);
    ASSERT_EQ(back->GetType(), kJsonArray);
    ASSERT_EQ(back->GetArray()->size(), 5u);
    // Unpaired surrogates read back as U+FFFD; the one pair in the run (DBFF DC00) stays.
    std::u16string read = units;
    // In ascending order a high surrogate is followed by another high one until DBFF, which meets
    // DC00. Only those two form a pair, so the others are expected as U+FFFD.
    for (uint32_t u = 0xD800; u <= 0xDFFF; ++u)
        if (u != 0xDBFF && u != 0xDC00) read[u] = 0xFFFD;
    EXPECT_TRUE(*back->GetArray()->at(0)->GetStringPtr() == read);
    EXPECT_EQ(back->GetArray()->at(1)->GetObjectMap()->begin()->first, read.substr(1));
    EXPECT_EQ(back->GetArray()->at(2)->GetDouble(0), std::numeric_limits<double>::max());
    EXPECT_EQ(back->GetArray()->at(3)->GetDouble(0), -std::numeric_limits<double>::max());
    EXPECT_EQ(back->GetArray()->at(4)->ToString(u"", true), u"null");
    // The replacements were already made in the first round, so a second write and read has
    // nothing left to change and must give identical text.
    const std::u16string again = Write(*back);
    quvoJsonReader_C second;
    std::unique_ptr<quvoJsonValue_C> twice(second.ParseW(again.c_str(), int(again.size())));
    EXPECT_TRUE(Write(*twice) == again);

    // A standard reader takes the escapes too; it refuses only the TAB that is kept raw.
    std::u16string controls;
    // 32 control units less the TAB leaves 31, starting with 0 and ending with 0x1F, which is 31.
    // The script checks exactly these three numbers.
    for (char16_t u = 0; u < 0x20; ++u)
        if (u != u'\t') controls.push_back(u);
    testsupport::TempFolder folder;
    const std::string json = folder.File("s.json");
    ASSERT_TRUE(testsupport::WriteBytes(json, platform::ToUtf8(quvoJsonQuote(controls))));
    // With "node -e", the first extra argument is process.argv[1], here the path of the JSON file.
    // If JSON.parse rejects the text it throws, and node then exits with a nonzero code.
    const char* script =
        "const s = JSON.parse(require('fs').readFileSync(process.argv[1], 'utf8'));"
        "process.exit(s.length === 31 && s.charCodeAt(0) === 0 && s.charCodeAt(30) === 31 ? 0 : 1)";
    EXPECT_EQ(testsupport::RunTool({"node", "-e", script, json}), 0);
}

}  // namespace
