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
