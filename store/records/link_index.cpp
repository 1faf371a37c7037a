/*
 * Finds the records that hold a given key, such as the links starting or ending at a record,
 * without scanning them all. Each of three tables maps a 64-bit key to one tagged word that stands
 * for a single record, a packed pair, a short run or a list, and the word changes form as records
 * are added or sifted out. A table first tries an array indexed by the low 32 bits of the key, and
 * falls back to open-addressed slots where that array would be too sparse. Entries are not removed
 * when a record is deleted or changes its key: a lookup tests what it finds and drops what no
 * longer fits. Only Drop removes given records from everywhere at once.
 */
#include "store/records/link_index.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "platform/zeroed_memory.h"
#include "store/records/object_records.h"

namespace {

// By the record's own id: a deleted record still in a list (dropped lazily) has the next free
// record's id in m_id, which would leave the list out of order for the search.
bool ById(const wivObject_C* a, const wivObject_C* b) {
    return a->m_ownId < b->m_ownId;
}

// Enters the record in a list kept in id order, once.
void EnterInOrder(std::vector<wivObject_C*>& records, wivObject_C* obj) {
    // The list must already be sorted by own id, or the binary search misses a record that is
    // present and enters it a second time.
    auto at = std::lower_bound(records.begin(), records.end(), obj, ById);
    if (at == records.end() || *at != obj) records.insert(at, obj);
}

}  // namespace

// --- Table -------------------------------------------------------------------------------------

void wivLinkIndex_C::Table::Clear() {
    // Each block is freed with the size it was allocated with, so the frees come before the sizes
    // and lists they read are reset.
    for (Column& column : m_columns) {
        platform::FreeZeroed(column.values, size_t{column.size} * sizeof(uintptr_t));
    }
    m_columns.clear();
    m_lastColumn = 0;
    platform::FreeZeroed(m_slots, m_size * sizeof(Slot));
    m_slots = nullptr;
    m_size = 0;
    m_used = 0;
    for (Run* page : m_runs) platform::FreeZeroed(page, kPageRuns * sizeof(Run));
    m_runs.clear();
    m_runCount = 0;
    m_freeRuns.clear();
    m_lists.clear();
    m_freeLists.clear();
}

// Needs a table size that is a power of two and not 0, since the mask stands in for a modulo. With
// 64 slots, bits 32 to 37 of the product pick the slot.
size_t wivLinkIndex_C::Table::Home(uint64_t key) const {
    // Keys of one kind differ in their low bits; the multiplication spreads them over the
    // high bits, which pick the slot.
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ULL) >> 32) & (m_size - 1);
}

// Gives the slot that holds the key, or else the free slot where it would be entered. The loop
// ends only because EnterSlot keeps at least a quarter of the slots free. Must not run between
// marking entries with kMoving and the end of Place, as a marked key does not compare equal to
// itself.
size_t wivLinkIndex_C::Table::Probe(uint64_t key) const {
    const size_t mask = m_size - 1;
    size_t at = Home(key);
    while (m_slots[at].Key() != kFree && m_slots[at].Key() != key) at = (at + 1) & mask;
    return at;
}

// Doubles the slots in place instead of filling a second array: each old entry is marked as
// waiting, then Place moves it to where the new mask puts it. On false the table's own fields are
// unchanged.
bool wivLinkIndex_C::Table::Grow() {
    const size_t size = m_size == 0 ? 64 : m_size * 2;
    // The new half comes zero-filled: free slots.
    auto* grown = static_cast<Slot*>(
        platform::GrowZeroed(m_slots, m_size * sizeof(Slot), size * sizeof(Slot)));
    if (!grown) return false;
    const size_t old = m_size;
    m_slots = grown;
    // Set before Place runs, because Home and the probe mask both read it.
    m_size = size;
    size_t marked = 0;
    for (size_t at = 0; at < old; ++at) {
        if (m_slots[at].Key() == kFree) continue;
        m_slots[at].SetKey(m_slots[at].Key() | kMoving);
        ++marked;
    }
    Place(marked);
    return true;
}

