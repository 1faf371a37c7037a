/*
 * Holds a project's records in one pool per kind and ties changes in memory to the database rows
 * and the link index. Open takes a registry slot, lets wivStoreDB load the rows and then enters
 * the loaded links and related records in the index. A creator calls NewRecord, fills in the
 * fields and ends with WriteNewObject; later changes go through wivStore_SaveObject. The free
 * functions get from a record to its store through the store index kept in the record, and they
 * answer null, 0 or false when that store is not open.
 */
#include "store/records/object_store.h"

#include <atomic>
#include <cmath>

#include "base/string_pool.h"
#include "store/records/kind_pool.h"
#include "store/records/object_records.h"
#include "store/records/record_layout.h"
#include "store/records/store_db.h"
#include "store/records/store_journal.h"
#include "store/records/store_registry.h"

namespace {
constexpr int kStringBlockBytes = 1048576;

bool IsLinkLayout(int layout) {
    return layout == kLayoutTag || layout == kLayoutVal;
}

bool IsPropertyLayout(int layout) {
    return layout == kLayoutPropInt || layout == kLayoutPropDouble || layout == kLayoutPropText;
}

// Every property layout keeps its owner at the same places.
uint64_t OwnerKey(const wivObject_C* obj) {
    // Read nothing but the two owner fields through this cast: the type of fValue differs among
    // the three property records.
    const auto* p = static_cast<const wivPropInt_C*>(obj);
    return wivLinkIndex_C::Key(obj->m_kind, p->fObjType, p->fObjID);
}

uint64_t ShownPOIKey(const wivObject_C* obj) {
    return wivLinkIndex_C::Key(obj->m_kind, kKindPOI,
                               static_cast<const wivViewPoint_C*>(obj)->fPOIID);
}

uint64_t LapLineKey(const wivObject_C* obj) {
    return wivLinkIndex_C::Key(obj->m_kind, kKindLine,
                               static_cast<const wivLap_C*>(obj)->fParentID);
}

// How the index keys records of the layout other than links; null for those it leaves out.
wivLinkIndex_C::KeyFn RelatedKey(int layout) {
    // The look-ups further down pass these same functions to FindRelated. A layout given another
    // key function here needs the same change in its look-up, or records are noted under one key
    // and sought under another.
    if (IsPropertyLayout(layout)) return OwnerKey;
    if (layout == kLayoutLap) return LapLineKey;
    return layout == kLayoutVP ? ShownPOIKey : nullptr;
}

}  // namespace

wivStore::wivStore() = default;

wivStore::~wivStore() {
    Close();
}

bool wivStore::Open(const wivKindDef* kinds, const char16_t* path, wivStoreOwner* owner) {
    // A store object can be opened again: what it still holds is dropped and its registry slot
    // given back before a new one is asked for.
    Close();
    wivStoreRegistry& registry = wivStoreRegistry::Process();
    m_owner = owner;
    m_strings = std::make_unique<quvoStringPool_C>(kStringBlockBytes);
    m_db = std::make_unique<wivStoreDB>();
    if (path) m_path = m_strings->Intern(path);
    // Registered before the database opens, because the database layer gets this store as its host
    // and can ask it for GetIndex while it loads. Index 0 means that no slot was left.
    m_index = registry.Register(this);
    if (m_index == 0) m_message.Assign(u"too many projects are open.");
    if (m_index == 0 || !m_db->Open(this, kinds, m_path)) {
        // Close empties the message text; the caller still wants to know why.
        const quvoWStr_C reason = m_message;
        Close();
        m_message = reason;
        // Set after Close, which leaves kClosed behind.
        m_state = kOpenFailed;
        return false;
    }
    // Must come before the loop below: wivStore_GetLayout, the walk and NoteLink all refuse a
    // store that is not open, so the index would stay empty.
    m_state = kOpen;
    // Shared by the stores of the process, hence atomic. The first successful opening gets 1,
    // which leaves 0 for a store never opened; Close keeps the number.
    static std::atomic<uint64_t> s_openings{0};
    m_openSerial = ++s_openings;
    // The link index starts from the rows just loaded; writes keep it current from here on.
    for (int kind = 1; kind <= kKindCount; ++kind) {
        const int layout = wivStore_GetLayout(this, kind);
        if (!IsLinkLayout(layout) && !RelatedKey(layout)) continue;
        for (wivObject_C* obj = wivStore_FirstObject(this, kind); obj;
             obj = wivStore_NextObject(this, obj)) {
            NoteLink(obj);
        }
    }
    return true;
}

