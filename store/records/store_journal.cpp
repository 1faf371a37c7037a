/*
 * Remembers how the records of a store were before a run of edits, and can put them back. While it
 * records, the journal is attached to the store's database layer, and the first sight of a record
 * adds an image: its state and origin in m_images, its bytes in m_bytes. Stop detaches it and
 * works out whether anything really changed. Restore stops first, then unmakes the records the run
 * created, then brings back the kept ones, translating references through m_moved when a record
 * had to take another id. The store is looked up anew by index and open serial, so a journal that
 * outlives its store finds none.
 */
#include "store/records/store_journal.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "store/records/kind_pool.h"
#include "store/records/object_records.h"
#include "store/records/object_store.h"
#include "store/records/record_layout.h"
#include "store/records/store_db.h"
#include "store/records/store_registry.h"

// The records extend the header by inheritance; their offsets are still fixed.
#pragma GCC diagnostic ignored "-Winvalid-offsetof"

namespace {

constexpr int kSides = wivKindPool_C::kSideColumns;

// Bytes an image takes for a record of the size, so that what follows stays aligned.
size_t Rounded(uint32_t recordSize) {
    // Rounds up to a multiple of the size of a double: with 8 bytes, 20 becomes 24 and 24 stays
    // 24. Writing and reading images must use the same rounding, because the side values are found
    // right behind it.
    return (static_cast<size_t>(recordSize) + sizeof(double) - 1) / sizeof(double) * sizeof(double);
}

// A field of a record that names an object: of a fixed kind, or of the kind a byte field
// beside it holds.
struct Reference {
    uint32_t idOffset;
    uint8_t kind;         // 0: the kind is in the byte at kindOffset
    uint32_t kindOffset;  // for kind 0
};

// The kind is known from the field itself, so kindOffset is unused and set to 0.
#define REF(rec, field, kind) \
    { static_cast<uint32_t>(offsetof(rec, field)), kind, 0 }
// The kind of 0 tells the reader to take the kind from the record, at kindOffset.
#define TYPED(rec, kindField, idField)                      \
    {                                                       \
        static_cast<uint32_t>(offsetof(rec, idField)), 0,   \
            static_cast<uint32_t>(offsetof(rec, kindField)) \
    }

// These tables drive the translation of ids in RestoreRecords. A reference field missing here
// would keep the old id after its object came back under a new one.
const Reference kTypeRefs[] = {REF(wivType_C, fParentID, kKindTypeD),
                               REF(wivType_C, fValID, kKindValD),
                               REF(wivType_C, fVStyleID, kKindVStyle)};
const Reference kFieldDefRefs[] = {REF(wivFieldDef_C, fParentID, kKindTypeD),
                                   REF(wivFieldDef_C, fNextID, kKindValD),
                                   REF(wivFieldDef_C, fPrevID, kKindValD)};
const Reference kTagRefs[] = {TYPED(wivTag_C, fStartType, fStartID),
                              TYPED(wivTag_C, fEndType, fEndID)};
const Reference kCPRefs[] = {REF(wivCalibPoint_C, fParentID, kKindMap)};
const Reference kPOIRefs[] = {REF(wivPOI_C, fTypeID, kKindTypeD), REF(wivPOI_C, fMapID, kKindMap)};
const Reference kWPRefs[] = {
    REF(wivWayPoint_C, fParentID, kKindLine), REF(wivWayPoint_C, fNextID, kKindWP),
    REF(wivWayPoint_C, fGPSLogID, kKindGPSLog), REF(wivWayPoint_C, fMapID, kKindMap)};
const Reference kLineRefs[] = {
    REF(wivLine_C, fTypeID, kKindTypeD), REF(wivLine_C, fParentID, kKindLine),
    REF(wivLine_C, fVPID, kKindVP),      REF(wivLine_C, fStartID, kKindVP),
    REF(wivLine_C, fEndID, kKindVP),     REF(wivLine_C, f1stWPID, kKindWP),
    REF(wivLine_C, fLstWPID, kKindWP),   REF(wivLine_C, fMapID, kKindMap)};
const Reference kMapRefs[] = {REF(wivMap_C, fParentID, kKindMap)};
// The offsets come from wivPropInt_C but serve all three property layouts, so fObjType and fObjID
// must lie at the same place in each of them. The tag table is shared with kLayoutVal on the same
// condition.
const Reference kPropertyRefs[] = {TYPED(wivPropInt_C, fObjType, fObjID)};
const Reference kVPRefs[] = {
    REF(wivViewPoint_C, fTypeID, kKindTypeD), REF(wivViewPoint_C, fParentID, kKindLine),
    REF(wivViewPoint_C, fPOIID, kKindPOI), REF(wivViewPoint_C, fWPID, kKindWP),
    REF(wivViewPoint_C, fVPID, kKindVP)};
const Reference kLapRefs[] = {REF(wivLap_C, fParentID, kKindLine)};

#undef TYPED
#undef REF

struct References {
    const Reference* refs = nullptr;
    size_t count = 0;
};

template <size_t N>
References Of(const Reference (&refs)[N]) {
    return {refs, N};
}

References ReferencesOfLayout(int layout) {
    switch (layout) {
        case kLayoutTypeD:
            return Of(kTypeRefs);
        case kLayoutValD:
            return Of(kFieldDefRefs);
        case kLayoutTag:
        case kLayoutVal:
            return Of(kTagRefs);
        case kLayoutCP:
            return Of(kCPRefs);
        case kLayoutPOI:
            return Of(kPOIRefs);
        case kLayoutWP:
            return Of(kWPRefs);
        case kLayoutLine:
            return Of(kLineRefs);
        case kLayoutMap:
            return Of(kMapRefs);
        case kLayoutPropInt:
        case kLayoutPropDouble:
        case kLayoutPropText:
            return Of(kPropertyRefs);
        case kLayoutVP:
            return Of(kVPRefs);
        case kLayoutLap:
            return Of(kLapRefs);
        default:
            // An empty set: the loop over the references then has nothing to translate.
            return {};
    }
}

// Side values live in the pool and not in the record's bytes, so layouts that have them need a
// separate copy and a separate part in the digest.
bool HasSideColumns(const wivLayout& layout) {
    for (int i = 0; i < layout.count; ++i)
        if (layout.columns[i].fieldType == wivFieldType::kSide) return true;
    return false;
}

// An aligned copy of a record to work on.
class Scratch {
  public:
    // The buffer is reused, so the returned record is good only until the next Load on the same
    // object or the end of that object.
    wivObject_C* Load(const unsigned char* bytes, uint32_t size) {
        m_words.assign(Rounded(size) / sizeof(double), 0.0);
        std::memcpy(m_words.data(), bytes, size);
        return reinterpret_cast<wivObject_C*>(m_words.data());
    }

