/*
 * Links caller-owned entries into chains, one per bucket, picked by hash modulo the bucket count.
 * Init has to run first, because it stores the callbacks and the count that the other methods rely
 * on. An entry and its key must hash alike, or Find searches the wrong chain.
 */
#include "base/hash_table.h"

#include "base/memory_alloc.h"

namespace {

void** NewBuckets(uint32_t count) {
    return static_cast<void**>(quvoMalloc(static_cast<size_t>(count) * sizeof(void*), true));
}

}  // namespace

bool quvoHashTable_C::Init(EntryHashFn entryHash, KeyHashFn keyHash, CompareFn compare, NextFn next,
                           SetNextFn setNext, uint32_t bucketCount, int32_t userValue) {
    Destroy();
    m_entryHash = entryHash;
    m_keyHash = keyHash;
    m_compare = compare;
    m_next = next;
    m_setNext = setNext;
    m_userValue = userValue;
    // Never zero, since the count is the divisor in every bucket choice.
    m_bucketCount = bucketCount ? bucketCount : 1;
    m_growthLimit = 4 * m_bucketCount;
    m_entryCount = 0;
    m_buckets = NewBuckets(m_bucketCount);
    return m_buckets != nullptr;
}

void* quvoHashTable_C::Find(const void* key) const {
    if (!m_buckets) return nullptr;
    for (void* entry = m_buckets[m_keyHash(key) % m_bucketCount]; entry; entry = m_next(entry))
        if (m_compare(entry, key) == 1) return entry;
    return nullptr;
}

bool quvoHashTable_C::Insert(void* entry) {
    if (!entry) return false;
    if (!m_buckets) {
        m_buckets = NewBuckets(m_bucketCount);
        if (!m_buckets) return false;
    }
    if (m_entryCount >= m_growthLimit) Grow();
    // Taken only after Grow, which replaces the array and the divisor. With 8 buckets the limit is
    // 32, so the 33rd entry goes into 16.
    void*& head = m_buckets[m_entryHash(entry) % m_bucketCount];
    m_setNext(entry, head);
    head = entry;
    ++m_entryCount;
    return true;
}

void quvoHashTable_C::Grow() {
    if (m_bucketCount > UINT32_MAX / 8) return;  // the limit would no longer fit
    const uint32_t count = m_bucketCount * 2;
    void** buckets = NewBuckets(count);
    if (!buckets) return;  // keeps working at its old size
    for (uint32_t i = 0; i < m_bucketCount; ++i) {
        for (void* entry = m_buckets[i]; entry;) {
            // Read before m_setNext overwrites the link. Pushing at the head also reverses entries
            // that share a new chain.
            void* following = m_next(entry);
            void*& head = buckets[m_entryHash(entry) % count];
            m_setNext(entry, head);
            head = entry;
            entry = following;
        }
    }
    quvoFree(m_buckets);
    m_buckets = buckets;
    m_bucketCount = count;
    m_growthLimit = 4 * count;
}

// Callbacks and bucket count stay, so a later Insert can build a new array of the same size.
void quvoHashTable_C::Destroy() {
    quvoFree(m_buckets);
    m_buckets = nullptr;
    m_entryCount = 0;
}
