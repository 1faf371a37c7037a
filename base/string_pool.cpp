#include "base/string_pool.h"

#include <cstring>
#include <new>

#include "base/c_string.h"
#include "base/memory_alloc.h"

// A text too long for a block, in a heap block of its own.
struct quvoStringPool_C::OversizedNode {
    char16_t* text;
    OversizedNode* next;
};

namespace {

// An entry in a block: the number of the next entry of its hash chain (see NumberOf), then the
// text with its terminator. The hash is not kept: a million unique names would spend four bytes
// each on it, and the table needs it again only when it grows.
constexpr size_t kNextOffset = 0;
constexpr size_t kTextOffset = kNextOffset + sizeof(uint32_t);
constexpr uint32_t kBlockUnits = quvoStringPool_C::kBlockSize / 4;
// Up to four entries a bucket before the buckets double.
constexpr uint32_t kEntriesPerBucket = 4;

const char16_t kEmptyText[] = u"";

const char16_t* TextOf(const void* entry) {
    return reinterpret_cast<const char16_t*>(static_cast<const uint8_t*>(entry) + kTextOffset);
}

uint32_t Next(const void* entry) {
    uint32_t next;
    std::memcpy(&next, static_cast<const uint8_t*>(entry) + kNextOffset, sizeof next);
    return next;
}

void SetNext(void* entry, uint32_t next) {
    std::memcpy(static_cast<uint8_t*>(entry) + kNextOffset, &next, sizeof next);
}

uint32_t* NewBuckets(uint32_t count) {
    return static_cast<uint32_t*>(quvoMalloc(size_t{count} * sizeof(uint32_t), true));
}

quvoArena_C* NewBlock(int32_t size) {
    auto* block = new (std::nothrow) quvoArena_C;
    if (block && !block->Init(size)) {
        delete block;
        return nullptr;
    }
    return block;
}

}  // namespace

quvoStringPool_C::quvoStringPool_C(int32_t firstBlockSize) {
    if (quvoArena_C* block = NewBlock(firstBlockSize)) {
        LinkBlock(block);
        m_firstUnits = static_cast<uint32_t>(block->GetSize() + 3) / 4;
    }
    HaveBuckets();
}

quvoStringPool_C::~quvoStringPool_C() {
    while (m_blocks) {
        quvoArena_C* next = m_blocks->GetNext();
        delete m_blocks;
        m_blocks = next;
    }
    quvoFree(m_buckets);
    while (m_oversized) {
        OversizedNode* next = m_oversized->next;
        quvoFree(m_oversized->text);
        quvoFree(m_oversized);
        m_oversized = next;
    }
}

const char16_t* quvoStringPool_C::EmptyText() {
    return kEmptyText;
}

uint32_t quvoStringPool_C::Hash(const char16_t* text) {
    uint32_t h = 0;
    if (text)
        for (; *text; ++text) h = h * 9 + *text;
    return h;
}

int64_t quvoStringPool_C::EntrySize(int64_t n) {
    return static_cast<int64_t>(kTextOffset) + 2 * n + 2;
}

const char16_t* quvoStringPool_C::Intern(const char16_t* text) {
    const int length = quvoWcsLen(text);
    if (length == 0) return kEmptyText;
    // Looked up before the size test: a text pooled while a larger first block was the newest
    // one keeps its single copy once smaller blocks have been added.
    if (Contains(text)) return text;
    if (!HaveBuckets()) return kEmptyText;
    const uint32_t hash = Hash(text);
    if (void* entry = Find(text, hash)) return TextOf(entry);

    const int64_t size = EntrySize(length);
    if (!m_blocks || size > m_blocks->GetSize()) return AddOversized(text, length);
    void* entry = PlaceEntry(static_cast<int32_t>(size));
    if (!entry) return size > kBlockSize ? AddOversized(text, length) : kEmptyText;

    auto* copy = const_cast<char16_t*>(TextOf(entry));
    std::memcpy(copy, text, (static_cast<size_t>(length) + 1) * sizeof(char16_t));
    m_usedBytes += static_cast<int32_t>((size + 3) & ~int64_t{3});
    if (m_entryCount >= kEntriesPerBucket * m_bucketCount) Grow();
    uint32_t& head = m_buckets[hash % m_bucketCount];
    SetNext(entry, head);
    head = NumberOf(entry);
    ++m_entryCount;
    return copy;
}