  private:
    std::vector<double> m_words;
};

// Deleted records to take off the free lists of their kinds, all in one walk a kind.
class FreeListTakings {
  public:
    // Each id may be added only once, because the count goes up on every call while the bit is
    // merely set again. The journal meets this by holding one image for each record.
    void Add(uint8_t kind, uint32_t id) {
        std::vector<bool>& ids = m_ids[kind];
        if (ids.size() <= id) ids.resize(static_cast<size_t>(id) + 1);
        ids[id] = true;
        ++m_counts[kind];
    }
    void TakeOff(wivStore* store) {
        for (int kind = 1; kind <= kKindCount; ++kind) {
            wivKindPool_C* pool = m_counts[kind] ? store->GetPool(kind) : nullptr;
            if (pool) pool->Reclaim(m_ids[kind], m_counts[kind]);
        }
    }

  private:
    std::vector<std::vector<bool>> m_ids = std::vector<std::vector<bool>>(kKindCount + 1);
    std::vector<uint32_t> m_counts = std::vector<uint32_t>(kKindCount + 1, 0);
};

}  // namespace

// The remembered pointer may be stale, so it is only compared and not followed. The index yields
// the store that is there now, and the serial tells whether it is still the same opening of it.
wivStore* wivStoreJournal::GetStore() const {
    if (!m_store) return nullptr;
    wivStore* store = wivStore_FromIndex(m_storeIndex);
    return store == m_store && store->GetOpenSerial() == m_serial ? store : nullptr;
}