// Puts every marked entry where probing from its home will find it, within the one array. The
// count of marked entries lets the walk stop early; each pass of the inner loop settles exactly
// one, so it ends.
void wivLinkIndex_C::Table::Place(size_t marked) {
    const size_t mask = m_size - 1;
    for (size_t at = 0; marked > 0 && at < m_size; ++at) {
        while (m_slots[at].Key() & kMoving) {
            const uint64_t key = m_slots[at].Key() & ~kMoving;
            // The first slot from the key's home that is free or still waits: the slots before
            // it keep their entries from now on.
            size_t to = Home(key);
            // Waiting entries count as available here. The search comes to rest at the latest on
            // the slot being emptied, which is itself still marked.
            while (m_slots[to].Key() != kFree && !(m_slots[to].Key() & kMoving))
                to = (to + 1) & mask;
            --marked;
            if (to == at) {
                m_slots[at].SetKey(key);
            } else if (m_slots[to].Key() == kFree) {
                m_slots[to] = Slot(key, m_slots[at].Value());
                m_slots[at] = Slot(kFree, 0);
            } else {
                // The entry waiting there comes here, to be placed next.
                const Slot waiting = m_slots[to];
                m_slots[to] = Slot(key, m_slots[at].Value());
                m_slots[at] = waiting;
            }
        }
    }
}

// Gives back the run or list a word stands for. A single record or a packed pair owns no storage,
// so nothing happens. The word itself is left as it was, and the caller must overwrite it before
// the number is handed out again.
void wivLinkIndex_C::Table::Release(uintptr_t value) {
    if (IsRun(value)) {
        // Cleared now because NewRun hands a reused run out as it is, and the length of a run is
        // found by its first null.
        RunOf(value) = Run{};
        m_freeRuns.push_back(static_cast<uint32_t>(value >> 2));
    } else if (IsList(value)) {
        // The swap frees the memory of the vector, which clear() would keep; the empty vector
        // stays in its place so that the numbers of other lists hold.
        std::vector<wivObject_C*>().swap(List(value));
        m_freeLists.push_back(value >> 2);
    }
}

// Empties a slot and closes the gap without tombstones: later entries of the same unbroken stretch
// are pulled back, since a probe would otherwise stop at the hole and miss them.
void wivLinkIndex_C::Table::Remove(size_t at) {
    const size_t mask = m_size - 1;
    // The column is found by the key, so this must come before the slot is cleared.
    if (Column* column = ColumnOf(m_slots[at].Key())) --column->keyed;
    Release(m_slots[at].Value());
    m_slots[at] = Slot(kFree, 0);
    --m_used;
    for (size_t next = (at + 1) & mask; m_slots[next].Key() != kFree; next = (next + 1) & mask) {
        // A slot may move back to the hole when its home does not lie between the hole and it.
        const size_t home = Home(m_slots[next].Key());
        // Both distances are taken modulo the size, so stretches that wrap round the end work too.
        // With the hole at 5 and an entry at 7, a home of 4 gives 3 >= 2 and it moves; a home of 6
        // gives 1 >= 2 and it stays, as a probe from 6 never crosses the hole.
        if (((next - home) & mask) >= ((next - at) & mask)) {
            m_slots[at] = m_slots[next];
            m_slots[next] = Slot(kFree, 0);
            at = next;
        }
    }
}

// Returns a run number shifted up two bits with tag 2, so run 0 is the word 2 and 0 is left to
// mean no memory. Runs live in pages that are not moved when more are added, so a pointer to a
// run's records stays good.
uintptr_t wivLinkIndex_C::Table::NewRun() {
    size_t number = m_runCount;
    if (!m_freeRuns.empty()) {
        number = m_freeRuns.back();
        m_freeRuns.pop_back();
    } else {
        if (number % kPageRuns == 0) {
            auto* page = static_cast<Run*>(platform::AllocateZeroed(kPageRuns * sizeof(Run)));
            if (!page) return 0;
            m_runs.push_back(page);
        }
        // Counted only once its page exists, so a failed allocation leaves the next call to try
        // the same number again.
        ++m_runCount;
    }
    return static_cast<uintptr_t>(number) << 2 | 2;
}

// Tags the number with 1, so list 0 is the word 1 and cannot be taken for an empty place.
uintptr_t wivLinkIndex_C::Table::NewList() {
    size_t number = m_lists.size();
    if (m_freeLists.empty()) {
        m_lists.emplace_back();
    } else {
        number = m_freeLists.back();
        m_freeLists.pop_back();
    }
    return static_cast<uintptr_t>(number) << 2 | 1;
}

wivLinkIndex_C::Table::Column* wivLinkIndex_C::Table::ColumnOf(uint64_t key) {
    const uint32_t kinds = KindsOf(key);
    // Keys often come in stretches of the same kinds, so the column found last is tried before the
    // search.
    if (m_lastColumn < m_columns.size() && m_columns[m_lastColumn].kinds == kinds)
        return &m_columns[m_lastColumn];
    for (size_t i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].kinds != kinds) continue;
        m_lastColumn = i;
        return &m_columns[i];
    }
    return nullptr;
}

