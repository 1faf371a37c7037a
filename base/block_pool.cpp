/*
 * Serves equal-sized items from the free list first and the newest arena second, adding an arena
 * only when both have nothing left. The free list runs through the items themselves: a freed item
 * keeps the address of the next one in its first bytes.
 */
#include "base/block_pool.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr int32_t kAlignment = alignof(void*) > alignof(double) ? alignof(void*) : alignof(double);
// Keeps item size x items per block inside 32 bits.
constexpr int32_t kMaxItemsPerBlock = 1 << 20;
constexpr int32_t kMaxItemSize = 1 << 10 << 10;
// Later blocks grow up to this size, or stay at the first block's when that is larger.
constexpr int32_t kGrownBlockBytes = 16 << 20;

void* NextOf(void* item) {
    void* next;
    std::memcpy(&next, item, sizeof next);
    return next;
}

void SetNextOf(void* item, void* next) {
    std::memcpy(item, &next, sizeof next);
}

}  // namespace

quvoBlockPool_C::quvoBlockPool_C(int32_t itemSize, int32_t countHint) {
    if (countHint < 0) countHint = 0;
    m_itemsPerBlock = (countHint / 64 + 1) * 64;
    if (m_itemsPerBlock > kMaxItemsPerBlock) m_itemsPerBlock = kMaxItemsPerBlock;
    if (itemSize > kMaxItemSize) itemSize = kMaxItemSize;
    m_itemSize = itemSize < 4 ? 4 : (itemSize + 3) / 4 * 4;
    m_stride = (m_itemSize + kAlignment - 1) / kAlignment * kAlignment;
    // With 8-byte alignment, itemSize 10 and countHint 100 give item size 12, stride 16 and 128
    // items, a block of 2048 bytes.
    const int64_t blockBytes = static_cast<int64_t>(m_stride) * m_itemsPerBlock;
    // Cuts the count to a multiple of 64 whose bytes fit 32 bits: a stride of 1 MiB allows 2047
    // items, which becomes 1984.
    if (blockBytes > INT32_MAX) m_itemsPerBlock = INT32_MAX / m_stride / 64 * 64;
    m_nextBlockItems = m_itemsPerBlock;
    AddBlock();
}

bool quvoBlockPool_C::AddBlock() {
    auto* block = new (std::nothrow) quvoArena_C;
    if (!block) return false;
    const int32_t items = m_nextBlockItems;
    if (!block->Init(m_stride * items)) {
        delete block;
        return false;
    }
    m_blocks = block->SetNext(m_blocks);
    const int32_t cap = std::max(64, kGrownBlockBytes / m_stride);
    // At stride 16 the cap is 1048576 items, so 128 is followed by 256, then 512.
    m_nextBlockItems = items >= cap / 2 ? cap : items * 2;
    return true;
}

void* quvoBlockPool_C::Alloc() {
    if (void* item = m_free) {
        m_free = NextOf(item);
        // The link is the only thing Free left in the cleared item, so wiping it makes the item
        // all zero again.
        SetNextOf(item, nullptr);
        return item;
    }
    // The newest block's memory is still zero where no item was carved yet.
    void* item = m_blocks ? m_blocks->Alloc(m_stride) : nullptr;
    if (!item && AddBlock()) item = m_blocks->Alloc(m_stride);
    return item;
}

void quvoBlockPool_C::Free(void* item) {
    if (!item) return;
    // Clears the whole stride, because the link can reach past a 4-byte item into its padding.
    std::memset(item, 0, static_cast<size_t>(m_stride));
    SetNextOf(item, m_free);
    m_free = item;
}

void quvoBlockPool_C::FreeAll() {
    while (m_blocks) {
        quvoArena_C* next = m_blocks->GetNext();
        delete m_blocks;
        m_blocks = next;
    }
    // The free list pointed into the deleted blocks. The pool stays usable: the next Alloc adds a
    // block of the first size.
    m_free = nullptr;
    m_nextBlockItems = m_itemsPerBlock;
}

int quvoBlockPool_C::GetBlockCount() const {
    int count = 0;
    for (const quvoArena_C* block = m_blocks; block; block = block->GetNext()) ++count;
    return count;
}