// Earlier images are dropped even when the start then fails. A database layer carries one journal
// at a time, so a second one is refused.
bool wivStoreJournal::Start(wivStore* store) {
    Stop();
    Clear();
    wivStoreDB* db = store && store->IsOpen() ? store->GetDB() : nullptr;
    if (!db || db->GetJournal()) return false;
    m_store = store;
    m_storeIndex = store->GetIndex();
    m_serial = store->GetOpenSerial();
    m_seen.assign(static_cast<size_t>(kKindCount) + 1, {});
    db->SetJournal(this);
    m_recording = true;
    return true;
}

void wivStoreJournal::Stop() {
    if (!m_recording) return;
    // Cleared before anything else, so FirstSight takes no more images and a second Stop returns
    // at once.
    m_recording = false;
    // Without the store to compare with, whatever was kept counts as changed.
    m_changed = !m_images.empty();
    wivStore* store = GetStore();
    if (!store) return;
    if (store->GetDB()->GetJournal() == this) store->GetDB()->SetJournal(nullptr);
    // This pass has to precede ChangedAny, which compares the two deletion states, and
    // RestoreRecords later decides by deletedAfter as well.
    for (Image& image : m_images) {
        const wivObject_C* obj = wivStore_FindObject(store, image.kind, image.id);
        image.deletedAfter = !obj || obj->m_deleted;
    }
    m_changed = ChangedAny(store);
    NoteLeftState(store);
}

// A record the run created counts as a change even if it was deleted again. For the others the row
// contents decide, so a field that went from 5 to 9 and back to 5 is no change.
bool wivStoreJournal::ChangedAny(wivStore* store) const {
    Scratch scratch;
    for (const Image& image : m_images) {
        if (image.origin != Origin::kKept || image.deleted != image.deletedAfter) return true;
        const wivKindEntry* entry = store->GetDB()->GetEntry(image.kind);
        const wivObject_C* obj = entry ? entry->pool->Find(image.id) : nullptr;
        if (!obj) return true;
        double sides[kSides] = {};
        // Without stored side values the zeros stand, since AddImage leaves them out exactly when
        // all of them are zero.
        if (image.hasSides)
            std::memcpy(sides, &m_bytes[image.offset + Rounded(entry->recordSize)], sizeof sides);
        const wivObject_C* was = scratch.Load(&m_bytes[image.offset], entry->recordSize);
        if (RowDigest(*entry, was, sides) != RowDigest(*entry, obj, nullptr)) return true;
    }
    return false;
}

uint64_t wivStoreJournal::RowDigest(wivStore* store, const wivObject_C* obj) {
    const wivKindEntry* entry = store->GetDB()->GetEntry(obj->m_kind);
    return entry ? RowDigest(*entry, obj, nullptr) : 0;
}

// Null sides mean the current values in the pool; an image passes its own copy. Both ways must
// take the same slots in the same order for two digests to be comparable.
uint64_t wivStoreJournal::RowDigest(const wivKindEntry& entry, const wivObject_C* obj,
                                    const double* sides) {
    uint64_t digest = wivLayout_Digest(*entry.columns, obj);
    if (HasSideColumns(*entry.columns)) {
        for (int slot = 0; slot < kSides; ++slot) {
            const double value = sides ? sides[slot] : entry.pool->SideValue(obj->m_ownId, slot);
            uint64_t bits = 0;
            std::memcpy(&bits, &value, sizeof bits);
            digest = (digest ^ bits) * 0x100000001B3ull;
        }
    }
    return digest;
}

// Takes a fingerprint of each record as Stop or Restore leaves it, under the id it has now, for
// IsAsLeft to compare with later.
void wivStoreJournal::NoteLeftState(wivStore* store) {
    for (Image& image : m_images) {
        const wivObject_C* obj =
            wivStore_FindObject(store, image.kind, RestoredId(image.kind, image.id));
        image.liveLeft = obj && !obj->m_deleted;
        image.leftDigest = image.liveLeft ? RowDigest(store, obj) : 0;
    }
}

