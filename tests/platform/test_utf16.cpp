/*
 * Checks conversion between UTF-8 and UTF-16, above all that lone surrogates and broken byte
 * sequences become U+FFFD.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/utf16.h"

namespace {

std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out += static_cast<char>(v);
    return out;
}

}  // namespace

TEST(Utf16, WholeTextsReplaceWhatIsIllegal) {
    EXPECT_EQ(platform::ToUtf8(u"a\U0001F600"), Bytes({'a', 0xF0, 0x9F, 0x98, 0x80}));
    EXPECT_EQ(platform::ToUtf8(u"a\xD800"), Bytes({'a', 0xEF, 0xBF, 0xBD}));
    EXPECT_EQ(platform::ToUtf8(u"\xDC00"
                               u"b\xD800"),
              Bytes({0xEF, 0xBF, 0xBD, 'b', 0xEF, 0xBF, 0xBD}));
    EXPECT_EQ(platform::FromUtf8("a\xE2\x82"), u"a\uFFFD");
    // One replacement for each broken sequence, as the base library's converters give in lenient
    // mode.
    EXPECT_EQ(platform::FromUtf8("\xE2\x82"
                                 "A\xC0\x80\xF0\x9F\x98\x80"),
              u"\uFFFDA\uFFFD\uFFFD\U0001F600");
    EXPECT_EQ(platform::FromUtf8(""), u"");
    EXPECT_EQ(platform::ToUtf8(u""), "");
}
