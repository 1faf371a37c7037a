#include <gtest/gtest.h>

#include "store/records/kind_pool.h"
#include "store/records/object_records.h"

namespace {

TEST(KindPool, IdsAreReusedNewestDeletionFirst) {
    wivKindPool_C pool;
    pool.Init(3, 9, sizeof(wivPOI_C));
    ASSERT_TRUE(pool.Reset(0));
    bool reused = true;
    wivObject_C* r1 = pool.Create(&reused);
    EXPECT_FALSE(reused);
    wivObject_C* r2 = pool.Create(&reused);
    wivObject_C* r3 = pool.Create(&reused);
    EXPECT_EQ(r1->m_id, 1u);
    EXPECT_EQ(r3->m_id, 3u);
    EXPECT_EQ(r3->m_storeIndex, 3);
    EXPECT_EQ(r3->m_kind, 9);

    pool.Release(r2);
    pool.Release(r3);
    EXPECT_EQ(pool.Count(false), 3u);
    EXPECT_EQ(pool.Count(true), 1u);
    EXPECT_EQ(pool.GetFreeHead(), 3u);
    // A deleted record's id field holds the next free id.
    EXPECT_EQ(r3->m_id, 2u);
    EXPECT_EQ(r2->m_id, 0u);
    EXPECT_EQ(pool.Find(3), r3);  // found although deleted

    EXPECT_EQ(pool.Create(&reused), r3);
    EXPECT_TRUE(reused);
    EXPECT_EQ(r3->m_id, 3u);
    EXPECT_EQ(r3->m_deleted, 0);
    EXPECT_EQ(pool.Create(&reused), r2);
    EXPECT_TRUE(reused);
    EXPECT_EQ(pool.GetFreeCount(), 0u);
    EXPECT_EQ(pool.Create(&reused)->m_id, 4u);
    EXPECT_FALSE(reused);
    EXPECT_EQ(pool.Find(5), nullptr);
    EXPECT_EQ(pool.Find(0), nullptr);
}

// Releasing a record that is already free must not enter it in the free list again: the list
// would loop back on itself and hand out a live record as a new one.
TEST(KindPool, ReleasingAFreeRecordAgainChangesNothing) {
    wivKindPool_C pool;
    pool.Init(1, 9, sizeof(wivPOI_C));
    ASSERT_TRUE(pool.Reset(0));
    bool reused = false;
    wivObject_C* a = pool.Create(&reused);
    wivObject_C* b = pool.Create(&reused);
    pool.Release(a);
    pool.Release(b);  // free list 2 -> 1
    pool.Release(b);
    pool.Release(a);
    EXPECT_EQ(pool.GetFreeCount(), 2u);
    EXPECT_EQ(pool.GetFreeHead(), 2u);
    EXPECT_EQ(pool.Create(&reused), b);
    EXPECT_EQ(pool.Create(&reused), a);
    wivObject_C* c = pool.Create(&reused);
    EXPECT_FALSE(reused);
    EXPECT_EQ(c->m_id, 3u);
}

TEST(KindPool, LoadedRowsJoinTheFreeListInLoadOrder) {
    wivKindPool_C pool;
    pool.Init(1, 10, sizeof(wivWayPoint_C));
    ASSERT_TRUE(pool.Reset(5));
    for (uint32_t id = 1; id <= 5; ++id) ASSERT_NE(pool.AddLoaded(id, id == 2 || id == 4), nullptr);
    EXPECT_EQ(pool.Count(false), 5u);
    EXPECT_EQ(pool.GetFreeCount(), 2u);
    EXPECT_EQ(pool.GetFreeHead(), 4u);
    EXPECT_EQ(pool.Find(4)->m_id, 2u);
    bool reused = false;
    EXPECT_EQ(pool.Create(&reused), pool.Find(4));
    EXPECT_EQ(pool.Create(&reused), pool.Find(2));
    EXPECT_EQ(pool.Create(&reused)->m_id, 6u);
}

// Beyond the first block of slots, a create must still take exactly the record whose id heads
// the free list, not another deleted record at the same place of another block.
TEST(KindPool, ReuseAboveTheDirectSlots) {
    wivKindPool_C pool;
    pool.Init(1, 17, sizeof(wivGPSLog_C));
    ASSERT_TRUE(pool.Reset(0));
    bool reused = false;
    for (int i = 0; i < 20481; ++i) ASSERT_NE(pool.Create(&reused), nullptr);
    wivObject_C* r1 = pool.Find(1);
    wivObject_C* r10241 = pool.Find(10241);
    wivObject_C* r20481 = pool.Find(20481);
    ASSERT_NE(r10241, r1);
    pool.Release(r1);
    pool.Release(r20481);
    pool.Release(r10241);  // free list 10241 -> 20481 -> 1, one slot place in three blocks
    EXPECT_EQ(pool.Find(10241), r10241);
    EXPECT_EQ(pool.Find(1), r1);
    EXPECT_EQ(pool.Create(&reused), r10241);
    EXPECT_EQ(r10241->m_id, 10241u);
    EXPECT_EQ(pool.Create(&reused), r20481);
    EXPECT_EQ(pool.Create(&reused), r1);
    EXPECT_EQ(r1->m_id, 1u);
    EXPECT_EQ(pool.Find(20481)->m_id, 20481u);
}

TEST(KindPool, WithdrawOnlyTheNewestRecord) {
    wivKindPool_C pool;
    pool.Init(1, 9, sizeof(wivPOI_C));
    ASSERT_TRUE(pool.Reset(0));
    bool reused = false;
    wivObject_C* a = pool.Create(&reused);
    wivObject_C* b = pool.Create(&reused);
    EXPECT_FALSE(pool.Withdraw(a));
    EXPECT_TRUE(pool.Withdraw(b));
    EXPECT_EQ(pool.Count(false), 1u);
    EXPECT_EQ(pool.Find(2), nullptr);
    EXPECT_EQ(pool.Create(&reused)->m_id, 2u);
}

}  // namespace