uint8_t* quvoStringPool_C::EntryAt(uint32_t number) const {
    uint32_t unit = number - 1;
    if (unit < m_firstUnits) return m_blockStarts[0] + size_t{unit} * 4;
    unit -= m_firstUnits;
    return m_blockStarts[1 + unit / kBlockUnits] + size_t{unit % kBlockUnits} * 4;
}

uint32_t quvoStringPool_C::NumberOf(const void* entry) const {
    // Entries are placed in the newest block only.
    const size_t newest = m_blockStarts.size() - 1;
    const auto offset =
        static_cast<uint32_t>(static_cast<const uint8_t*>(entry) - m_blockStarts[newest]) / 4;
    if (newest == 0) return 1 + offset;
    return 1 + m_firstUnits + static_cast<uint32_t>(newest - 1) * kBlockUnits + offset;
}

void* quvoStringPool_C::Find(const char16_t* text, uint32_t hash) const {
    for (uint32_t number = m_buckets[hash % m_bucketCount]; number;) {
        uint8_t* entry = EntryAt(number);
        if (quvoWcsEqual(TextOf(entry), text, false)) return entry;
        number = Next(entry);
    }
    return nullptr;
}

bool quvoStringPool_C::HaveBuckets() {
    if (!m_buckets) m_buckets = NewBuckets(m_bucketCount);
    return m_buckets != nullptr;
}

void quvoStringPool_C::Grow() {
    if (m_bucketCount > UINT32_MAX / (2 * kEntriesPerBucket)) return;
    const uint32_t count = m_bucketCount * 2;
    uint32_t* buckets = NewBuckets(count);
    if (!buckets) return;
    for (uint32_t i = 0; i < m_bucketCount; ++i) {
        for (uint32_t number = m_buckets[i]; number;) {
            uint8_t* entry = EntryAt(number);
            const uint32_t following = Next(entry);
            uint32_t& head = buckets[Hash(TextOf(entry)) % count];
            SetNext(entry, head);
            head = number;
            number = following;
        }
    }
    quvoFree(m_buckets);
    m_buckets = buckets;
    m_bucketCount = count;
}

void* quvoStringPool_C::PlaceEntry(int32_t size) {
    // Only the newest block is tried: walking all the older ones whenever it is full would cost
    // time growing with the square of the number of texts (a track file has millions).
    if (m_blocks)
        if (void* entry = m_blocks->Alloc(size)) return entry;
    if (size > kBlockSize) return nullptr;
    quvoArena_C* block = NewBlock(kBlockSize);
    if (!block) return nullptr;
    LinkBlock(block);
    return block->Alloc(size);
}

void quvoStringPool_C::LinkBlock(quvoArena_C* block) {
    m_reservedBytes += block->GetSize();
    m_blocks = block->SetNext(m_blocks);
    m_blockStarts.push_back(const_cast<uint8_t*>(block->GetData()));
    m_blockRanges[reinterpret_cast<uintptr_t>(block->GetData())] = block->GetSize();
}

const char16_t* quvoStringPool_C::AddOversized(const char16_t* text, int length) {
    auto* node = static_cast<OversizedNode*>(quvoMalloc(sizeof(OversizedNode), true));
    if (!node) return kEmptyText;
    node->text = static_cast<char16_t*>(
        quvoMalloc((static_cast<size_t>(length) + 1) * sizeof(char16_t), true));
    if (!node->text) {
        quvoFree(node);
        return kEmptyText;
    }
    std::memcpy(node->text, text, static_cast<size_t>(length) * sizeof(char16_t));
    node->next = m_oversized;
    m_oversized = node;
    return node->text;
}

bool quvoStringPool_C::Contains(const void* p) const {
    if (p == kEmptyText) return true;
    const auto at = reinterpret_cast<uintptr_t>(p);
    auto range = m_blockRanges.upper_bound(at);
    if (range == m_blockRanges.begin()) return false;
    --range;
    return at - range->first < static_cast<uintptr_t>(range->second);
}

int quvoStringPool_C::GetBlockCount() const {
    int count = 0;
    for (const quvoArena_C* block = m_blocks; block; block = block->GetNext()) ++count;
    return count;
}

int quvoStringPool_C::GetOversizedCount() const {
    int count = 0;
    for (const OversizedNode* node = m_oversized; node; node = node->next) ++count;
    return count;
}
