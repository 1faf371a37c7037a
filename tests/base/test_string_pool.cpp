#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/string_pool.h"

namespace {

// Units of a text whose entry takes exactly `bytes` bytes of a block.
int UnitsForEntry(int bytes) {
    return static_cast<int>((bytes - quvoStringPool_C::EntrySize(0)) / 2);
}

}  // namespace

TEST(StringPool, EqualTextsShareOneCopy) {
    quvoStringPool_C pool(1024);
    const std::u16string name = u"Track 1";
    const char16_t* first = pool.Intern(name.c_str());
    ASSERT_NE(first, name.c_str());
    EXPECT_EQ(std::u16string(first), name);
    EXPECT_EQ(pool.Intern(std::u16string(name).c_str()), first);
    EXPECT_EQ(pool.Intern(first), first);          // a pooled pointer comes back as it is
    EXPECT_EQ(pool.Intern(first + 2), first + 2);  // so does one into the middle of a text
    EXPECT_TRUE(pool.Contains(first));
    EXPECT_FALSE(pool.Contains(name.c_str()));

    const char16_t* other = pool.Intern(u"track 1");
    EXPECT_NE(other, first);  // case counts

    EXPECT_EQ(pool.Intern(nullptr), quvoStringPool_C::EmptyText());
    EXPECT_EQ(pool.Intern(u""), quvoStringPool_C::EmptyText());
    EXPECT_TRUE(pool.Contains(quvoStringPool_C::EmptyText()));
    EXPECT_EQ(quvoStringPool_C::EmptyText()[0], 0);
    EXPECT_EQ(pool.GetBlockCount(), 1);
    EXPECT_EQ(pool.GetReservedBytes(), 1024);
    EXPECT_EQ(pool.GetUsedBytes(), 2 * ((quvoStringPool_C::EntrySize(7) + 3) / 4 * 4));
}

TEST(StringPool, Hash) {
    EXPECT_EQ(quvoStringPool_C::Hash(u""), 0u);
    EXPECT_EQ(quvoStringPool_C::Hash(u"ab"), 97u * 9 + 98);
    // Wraps in 32 bits: 12 units of U+FFFF.
    uint32_t expected = 0;
    for (int i = 0; i < 12; ++i) expected = expected * 9 + 0xFFFF;
    EXPECT_EQ(quvoStringPool_C::Hash(std::u16string(12, u'\xFFFF').c_str()), expected);
}

TEST(StringPool, TextsTooLongForABlockGetCopiesOfTheirOwn) {
    quvoStringPool_C pool(4096);
    const int fits = UnitsForEntry(4096);
    const std::u16string justFits(fits, u'f');
    const char16_t* pooled = pool.Intern(justFits.c_str());
    EXPECT_TRUE(pool.Contains(pooled));
    EXPECT_EQ(pool.Intern(justFits.c_str()), pooled);
    EXPECT_EQ(pool.GetBlockCount(), 1);
    EXPECT_EQ(pool.GetUsedBytes(), 4096);

    const std::u16string tooLong(fits + 1, u'x');
    const char16_t* copy1 = pool.Intern(tooLong.c_str());
    const char16_t* copy2 = pool.Intern(tooLong.c_str());
    EXPECT_NE(copy1, copy2);
    EXPECT_EQ(std::u16string(copy1), tooLong);
    EXPECT_EQ(std::u16string(copy2), tooLong);
    EXPECT_FALSE(pool.Contains(copy1));
    EXPECT_EQ(pool.GetOversizedCount(), 2);
    EXPECT_EQ(pool.GetBlockCount(), 1);
}

TEST(StringPool, FullFirstBlockMakesA4096ByteBlock) {
    quvoStringPool_C pool(64);
    const char16_t* a = pool.Intern(std::u16string(UnitsForEntry(56), u'a').c_str());
    EXPECT_EQ(pool.GetBlockCount(), 1);
    const char16_t* b = pool.Intern(u"short");  // 8 bytes left: does not fit
    EXPECT_EQ(pool.GetBlockCount(), 2);
    EXPECT_EQ(pool.GetReservedBytes(), 64 + 4096);
    EXPECT_TRUE(pool.Contains(a));
    EXPECT_TRUE(pool.Contains(b));
    // Larger than the newest block's size when it was newest: a text of its own.
    quvoStringPool_C small(64);
    small.Intern(std::u16string(UnitsForEntry(64) + 1, u'z').c_str());
    EXPECT_EQ(small.GetOversizedCount(), 1);
    EXPECT_EQ(small.GetBlockCount(), 1);
}

TEST(StringPool, LongTextInALargeFirstBlockStaysSingleAfterSmallerBlocks) {
    quvoStringPool_C pool(16384);
    const std::u16string longText(3000, u'L');  // too long for a 4096-byte block
    const char16_t* pooled = pool.Intern(longText.c_str());
    pool.Intern(std::u16string(5000, u'M').c_str());  // nearly fills the first block
    pool.Intern(std::u16string(200, u'S').c_str());   // makes a 4096-byte block
    ASSERT_EQ(pool.GetBlockCount(), 2);
    EXPECT_EQ(pool.Intern(std::u16string(longText).c_str()), pooled);
    EXPECT_EQ(pool.GetOversizedCount(), 0);
}

TEST(StringPool, ManyTextsAcrossBlocksAndTableGrowth) {
    quvoStringPool_C pool(1024);
    std::vector<std::u16string> texts;
    std::vector<const char16_t*> pooled;
    for (int i = 0; i < 5000; ++i) {
        texts.push_back(u"name " + std::u16string(1, char16_t(u'A' + i % 26)) +
                        std::u16string(i % 7, u'-') + char16_t(u'0' + i / 26 % 10) +
                        char16_t(0x4E00 + i));
        pooled.push_back(pool.Intern(texts.back().c_str()));
    }
    EXPECT_GT(pool.GetBlockCount(), 20);
    EXPECT_EQ(pool.GetReservedBytes(), 1024 + 4096 * (pool.GetBlockCount() - 1));
    EXPECT_LE(pool.GetUsedBytes(), pool.GetReservedBytes());
    for (size_t i = 0; i < texts.size(); ++i) {
        ASSERT_EQ(pool.Intern(std::u16string(texts[i]).c_str()), pooled[i]) << i;
        ASSERT_EQ(std::u16string(pooled[i]), texts[i]);
    }
    // The pool is destroyed here; the leak checker sees every block go.
}
