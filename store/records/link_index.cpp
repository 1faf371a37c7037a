#include "store/records/link_index.h"

#include <algorithm>

#include "store/records/object_records.h"

namespace {

// By the record's own id: a deleted record still in a list (dropped lazily) has the next free
// record's id in m_id, which would leave the list out of order for the search.
bool ById(const wivObject_C* a, const wivObject_C* b) {
    return a->m_ownId < b->m_ownId;
}

// Enters the record in a list kept in id order, once.
void EnterInOrder(std::vector<wivObject_C*>& records, wivObject_C* obj) {
    auto at = std::lower_bound(records.begin(), records.end(), obj, ById);
    if (at == records.end() || *at != obj) records.insert(at, obj);
}

}  // namespace

// --- Table -------------------------------------------------------------------------------------

void wivLinkIndex_C::Table::Clear() {
    m_slots.clear();
    m_slots.shrink_to_fit();
    m_used = 0;
    m_lists.clear();
    m_freeLists.clear();
}

size_t wivLinkIndex_C::Table::Home(uint64_t key) const {
    // Keys of one kind differ in their low bits; the multiplication spreads them over the
    // high bits, which pick the slot.
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ULL) >> 32) & (m_slots.size() - 1);
}

size_t wivLinkIndex_C::Table::Probe(uint64_t key) const {
    const size_t mask = m_slots.size() - 1;
    size_t at = Home(key);
    while (m_slots[at].key != kFree && m_slots[at].key != key) at = (at + 1) & mask;
    return at;
}

void wivLinkIndex_C::Table::Grow() {
    std::vector<Slot> old = std::move(m_slots);
    m_slots.assign(old.empty() ? 64 : old.size() * 2, Slot{});
    for (const Slot& slot : old) {
        if (slot.key != kFree) m_slots[Probe(slot.key)] = slot;
    }
}

void wivLinkIndex_C::Table::Remove(size_t at) {
    const size_t mask = m_slots.size() - 1;
    const Slot& gone = m_slots[at];
    if (IsList(gone.value)) {
        List(gone.value).clear();
        m_freeLists.push_back(gone.value >> 1);
    }
    m_slots[at] = Slot{};
    --m_used;
    for (size_t next = (at + 1) & mask; m_slots[next].key != kFree; next = (next + 1) & mask) {
        // A slot may move back to the hole when its home does not lie between the hole and it.
        const size_t home = Home(m_slots[next].key);
        if (((next - home) & mask) >= ((next - at) & mask)) {
            m_slots[at] = m_slots[next];
            m_slots[next] = Slot{};
            at = next;
        }
    }
}

uintptr_t wivLinkIndex_C::Table::NewList() {
    size_t number = m_lists.size();
    if (m_freeLists.empty()) {
        m_lists.emplace_back();
    } else {
        number = m_freeLists.back();
        m_freeLists.pop_back();
    }
    return static_cast<uintptr_t>(number) << 1 | 1;
}

void wivLinkIndex_C::Table::Enter(uint64_t key, wivObject_C* obj) {
    if ((m_used + 1) * 4 > m_slots.size() * 3) Grow();
    Slot& slot = m_slots[Probe(key)];
    if (slot.key == kFree) {
        slot = {key, reinterpret_cast<uintptr_t>(obj)};
        ++m_used;
        return;
    }
    if (IsList(slot.value)) {
        EnterInOrder(List(slot.value), obj);
        return;
    }
    auto* one = reinterpret_cast<wivObject_C*>(slot.value);
    if (one == obj) return;
    const uintptr_t list = NewList();
    std::vector<wivObject_C*>& records = List(list);
    records.push_back(one);
    EnterInOrder(records, obj);
    // Making a list moves no slot.
    slot.value = list;
}

wivLinkList wivLinkIndex_C::Table::Lookup(uint64_t key, KeyFn keyOf) {
    if (m_used == 0) return {};
    const size_t at = Probe(key);
    Slot& slot = m_slots[at];
    if (slot.key == kFree) return {};
    auto gone = [key, keyOf](const wivObject_C* obj) {
        return obj->m_deleted || keyOf(obj) != key;
    };
    if (!IsList(slot.value)) {
        auto* one = reinterpret_cast<wivObject_C*>(slot.value);
        if (!gone(one)) return wivLinkList(one);
        Remove(at);
        return {};
    }
    std::vector<wivObject_C*>& records = List(slot.value);
    records.erase(std::remove_if(records.begin(), records.end(), gone), records.end());
    if (records.empty()) {
        Remove(at);
        return {};
    }
    return wivLinkList(records);
}

void wivLinkIndex_C::Table::Drop(const std::unordered_set<const wivObject_C*>& gone) {
    // A record may still stand under a key it had before its last write: every entry is
    // looked at, and the table made anew of what stays.
    std::vector<Slot> old = std::move(m_slots);
    m_slots.assign(old.size(), Slot{});
    m_used = 0;
    for (const Slot& slot : old) {
        if (slot.key == kFree) continue;
        if (!IsList(slot.value)) {
            if (gone.count(reinterpret_cast<const wivObject_C*>(slot.value))) continue;
        } else {
            std::vector<wivObject_C*>& records = List(slot.value);
            records.erase(
                std::remove_if(records.begin(), records.end(),
                               [&gone](const wivObject_C* obj) { return gone.count(obj) != 0; }),
                records.end());
            if (records.empty()) {
                m_freeLists.push_back(slot.value >> 1);
                continue;
            }
        }
        m_slots[Probe(slot.key)] = slot;
        ++m_used;
    }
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

void wivLinkIndex_C::NoteRelated(wivObject_C* obj, KeyFn keyOf) {
    if (obj && !obj->m_deleted) m_related.Enter(keyOf(obj), obj);
}

wivLinkList wivLinkIndex_C::FindRelated(uint64_t key, KeyFn keyOf) {
    return m_related.Lookup(key, keyOf);
}

void wivLinkIndex_C::Drop(const std::vector<const wivObject_C*>& records) {
    if (records.empty()) return;
    const std::unordered_set<const wivObject_C*> gone(records.begin(), records.end());
    for (Table* table : {&m_links, &m_linksTo, &m_related}) table->Drop(gone);
}
