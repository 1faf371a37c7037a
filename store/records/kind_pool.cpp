#include "store/records/kind_pool.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/zeroed_memory.h"
#include "store/records/object_records.h"

void wivKindPool_C::Init(uint8_t storeIndex, uint8_t kind, uint32_t recordSize) {
    m_storeIndex = storeIndex;
    m_kind = kind;
    m_recordSize = recordSize;
    // Aligned for the pointers and doubles of the records, as the block pool aligns them.
    constexpr uint32_t align = alignof(double) > alignof(void*) ? alignof(double) : alignof(void*);
    m_stride = (recordSize + align - 1) / align * align;
}

bool wivKindPool_C::Reset(uint32_t sizeHint) {
    Free();
    // The rows of a file are loaded into their places in one block; later records go into
    // pages.
    if (sizeHint > 0) {
        m_placed =
            static_cast<char*>(platform::AllocateZeroed(static_cast<size_t>(sizeHint) * m_stride));
        if (!m_placed) return false;
        m_placedCount = sizeHint;
    }
    m_ready = true;
    return true;
}

void wivKindPool_C::Free() {
    FreeSide();
    for (char* page : m_pages) platform::FreeZeroed(page, size_t{kPageRecords} * m_stride);
    m_pages.clear();
    m_pages.shrink_to_fit();
    for (wivObject_C* moved : m_movedMemory) platform::FreeZeroed(moved, m_stride);
    m_movedMemory.clear();
    m_moved.clear();
    platform::FreeZeroed(m_placed, static_cast<size_t>(m_placedCount) * m_stride);
    m_placed = nullptr;
    m_placedCount = 0;
    m_count = m_freeCount = m_freeHead = 0;
    m_ready = false;
}

wivObject_C* wivKindPool_C::MakeRecord(uint32_t id) {
    if (!m_ready) return nullptr;
    if (id > m_placedCount) {
        const size_t page = (id - m_placedCount - 1) / kPageRecords;
        if (page == m_pages.size()) {
            auto* made =
                static_cast<char*>(platform::AllocateZeroed(size_t{kPageRecords} * m_stride));
            if (!made) return nullptr;
            m_pages.push_back(made);
        }
        if (page >= m_pages.size()) return nullptr;  // ids come in order
    }
    wivObject_C* obj = id <= m_placedCount ? Placed(id) : Paged(id);
    // Only a record withdrawn before is marked deleted here: every other place is zero-filled.
    const bool withdrawn = obj->m_deleted != 0;
    if (id > m_placedCount && withdrawn) {
        // Withdrawn before: the new record of the id takes memory of its own.
        auto* moved = static_cast<wivObject_C*>(platform::AllocateZeroed(m_stride));
        if (!moved) return nullptr;
        m_moved[id] = moved;
        m_movedMemory.push_back(moved);
        obj = moved;
    }
    obj->m_storeIndex = m_storeIndex;
    obj->m_kind = m_kind;
    obj->m_deleted = 0;
    obj->m_id = obj->m_ownId = id;
    // The side values of an id never made are 0 where its columns grew; a withdrawn record's
    // may still be set.
    if (withdrawn) ClearSide(id);
    m_count = id;
    return obj;
}

wivObject_C* wivKindPool_C::Create(bool* reused) {
    if (reused) *reused = false;
    if (m_freeCount != 0) {
        const uint32_t id = m_freeHead;
        wivObject_C* obj = Find(id);
        if (!obj) return nullptr;
        if (reused) *reused = true;
        m_freeHead = obj->m_id;  // the next link
        obj->m_id = id;
        obj->m_deleted = 0;
        --m_freeCount;
        return obj;
    }
    return MakeRecord(m_count + 1);
}

void wivKindPool_C::Renew(wivObject_C* obj) {
    if (!obj || obj->m_deleted) return;
    Blank(obj);
    obj->m_id = obj->m_ownId;
    ClearSide(obj->m_ownId);
}

void wivKindPool_C::Blank(wivObject_C* obj) {
    const uint32_t id = obj->m_ownId;
    std::memset(static_cast<void*>(obj), 0, m_stride);
    obj->m_storeIndex = m_storeIndex;
    obj->m_kind = m_kind;
    obj->m_ownId = id;
}

void wivKindPool_C::Release(wivObject_C* obj) {
    // A free record's id field is a list link, which may well be non-zero: entering it again
    // would make the list loop and hand out a live record as a new one.
    if (!obj || obj->m_id == 0 || obj->m_deleted) return;
    obj->m_deleted = 1;
    const uint32_t id = obj->m_ownId;
    obj->m_id = m_freeHead;
    m_freeHead = id;
    ++m_freeCount;
}

