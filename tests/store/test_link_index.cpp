// The store's index of link records and of the records that refer to one object, against the
// walk over every record it stands in for: many objects with one record, some with many, records
// deleted, moved to other objects and dropped, in an order that makes the table grow and its
// runs of slots close up again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <deque>
#include <new>
#include <random>
#include <vector>

#include "store/records/link_index.h"
#include "store/records/object_kinds.h"
#include "store/records/object_records.h"

namespace {

// What the walk finds: the live records whose start (or end) is the object, in id order.
std::vector<wivObject_C*> Walk(const std::deque<wivTag_C>& tags, int kind, int objKind, uint32_t id,
                               bool byEnd) {
    std::vector<wivObject_C*> found;
    for (const wivTag_C& tag : tags) {
        const bool refers = byEnd ? tag.fEndType == objKind && tag.fEndID == id
                                  : tag.fStartType == objKind && tag.fStartID == id;
        if (tag.m_kind == kind && !tag.m_deleted && refers)
            found.push_back(const_cast<wivTag_C*>(&tag));
    }
    std::sort(found.begin(), found.end(),
              [](const wivObject_C* a, const wivObject_C* b) { return a->m_id < b->m_id; });
    return found;
}

std::vector<wivObject_C*> Listed(const wivLinkList& list) {
    return std::vector<wivObject_C*>(list.begin(), list.end());
}

TEST(LinkIndex, FindsWhatTheWalkOverEveryRecordFinds) {
    std::mt19937 random(95);
    std::deque<wivTag_C> tags;  // records never move
    wivLinkIndex_C index;
    // Style links of 3000 placemarks, to 1000 styles (so up to a few under one end), then
    // values of 40 placemarks to one field definition.
    constexpr uint32_t kPois = 3000;
    for (uint32_t i = 0; i < kPois + 40; ++i) {
        wivTag_C tag{};
        const bool value = i >= kPois;
        tag.m_kind = value ? kKindVal : kKindVSTag;
        tag.m_id = tag.m_ownId = static_cast<uint32_t>(tags.size() + 1);
        tag.fStartType = kKindPOI;
        tag.fStartID = value ? i - kPois + 1 : i + 1;
        tag.fEndType = value ? kKindValD : kKindVStyle;
        tag.fEndID = value ? 7 : static_cast<uint32_t>(random() % 1000 + 1);
        tags.push_back(tag);
        index.Note(&tags.back());
    }
    // Some deleted, some moved to another style (noted again, as a write notes it), some taken
    // out of memory.
    std::vector<const wivObject_C*> dropped;
    for (wivTag_C& tag : tags) {
        const unsigned roll = random() % 10;
        if (roll == 0) tag.m_deleted = 1;
        if (roll == 1 && tag.m_kind == kKindVSTag) {
            tag.fEndID = static_cast<uint32_t>(random() % 1000 + 1);
            index.Note(&tag);
        }
        if (roll == 2) dropped.push_back(&tag);
    }
    index.Drop(dropped);
    for (const wivObject_C* obj : dropped) {
        auto* tag = const_cast<wivTag_C*>(static_cast<const wivTag_C*>(obj));
        tag->m_deleted = 1;  // gone from memory: the walk no longer sees it either
    }
    // Asked in a shuffled order, twice: the first answers drop the stale entries, the second
    // must find the same after the runs closed up.
    std::vector<uint32_t> pois(kPois), styles(1000);
    for (uint32_t i = 0; i < kPois; ++i) pois[i] = i + 1;
    for (uint32_t i = 0; i < 1000; ++i) styles[i] = i + 1;
    for (int pass = 0; pass < 2; ++pass) {
        std::shuffle(pois.begin(), pois.end(), random);
        std::shuffle(styles.begin(), styles.end(), random);
        for (uint32_t poi : pois) {
            EXPECT_EQ(Listed(index.Find(kKindVSTag, kKindPOI, poi)),
                      Walk(tags, kKindVSTag, kKindPOI, poi, false))
                << pass << " placemark " << poi;
            EXPECT_EQ(Listed(index.Find(kKindVal, kKindPOI, poi)),
                      Walk(tags, kKindVal, kKindPOI, poi, false))
                << pass << " placemark " << poi;
        }
        for (uint32_t style : styles) {
            EXPECT_EQ(Listed(index.FindTo(kKindVSTag, kKindVStyle, style)),
                      Walk(tags, kKindVSTag, kKindVStyle, style, true))
                << pass << " style " << style;
        }
        const std::vector<wivObject_C*> values = Walk(tags, kKindVal, kKindValD, 7, true);
        EXPECT_GT(values.size(), 20u);
        EXPECT_EQ(Listed(index.FindTo(kKindVal, kKindValD, 7)), values);
    }
    // Nothing is found of a kind or an object never noted.
    EXPECT_TRUE(index.Find(kKindNTag, kKindPOI, 1).empty());
    EXPECT_TRUE(index.FindTo(kKindVSTag, kKindVStyle, 5000).empty());
    index.Clear();
    EXPECT_TRUE(index.FindTo(kKindVal, kKindValD, 7).empty());
}

// Placemarks with one to four style links each, noted a round of links at a time (each link of a
// later round with a lower id than the earlier ones), so that the array of entries grows well
// past a megabyte while keys already hold two or three records and some move on to a fourth:
// every placemark's links are found, in id order.
TEST(LinkIndex, KeepsEveryEntryWhileItsArrayGrowsLarge) {
    constexpr uint32_t kPois = 100000;
    std::deque<wivTag_C> tags;
    wivLinkIndex_C index;
    for (uint32_t round = 0; round < 4; ++round) {
        for (uint32_t poi = 1; poi <= kPois; ++poi) {
            if (poi % 4 < round) continue;
            wivTag_C tag{};
            tag.m_kind = kKindVSTag;
            tag.m_id = tag.m_ownId = (4 - round) * kPois - poi + 1;
            tag.fStartType = kKindPOI;
            tag.fStartID = poi;
            tag.fEndType = kKindVStyle;
            tag.fEndID = poi;
            tags.push_back(tag);
            index.Note(&tags.back());
        }
    }
    std::vector<std::vector<wivObject_C*>> expected(kPois + 1);
    for (wivTag_C& tag : tags) expected[tag.fStartID].push_back(&tag);
    for (uint32_t poi = 1; poi <= kPois; ++poi) {
        std::vector<wivObject_C*>& links = expected[poi];
        std::sort(links.begin(), links.end(),
                  [](const wivObject_C* a, const wivObject_C* b) { return a->m_id < b->m_id; });
        ASSERT_EQ(Listed(index.Find(kKindVSTag, kKindPOI, poi)), links) << "placemark " << poi;
        ASSERT_EQ(Listed(index.FindTo(kKindVSTag, kKindVStyle, poi)), links) << "style " << poi;
    }
}

// Placemarks whose two start-time properties come from the first on keep them two to a place,
// the later id noted first: while the array grows well past a megabyte every placemark finds
// both in id order; a third property makes a list; deleted and dropped ones go, and a place
// left empty takes a record again.
TEST(LinkIndex, KeepsTwoRecordsOfEachKeyInItsPlaceWhenTheKindHasThemFromTheStart) {
    constexpr uint32_t kPois = 100000;
    std::deque<wivTag_C> tags;
    wivLinkIndex_C index;
    auto note = [&](uint32_t poi, uint32_t id) {
        wivTag_C tag{};
        tag.m_kind = kKindVSTag;
        tag.m_id = tag.m_ownId = id;
        tag.fStartType = kKindPOI;
        tag.fStartID = poi;
        tag.fEndType = kKindVStyle;
        tag.fEndID = poi;
        tags.push_back(tag);
        index.Note(&tags.back());
        return &tags.back();
    };
    std::vector<std::vector<wivObject_C*>> expected(kPois + 1);
    for (uint32_t poi = 1; poi <= kPois; ++poi) {
        wivTag_C* later = note(poi, 2 * poi + 1);
        wivTag_C* earlier = note(poi, 2 * poi);
        expected[poi] = {earlier, later};
        if (poi % 1000 == 0) expected[poi].insert(expected[poi].begin(), note(poi, poi / 1000));
        index.Note(later);  // noted again by a write: still once
    }
    std::vector<const wivObject_C*> dropped;
    for (uint32_t poi = 3; poi <= kPois; poi += 7) {
        expected[poi].front()->m_deleted = 1;
        expected[poi].erase(expected[poi].begin());
    }
    for (uint32_t poi = 5; poi <= kPois; poi += 11) {
        for (wivObject_C* obj : expected[poi]) dropped.push_back(obj);
        expected[poi].clear();
    }
    index.Drop(dropped);
    for (uint32_t poi = 1; poi <= kPois; ++poi) {
        ASSERT_EQ(Listed(index.Find(kKindVSTag, kKindPOI, poi)), expected[poi]) << poi;
        ASSERT_EQ(Listed(index.FindTo(kKindVSTag, kKindVStyle, poi)), expected[poi]) << poi;
    }
    wivTag_C* again = note(5, 1);
    EXPECT_EQ(Listed(index.Find(kKindVSTag, kKindPOI, 5)), std::vector<wivObject_C*>{again});
}

// Entries by the id of the object they start from, in an array for each kind of key: a key whose
// id lies far beyond the others of its kind (a link to an object that never was) is kept apart,
// and stays found while the array grows past it, with records added to it later, taken out
// and noted again.
TEST(LinkIndex, FindsKeysFarBeyondTheOthersOfTheirKindWhileTheArrayGrowsPastThem) {
    constexpr uint32_t kPois = 50000;
    const uint32_t far[] = {kPois / 2, 4000000000u, UINT32_MAX};
    std::deque<wivTag_C> tags;
    wivLinkIndex_C index;
    auto note = [&](uint32_t poi) {
        wivTag_C tag{};
        tag.m_kind = kKindVSTag;
        tag.m_id = tag.m_ownId = static_cast<uint32_t>(tags.size() + 1);
        tag.fStartType = kKindPOI;
        tag.fStartID = poi;
        tag.fEndType = kKindVStyle;
        tag.fEndID = 1;
        tags.push_back(tag);
        index.Note(&tags.back());
        return &tags.back();
    };
    // The far ones first, while the kind has no other entry; then every placemark up to kPois
    // in order, which grows the array past the first of them.
    std::vector<wivObject_C*> expected[3];
    for (int i = 0; i < 3; ++i) expected[i].push_back(note(far[i]));
    for (uint32_t poi = 1; poi <= kPois; ++poi) {
        wivTag_C* tag = note(poi);
        if (poi == far[0]) expected[0].push_back(tag);
    }
    for (int i = 0; i < 3; ++i) expected[i].push_back(note(far[i]));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Listed(index.Find(kKindVSTag, kKindPOI, far[i])), expected[i]) << far[i];
    EXPECT_EQ(Listed(index.Find(kKindVSTag, kKindPOI, 7)), std::vector<wivObject_C*>{&tags[9]});
    EXPECT_TRUE(index.Find(kKindVSTag, kKindPOI, 3999999999u).empty());
    EXPECT_EQ(index.FindTo(kKindVSTag, kKindVStyle, 1).size(), tags.size());
    // Every record of the far keys gone (deleted or dropped from memory): nothing is found
    // under them, and a record noted again is.
    std::vector<const wivObject_C*> dropped;
    for (int i = 0; i < 3; ++i) {
        for (wivObject_C* obj : expected[i]) {
            if (i == 1) {
                dropped.push_back(obj);
            } else {
                obj->m_deleted = 1;
            }
        }
    }
    index.Drop(dropped);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(index.Find(kKindVSTag, kKindPOI, far[i]).empty());
    for (int i = 0; i < 3; ++i) {
        wivTag_C* again = note(far[i]);
        EXPECT_EQ(Listed(index.Find(kKindVSTag, kKindPOI, far[i])),
                  std::vector<wivObject_C*>{again});
    }
    EXPECT_EQ(Listed(index.Find(kKindVSTag, kKindPOI, 7)), std::vector<wivObject_C*>{&tags[9]});
}