bool wivStoreJournal::IsAsLeft() const {
    wivStore* store = GetStore();
    if (!store) return false;
    for (const Image& image : m_images) {
        // Records that were gone or deleted when the state was noted are not looked at again,
        // whatever became of them since.
        if (!image.liveLeft) continue;
        const wivObject_C* obj =
            wivStore_FindObject(store, image.kind, RestoredId(image.kind, image.id));
        if (!obj || obj->m_deleted || RowDigest(store, obj) != image.leftDigest) return false;
    }
    return true;
}

// Does not detach the journal, so Stop belongs before it. With m_seen empty FirstSight refuses
// every record until the next Start.
void wivStoreJournal::Clear() {
    m_changed = false;
    m_images.clear();
    m_images.shrink_to_fit();
    m_bytes.clear();
    m_bytes.shrink_to_fit();
    m_seen.clear();
    m_moved.clear();
}

// Answers true once for each record and marks it as seen while answering, so a caller that gets
// true must add the image: there is no second chance.
bool wivStoreJournal::FirstSight(const wivObject_C* obj) {
    if (!m_recording || !obj || obj->m_kind == 0 || obj->m_kind >= m_seen.size()) return false;
    std::vector<bool>& seen = m_seen[obj->m_kind];
    // Grows to at least double, so rising ids do not cause a resize each time: with 600 entries,
    // id 1000 leads to 1200 and id 1500 to 1501.
    if (obj->m_ownId >= seen.size())
        seen.resize(std::max<size_t>(obj->m_ownId + 1, seen.size() * 2));
    if (seen[obj->m_ownId]) return false;
    seen[obj->m_ownId] = true;
    return true;
}

// Null storedSides means the values are taken from the pool. The returned reference lasts only
// until the next image is added, as m_images may then move.
wivStoreJournal::Image& wivStoreJournal::AddImage(const wivObject_C* obj, Origin origin,
                                                  const double* storedSides) {
    const wivKindEntry* entry = m_store->GetDB()->GetEntry(obj->m_kind);
    Image image{obj->m_kind, origin,       obj->m_deleted != 0, false, false,
                false,       obj->m_ownId, m_bytes.size(),      0};
    const size_t size = Rounded(entry->recordSize);
    double sides[kSides] = {};
    bool anySide = false;
    if (HasSideColumns(*entry->columns)) {
        for (int slot = 0; slot < kSides; ++slot) {
            sides[slot] =
                storedSides ? storedSides[slot] : entry->pool->SideValue(obj->m_ownId, slot);
            anySide = anySide || sides[slot] != 0;
        }
    }
    image.hasSides = anySide;
    m_bytes.resize(m_bytes.size() + size + (anySide ? sizeof sides : 0));
    std::memcpy(&m_bytes[image.offset], obj, entry->recordSize);
    if (anySide) std::memcpy(&m_bytes[image.offset + size], sides, sizeof sides);
    m_images.push_back(image);
    return m_images.back();
}

// Copies the record as it is in memory, so it must be called before its fields are changed.
void wivStoreJournal::Keep(const wivObject_C* obj) {
    if (FirstSight(obj)) AddImage(obj, Origin::kKept, nullptr);
}

// For a record whose fields may already have changed in memory: the earlier state is read from its
// stored row. It must therefore run before the new row is written.
void wivStoreJournal::NoteWrite(const wivObject_C* obj) {
    if (!FirstSight(obj)) return;
    wivStoreDB* db = m_store->GetDB();
    const wivKindEntry* entry = db->GetEntry(obj->m_kind);
    Scratch scratch;
    // The copy starts out with the fields in memory, so whatever reading the row does not fill
    // keeps those values.
    wivObject_C* stored =
        scratch.Load(reinterpret_cast<const unsigned char*>(obj), entry->recordSize);
    double sides[kSides] = {};
    bool deleted = false;
    // Without a file the record in memory is all there is.
    if (!db->ReadStoredRow(obj, stored, sides, &deleted)) {
        AddImage(obj, Origin::kKept, nullptr);
        return;
    }
    stored->m_deleted = deleted ? 1 : 0;
    AddImage(stored, Origin::kKept, sides);
}

