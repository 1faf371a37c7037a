/*
 * Checks the storage helpers bottom up: an arena that cuts one zeroed block into pieces, a pool
 * that hands out equal items from blocks of growing size, and a hash table that chains entries
 * owned by its caller. The expected numbers fix the rounding, block sizes and growth points, so
 * changing any of those rules shows up here. The hash table reaches its entries through the five
 * small callbacks defined before its tests.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "base/arena.h"
#include "base/block_pool.h"
#include "base/hash_table.h"

TEST(Arena, HandsOutRoundedSpaceUntilItRunsOut) {
    quvoArena_C arena;
    ASSERT_TRUE(arena.Init(10));
    // One byte is rounded up to 4, which leaves 6 of the 10. The loop below reads all 10 bytes, so
    // the part not yet handed out must be zero as well.
    auto* first = static_cast<unsigned char*>(arena.Alloc(1));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(arena.GetRemaining(), 6);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(first[i], 0) << i;

    // Too big (5 rounds up to 8), negative or huge requests fail and leave the arena alone.
    for (int32_t n : {5, 7, -1, INT32_MAX}) EXPECT_EQ(arena.Alloc(n), nullptr) << n;
    EXPECT_EQ(arena.GetRemaining(), 6);
    // The failed requests took nothing, so the next piece follows directly at offset 4 and leaves
    // 10 - 8 = 2 bytes.
    EXPECT_EQ(arena.Alloc(4), first + 4);
    EXPECT_EQ(arena.GetRemaining(), 2);

    EXPECT_TRUE(arena.Contains(first));
    // The range is the whole block, including the last 2 bytes that were never handed out; its end
    // is exclusive.
    EXPECT_TRUE(arena.Contains(first + 9));
    EXPECT_FALSE(arena.Contains(first + 10));
    EXPECT_FALSE(arena.Contains(nullptr));

    quvoArena_C older;
    EXPECT_EQ(arena.SetNext(&older), &arena);
    EXPECT_EQ(arena.GetNext(), &older);
    // The older arena is declared later and so destroyed first; unlinking it keeps this one from
    // pointing at a dead object.
    arena.SetNext(nullptr);
}

TEST(BlockPool, Sizing) {
    struct Case {
        int32_t itemSize, hint, expectedSize, expectedPerBlock;
    };
    // Item sizes round up to a multiple of 4, so 13 gives 16. The hint gives (hint / 64 + 1) * 64
    // items: 63 gives 64, but 64 already gives 128, and a negative hint counts as none.
    const Case cases[] = {
        {1, 0, 4, 64},    {13, 0, 16, 64},  {12, 64, 12, 128}, {4, 63, 4, 64},
        {8, 127, 8, 128}, {8, 128, 8, 192}, {8, -5, 8, 64},
    };
    for (const Case& c : cases) {
        quvoBlockPool_C pool(c.itemSize, c.hint);
        EXPECT_EQ(pool.GetItemSize(), c.expectedSize) << c.itemSize << "," << c.hint;
        EXPECT_EQ(pool.GetItemsPerBlock(), c.expectedPerBlock) << c.itemSize << "," << c.hint;
        EXPECT_EQ(pool.GetBlockCount(), 1);  // the first block comes with the pool
    }
}

TEST(BlockPool, ItemsAreZeroedReusedFirstAndAddBlocksWhenUsedUp) {
    quvoBlockPool_C pool(13, 0);
    std::set<void*> items;
    for (int i = 0; i < 64; ++i) {
        auto* item = static_cast<unsigned char*>(pool.Alloc());
        ASSERT_NE(item, nullptr);
        for (int b = 0; b < 16; ++b) ASSERT_EQ(item[b], 0);
        // Dirties all 16 bytes of the rounded item, so that the zero checks on later items would
        // reveal an overlap and the one on the reused item proves it was cleared.
        std::memset(item, 0xAB, 16);
        items.insert(item);
    }
    EXPECT_EQ(items.size(), 64u);
    EXPECT_EQ(pool.GetBlockCount(), 1);

    // A freed item is handed out again, cleared, before any new block.
    void* reused = *items.begin();
    pool.Free(reused);
    auto* again = static_cast<unsigned char*>(pool.Alloc());
    EXPECT_EQ(again, reused);
    for (int b = 0; b < 16; ++b) EXPECT_EQ(again[b], 0);
    EXPECT_EQ(pool.GetBlockCount(), 1);

    // All 64 items of the first block are out again, so this one needs the second block and is the
    // first of its 128.
    EXPECT_NE(pool.Alloc(), nullptr);
    EXPECT_EQ(pool.GetBlockCount(), 2);
    // Each later block holds twice as many: 128 more items fit the second, the next takes a
    // third, and all are distinct and zeroed.
    for (int i = 0; i < 127; ++i) {
        auto* item = static_cast<unsigned char*>(pool.Alloc());
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(items.insert(item).second);
        for (int b = 0; b < 16; ++b) ASSERT_EQ(item[b], 0);
    }
    EXPECT_EQ(pool.GetBlockCount(), 2);
    EXPECT_NE(pool.Alloc(), nullptr);
    EXPECT_EQ(pool.GetBlockCount(), 3);

    // Every item handed out so far is invalid from here on; the set still holds the addresses but
    // they must not be read.
    pool.FreeAll();
    EXPECT_EQ(pool.GetBlockCount(), 0);
    EXPECT_NE(pool.Alloc(), nullptr);  // a freed pool starts over

    auto* heapPool = new quvoBlockPool_C(4, 0);
    heapPool->Alloc();
    heapPool->Delete();  // under the leak checker: blocks and pool object go
}

namespace {

struct Item {
    int key;
    Item* next;
};

// An entry and its key must hash alike, or Find would look in the wrong bucket. Here both give the
// key itself.
uint32_t ItemHash(const void* entry) {
    return static_cast<const Item*>(entry)->key;
}
uint32_t KeyHash(const void* key) {
    return *static_cast<const int*>(key);
}
// The table passes the stored entry first and the bare key second; the two are of different types.
uint8_t SameKey(const void* entry, const void* key) {
    return static_cast<const Item*>(entry)->key == *static_cast<const int*>(key);
}
void* NextItem(const void* entry) {
    return static_cast<const Item*>(entry)->next;
}
void SetNextItem(void* entry, void* next) {
    static_cast<Item*>(entry)->next = static_cast<Item*>(next);
}

}  // namespace

TEST(HashTable, FindsEveryEntryAcrossGrowth) {
    quvoHashTable_C table;
    ASSERT_TRUE(table.Init(ItemHash, KeyHash, SameKey, NextItem, SetNextItem, 2, 77));
    EXPECT_EQ(table.GetUserValue(), 77);
    // Two buckets at four entries each.
    EXPECT_EQ(table.GetGrowthLimit(), 8u);

    // Sized once and never grown, because the table keeps pointers to these elements.
    std::vector<Item> items(40);
    for (int i = 0; i < 40; ++i) {
        items[i].key = i * 3;
        ASSERT_TRUE(table.Insert(&items[i]));
        if (i == 7) {
            EXPECT_EQ(table.GetBucketCount(), 2u);  // 8 entries: at the limit
        }
        if (i == 8) {
            EXPECT_EQ(table.GetBucketCount(), 4u);  // the 9th insert doubles first
        }
    }
    EXPECT_EQ(table.GetEntryCount(), 40u);
    // Inserts 9, 17 and 33 each double the buckets, 2 to 4 to 8 to 16, which moves the limit to 16
    // * 4 = 64.
    EXPECT_EQ(table.GetBucketCount(), 16u);
    EXPECT_EQ(table.GetGrowthLimit(), 64u);
    for (int i = 0; i < 40; ++i) {
        const int key = i * 3;
        EXPECT_EQ(table.Find(&key), &items[i]) << key;
    }
    const int missing = 4;
    EXPECT_EQ(table.Find(&missing), nullptr);

    // No duplicate check: the newer entry heads the chain and is found first.
    Item newer{9, nullptr};
    // Key 9 is already held by items[3].
    table.Insert(&newer);
    const int nine = 9;
    EXPECT_EQ(table.Find(&nine), &newer);

    table.Destroy();
    EXPECT_EQ(table.Find(&nine), nullptr);
}

TEST(HashTable, ZeroBucketsAndUninitialisedTablesDoNotFault) {
    quvoHashTable_C unused;
    const int key = 1;
    EXPECT_EQ(unused.Find(&key), nullptr);
    quvoHashTable_C table;
    // Asking for no buckets must still give a table that can store and find an entry.
    ASSERT_TRUE(table.Init(ItemHash, KeyHash, SameKey, NextItem, SetNextItem, 0, 0));
    Item item{5, nullptr};
    table.Insert(&item);
    const int five = 5;
    EXPECT_EQ(table.Find(&five), &item);
}