// Works from any state: without a slot nothing is unregistered, and without a database nothing is
// closed. The name caches and the link index are emptied before the database layer goes, since
// they refer to its records. The string pool goes after it, because the records' texts and m_path
// point into that pool.
void wivStore::Close() {
    if (m_index != 0) wivStoreRegistry::Process().Unregister(m_index);
    m_poiFields.clear();
    m_lineFields.clear();
    m_links.Clear();
    if (m_db) m_db->Close();
    m_db.reset();
    m_strings.reset();
    m_message.Empty();
    m_path = nullptr;
    m_owner = nullptr;
    m_state = kClosed;
    m_index = 0;
}

bool wivStore::Commit() {
    return m_db && IsOpen() && m_db->Commit();
}

// Writes the summary row but not the record's own row. The value given back in reused has to reach
// WriteNewObject unchanged, where it decides between updating the old row and inserting a new one.
wivObject_C* wivStore::NewRecord(int kind, bool* reused) {
    if (reused) *reused = false;
    wivKindPool_C* pool = IsOpen() ? m_db->GetPool(kind) : nullptr;
    if (!pool) return nullptr;
    bool fromFreeList = false;
    wivObject_C* obj = pool->Create(&fromFreeList);
    if (reused) *reused = fromFreeList;
    if (!obj) return nullptr;
    if (wivStoreJournal* journal = m_db->GetJournal()) journal->NoteCreated(obj, fromFreeList);
    // The journal has kept the deleted row to give it back; the new object starts from nothing,
    // as one with a new id does. A deleted row can hold more than a deletion leaves (rows of
    // older builds kept a taken-back import's fields, a line's chain ends among them, which
    // name records live in other objects by now), and a creator sets only what it knows.
    if (fromFreeList) pool->Renew(obj);
    m_db->WriteSummaryRow(kind);
    return obj;
}

wivKindPool_C* wivStore::GetPool(int kind) const {
    return IsOpen() ? m_db->GetPool(kind) : nullptr;
}

// Writes the row only; the record is not entered in the link index here, as WriteNewObject does
// it.
bool wivStore::InsertObject(wivObject_C* obj) {
    return obj && IsOpen() && m_db->InsertRow(obj);
}

wivObject_C* wivStore::WriteNewObject(wivObject_C* obj, bool reused) {
    if (!obj || !IsOpen()) return nullptr;
    // A store without a file keeps its objects in memory only: there is no row to write.
    if (!m_db->GetConnection() || (reused ? m_db->UpdateRow(obj) : m_db->InsertRow(obj))) {
        // Noted only once the row is written, so a record whose write failed is not entered in the
        // index here.
        NoteLink(obj);
        return obj;
    }
    wivKindPool_C* pool = m_db->GetPool(obj->m_kind);
    // A new record is withdrawn so that its id can be given out again. A reused one, or a new one
    // the pool will not take back, is deleted instead; passing reused on spares the row update
    // when the old row still stands as deleted.
    if (!reused && pool && pool->Withdraw(obj)) {
        m_db->WriteSummaryRow(obj->m_kind);
    } else {
        wivStore_DeleteObject(this, obj, reused);
    }
    return nullptr;
}

wivLinkList wivStore::FindLinks(int kind, int startKind, uint32_t startId) {
    if (!IsOpen() || !IsLinkLayout(wivStore_GetLayout(this, kind))) return {};
    return m_links.Find(kind, startKind, startId);
}

wivLinkList wivStore::FindLinksTo(int kind, int endKind, uint32_t endId) {
    if (!IsOpen() || !IsLinkLayout(wivStore_GetLayout(this, kind))) return {};
    return m_links.FindTo(kind, endKind, endId);
}

bool wivStore::HasLinksTo(int kind, int endKind, uint32_t endId, int exceptKind,
                          uint32_t exceptId) {
    if (!IsOpen() || !IsLinkLayout(wivStore_GetLayout(this, kind))) return false;
    return m_links.AnyTo(kind, endKind, endId, exceptKind, exceptId);
}

wivLinkList wivStore::FindProperties(int kind, int ownerKind, uint32_t ownerId) {
    if (!IsOpen() || !IsPropertyLayout(wivStore_GetLayout(this, kind))) return {};
    return m_links.FindRelated(wivLinkIndex_C::Key(kind, ownerKind, ownerId), OwnerKey);
}

wivLinkList wivStore::FindViewPointsOf(uint32_t poiId) {
    // The kind table comes from the caller of Open, so the layout of even a fixed kind is checked
    // before ShownPOIKey casts its records.
    if (!IsOpen() || wivStore_GetLayout(this, kKindVP) != kLayoutVP) return {};
    return m_links.FindRelated(wivLinkIndex_C::Key(kKindVP, kKindPOI, poiId), ShownPOIKey);
}