wivLinkIndex_C::Table::Column& wivLinkIndex_C::Table::MakeColumn(uint64_t key) {
    if (Column* column = ColumnOf(key)) return *column;
    Column column;
    column.kinds = KindsOf(key);
    m_columns.push_back(column);
    m_lastColumn = m_columns.size() - 1;
    return m_columns.back();
}

// Makes the array cover the id of the key, if that is worth its memory. False sends Enter to the
// slots instead, so neither a sparse id nor a failed allocation here is an error.
bool wivLinkIndex_C::Table::Reach(Column& column, uint64_t key) {
    const auto id = static_cast<uint32_t>(key);
    // The density rule: id 40000, once past kColumnStart, needs at least 10000 entries of these
    // kinds, counting those in the slots as well as those in the array.
    if (id < column.size) return true;
    // Far beyond the entries of its kinds, an id would leave most of the array empty.
    if (id >= kColumnStart && id / 4 > uint64_t{column.used} + column.keyed) return false;
    // Doubling keeps growth rare: from 4096 places, id 9000 leads past 8192 to 16384. The sum is
    // done in 64 bits and then capped to what the 32-bit size can hold, which leaves the highest
    // 32-bit id without a place.
    uint64_t size = std::max<uint64_t>(kColumnStart, uint64_t{column.size} * 2);
    while (size <= id) size *= 2;
    size = std::min<uint64_t>(size, uint64_t{UINT32_MAX});
    if (id >= size) return false;
    // The places added come zero-filled: free.
    auto* grown = static_cast<uintptr_t*>(platform::GrowZeroed(
        column.values, size_t{column.size} * sizeof(uintptr_t), size * sizeof(uintptr_t)));
    if (!grown) return false;
    column.values = grown;
    column.size = static_cast<uint32_t>(size);
    return true;
}

// Fits two records into one word: tag 3 in the low two bits, the first address without its three
// zero bits in the next 44, and the signed distance to the second, in units of 8 bytes, in the top
// 18. Returns 0 when an address is not a multiple of 8, the first has bits from 47 up, or the two
// lie more than about 1 MiB apart; the caller then uses a run.
uintptr_t wivLinkIndex_C::Table::Pack(wivObject_C* first, wivObject_C* second) {
    const auto a = uint64_t{reinterpret_cast<uintptr_t>(first)};
    const auto b = uint64_t{reinterpret_cast<uintptr_t>(second)};
    if (((a | b) & 7) != 0 || a >> 47 != 0) return 0;
    const int64_t distance = (static_cast<int64_t>(b) - static_cast<int64_t>(a)) / 8;
    constexpr int64_t kReach = int64_t{1} << 17;  // 18 bits, signed
    if (distance < -kReach || distance >= kReach) return 0;
    // For addresses 0x1000 and 0x1100 the distance is 32 and the low part is 0x200 << 2 | 3 =
    // 0x803; PackedFirst turns that back into 0x200 << 3 = 0x1000.
    return static_cast<uintptr_t>(static_cast<uint64_t>(distance) << 46 | a >> 3 << 2 | 3);
}

wivObject_C* wivLinkIndex_C::Table::PackedFirst(uintptr_t value) {
    return reinterpret_cast<wivObject_C*>(static_cast<uintptr_t>(uint64_t{value} << 18 >> 20 << 3));
}

wivObject_C* wivLinkIndex_C::Table::PackedSecond(uintptr_t value) {
    // The shift is made on a signed value so that a negative distance keeps its sign: the second
    // record has the higher id but may lie at the lower address.
    const int64_t distance = static_cast<int64_t>(uint64_t{value}) >> 46;
    return reinterpret_cast<wivObject_C*>(reinterpret_cast<uintptr_t>(PackedFirst(value)) +
                                          static_cast<uintptr_t>(distance * 8));
}

