// wivKindPool_C: the records of one kind of an open store. Hands out records and ids, keeps
// deleted records on a free list for reuse (newest deletion first) and finds records by id.
//
// The rows a file announces are made side by side in one block, the record of id k at place k,
// so that they are found by their place and need no index: on a long track that index would
// cost a pointer a point and a record each. Records beyond them go into pages of kPageRecords
// places made as the ids reach them, found by their id in the same way: ids are handed out in
// order, and a record keeps its place until the pool is reset. A record beyond them that is
// withdrawn stays where it is, deleted; the next record of its id takes memory of its own.
//
// Columns that most rows leave at 0 (the sensor values of a track point) are kept beside the
// records, one array a column indexed by id, made when the first record of the kind gets a
// value other than 0 there: a project without such values carries none of their bytes. Loggers
// report their sensors in single precision, so a column keeps four bytes a value; a value that
// single precision does not hold exactly goes to a second array of doubles, which takes memory
// only where such values are.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <vector>

struct wivObject_C;

class wivKindPool_C {
  public:
    wivKindPool_C() = default;
    ~wivKindPool_C() { Free(); }
    wivKindPool_C(const wivKindPool_C&) = delete;
    wivKindPool_C& operator=(const wivKindPool_C&) = delete;

    void Init(uint8_t storeIndex, uint8_t kind, uint32_t recordSize);
    // Drops every record and starts empty, with the records of ids 1 to sizeHint in one block.
    // False when no memory is left for that block, the block pool or the index.
    bool Reset(uint32_t sizeHint);
    // Drops every record.
    void Free();

    // The most recently deleted record (reused set), else a new zero-filled record with the
    // next id. A reused record keeps the field values its deletion left, for a journal to keep
    // as the deleted row before Renew clears them. Null without memory.
    wivObject_C* Create(bool* reused);
    // Gives a record just reused every field of a new record: all 0 but its kind, store and id,
    // no side values.
    void Renew(wivObject_C* obj);
    // Marks the record deleted and puts its id at the head of the free list; a record already
    // free stays where it is.
    void Release(wivObject_C* obj);
    // The record of an id from 1 to the record count, live or deleted; else null.
    wivObject_C* Find(uint32_t id) const {
        if (id == 0 || id > m_count || !m_ready) return nullptr;
        if (id <= m_placedCount) return Placed(id);
        return Paged(id);
    }
    // Appends the record of the next row read from the database (ids come in order from 1);
    // a deleted row joins the free list at its head. Null without memory.
    wivObject_C* AddLoaded(uint32_t id, bool deleted);
    // Puts a record just loaded whose row is deleted at the head of the free list, as
    // AddLoaded does; records loaded first and marked afterwards go in id order.
    void FreeLoaded(wivObject_C* obj);
    // Gives back the newest record, just made by Create, whose first row could not be written:
    // its id is handed out again, so every counted id keeps a row. False for any other record.
    bool Withdraw(wivObject_C* obj);
    // Takes the deleted records of the ids (flagged by id) off the free list and makes them live
    // again, each with its own id; the others keep their order on the list. How many it found.
    uint32_t Reclaim(const std::vector<bool>& ids, uint32_t count);

    // The highest id handed out, or with live the number of records not deleted.
    uint32_t Count(bool live) const { return live ? m_count - m_freeCount : m_count; }
    uint32_t GetFreeCount() const { return m_freeCount; }
    uint32_t GetFreeHead() const { return m_freeHead; }
    // Records found by their place in the block of the loaded rows, not through the index.
    uint32_t GetPlacedCount() const { return m_count < m_placedCount ? m_count : m_placedCount; }
    uint8_t GetKind() const { return m_kind; }
    // The record of an id among those loaded side by side (1 to GetPlacedCount()), else null;
    // the next id's record lies GetStride() bytes further on.
    wivObject_C* FindPlaced(uint32_t id) const {
        return id >= 1 && id <= GetPlacedCount() ? Placed(id) : nullptr;
    }
    uint32_t GetStride() const { return m_stride; }

    // --- Side columns ----------------------------------------------------------------------

