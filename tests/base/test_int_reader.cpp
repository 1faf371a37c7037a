/*
 * Checks how quvoReadInt turns the front of a UTF-16 text into a 32-bit number: an optional sign,
 * then digits up to the first other character. One table runs each text through the three overflow
 * rules, which differ only when the number does not fit.
 */
#include "base/int_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(IntReader, EachOverflowRuleOnOneTableOfTexts) {
    const struct {
        const char16_t* text;
        // For 4294967301, which is 2^32 + 5, wrapping leaves 5, clamping gives INT32_MAX and the
        // third rule gives 0.
        int32_t wrap, clamp, zero;
    } cases[] = {
        {nullptr, 0, 0, 0},
        {u"", 0, 0, 0},
        {u"-", 0, 0, 0},
        {u"x12", 0, 0, 0},
        {u"-12a", -12, -12, -12},
        {u"+7", 7, 7, 7},
        {u"0042x1", 42, 42, 42},
        {u" 12", 0, 0, 0},
        {u"2147483647", 2147483647, 2147483647, 2147483647},
        {u"-2147483648", INT32_MIN, INT32_MIN, INT32_MIN},
        {u"2147483648", INT32_MIN, INT32_MAX, 0},
        {u"-2147483649", INT32_MAX, INT32_MIN, 0},
        {u"4294967301", 5, INT32_MAX, 0},
        {u"-4294967301", -5, INT32_MIN, 0},
        {u"99999999999999999999999", -159383553, INT32_MAX, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::u16string(c.text ? c.text : u"(null)")));
        EXPECT_EQ(quvoReadInt(c.text, quvoIntOverflow::kWrap), c.wrap);
        EXPECT_EQ(quvoReadInt(c.text, quvoIntOverflow::kClamp), c.clamp);
        EXPECT_EQ(quvoReadInt(c.text, quvoIntOverflow::kZero), c.zero);
    }
}

TEST(IntReader, BlanksBeforeTheSignArePassedOverWhenAsked) {
    EXPECT_EQ(quvoReadInt(u" \t\r\n\v\f-7 metres", quvoIntOverflow::kClamp, quvoIntBlanks::kSkip),
              -7);
    EXPECT_EQ(quvoReadInt(u"- 7", quvoIntOverflow::kClamp, quvoIntBlanks::kSkip), 0);
    EXPECT_EQ(quvoReadInt(u"\u00A07", quvoIntOverflow::kClamp, quvoIntBlanks::kSkip), 0);
    // The escape \000 ends after three digits, so the string holds '1', '2', a NUL and '3', and
    // reading stops at the NUL.
    EXPECT_EQ(quvoReadInt(std::u16string(u"12\0003", 4), quvoIntOverflow::kZero), 12);
}

}  // namespace
