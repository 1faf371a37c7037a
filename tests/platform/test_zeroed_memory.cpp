// Zero-filled blocks from the system: small ones from the C library, large ones mapped; every
// byte zero, writable, and given back by size.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "platform/zeroed_memory.h"

TEST(ZeroedMemory, BlocksOfEverySizeAreZeroWritableAndAligned) {
    const size_t kHugePage = size_t{2} << 20;
    for (size_t bytes : {size_t{1}, size_t{4096}, kHugePage - 1, kHugePage, 3 * kHugePage + 5}) {
        SCOPED_TRACE(bytes);
        auto* block = static_cast<unsigned char*>(platform::AllocateZeroed(bytes));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignof(std::max_align_t), 0u);
        size_t nonZero = 0;
        for (size_t i = 0; i < bytes; ++i) nonZero += block[i] != 0;
        EXPECT_EQ(nonZero, 0u);
        std::memset(block, 0xAB, bytes);  // every byte is the caller's
        platform::FreeZeroed(block, bytes);
    }
    EXPECT_EQ(platform::AllocateZeroed(0), nullptr);
    platform::FreeZeroed(nullptr, 0);
}

// A block grown through each way a block grows (small to small, small to mapped, mapped to
// mapped, where it lies or moved elsewhere) keeps what it held and is zero beyond it.
TEST(ZeroedMemory, AGrownBlockKeepsItsBytesAndIsZeroBeyondThem) {
    const size_t kHugePage = size_t{2} << 20;
    const size_t steps[] = {0,
                            100,
                            4096,
                            kHugePage - 8,
                            kHugePage,
                            2 * kHugePage + 3,
                            5 * kHugePage,
                            5 * kHugePage + 1};
    unsigned char* block = nullptr;
    void* inTheWay = nullptr;
    for (size_t i = 1; i < sizeof steps / sizeof steps[0]; ++i) {
        SCOPED_TRACE(steps[i]);
        auto* grown =
            static_cast<unsigned char*>(platform::GrowZeroed(block, steps[i - 1], steps[i]));
        ASSERT_NE(grown, nullptr);
        size_t wrong = 0;
        for (size_t at = 0; at < steps[i - 1]; ++at)
            wrong += grown[at] != static_cast<unsigned char>(at * 7 + 1);
        for (size_t at = steps[i - 1]; at < steps[i]; ++at) wrong += grown[at] != 0;
        EXPECT_EQ(wrong, 0u);
        for (size_t at = 0; at < steps[i]; ++at) grown[at] = static_cast<unsigned char>(at * 7 + 1);
        block = grown;
        // Another mapping made meanwhile, which may stand where the block would grow.
        if (!inTheWay && steps[i] >= kHugePage) inTheWay = platform::AllocateZeroed(kHugePage);
    }
    platform::FreeZeroed(block, steps[sizeof steps / sizeof steps[0] - 1]);
    platform::FreeZeroed(inTheWay, kHugePage);
}
