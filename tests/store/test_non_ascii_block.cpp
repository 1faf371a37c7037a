/*
 * Runs a table of texts through FirstNonAsciiBlock: the first character beyond ASCII decides the
 * block, and 1 stands for text without one, null included.
 */
#include "store/values/non_ascii_block.h"

#include <gtest/gtest.h>

namespace {

TEST(FirstNonAsciiBlock, TableOfNames) {
    struct Case {
        const char16_t* text;
        int block;
    };
    // U+1F600 is a surrogate pair in UTF-16, so its first unit, 0xD83D, gives 0xD800.
    const Case cases[] = {
        {nullptr, 1},
        {u"", 1},
        {u"Harbour 7", 1},
        {u"\u007F", 1},
        {u"ab\u4E2Dc", 0x4E00},
        {u"Z\u00FCrich", 0},
        {u"\u0416\u4E2D", 0x0400},
        {u"x\U0001F600", 0xD800},
    };
    for (const Case& c : cases) EXPECT_EQ(FirstNonAsciiBlock(c.text), c.block);
}

}  // namespace
