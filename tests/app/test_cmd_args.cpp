/*
 * Checks how cmdArgReader_C reads typed members out of parsed JSON. Json parses a literal into a
 * tree the test owns, and readers are laid over pointers into that tree, which the tests keep
 * alive throughout. A wrong type or a missing member gives a zero, false or empty result.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/cmd_arg_reader.h"
#include "base/json_reader.h"

namespace {

std::unique_ptr<quvoJsonValue_C> Json(const char16_t* text) {
    quvoJsonReader_C reader;
    return std::unique_ptr<quvoJsonValue_C>(reader.ParseW(text, -1));
}

}  // namespace

// One member "v" read in every form an entry function reads its arguments.
TEST(CmdArgs, MembersReadByTheSharedRules) {
    // Each row holds what the five reads give for the same member.
    struct Case {
        const char16_t* args;
        const char16_t* text;
        int64_t integer;
        double number;
        bool boolean;
        size_t items;
    };
    // Strings are not converted to numbers, so "42" reads as 0, yet exactly "true" counts as a
    // true flag. -9007199254740993 does not fit a double, so Number rounds it to ...992 while
    // Integer stays exact. -2.75 is cut toward zero to -2.
    const Case cases[] = {
        {u"{\"v\": \"abc\"}", u"abc", 0, 0, false, 0},
        {u"{\"v\": \"42\"}", u"42", 0, 0, false, 0},
        {u"{\"v\": \"true\"}", u"true", 0, 0, true, 0},
        {u"{\"v\": \"TRUE\"}", u"TRUE", 0, 0, false, 0},
        {u"{\"v\": 42}", u"42", 42, 42, false, 0},
        {u"{\"v\": -9007199254740993}", u"-9007199254740993", -9007199254740993LL,
         -9007199254740992.0, false, 0},
        {u"{\"v\": -2.75}", u"-2.75", -2, -2.75, false, 0},
        {u"{\"v\": true}", u"true", 1, 0, true, 0},
        {u"{\"v\": false}", u"false", 0, 0, false, 0},
        {u"{\"v\": null}", u"null", 0, 0, false, 0},
        {u"{\"v\": [1, \"a\", [2]]}", u" [ 1 , a ,  [ 2 ]  ] ", 0, 0, false, 3},
        {u"{\"w\": 1}", u"", 0, 0, false, 0},
        {u"[{\"v\": 1}]", u"", 0, 0, false, 0},
        {u"\"v\"", u"", 0, 0, false, 0},
    };
    for (const Case& c : cases) {
        const auto value = Json(c.args);
        const cmdArgReader_C args(value.get());
        EXPECT_EQ(args.String(u"v"), c.text) << args.String(u"v").size();
        EXPECT_EQ(args.Integer(u"v"), c.integer);
        EXPECT_EQ(args.Number(u"v"), c.number);
        EXPECT_EQ(args.Boolean(u"v"), c.boolean);
        EXPECT_EQ(args.Array(u"v").size(), c.items);
    }
}

// Nested objects and arrays of objects read by the same rules; arguments that are not an object
// (a broken script line) read every member as absent.
TEST(CmdArgs, NestedArgumentsAndMissingObjects) {
    const auto value = Json(
        uR"({"coord": {"lat": 47.5, "lng": "8"}, "objectAry": [{"objectType": "poi", "objectId": 3}, 5]})");
    const cmdArgReader_C args(value.get());
    EXPECT_EQ(args.Object(u"coord").Number(u"lat"), 47.5);
    EXPECT_EQ(args.Object(u"coord").Number(u"lng"), 0);
    EXPECT_FALSE(args.Object(u"coord").Has(u"alt"));
    const auto items = args.Array(u"objectAry");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(cmdArgReader_C(items[0]).String(u"objectType"), u"poi");
    EXPECT_EQ(cmdArgReader_C(items[0]).Integer(u"objectId"), 3);
    // The second element is the bare number 5: it has no members, so objectId reads 0, while
    // IntegerOf takes the element's own value.
    EXPECT_EQ(cmdArgReader_C(items[1]).Integer(u"objectId"), 0);
    EXPECT_EQ(cmdArgReader_C::IntegerOf(items[1]), 5);

    const quvoJsonValue_C none;
    // An empty value, a null pointer and a missing member behave alike, so chained reads such as
    // Object().Number() need no check in between.
    for (const cmdArgReader_C& absent :
         {cmdArgReader_C(&none), cmdArgReader_C(nullptr), args.Object(u"missing")}) {
        EXPECT_FALSE(absent.Has(u"coord"));
        EXPECT_EQ(absent.String(u"coord"), u"");
        EXPECT_EQ(absent.Integer(u"coord"), 0);
        EXPECT_TRUE(absent.Array(u"objectAry").empty());
    }
}
