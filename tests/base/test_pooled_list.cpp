/*
 * Checks a linked list that stores pointers and takes its nodes from a pool. The first add makes
 * the pool, later adds draw on it block by block, and RemoveAll gives it up again. Elements stay
 * the caller's, so the tests can point the list at local variables. Positions are nodes, which
 * GetNext walks from the head.
 */
#include <gtest/gtest.h>

#include <vector>

#include "base/pooled_list.h"

namespace {

using IntList = utList_C<int*>;

std::vector<int> Values(const IntList& list) {
    std::vector<int> values;
    // GetNext returns the element at pos and moves pos on, so the loop ends when pos becomes null.
    for (IntList::Node* pos = list.GetHeadPosition(); pos;) values.push_back(*list.GetNext(pos));
    return values;
}

}  // namespace

TEST(PooledList, FirstAddMakesThePool) {
    IntList list;
    EXPECT_EQ(list.GetNodePool(), nullptr);
    int a = 1;
    IntList::Node* node = list.AddTail(&a);
    ASSERT_NE(node, nullptr);
    ASSERT_NE(list.GetNodePool(), nullptr);
    EXPECT_EQ(list.GetNodePool()->GetItemsPerBlock(), 128);
    EXPECT_EQ(list.GetHeadPosition(), node);
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(node->previous, nullptr);
    EXPECT_EQ(node->next, nullptr);
}

TEST(PooledList, InsertAndRemoveKeepHeadAndTail) {
    int v[6] = {0, 1, 2, 3, 4, 5};
    IntList list;
    EXPECT_EQ(list.RemoveHead(), nullptr);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetNodePool(), nullptr);  // an empty remove makes nothing

    IntList::Node* two = list.AddTail(&v[2]);
    IntList::Node* three = list.AddTail(&v[3]);
    EXPECT_EQ(list.InsertAt(nullptr, &v[0], 1), nullptr);
    // The last argument picks the side: 1 inserts before the given node, 0 after it.
    list.InsertAt(two, &v[1], 1);                          // before the head: new head
    IntList::Node* five = list.InsertAt(three, &v[5], 0);  // after the tail: new tail
    list.InsertAt(three, &v[4], 0);                        // in the middle
    EXPECT_EQ(Values(list), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(list.GetCount(), 5);

    list.RemoveAt(five);
    list.RemoveAt(three);
    EXPECT_EQ(list.RemoveHead(), &v[1]);
    EXPECT_EQ(Values(list), (std::vector<int>{2, 4}));
    EXPECT_EQ(list.GetCount(), 2);
    // The second node, holding 4, has been the tail since five was removed.
    list.InsertAt(list.GetHeadPosition()->next, &v[5], 0);  // after the new tail
    EXPECT_EQ(Values(list), (std::vector<int>{2, 4, 5}));

    IntList::Node* end = nullptr;
    EXPECT_EQ(list.GetNext(end), nullptr);
}

TEST(PooledList, NodesComeFromBlocksOf128) {
    // Sized up front, because the list keeps addresses into it.
    std::vector<int> values(129);
    IntList list;
    for (int i = 0; i < 128; ++i) list.AddTail(&values[i]);
    EXPECT_EQ(list.GetNodePool()->GetBlockCount(), 1);

    // A freed node is used again before a block is added.
    EXPECT_EQ(list.RemoveHead(), &values[0]);
    list.AddTail(&values[0]);
    EXPECT_EQ(list.GetNodePool()->GetBlockCount(), 1);

    list.AddTail(&values[128]);
    EXPECT_EQ(list.GetCount(), 129);
    EXPECT_EQ(list.GetNodePool()->GetBlockCount(), 2);

    std::vector<int*> seen;
    for (IntList::Node* pos = list.GetHeadPosition(); pos;) seen.push_back(list.GetNext(pos));
    ASSERT_EQ(seen.size(), 129u);
    EXPECT_EQ(seen.front(), &values[1]);
    // Values 1 to 127 fill the places 0 to 126, so the re-added 0 comes next at 127.
    EXPECT_EQ(seen[127], &values[0]);
    EXPECT_EQ(seen.back(), &values[128]);
}

TEST(PooledList, RemoveAllLeavesElementsAndStartsOver) {
    int* owned = new int(7);
    IntList list;
    list.AddTail(owned);
    // The same pointer goes in twice; a list that deleted its elements would free it twice.
    list.AddTail(owned);
    list.RemoveAll();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
    EXPECT_EQ(list.GetNodePool(), nullptr);
    EXPECT_EQ(*owned, 7);  // the element is the caller's

    list.AddTail(owned);
    EXPECT_NE(list.GetNodePool(), nullptr);
    EXPECT_EQ(Values(list), std::vector<int>{7});
    delete owned;
}
