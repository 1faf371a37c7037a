// The cache keeps what was used most recently, within its weight: a use (a find, a put) makes a
// value the last to go, which a cache that drops in the order values came would not.
#include "base/lru_cache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST(LruCache, AFoundValueOutlivesOneThatCameAfterIt) {
    LruCache<int, std::string> cache(2);
    cache.Put(1, "one");
    cache.Put(2, "two");
    ASSERT_NE(cache.Find(1), nullptr);
    std::vector<int> dropped;
    cache.Put(3, "three", 1, [&](const int& key, std::string&) { dropped.push_back(key); });
    EXPECT_EQ(dropped, std::vector<int>{2});
    ASSERT_NE(cache.Find(1), nullptr);
    EXPECT_EQ(*cache.Find(1), "one");
    EXPECT_EQ(cache.Find(2), nullptr);
    EXPECT_EQ(*cache.Find(3), "three");
    // Putting again is a use too, and replaces the value.
    cache.Put(1, "uno");
    cache.Put(4, "four");
    EXPECT_EQ(cache.Find(3), nullptr);
    EXPECT_EQ(*cache.Find(1), "uno");
    EXPECT_EQ(cache.Count(), 2u);
}

TEST(LruCache, WeightsAreKeptWithinTheCapacityAndAHeavyValueStaysAlone) {
    LruCache<char, int> cache(10);
    cache.Put('a', 1, 4);
    cache.Put('b', 2, 4);
    cache.Find('a');
    cache.Put('c', 3, 5);  // b goes; a and c weigh 9
    EXPECT_EQ(cache.Weight(), 9u);
    EXPECT_NE(cache.Find('a'), nullptr);
    EXPECT_EQ(cache.Find('b'), nullptr);
    cache.MakeRoom(2);  // c, used longest ago now, goes
    EXPECT_EQ(cache.Find('c'), nullptr);
    EXPECT_EQ(cache.Weight(), 4u);
    cache.Put('d', 4, 25);
    EXPECT_EQ(cache.Count(), 1u);
    EXPECT_EQ(cache.Weight(), 25u);
    EXPECT_TRUE(cache.Erase('d'));
    EXPECT_EQ(cache.Weight(), 0u);
}

// Seeded sequences of finds and puts against a plain list kept most recent first.
TEST(LruCache, RandomUsesAgreeWithAListOfTheMostRecentFirst) {
    for (unsigned seed = 1; seed <= 50; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        const size_t capacity = 1 + random() % 5;
        LruCache<int, int> cache(capacity);
        std::vector<std::pair<int, int>> model;  // most recent first
        for (int step = 0; step < 200; ++step) {
            const int key = static_cast<int>(random() % 8);
            auto it = std::find_if(model.begin(), model.end(),
                                   [key](const auto& kept) { return kept.first == key; });
            if (random() % 2) {
                const int* found = cache.Find(key);
                ASSERT_EQ(found != nullptr, it != model.end()) << "step " << step;
                if (!found) continue;
                ASSERT_EQ(*found, it->second);
                std::rotate(model.begin(), it, it + 1);
            } else {
                if (it != model.end()) model.erase(it);
                model.insert(model.begin(), {key, step});
                if (model.size() > capacity) model.pop_back();
                cache.Put(key, step);
            }
            ASSERT_EQ(cache.Count(), model.size());
        }
    }
}

}  // namespace