wivObject_C* wivKindPool_C::AddLoaded(uint32_t id, bool deleted) {
    wivObject_C* obj = MakeRecord(id);
    if (obj && deleted) FreeLoaded(obj);
    return obj;
}

void wivKindPool_C::FreeLoaded(wivObject_C* obj) {
    ++m_freeCount;
    obj->m_id = m_freeHead;
    obj->m_deleted = 1;
    m_freeHead = obj->m_ownId;
}

bool wivKindPool_C::Withdraw(wivObject_C* obj) {
    if (!obj || !m_ready || obj->m_deleted || obj->m_ownId != m_count || m_count == 0)
        return false;
    // A placed record is made afresh in its place when the id comes again; one beyond them
    // keeps its memory until the pool is freed as a whole: a window may still hold the record
    // (one that an undo took away) and must find it deleted, not reused (MakeRecord).
    Blank(obj);
    obj->m_deleted = 1;
    --m_count;
    return true;
}

uint32_t wivKindPool_C::Reclaim(const std::vector<bool>& ids, uint32_t count) {
    uint32_t found = 0;
    wivObject_C* before = nullptr;
    uint32_t id = m_freeHead;
    // The list holds m_freeCount records: a longer walk would be a loop.
    for (uint32_t steps = m_freeCount; id != 0 && steps > 0 && found < count; --steps) {
        wivObject_C* obj = Find(id);
        if (!obj) break;
        const uint32_t next = obj->m_id;
        if (id < ids.size() && ids[id]) {
            if (before) {
                before->m_id = next;
            } else {
                m_freeHead = next;
            }
            obj->m_id = id;
            obj->m_deleted = 0;
            --m_freeCount;
            ++found;
        } else {
            before = obj;
        }
        id = next;
    }
    return found;
}

// --- Side columns ----------------------------------------------------------------------------

bool wivKindPool_C::SetSideValue(uint32_t id, int slot, double value) {
    SideColumn& column = m_side[slot];
    uint32_t* values = column.values.load(std::memory_order_acquire);
    double* doubles = column.doubles.load(std::memory_order_acquire);
    if ((!values && !doubles) || id >= column.size) {
        if (value == 0.0) return true;
        if (!GrowSide(column, id)) return false;
        values = column.values.load(std::memory_order_acquire);
        doubles = column.doubles.load(std::memory_order_acquire);
    }
    if (id > m_placedCount && id >= kDoublesWithin && values && !column.settled) {
        // Records made after the loaded ones are set from one thread only: the column may
        // change its form under it.
        Settle(column);
        values = column.values.load(std::memory_order_acquire);
    }
    if (!values) {
        doubles[id] = value;
        return true;
    }
    const float single = static_cast<float>(value);
    if (static_cast<double>(single) == value) {
        std::memcpy(&values[id], &single, sizeof single);
        return true;
    }
    // NaN, a value too large, too small or too fine for single precision: kept whole.
    if (!doubles) {
        if (!MakeDoubles(column)) return false;
        doubles = column.doubles.load(std::memory_order_acquire);
    }
    doubles[id] = value;
    values[id] = kInDoubles;
    return true;
}