void wivStoreJournal::NoteCreated(const wivObject_C* obj, bool reused) {
    if (!FirstSight(obj)) return;
    if (reused) {
        // The deleted record as its row holds it: the fields its deletion left.
        Image& image = AddImage(obj, Origin::kMadeReused, nullptr);
        // Set by hand because the record may no longer be marked deleted at this point, while the
        // image stands for its state before the reuse.
        image.deleted = true;
    } else {
        // There was no earlier state, so no bytes are stored. The offset merely points to the end
        // and must not be read for this origin.
        m_images.push_back({obj->m_kind, Origin::kMadeNew, true, false, false, false, obj->m_ownId,
                            m_bytes.size(), 0});
    }
}

uint32_t wivStoreJournal::RestoredId(uint8_t kind, uint32_t id) const {
    const auto moved = m_moved.find(Key(kind, id));
    return moved == m_moved.end() ? id : moved->second;
}

bool wivStoreJournal::Restore() {
    // Needed even when the caller wants everything undone: it detaches the journal, so the writes
    // below are not recorded, and sets deletedAfter.
    Stop();
    wivStore* store = GetStore();
    if (!store) return false;
    wivStoreDB* db = store->GetDB();
    m_moved.clear();
    db->HoldSummaryRows();
    // The created records go first, so the ids and free list places they took are given back
    // before the old records look for theirs.
    UnmakeRecords(store);
    RestoreRecords(store);
    db->ReleaseSummaryRows();
    // The field definitions found by name may have gone or changed.
    store->GetFieldNameCache(kKindPOI).clear();
    store->GetFieldNameCache(kKindLine).clear();
    NoteLeftState(store);
    return true;
}

void wivStoreJournal::UnmakeRecords(wivStore* store) {
    wivStoreDB* db = store->GetDB();
    // A record the edit made and deleted again is taken off the free list first, where the
    // deletion put it: every record made goes back by one road.
    FreeListTakings deleted;
    for (const Image& image : m_images) {
        if (image.origin == Origin::kKept) continue;
        const wivObject_C* obj = wivStore_FindObject(store, image.kind, image.id);
        if (obj && obj->m_deleted) deleted.Add(image.kind, image.id);
    }
    // The last loop skips records marked deleted, so these must be off the free list before it
    // runs.
    deleted.TakeOff(store);
    // The records made with new ids leave memory: the link index lets go of them first.
    std::vector<const wivObject_C*> leaving;
    for (const Image& image : m_images) {
        if (image.origin != Origin::kMadeNew) continue;
        if (const wivObject_C* obj = wivStore_FindObject(store, image.kind, image.id))
            leaving.push_back(obj);
    }
    // Has to happen while the records are still in memory, since the index is handed pointers to
    // them.
    store->ForgetLinks(leaving);
    // The newest first: a record made with a new id is then the highest of its kind, and the
    // records made from deleted ones go back onto the free list in the order they left it.
    for (auto it = m_images.rbegin(); it != m_images.rend(); ++it) {
        const Image& image = *it;
        if (image.origin == Origin::kKept) continue;
        const wivKindEntry* entry = db->GetEntry(image.kind);
        wivObject_C* obj = entry ? entry->pool->Find(image.id) : nullptr;
        if (!obj || obj->m_deleted) continue;
        if (image.origin == Origin::kMadeNew) {
            entry->pool->ClearSide(image.id);
            if (entry->pool->Withdraw(obj)) {
                // Uses the kind and id of the image, because the object has just been withdrawn
                // and should no longer be read.
                db->DeleteRow(image.kind, image.id);
                db->WriteSummaryRow(image.kind);
            } else {
                // Records made after it keep it from leaving: it stays as a deleted row.
                wivStore_DeleteObject(store, obj);
            }
            continue;
        }
        Scratch scratch;
        // The fields come back before Release, so they cannot overwrite what Release sets in the
        // record, and the row is written last to hold the result of both.
        wivLayout_CopyFields(*entry->columns,
                             scratch.Load(&m_bytes[image.offset], entry->recordSize), obj);
        entry->pool->ClearSide(image.id);
        entry->pool->Release(obj);
        db->UpdateRow(obj);
        db->WriteSummaryRow(image.kind);
    }
}

