/*
 * Checks both directions of the conversion between UTF-8 and UTF-16: null or empty text gives an
 * empty string, and malformed bytes come back as U+FFFD.
 */
#include <gtest/gtest.h>

#include <string>

#include "upload/utf8_conversion.h"

namespace {

TEST(Utf8Conversion, TextGoesOutAsUtf8AndComesBackUpToTheFirstZero) {
    EXPECT_EQ(WideToUtf8(static_cast<const char16_t*>(nullptr)), "");
    EXPECT_EQ(WideToUtf8(u""), "");
    EXPECT_EQ(WideToUtf8(u"caf\u00e9 \u5bcc\u58eb"), "caf\xc3\xa9 \xe5\xaf\x8c\xe5\xa3\xab");
    struct Case {
        std::string bytes;
        std::u16string text;
    };
    // Inputs holding a zero byte are given with their length, because a bare literal would stop at
    // the zero.
    const Case cases[] = {
        {"", u""},
        {std::string("ab\0cd", 5), u"ab"},
        {std::string("\0ab", 3), u""},
        {"caf\xc3\xa9", u"caf\u00e9"},
        {"\xf0\x9f\x98\x80", u"\U0001F600"},
        {"a\xc3", u"a\ufffd"},
        {"\xff"
         "b",
         u"\ufffd"
         "b"},
    };
    for (const Case& c : cases) EXPECT_EQ(Utf8ToWide(c.bytes), c.text) << c.bytes;
}

}  // namespace
