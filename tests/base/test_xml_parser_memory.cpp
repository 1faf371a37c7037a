// The event parsers' memory: blocks of an arena keep what they hold as they grow and shrink, an
// ended arena's chunks are kept (no more than the limit) for the next one to fill again, and a
// parser reads documents of tens of thousands of attributes through them as it reads any.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/xml_event_parser.h"
#include "base/xml_parser_memory.h"

namespace {

using quvoxmlmemory::Arena;
using quvoxmlmemory::ArenaInUse;

bool Aligned(const void* block) {
    return reinterpret_cast<uintptr_t>(block) % alignof(std::max_align_t) == 0;
}

// A block of the suite filled with a pattern from seed, and the check of it.
void Fill(void* block, size_t size, unsigned seed) {
    auto* bytes = static_cast<unsigned char*>(block);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(seed + i * 7);
}
bool Holds(const void* block, size_t size, unsigned seed) {
    const auto* bytes = static_cast<const unsigned char*>(block);
    for (size_t i = 0; i < size; ++i) {
        if (bytes[i] != static_cast<unsigned char>(seed + i * 7)) return false;
    }
    return true;
}

TEST(XmlParserMemory, BlocksKeepWhatTheyHoldAsTheyGrowAndShrink) {
    const XML_Memory_Handling_Suite& suite = *quvoxmlmemory::Suite();
    for (const bool inArena : {true, false}) {
        Arena* arena = inArena ? quvoxmlmemory::NewArena() : nullptr;
        {
            const ArenaInUse use(arena);
            // Many live blocks of sizes from a byte to a megabyte, none overlapping another.
            std::vector<std::pair<void*, size_t>> blocks;
            for (size_t size = 1; size <= (size_t{1} << 20); size = size * 3 / 2 + 1) {
                void* block = suite.malloc_fcn(size);
                ASSERT_NE(block, nullptr);
                EXPECT_TRUE(Aligned(block)) << size;
                Fill(block, size, static_cast<unsigned>(blocks.size()));
                blocks.emplace_back(block, size);
            }
            for (size_t i = 0; i < blocks.size(); ++i)
                EXPECT_TRUE(Holds(blocks[i].first, blocks[i].second, static_cast<unsigned>(i)));
            // Grown a little at a time, as the parser grows its array of attributes, a block
            // mostly stays; grown and shrunk far it moves with what it held.
            void* growing = suite.malloc_fcn(16);
            Fill(growing, 16, 3);
            int moves = 0;
            for (size_t size = 17; size <= 4000; ++size) {
                void* grown = suite.realloc_fcn(growing, size);
                ASSERT_NE(grown, nullptr);
                ASSERT_TRUE(Holds(grown, size - 1, 3)) << size;
                moves += grown != growing;
                static_cast<unsigned char*>(grown)[size - 1] =
                    static_cast<unsigned char>(3 + (size - 1) * 7);
                growing = grown;
            }
            if (inArena) EXPECT_LT(moves, 40);
            growing = suite.realloc_fcn(growing, 1 << 20);
            ASSERT_TRUE(Holds(growing, 4000, 3));
            growing = suite.realloc_fcn(growing, 100);
            ASSERT_TRUE(Holds(growing, 100, 3));
            suite.free_fcn(growing);
            for (const auto& [block, size] : blocks) suite.free_fcn(block);
            suite.free_fcn(nullptr);
            // A block given back is taken again for the next of its size.
            void* first = suite.malloc_fcn(200);
            suite.free_fcn(first);
            void* again = suite.malloc_fcn(190);
            if (inArena) EXPECT_EQ(again, first);
            suite.free_fcn(again);
        }
        quvoxmlmemory::EndArena(arena);
    }
}

TEST(XmlParserMemory, AnEndedArenasChunksAreKeptForTheNextUpToTheLimit) {
    const XML_Memory_Handling_Suite& suite = *quvoxmlmemory::Suite();
    quvoxmlmemory::GiveBack();
    EXPECT_EQ(quvoxmlmemory::KeptBytes(), 0u);
    auto fill = [&suite](size_t blocks, size_t size) {
        Arena* arena = quvoxmlmemory::NewArena();
        {
            const ArenaInUse use(arena);
            std::vector<void*> taken;
            for (size_t i = 0; i < blocks; ++i) taken.push_back(suite.malloc_fcn(size));
            for (void* block : taken) suite.free_fcn(block);
        }
        quvoxmlmemory::EndArena(arena);
    };
    fill(20000, 40);
    const size_t kept = quvoxmlmemory::KeptBytes();
    EXPECT_GE(kept, 20000u * 40);
    // The next arena fills the kept chunks again rather than new ones.
    Arena* arena = quvoxmlmemory::NewArena();
    {
        const ArenaInUse use(arena);
        void* block = suite.malloc_fcn(40);
        EXPECT_LT(quvoxmlmemory::KeptBytes(), kept);
        suite.free_fcn(block);
    }
    quvoxmlmemory::EndArena(arena);
    EXPECT_EQ(quvoxmlmemory::KeptBytes(), kept);
    // An arena of more than the limit leaves no more than the limit.
    fill(80, size_t{1} << 20);
    EXPECT_GT(quvoxmlmemory::KeptBytes(), kept);
    EXPECT_LE(quvoxmlmemory::KeptBytes(), quvoxmlmemory::kKeepBytes);
    quvoxmlmemory::GiveBack();
    EXPECT_EQ(quvoxmlmemory::KeptBytes(), 0u);
}

// Counts the attributes of every element and the elements.
class Counter : public quvoXmlUtf8_A {
  public:
    void OnPostCreate() override { EnableStartElementHandler(true); }
    void OnStartElement(const char*, const char** attributes) override {
        ++elements;
        for (; *attributes; attributes += 2) ++this->attributes;
    }
    int elements = 0;
    long attributes = 0;
};

TEST(XmlParserMemory, ParsersReadDocumentsOfManyAttributesOneAfterAnother) {
    for (const int count : {80000, 20, 20000, 80000}) {
        std::string text = "<a><b";
        for (int i = 0; i < count; ++i) text += " n" + std::to_string(i) + "=\"\"";
        text += "/><b x=\"1\"/></a>";
        Counter counter;
        ASSERT_TRUE(counter.Create(nullptr, nullptr));
        size_t at = 0;
        // In pieces, as files are read.
        ASSERT_TRUE(counter.ParseStream(
            [&text, &at](char* buffer, int size) {
                const size_t n = std::min(text.size() - at, static_cast<size_t>(size));
                std::memcpy(buffer, text.data() + at, n);
                at += n;
                return static_cast<int>(n);
            },
            4096));
        EXPECT_EQ(counter.elements, 3);
        EXPECT_EQ(counter.attributes, count + 1);
        EXPECT_LE(quvoxmlmemory::KeptBytes(), quvoxmlmemory::kKeepBytes);
    }
}

}  // namespace
