#include <gtest/gtest.h>

#include <vector>

#include "store/records/id_index.h"
#include "store/records/object_records.h"
#include "store/records/store_registry.h"

namespace {

TEST(IdIndex, CapacityFromSizeHint) {
    struct {
        uint32_t hint, capacity;
    } cases[] = {{0, 256}, {255, 256}, {256, 512}, {10000, 10240}, {10239, 10240}, {99999, 10240}};
    for (const auto& c : cases) {
        wivIdIndex_C index(c.hint);
        EXPECT_EQ(index.GetCapacity(), c.capacity) << c.hint;
    }
}

TEST(IdIndex, GrowsInDirectModeThenPages) {
    std::vector<wivObject_C> recs(20500, wivObject_C{});
    for (uint32_t i = 0; i < recs.size(); ++i) recs[i].m_ownId = recs[i].m_id = i + 1;

    wivIdIndex_C index(0);
    for (uint32_t id = 1; id <= 300; ++id) ASSERT_TRUE(index.Insert(&recs[id - 1]));
    EXPECT_EQ(index.GetCapacity(), 512u);  // grown when id 256 arrived
    EXPECT_TRUE(index.IsDirect());
    for (uint32_t id = 301; id <= 10240; ++id) ASSERT_TRUE(index.Insert(&recs[id - 1]));
    EXPECT_EQ(index.GetCapacity(), 10240u);
    EXPECT_TRUE(index.IsDirect());
    EXPECT_EQ(index.Find(10240), &recs[10239]);

    ASSERT_TRUE(index.Insert(&recs[10240]));  // id 10241 goes beyond the first block
    EXPECT_FALSE(index.IsDirect());
    EXPECT_EQ(index.GetCapacity(), 10240u);
    EXPECT_EQ(index.Find(10241), &recs[10240]);
    EXPECT_EQ(index.Find(1), &recs[0]);
    for (uint32_t id = 10242; id <= 20500; ++id) ASSERT_TRUE(index.Insert(&recs[id - 1]));
    for (uint32_t id : {1u, 2u, 10240u, 10241u, 20480u, 20481u, 20500u}) {
        EXPECT_EQ(index.Find(id), &recs[id - 1]) << id;
    }
    EXPECT_EQ(index.Find(0), nullptr);
    EXPECT_EQ(index.Find(20501), nullptr);
}

// An index sized for a load takes the pages of its hint at once; ids past the hint still get
// pages of their own.
TEST(IdIndex, ALoadSizedIndexFindsIdsWithinAndPastItsHint) {
    std::vector<wivObject_C> recs(35000, wivObject_C{});
    for (uint32_t i = 0; i < recs.size(); ++i) recs[i].m_ownId = recs[i].m_id = i + 1;
    wivIdIndex_C index(25000);
    for (auto& rec : recs) ASSERT_TRUE(index.Insert(&rec));
    for (uint32_t id : {1u, 10240u, 10241u, 20480u, 20481u, 24999u, 25000u, 25001u, 30720u,
                        30721u, 35000u}) {
        EXPECT_EQ(index.Find(id), &recs[id - 1]) << id;
    }
    EXPECT_EQ(index.Find(35001), nullptr);
}

// A deleted record's id field holds the free-list link, so it cannot be matched by it; the
// index keeps the record's own id and finds exactly that record.
TEST(IdIndex, BeyondTheFirstBlockFindsTheDeletedRecordItself) {
    std::vector<wivObject_C> recs(20481, wivObject_C{});
    wivIdIndex_C index(10000);
    for (uint32_t i = 0; i < recs.size(); ++i) {
        recs[i].m_ownId = recs[i].m_id = i + 1;
        ASSERT_TRUE(index.Insert(&recs[i]));
    }
    // 1, 10241 and 20481 take the same slot of their blocks; delete 1 first, then 10241 (free
    // list 10241 -> 1).
    recs[0].m_deleted = 1;
    recs[0].m_id = 0;
    recs[10240].m_deleted = 1;
    recs[10240].m_id = 1;
    EXPECT_EQ(index.Find(10241), &recs[10240]);
    EXPECT_EQ(index.Find(1), &recs[0]);
    EXPECT_EQ(index.Find(20481), &recs[20480]);
}

TEST(IdIndex, RemoveHighestUndoesTheLastInsert) {
    std::vector<wivObject_C> recs(10242, wivObject_C{});
    wivIdIndex_C index(0);
    for (uint32_t i = 0; i < recs.size(); ++i) {
        recs[i].m_ownId = i + 1;
        ASSERT_TRUE(index.Insert(&recs[i]));
    }
    index.RemoveHighest(&recs[10241]);
    EXPECT_EQ(index.Find(10242), nullptr);
    EXPECT_EQ(index.Find(2), &recs[1]);
    index.RemoveHighest(&recs[10240]);
    EXPECT_TRUE(index.IsDirect());
    EXPECT_EQ(index.Find(1), &recs[0]);
    ASSERT_TRUE(index.Insert(&recs[10240]));
    EXPECT_EQ(index.Find(10241), &recs[10240]);
    EXPECT_EQ(index.Find(1), &recs[0]);
}

TEST(StoreRegistry, SlotsAndTheLimit) {
    wivStoreRegistry reg;
    std::vector<int> fakes(256);
    auto store = [&](int i) { return reinterpret_cast<wivStore*>(&fakes[i]); };
    EXPECT_EQ(reg.Get(0), nullptr);
    for (int i = 1; i <= 253; ++i) ASSERT_EQ(reg.Register(store(i)), i);
    EXPECT_EQ(reg.GetCount(), 253);
    EXPECT_EQ(reg.Register(store(254)), 0);  // slot 254 stays empty
    EXPECT_EQ(reg.Get(254), nullptr);
    EXPECT_EQ(reg.Get(255), nullptr);
    EXPECT_EQ(reg.Get(7 + 256), store(7));  // low 8 bits

    reg.Unregister(7);
    EXPECT_EQ(reg.Get(7), nullptr);
    EXPECT_EQ(reg.Register(store(100)), 7);  // the freed slot is handed out again
    EXPECT_EQ(reg.Get(7), store(100));
    reg.Unregister(0);
    reg.Unregister(255);
    EXPECT_EQ(reg.GetCount(), 253);
}

}  // namespace