void wivStoreJournal::RestoreRecords(wivStore* store) {
    wivStoreDB* db = store->GetDB();
    // Which records come back where: in place (taken off the free list first, when deleted),
    // or, where another object holds the id now, as a record made anew.
    FreeListTakings reclaim;
    std::vector<const Image*> restore;
    std::vector<const Image*> relocate;
    for (const Image& image : m_images) {
        if (image.origin != Origin::kKept) continue;
        const wivKindEntry* entry = db->GetEntry(image.kind);
        if (!entry) continue;
        wivObject_C* obj = entry->pool->Find(image.id);
        if (image.deleted) {
            // A row the edit wrote while its record stayed deleted.
            if (obj && obj->m_deleted) restore.push_back(&image);
            continue;
        }
        if (obj && obj->m_deleted) {
            reclaim.Add(image.kind, image.id);
            restore.push_back(&image);
        } else if (obj && !image.deletedAfter) {
            // Covers also a record the run deleted and whose id it then used for a new one:
            // FirstSight admitted only the earlier image, so the old fields go over the newer ones
            // in place.
            restore.push_back(&image);
        } else {
            // Either the record is no longer in the pool, or it was deleted when recording stopped
            // and the id is live again, taken by something later that must not be overwritten.
            relocate.push_back(&image);
        }
    }
    // Must come before NewRecord below, which could otherwise reuse a deleted record that is
    // itself waiting to come back.
    reclaim.TakeOff(store);
    // Records made anew that have no row yet.
    std::unordered_set<uint64_t> fresh;
    for (const Image* image : relocate) {
        bool reused = false;
        wivObject_C* obj = store->NewRecord(image->kind, &reused);
        if (!obj) continue;
        m_moved[Key(image->kind, image->id)] = obj->m_ownId;
        // Fields are filled in only after this loop, when m_moved is complete, so references
        // between two relocated records come out right whatever their order.
        restore.push_back(image);
        if (!reused) fresh.insert(Key(image->kind, obj->m_ownId));
    }

    Scratch scratch;
    for (const Image* image : restore) {
        const wivKindEntry* entry = db->GetEntry(image->kind);
        wivObject_C* obj = entry->pool->Find(RestoredId(image->kind, image->id));
        if (!obj) continue;
        wivObject_C* was = scratch.Load(&m_bytes[image->offset], entry->recordSize);
        if (!m_moved.empty()) {
            const References refs = ReferencesOfLayout(entry->layout);
            char* fields = reinterpret_cast<char*>(was);
            for (size_t i = 0; i < refs.count; ++i) {
                const Reference& r = refs.refs[i];
                const uint8_t kind =
                    r.kind ? r.kind : *reinterpret_cast<uint8_t*>(fields + r.kindOffset);
                uint32_t& id = *reinterpret_cast<uint32_t*>(fields + r.idOffset);
                // An id of 0 names no object and stays 0.
                if (id) id = RestoredId(kind, id);
            }
        }
        wivLayout_CopyFields(*entry->columns, was, obj);
        // Cleared in any case, because an image without side values means that they were all zero.
        entry->pool->ClearSide(obj->m_ownId);
        if (image->hasSides) {
            double sides[kSides];
            std::memcpy(sides, &m_bytes[image->offset + Rounded(entry->recordSize)], sizeof sides);
            for (int slot = 0; slot < kSides; ++slot)
                entry->pool->SetSideValue(obj->m_ownId, slot, sides[slot]);
        }
        // A record with a new id needs an insert, as an update would find no row. One made from a
        // deleted record still has its row and is updated.
        if (fresh.count(Key(image->kind, obj->m_ownId))) {
            db->InsertRow(obj);
        } else {
            db->UpdateRow(obj);
        }
        // Comes after the fields are in place, so the index sees the restored and translated
        // references.
        store->NoteLink(obj);
        db->WriteSummaryRow(image->kind);
    }
}