// The rows a file announces take their places in one block and later records come from the
// pool's blocks: ids, reuse and withdrawal must work alike on both sides of that border.
TEST(KindPool, RecordsAcrossTheLoadedBlockBorder) {
    wivKindPool_C pool;
    pool.Init(1, 10, sizeof(wivWayPoint_C));
    ASSERT_TRUE(pool.Reset(3));
    ASSERT_NE(pool.AddLoaded(1, false), nullptr);
    ASSERT_NE(pool.AddLoaded(2, true), nullptr);
    EXPECT_EQ(pool.Find(3), nullptr);  // announced, not yet made
    bool reused = false;
    EXPECT_EQ(pool.Create(&reused), pool.Find(2));
    EXPECT_TRUE(reused);
    // The last place of the block, given back with a field set, comes again zero-filled.
    auto* third = static_cast<wivWayPoint_C*>(pool.Create(&reused));
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->m_ownId, 3u);
    third->fOrder = 7;
    EXPECT_TRUE(pool.Withdraw(third));
    EXPECT_EQ(pool.Find(3), nullptr);
    auto* again = static_cast<wivWayPoint_C*>(pool.Create(&reused));
    EXPECT_EQ(again, third);
    EXPECT_EQ(again->fOrder, 0);
    EXPECT_EQ(again->m_id, 3u);
    // Beyond the block, through the index.
    wivObject_C* fourth = pool.Create(&reused);
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(fourth->m_id, 4u);
    EXPECT_EQ(pool.Find(4), fourth);
    EXPECT_EQ(pool.Find(3), again);
    EXPECT_EQ(pool.GetPlacedCount(), 3u);
    EXPECT_TRUE(pool.Withdraw(fourth));
    EXPECT_EQ(pool.Find(4), nullptr);
    // Whoever still holds the withdrawn record finds it deleted, not made again.
    wivObject_C* fourthAgain = pool.Create(&reused);
    ASSERT_NE(fourthAgain, nullptr);
    EXPECT_EQ(fourthAgain->m_id, 4u);
    EXPECT_NE(fourthAgain, fourth);
    EXPECT_TRUE(fourth->m_deleted);
    EXPECT_EQ(pool.Find(4), fourthAgain);
    EXPECT_EQ(pool.Count(false), 4u);
    // Withdrawn once more, the id's record moves again; its neighbours stay where they are.
    wivObject_C* fifth = pool.Create(&reused);
    ASSERT_TRUE(pool.Withdraw(fifth));
    ASSERT_TRUE(pool.Withdraw(fourthAgain));
    EXPECT_TRUE(fourthAgain->m_deleted);
    wivObject_C* fourthThird = pool.Create(&reused);
    EXPECT_NE(fourthThird, fourthAgain);
    EXPECT_EQ(pool.Find(4), fourthThird);
    EXPECT_EQ(pool.Find(3), again);
}