// Puts the record under its key, in the column if it reaches the id and else in the slots.
// Entering the same record again changes nothing, so callers need not check first. Throws
// std::bad_alloc when a slot table or run cannot be made.
void wivLinkIndex_C::Table::Enter(uint64_t key, wivObject_C* obj) {
    if (key == kFree || key & kMoving) return;  // no record has such a key
    // An entry keeps 48 bits of a record's address: a record above them (never on the systems
    // built for) stops the program rather than mixing records up.
    if (uint64_t{reinterpret_cast<uintptr_t>(obj)} >> 48) std::abort();
    // The test of keyed also guards the probe: while it is 0 there may be no slot array at all.
    Column& column = MakeColumn(key);
    // A key entered in the slots while its id lay beyond the column stays there.
    if (column.keyed == 0 || m_slots[Probe(key)].Key() != key) {
        if (Reach(column, key)) {
            uintptr_t& value = column.values[static_cast<uint32_t>(key)];
            if (value == 0) {
                value = reinterpret_cast<uintptr_t>(obj);
                ++column.used;
            } else {
                Add(value, obj, true);
            }
            return;
        }
    }
    EnterSlot(key, obj);
}

void wivLinkIndex_C::Table::EnterSlot(uint64_t key, wivObject_C* obj) {
    // Grows before the table would be more than three quarters full: with 64 slots, 48 entries fit
    // and the 49th doubles it. A size of 0 also passes this test, which makes the first array. The
    // slot is looked up only afterwards, since growing moves entries.
    if ((m_used + 1) * 4 > m_size * 3 && !Grow()) throw std::bad_alloc();
    Slot& slot = m_slots[Probe(key)];
    if (slot.Key() == kFree) {
        slot = Slot(key, reinterpret_cast<uintptr_t>(obj));
        ++m_used;
        ++MakeColumn(key).keyed;
        return;
    }
    // A slot shares its space with the key, so its value is worked on as a copy and written back.
    uintptr_t value = slot.Value();
    Add(value, obj, false);
    slot.SetValue(value);
}

// Adds a record to a word that is not 0, moving it to a larger form when the present one is full.
// In a column, one record becomes a packed pair and then a list; in a slot, or where a pair does
// not pack, it becomes a run and then a list. Each form keeps the records in order of their own
// ids. packs must be false for slots, whose values have no room for the 64 bits of a pair.
void wivLinkIndex_C::Table::Add(uintptr_t& value, wivObject_C* obj, bool packs) {
    if (IsList(value)) {
        EnterInOrder(List(value), obj);
        return;
    }
    if (IsPacked(value)) {
        wivObject_C* const records[2] = {PackedFirst(value), PackedSecond(value)};
        if (obj == records[0] || obj == records[1]) return;
        // A third record: the key gets a list of its own.
        const uintptr_t list = NewList();
        std::vector<wivObject_C*>& many = List(list);
        many.assign(records, records + 2);
        EnterInOrder(many, obj);
        value = list;
        return;
    }
    if (IsRun(value)) {
        wivObject_C** records = RunOf(value).records;
        size_t count = 0;
        while (count < kRunRecords && records[count]) ++count;
        wivObject_C** at = std::lower_bound(records, records + count, obj, ById);
        if (at != records + count && *at == obj) return;
        if (count < kRunRecords) {
            // The tail moves up one place, last record first, so that none is overwritten; the
            // test above ensures the run has that place.
            std::copy_backward(at, records + count, records + count + 1);
            *at = obj;
            return;
        }
        // One record more than a run holds: the key gets a list of its own.
        const uintptr_t list = NewList();
        std::vector<wivObject_C*>& many = List(list);
        many.assign(records, records + count);
        EnterInOrder(many, obj);
        // Only after the records were copied, since Release wipes the run they are read from.
        Release(value);
        value = list;
        return;
    }
    auto* one = reinterpret_cast<wivObject_C*>(value);
    if (one == obj) return;
    if (packs) {
        // The record with the lower id goes first, so a pair comes out in the same order as a run
        // or list.
        const uintptr_t packed = ById(one, obj) ? Pack(one, obj) : Pack(obj, one);
        if (packed) {
            value = packed;
            return;
        }
    }
    const uintptr_t run = NewRun();
    if (!run) throw std::bad_alloc();
    wivObject_C** records = RunOf(run).records;
    records[0] = ById(one, obj) ? one : obj;
    records[1] = ById(one, obj) ? obj : one;
    // Making a run moves no entry.
    value = run;
}