// A deleted record waits in its entry until the entry is next asked for, and meanwhile holds the
// id of the next free record, which may be higher than those of the records after it: a live
// record noted again (every write notes it) is still found once.
TEST(LinkIndex, ARecordNotedAgainBesideADeletedOneIsFoundOnce) {
    wivTag_C tags[2] = {};
    for (uint32_t i = 0; i < 2; ++i) {
        tags[i].m_kind = kKindVSTag;
        tags[i].m_id = tags[i].m_ownId = 5 + 4 * i;
        tags[i].fStartType = kKindPOI;
        tags[i].fStartID = 1;
        tags[i].fEndType = kKindVStyle;
        tags[i].fEndID = 1;
    }
    wivLinkIndex_C index;
    index.Note(&tags[0]);
    index.Note(&tags[1]);
    tags[0].m_deleted = 1;
    tags[0].m_id = 20;  // the free list's link
    index.Note(&tags[1]);
    EXPECT_EQ(Listed(index.Find(kKindVSTag, kKindPOI, 1)), std::vector<wivObject_C*>{&tags[1]});
    EXPECT_EQ(Listed(index.FindTo(kKindVSTag, kKindVStyle, 1)),
              std::vector<wivObject_C*>{&tags[1]});
}

// A key's two records share one word of the entry where the second lies near the first, and take
// a run of their own where it does not: at a record's distance either way, at the farthest that
// still fits and just beyond it, each pair noted in either order of ids, both are found in id
// order; deleting one leaves the other, and a third record joins them in a list.
TEST(LinkIndex, FindsBothRecordsOfAKeyAtAnyDistanceApart) {
    constexpr ptrdiff_t kMiB = 1 << 20;
    const ptrdiff_t distances[] = {ptrdiff_t{sizeof(wivTag_C)},
                                   -ptrdiff_t{sizeof(wivTag_C)},
                                   kMiB - 8,
                                   -kMiB,
                                   kMiB,
                                   -kMiB - 8,
                                   3 * kMiB};
    // Room for the first record in the middle and the second at any of the distances.
    std::vector<uint64_t> memory(8 * kMiB / sizeof(uint64_t));
    char* const middle = reinterpret_cast<char*>(memory.data()) + 4 * kMiB;
    for (const ptrdiff_t distance : distances) {
        for (const bool nearerFirst : {true, false}) {
            wivLinkIndex_C index;
            auto make = [](char* at, uint32_t id) {
                auto* tag = new (at) wivTag_C{};
                tag->m_kind = kKindVSTag;
                tag->m_id = tag->m_ownId = id;
                tag->fStartType = kKindPOI;
                tag->fStartID = 9;
                tag->fEndType = kKindVStyle;
                tag->fEndID = 4;
                return tag;
            };
            wivTag_C* a = make(middle, nearerFirst ? 20 : 21);
            wivTag_C* b = make(middle + distance, nearerFirst ? 21 : 20);
            const std::vector<wivObject_C*> both =
                nearerFirst ? std::vector<wivObject_C*>{a, b} : std::vector<wivObject_C*>{b, a};
            index.Note(a);
            index.Note(b);
            index.Note(a);  // noted again by a write: still once
            const wivLinkList found = index.Find(kKindVSTag, kKindPOI, 9);
            const wivLinkList copy = found;
            EXPECT_EQ(Listed(copy), both) << distance << " " << nearerFirst;
            EXPECT_EQ(Listed(index.FindTo(kKindVSTag, kKindVStyle, 4)), both) << distance;
            wivTag_C* third = make(middle + 2 * kMiB + 64, 5);
            index.Note(third);
            std::vector<wivObject_C*> three = both;
            three.insert(three.begin(), third);
            EXPECT_EQ(Listed(index.Find(kKindVSTag, kKindPOI, 9)), three) << distance;
            third->m_deleted = 1;
            both.front()->m_deleted = 1;
            EXPECT_EQ(Listed(index.Find(kKindVSTag, kKindPOI, 9)),
                      std::vector<wivObject_C*>{both.back()})
                << distance << " " << nearerFirst;
            both.front()->m_deleted = 0;
            index.Note(both.front());
            EXPECT_EQ(Listed(index.Find(kKindVSTag, kKindPOI, 9)), both) << distance;
            index.Drop({both.back()});
            EXPECT_EQ(Listed(index.Find(kKindVSTag, kKindPOI, 9)),
                      std::vector<wivObject_C*>{both.front()})
                << distance;
        }
    }
}

}  // namespace