wivLinkList wivStore::FindLapsOf(uint32_t lineId) {
    if (!IsOpen() || wivStore_GetLayout(this, kKindLap) != kLayoutLap) return {};
    return m_links.FindRelated(wivLinkIndex_C::Key(kKindLap, kKindLine, lineId), LapLineKey);
}

// The layout picks the way in: links are noted by their two ends, related records by the one key
// that RelatedKey supplies. Loading, creating and saving all pass through here.
void wivStore::NoteLink(wivObject_C* obj) {
    if (!IsOpen() || !obj) return;
    const int layout = wivStore_GetLayout(this, obj->m_kind);
    if (IsLinkLayout(layout)) {
        m_links.Note(obj);
    } else if (wivLinkIndex_C::KeyFn keyOf = RelatedKey(layout)) {
        m_links.NoteRelated(obj, keyOf);
    }
}

const char16_t* wivStore_InternString(wivStore* store, const char16_t* text) {
    // Also while the store opens: the loading interns every text it reads.
    if (!store || !store->GetStringPool()) return nullptr;
    return store->GetStringPool()->Intern(text);
}

// Gives null also for a registered store whose rows are still loading, as m_state becomes kOpen
// only afterwards.
wivStore* wivStore_FromIndex(unsigned index) {
    wivStore* store = wivStoreRegistry::Process().Get(index);
    return store && store->IsOpen() ? store : nullptr;
}

const char16_t* wivStore_GetTableName(const wivStore* store, int kind) {
    return store && store->IsOpen() ? store->GetDB()->GetTableName(kind) : nullptr;
}

// The 0 for a store that is not open matches no entry of the layout table, whose numbers start at
// 1.
int wivStore_GetLayout(const wivStore* store, int kind) {
    return store && store->IsOpen() ? store->GetDB()->GetLayout(kind) : 0;
}

wivObject_C* wivStore_FindObject(wivStore* store, int kind, uint32_t id) {
    if (!store || !store->IsOpen() || id == 0) return nullptr;
    wivKindPool_C* pool = store->GetDB()->GetPool(kind);
    return pool ? pool->Find(id) : nullptr;
}

// The index is brought up to date even if the row update then fails, so it follows the fields in
// memory.
bool wivStore_SaveObject(wivStore* store, wivObject_C* obj) {
    if (!store || !obj || !store->IsOpen()) return false;
    // A link's start may have changed with the fields now written.
    store->NoteLink(obj);
    return store->GetDB()->UpdateRow(obj);
}

void wivStore_DeleteObject(wivStore* store, wivObject_C* obj, bool alreadyFree) {
    if (!store || !obj || !store->IsOpen() || obj->m_deleted) return;
    wivStoreDB* db = store->GetDB();
    const wivKindEntry* entry = db->GetEntry(obj->m_kind);
    if (!entry || !entry->pool) return;
    // Columns marked as kept on deletion survive this, such as the name of a calibration point.
    wivLayout_ResetFields(*entry->columns, obj);
    // Side values lie outside the record, where the field reset does not reach; left in place,
    // they would pass to the next user of this id.
    entry->pool->ClearSide(obj->m_ownId);
    // Freed first, so that the summary row counts this deletion among the free rows.
    entry->pool->Release(obj);
    if (!alreadyFree) db->UpdateRow(obj);
    db->WriteSummaryRow(obj->m_kind);
}

wivObject_C* wivStore_FirstObject(wivStore* store, int kind) {
    if (!store || !store->IsOpen()) return nullptr;
    wivKindPool_C* pool = store->GetDB()->GetPool(kind);
    if (!pool) return nullptr;
    // Ids run from 1 without gaps, so the first id the pool does not know ends the walk. With 1
    // and 2 deleted and 3 live, the result is 3; with all three deleted, id 4 gives null.
    for (uint32_t id = 1;; ++id) {
        wivObject_C* obj = pool->Find(id);
        if (!obj || !obj->m_deleted) return obj;
    }
}

wivObject_C* wivStore_NextObject(wivStore* store, const wivObject_C* obj) {
    if (!store || !obj || !store->IsOpen()) return nullptr;
    wivKindPool_C* pool = store->GetDB()->GetPool(obj->m_kind);
    if (!pool) return nullptr;
    // Needs only the kind and id of obj, which is why the walk can go on from a record just
    // deleted. A record created meanwhile is met only if its id is higher than the current one.
    for (uint32_t id = obj->m_ownId + 1;; ++id) {
        wivObject_C* next = pool->Find(id);
        if (!next || !next->m_deleted) return next;
    }
}

// --- Record access through the store -------------------------------------------------------

wivStore* wivObj_GetStore(const wivObject_C* obj) {
    return obj ? wivStore_FromIndex(obj->m_storeIndex) : nullptr;
}