template <class Gone>
size_t wivLinkIndex_C::Table::Sift(uintptr_t& value, const Gone& gone) {
    if (IsList(value)) {
        std::vector<wivObject_C*>& records = List(value);
        records.erase(std::remove_if(records.begin(), records.end(), gone), records.end());
        return records.size();
    }
    if (IsRun(value)) {
        wivObject_C** records = RunOf(value).records;
        size_t count = 0;
        while (count < kRunRecords && records[count]) ++count;
        const size_t left = std::remove_if(records, records + count, gone) - records;
        // remove_if leaves old pointers behind the kept ones; they must become null, as the first
        // null marks the end of a run.
        std::fill(records + left, records + count, nullptr);
        if (left == 1) {
            // Read before Release clears the run. A run down to one record turns back into a plain
            // pointer, while a list stays a list however short it gets.
            wivObject_C* one = records[0];
            Release(value);
            value = reinterpret_cast<uintptr_t>(one);
        }
        return left;
    }
    if (IsPacked(value)) {
        wivObject_C* records[2] = {PackedFirst(value), PackedSecond(value)};
        const size_t left = std::remove_if(records, records + 2, gone) - records;
        if (left < 2) value = left == 1 ? reinterpret_cast<uintptr_t>(records[0]) : 0;
        return left;
    }
    return gone(reinterpret_cast<wivObject_C*>(value)) ? 0 : 1;
}

wivLinkList wivLinkIndex_C::Table::Records(uintptr_t value) {
    if (IsList(value)) {
        const std::vector<wivObject_C*>& records = List(value);
        return wivLinkList(records.data(), records.size());
    }
    if (IsRun(value)) {
        wivObject_C* const* records = RunOf(value).records;
        size_t count = 0;
        while (count < kRunRecords && records[count]) ++count;
        return wivLinkList(records, count);
    }
    if (IsPacked(value)) return wivLinkList(PackedFirst(value), PackedSecond(value));
    return wivLinkList(reinterpret_cast<wivObject_C*>(value));
}

// Returns the live records whose present key is still this one, and drops the others from the
// entry for good. So keyOf must be the function the records were entered with: a different one
// would make good entries look stale and lose them.
wivLinkList wivLinkIndex_C::Table::Lookup(uint64_t key, KeyFn keyOf) {
    if (key == kFree || key & kMoving) return {};
    Column* column = ColumnOf(key);
    if (!column) return {};  // nothing of its kinds was entered
    const auto id = static_cast<uint32_t>(key);
    auto gone = [key, keyOf](const wivObject_C* obj) {
        return obj->m_deleted || keyOf(obj) != key;
    };
    if (column->values && id < column->size && column->values[id] != 0) {
        uintptr_t& value = column->values[id];
        if (Sift(value, gone) == 0) {
            Release(value);
            value = 0;
            --column->used;
            return {};
        }
        return Records(value);
    }
    // An empty place in the column does not settle it: the key may have been entered in the slots
    // before the column grew over its id.
    return column->keyed > 0 ? LookupSlot(key, keyOf) : wivLinkList{};
}

// The word of the key if it stands for a list, else 0. It does not look in the slots for an id the
// column now covers; Any then simply takes the way through Lookup.
uintptr_t wivLinkIndex_C::Table::ListOf(uint64_t key) {
    Column* column = key == kFree || key & kMoving ? nullptr : ColumnOf(key);
    if (!column) return 0;
    const auto id = static_cast<uint32_t>(key);
    uintptr_t value = 0;
    if (column->values && id < column->size) {
        value = column->values[id];
    } else if (column->keyed > 0 && m_used > 0) {
        const Slot& slot = m_slots[Probe(key)];
        if (slot.Key() == key) value = slot.Value();
    }
    return IsList(value) ? value : 0;
}

template <class Other>
bool wivLinkIndex_C::Table::Any(uint64_t key, KeyFn keyOf, const Other& other) {
    auto gone = [key, keyOf](const wivObject_C* obj) {
        return obj->m_deleted || keyOf(obj) != key;
    };
    if (const uintptr_t list = ListOf(key)) {
        // Stale records at the end are popped at no cost to the order, so repeated calls during a
        // run of deletions do not pass over them again.
        std::vector<wivObject_C*>& records = List(list);
        while (!records.empty() && gone(records.back())) records.pop_back();
        for (auto at = records.rbegin(); at != records.rend(); ++at) {
            if (!gone(*at) && !other(*at)) return true;
        }
        // What is left is sifted, and the list given back when it is empty.
    }
    for (wivObject_C* obj : Lookup(key, keyOf)) {
        if (!other(obj)) return true;
    }
    return false;
}