bool wivKindPool_C::GrowSide(SideColumn& column, uint32_t id) {
    const std::lock_guard<std::mutex> lock(m_sideGrowth);
    uint32_t* old = column.values.load(std::memory_order_acquire);
    double* oldDoubles = column.doubles.load(std::memory_order_acquire);
    if ((old || oldDoubles) && id < column.size) return true;  // another thread made it meanwhile
    // The loaded rows and then room to grow by half, so that a growing track grows the column
    // a few times only. Untouched pages of the zeroed block cost no memory.
    uint64_t size =
        std::max<uint64_t>({uint64_t{m_placedCount} + 1, uint64_t{m_count} + 1, uint64_t{id} + 1});
    if (old || oldDoubles) size = std::max<uint64_t>(size, uint64_t{column.size} + column.size / 2);
    size = std::min<uint64_t>(size, uint64_t{UINT32_MAX});
    if (id >= size) return false;
    const size_t oldSize = column.size;
    if (!old || !oldDoubles) {
        // One array: it grows where it lies, a large one keeping its pages, so that a column
        // of a million-point track is not copied, nor its new place cleared, at every growth.
        void* block = old ? static_cast<void*>(old) : static_cast<void*>(oldDoubles);
        const size_t width = old || !oldDoubles ? sizeof(uint32_t) : sizeof(double);
        void* grown = platform::GrowZeroed(block, oldSize * width, size * width);
        if (!grown) return false;
        column.size = static_cast<uint32_t>(size);
        if (width == sizeof(double)) {
            column.doubles.store(static_cast<double*>(grown), std::memory_order_release);
        } else {
            column.values.store(static_cast<uint32_t*>(grown), std::memory_order_release);
        }
        return true;
    }
    // Values beside doubles: both are made anew before either is given up, so that a failure
    // leaves the column as it was.
    auto* grown = static_cast<uint32_t*>(platform::AllocateZeroed(size * sizeof(uint32_t)));
    if (!grown) return false;
    auto* grownDoubles = static_cast<double*>(platform::AllocateZeroed(size * sizeof(double)));
    if (!grownDoubles) {
        platform::FreeZeroed(grown, size * sizeof(uint32_t));
        return false;
    }
    // Only the places that hold a double: the others' pages stay untouched.
    for (uint32_t i = 0; i < oldSize; ++i) {
        if (old[i] == kInDoubles) grownDoubles[i] = oldDoubles[i];
    }
    std::memcpy(grown, old, oldSize * sizeof(uint32_t));
    column.size = static_cast<uint32_t>(size);
    column.doubles.store(grownDoubles, std::memory_order_release);
    column.values.store(grown, std::memory_order_release);
    platform::FreeZeroed(old, oldSize * sizeof(uint32_t));
    platform::FreeZeroed(oldDoubles, oldSize * sizeof(double));
    return true;
}

bool wivKindPool_C::MakeDoubles(SideColumn& column) {
    const std::lock_guard<std::mutex> lock(m_sideGrowth);
    if (column.doubles.load(std::memory_order_acquire)) return true;  // made meanwhile
    auto* doubles = static_cast<double*>(platform::AllocateZeroed(column.size * sizeof(double)));
    if (!doubles) return false;
    column.doubles.store(doubles, std::memory_order_release);
    return true;
}

void wivKindPool_C::Settle(SideColumn& column) {
    const std::lock_guard<std::mutex> lock(m_sideGrowth);
    column.settled = true;
    uint32_t* values = column.values.load(std::memory_order_acquire);
    double* doubles = column.doubles.load(std::memory_order_acquire);
    if (!values || !doubles) return;
    uint64_t set = 0, inDoubles = 0;
    for (uint32_t i = 0; i < column.size; ++i) {
        set += values[i] != 0;
        inDoubles += values[i] == kInDoubles;
    }
    if (inDoubles * 4 <= set * 3) return;
    for (uint32_t i = 0; i < column.size; ++i) {
        if (values[i] == 0 || values[i] == kInDoubles) continue;
        float single;
        std::memcpy(&single, &values[i], sizeof single);
        doubles[i] = single;
    }
    column.values.store(nullptr, std::memory_order_release);
    platform::FreeZeroed(values, static_cast<size_t>(column.size) * sizeof(uint32_t));
}

void wivKindPool_C::FreeSide() {
    for (SideColumn& column : m_side) {
        platform::FreeZeroed(column.values.load(),
                             static_cast<size_t>(column.size) * sizeof(uint32_t));
        platform::FreeZeroed(column.doubles.load(),
                             static_cast<size_t>(column.size) * sizeof(double));
        column.values = nullptr;
        column.doubles = nullptr;
        column.size = 0;
        column.settled = false;
    }
}

void wivKindPool_C::ClearSide(uint32_t id) {
    for (SideColumn& column : m_side) {
        if (id >= column.size) continue;
        uint32_t* values = column.values.load(std::memory_order_relaxed);
        double* doubles = column.doubles.load(std::memory_order_relaxed);
        if (values) {
            values[id] = 0;
        } else if (doubles) {
            doubles[id] = 0;
        }
    }
}

size_t wivKindPool_C::SideColumnBytes() const {
    size_t bytes = 0;
    for (const SideColumn& column : m_side) {
        const uint32_t* values = column.values.load(std::memory_order_acquire);
        if (!values) {
            if (column.doubles.load(std::memory_order_acquire))
                bytes += static_cast<size_t>(column.size) * sizeof(double);
            continue;
        }
        bytes += static_cast<size_t>(column.size) * sizeof(uint32_t);
        for (uint32_t i = 0; i < column.size; ++i) {
            if (values[i] == kInDoubles) bytes += sizeof(double);
        }
    }
    return bytes;
}