wivStoreOwner* wivObj_GetOwner(const wivObject_C* obj) {
    wivStore* store = wivObj_GetStore(obj);
    return store ? store->GetOwner() : nullptr;
}

bool wivObj_Save(wivObject_C* obj) {
    return wivStore_SaveObject(wivObj_GetStore(obj), obj);
}

const char16_t* wivObj_InternText(const wivObject_C* obj, const char16_t* text) {
    return wivStore_InternString(wivObj_GetStore(obj), text);
}

const char16_t* wivObj_GetTableName(const wivObject_C* obj) {
    return obj ? wivStore_GetTableName(wivObj_GetStore(obj), obj->m_kind) : nullptr;
}

int wivObj_GetLayout(const wivObject_C* obj) {
    return obj ? wivStore_GetLayout(wivObj_GetStore(obj), obj->m_kind) : 0;
}

namespace {

// The pool of the record's kind in its store, also while the store loads; null when gone.
wivKindPool_C* PoolOf(const wivObject_C* obj) {
    wivStore* store = wivObj_GetStore(obj);
    wivStoreDB* db = store ? store->GetDB() : nullptr;
    return db ? db->GetPool(obj->m_kind) : nullptr;
}

}  // namespace

// A stored 0, a bad slot, a null record and a closed store all give 0. Callers that must tell them
// apart need wivObj_HasSideColumn or the way point's flags.
double wivObj_GetSideValue(const wivObject_C* obj, int slot) {
    if (slot < 0 || slot >= wivKindPool_C::kSideColumns) return 0;
    const wivKindPool_C* pool = PoolOf(obj);
    return pool ? pool->SideValue(obj->m_ownId, slot) : 0;
}

bool wivObj_HasSideColumn(const wivObject_C* obj, int slot) {
    if (slot < 0 || slot >= wivKindPool_C::kSideColumns) return false;
    const wivKindPool_C* pool = PoolOf(obj);
    return pool && pool->HasSideColumn(slot);
}

// True means that the value in memory changed; an equal value is neither stored nor saved. To set
// several slots of one record, pass save as false and call wivObj_Save once at the end.
bool wivObj_SetSideValue(wivObject_C* obj, int slot, double value, bool save) {
    if (slot < 0 || slot >= wivKindPool_C::kSideColumns) return false;
    wivKindPool_C* pool = PoolOf(obj);
    if (!pool || pool->SideValue(obj->m_ownId, slot) == value) return false;
    if (!pool->SetSideValue(obj->m_ownId, slot, value)) return false;
    if (save) wivObj_Save(obj);
    return true;
}

// The side accessors answer 0 for a slot out of range, so a constant too large would read as "no
// flags set" without any error; this stops it at compile time.
static_assert(kWayPointFlagsSlot < wivKindPool_C::kSideColumns, "the flags have a side column");

// A 0 can mean "measured as 0" or "not measured", and the sensor's flag decides. So 21.5 is a
// reading without any flag, 0 is one only with its flag set, and NaN or infinity is none whatever
// the flags say.
bool wivSensor_IsReading(wivSensor sensor, double value, uint32_t flags) {
    if (!std::isfinite(value)) return false;
    return value != 0 || (flags & wivSensor_ReadFlag(sensor)) != 0;
}

// Sets *value in both cases, to 0 when there is no reading. A sensor that has no read flag can
// never report a measured 0.
bool wivWayPoint_GetReading(const wivWayPoint_C* wp, wivSensor sensor, double* value) {
    const double v = wivWayPoint_GetSensor(wp, sensor);
    // The flags are looked up only for a 0: most readings are other values.
    const bool reading = wivSensor_IsReading(
        sensor, v, v == 0 && wivSensor_ReadFlag(sensor) ? wivWayPoint_GetFlags(wp) : 0);
    *value = reading ? v : 0;
    return reading;
}

static_assert(kWayPointDistanceSlot < wivKindPool_C::kSideColumns, "the distance has a column");

// Follows the rule of wivSensor_IsReading with a flag of its own; the flags are fetched only when
// the stored distance is 0.
bool wivWayPoint_GetDistance(const wivWayPoint_C* wp, double* metres) {
    const double v = wivObj_GetSideValue(wp, kWayPointDistanceSlot);
    const bool reading =
        std::isfinite(v) && (v != 0 || (wivWayPoint_GetFlags(wp) & kPointDistanceRead) != 0);
    *metres = reading ? v : 0;
    return reading;
}

// Returns true only for a real change, so setting the flag a record already has costs no write.
bool wivObj_SetFlag(wivObject_C* obj, uint8_t flag, bool save) {
    if (!obj || obj->m_flag == flag) return false;
    obj->m_flag = flag;
    if (save) wivObj_Save(obj);
    return true;
}
