// quvoHashTable_C: chained hash table over entries that belong to its user. The table reaches
// into the entries only through five callbacks and owns only its bucket array.
#pragma once

#include <cstdint>

class quvoHashTable_C {
  public:
    using EntryHashFn = uint32_t (*)(const void* entry);
    using KeyHashFn = uint32_t (*)(const void* key);
    // 1 when the entry matches the key.
    using CompareFn = uint8_t (*)(const void* entry, const void* key);
    using NextFn = void* (*)(const void* entry);
    using SetNextFn = void (*)(void* entry, void* next);

    quvoHashTable_C() = default;
    ~quvoHashTable_C() { Destroy(); }
    quvoHashTable_C(const quvoHashTable_C&) = delete;
    quvoHashTable_C& operator=(const quvoHashTable_C&) = delete;

    // bucketCount buckets (at least 1), growth limit 4 x bucketCount, no entries. False when
    // the bucket array cannot be had; Insert then keeps trying to make one.
    bool Init(EntryHashFn entryHash, KeyHashFn keyHash, CompareFn compare, NextFn next,
              SetNextFn setNext, uint32_t bucketCount, int32_t userValue);
    // The first entry of the key's chain that compares equal; null when none.
    void* Find(const void* key) const;
    // At the head of its chain, after doubling the buckets when the entry count has reached
    // the limit. Duplicates are not looked for. False only when there is no bucket array.
    bool Insert(void* entry);
    // Frees the bucket array; the entries stay with their owner.
    void Destroy();

    int32_t GetUserValue() const { return m_userValue; }
    uint32_t GetBucketCount() const { return m_bucketCount; }
    uint32_t GetGrowthLimit() const { return m_growthLimit; }
    uint32_t GetEntryCount() const { return m_entryCount; }

  private:
    void Grow();

    int32_t m_userValue = 0;
    uint32_t m_bucketCount = 0;
    uint32_t m_growthLimit = 0;
    uint32_t m_entryCount = 0;
    void** m_buckets = nullptr;
    EntryHashFn m_entryHash = nullptr;
    KeyHashFn m_keyHash = nullptr;
    CompareFn m_compare = nullptr;
    NextFn m_next = nullptr;
    SetNextFn m_setNext = nullptr;
};