    static constexpr int kSideColumns = 8;
    // The value of side column slot of the record of an id; 0 where the column has no array.
    double SideValue(uint32_t id, int slot) const {
        const SideColumn& column = m_side[slot];
        const uint32_t* values = column.values.load(std::memory_order_acquire);
        if (!values) {
            const double* doubles = column.doubles.load(std::memory_order_acquire);
            return doubles && id < column.size ? doubles[id] : 0.0;
        }
        if (id >= column.size) return 0.0;
        const uint32_t bits = values[id];
        if (bits == kInDoubles) return column.doubles.load(std::memory_order_acquire)[id];
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    // Sets it; a 0 where the column has no array makes none. Rows of ids up to the loaded
    // count may be set from several threads at once (each its own id). False without memory.
    bool SetSideValue(uint32_t id, int slot, double value);
    // Sets every side value of the id to 0 (a deleted record's).
    void ClearSide(uint32_t id);
    // Whether any record of the kind has had a value there since the pool was reset.
    bool HasSideColumn(int slot) const {
        return m_side[slot].values.load(std::memory_order_acquire) != nullptr ||
               m_side[slot].doubles.load(std::memory_order_acquire) != nullptr;
    }
    // The bytes the side columns take: four a place and eight for each value kept in double
    // precision (counted, so a walk over the columns); eight a place in a column of doubles.
    size_t SideColumnBytes() const;

    // Places of a page of records beyond the loaded ones.
    static constexpr uint32_t kPageRecords = 512;

  private:
    // A zero-filled record with the next id, at its place (its page made when it is the first).
    wivObject_C* MakeRecord(uint32_t id);
    // Sets every byte of the record to 0 but its kind, store and own id.
    void Blank(wivObject_C* obj);
    wivObject_C* Placed(uint32_t id) const {
        return reinterpret_cast<wivObject_C*>(m_placed + static_cast<size_t>(id - 1) * m_stride);
    }
    wivObject_C* Paged(uint32_t id) const {
        if (!m_moved.empty()) {
            const auto moved = m_moved.find(id);
            if (moved != m_moved.end()) return moved->second;
        }
        const uint32_t beyond = id - m_placedCount - 1;
        return reinterpret_cast<wivObject_C*>(
            m_pages[beyond / kPageRecords] + static_cast<size_t>(beyond % kPageRecords) * m_stride);
    }

    uint8_t m_storeIndex = 0;
    uint8_t m_kind = 0;
    uint32_t m_recordSize = 0;
    uint32_t m_stride = 0;  // between two placed records
    // The block of the records of ids 1 to m_placedCount.
    char* m_placed = nullptr;
    uint32_t m_placedCount = 0;
    uint32_t m_count = 0;
    uint32_t m_freeCount = 0;
    uint32_t m_freeHead = 0;
    // Reset and not freed since.
    bool m_ready = false;
    // The pages of the records beyond the loaded ones, in id order.
    std::vector<char*> m_pages;
    // The records of ids made again after a withdrawal, which left the record of the id in its
    // page (rare: an undo of a new record); every such record made, kept until the pool is freed.
    std::unordered_map<uint32_t, wivObject_C*> m_moved;
    std::vector<wivObject_C*> m_movedMemory;

    // A single-precision NaN that no value is stored as (a NaN never is: it fails the exact
    // test): the value of the id is in the column's doubles.
    static constexpr uint32_t kInDoubles = 0x7FC5AD0Du;
    // When a record made after the loaded ones has an id of at least kDoublesWithin, a column
    // more than three quarters of whose values single precision did not hold (a track whose
    // elevations have decimals) goes on in doubles alone: eight bytes a place, not twelve.
    static constexpr uint32_t kDoublesWithin = 1024;
    struct SideColumn {
        // The values as single-precision bits, or kInDoubles; null in a column of doubles.
        std::atomic<uint32_t*> values{nullptr};
        // Made with the first value that needs it, as long as values and zero-filled: its
        // untouched pages cost no memory.
        std::atomic<double*> doubles{nullptr};
        uint32_t size = 0;     // ids below it have a place
        bool settled = false;  // whether it was weighed for doubles alone
    };
    // Makes the array of a column, or grows it, so that it holds the id.
    bool GrowSide(SideColumn& column, uint32_t id);
    // Makes the column's doubles; false without memory.
    bool MakeDoubles(SideColumn& column);
    // Weighs the column once: where most of its values are in doubles, they all go there.
    void Settle(SideColumn& column);
    void FreeSide();
    SideColumn m_side[kSideColumns];
    std::mutex m_sideGrowth;
};