// A side column grows by half as records are made, past the size where its array is a block of
// its own that grows where it lies: every value set before stays, in a column of single
// precision and in one of doubles alike, and the places of new ids read 0.
TEST(KindPool, SideColumnsKeepTheirValuesAsTheyGrowLarge) {
    wivKindPool_C pool;
    pool.Init(1, 10, sizeof(wivTag_C));
    ASSERT_TRUE(pool.Reset(0));
    constexpr int kSingles = 0, kDoubles = 1;
    // Past two megabytes of single-precision values, and of doubles.
    constexpr uint32_t kRecords = 700000;
    bool reused = false;
    for (uint32_t id = 1; id <= kRecords; ++id) {
        wivObject_C* obj = pool.Create(&reused);
        ASSERT_NE(obj, nullptr);
        ASSERT_EQ(obj->m_id, id);
        // Every id but each seventh, which stays 0 in both columns.
        if (id % 7 == 0) continue;
        ASSERT_TRUE(pool.SetSideValue(id, kSingles, static_cast<double>(id % 1000)));
        ASSERT_TRUE(pool.SetSideValue(id, kDoubles, id + 0.1));
    }
    for (uint32_t id = 1; id <= kRecords; ++id) {
        const bool set = id % 7 != 0;
        ASSERT_EQ(pool.SideValue(id, kSingles), set ? id % 1000 : 0.0) << id;
        ASSERT_EQ(pool.SideValue(id, kDoubles), set ? id + 0.1 : 0.0) << id;
    }
}

// An id withdrawn and made again comes without the side values its first record had; the ids
// after it, never made, read 0 too.
TEST(KindPool, AWithdrawnIdComesBackWithoutItsSideValues) {
    for (const uint32_t loaded : {0u, 2u}) {
        SCOPED_TRACE(loaded);
        wivKindPool_C pool;
        pool.Init(1, 10, sizeof(wivWayPoint_C));
        ASSERT_TRUE(pool.Reset(loaded));
        for (uint32_t id = 1; id < loaded; ++id) ASSERT_NE(pool.AddLoaded(id, false), nullptr);
        bool reused = false;
        // The newest record of id 2: the last place of the loaded block, or in a page.
        wivObject_C* made = pool.Create(&reused);
        if (loaded == 0) made = pool.Create(&reused);
        ASSERT_NE(made, nullptr);
        const uint32_t id = made->m_ownId;
        ASSERT_EQ(id, 2u);
        ASSERT_TRUE(pool.SetSideValue(id, 3, 141));
        ASSERT_TRUE(pool.SetSideValue(id, 5, 0.1));
        ASSERT_TRUE(pool.Withdraw(made));
        wivObject_C* again = pool.Create(&reused);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->m_ownId, id);
        EXPECT_EQ(pool.SideValue(id, 3), 0);
        EXPECT_EQ(pool.SideValue(id, 5), 0);
        wivObject_C* next = pool.Create(&reused);
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(pool.SideValue(next->m_ownId, 3), 0);
        EXPECT_EQ(pool.SideValue(next->m_ownId, 5), 0);
    }
}