wivLinkList wivLinkIndex_C::Table::LookupSlot(uint64_t key, KeyFn keyOf) {
    if (m_used == 0) return {};
    const size_t at = Probe(key);
    Slot& slot = m_slots[at];
    if (slot.Key() == kFree) return {};
    auto gone = [key, keyOf](const wivObject_C* obj) {
        return obj->m_deleted || keyOf(obj) != key;
    };
    uintptr_t value = slot.Value();
    const size_t left = Sift(value, gone);
    // Written back before anything else: Sift may have released the run and left a single record,
    // and Remove reads the slot to know what to release.
    slot.SetValue(value);
    if (left == 0) {
        Remove(at);
        return {};
    }
    return Records(value);
}

// Compares addresses only and reads no field of the records given. The cost is a walk over all
// places of the table, whatever the number of records dropped.
void wivLinkIndex_C::Table::Drop(const std::unordered_set<const wivObject_C*>& gone) {
    // A record may still stand under a key it had before its last write: every entry is
    // looked at, and what stays is put in place again in the same array.
    auto dropped = [&gone](const wivObject_C* obj) { return gone.count(obj) != 0; };
    for (Column& column : m_columns) {
        for (uint32_t id = 0; column.values && id < column.size; ++id) {
            uintptr_t& value = column.values[id];
            if (value == 0 || Sift(value, dropped) != 0) continue;
            Release(value);
            value = 0;
            --column.used;
        }
    }
    size_t marked = 0;
    for (size_t at = 0; at < m_size; ++at) {
        Slot& slot = m_slots[at];
        if (slot.Key() == kFree) continue;
        uintptr_t value = slot.Value();
        const size_t left = Sift(value, dropped);
        slot.SetValue(value);
        if (left == 0) {
            // The kinds are read from the key, so the count is lowered before the slot is cleared.
            if (Column* column = ColumnOf(slot.Key())) --column->keyed;
            Release(value);
            slot = Slot(kFree, 0);
            --m_used;
        } else {
            // Slots emptied in this walk break the probe paths of entries behind them, so each one
            // that stays is marked and Place rebuilds the paths at the end.
            slot.SetKey(slot.Key() | kMoving);
            ++marked;
        }
    }
    Place(marked);
}

// --- The index ---------------------------------------------------------------------------------

uint64_t wivLinkIndex_C::StartKey(const wivObject_C* link) {
    const auto* tag = static_cast<const wivTag_C*>(link);
    return Key(link->m_kind, tag->fStartType, tag->fStartID);
}

uint64_t wivLinkIndex_C::EndKey(const wivObject_C* link) {
    const auto* tag = static_cast<const wivTag_C*>(link);
    return Key(link->m_kind, tag->fEndType, tag->fEndID);
}

// Enters a link under both its ends. To be called again after a link's ends change: it is then
// found under the new keys, and the entries under the old ones fall away when those are next
// looked up.
void wivLinkIndex_C::Note(wivObject_C* link) {
    if (!link || link->m_deleted) return;
    m_links.Enter(StartKey(link), link);
    m_linksTo.Enter(EndKey(link), link);
}

wivLinkList wivLinkIndex_C::Find(int kind, int startKind, uint32_t startId) {
    return m_links.Lookup(Key(kind, startKind, startId), StartKey);
}

wivLinkList wivLinkIndex_C::FindTo(int kind, int endKind, uint32_t endId) {
    return m_linksTo.Lookup(Key(kind, endKind, endId), EndKey);
}

bool wivLinkIndex_C::AnyTo(int kind, int endKind, uint32_t endId, int exceptKind,
                           uint32_t exceptId) {
    // No key is 0: every kind has a number from 1.
    const uint64_t except = exceptKind == 0 ? 0 : Key(kind, exceptKind, exceptId);
    return m_linksTo.Any(Key(kind, endKind, endId), EndKey,
                         [except](const wivObject_C* obj) { return StartKey(obj) == except; });
}

void wivLinkIndex_C::NoteRelated(wivObject_C* obj, KeyFn keyOf) {
    if (obj && !obj->m_deleted) m_related.Enter(keyOf(obj), obj);
}

// Needs the same keyOf that NoteRelated was given for this key, since records whose key comes out
// differently are removed from the index.
wivLinkList wivLinkIndex_C::FindRelated(uint64_t key, KeyFn keyOf) {
    return m_related.Lookup(key, keyOf);
}

void wivLinkIndex_C::Drop(const std::vector<const wivObject_C*>& records) {
    if (records.empty()) return;
    // A hash set, because every entry of all three tables is tested against it.
    const std::unordered_set<const wivObject_C*> gone(records.begin(), records.end());
    for (Table* table : {&m_links, &m_linksTo, &m_related}) table->Drop(gone);
}
