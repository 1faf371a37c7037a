// wivStore: every object of one open project in memory, one record pool per kind, all texts in
// one string pool, and the database layer that loaded the rows and writes every change.
//
// Only the generic part is here: life cycle, texts, records by kind and id, save, insert,
// delete and the walk over a kind. The creators of each kind, the cascades of their deletion,
// the property look-up and the tag scan build on it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/wide_string.h"
#include "store/records/link_index.h"
#include "store/records/object_kinds.h"
#include "store/records/store_db_host.h"

class quvoStringPool_C;
class wivStoreOwner;
class wivKindPool_C;
class wivStoreDB;
struct wivObject_C;
struct wivFieldDef_C;

class wivStore final : public wivStoreDBHost {
  public:
    enum State : uint8_t { kClosed = 0, kOpen = 1, kOpenFailed = 2 };

    wivStore();
    ~wivStore();
    wivStore(const wivStore&) = delete;
    wivStore& operator=(const wivStore&) = delete;

    // Creates the database of a new path or loads every row of an existing one. Refused when
    // the registry has no slot left: records could not find their store, and edits would be
    // lost without a word. After a failed open the message text tells why.
    bool Open(const wivKindDef* kinds, const char16_t* path, wivStoreOwner* owner);
    // Commits what is open and drops every record and text of the store.
    void Close();
    // Ends the transaction and rewrites the summary; false when not open.
    bool Commit();

    State GetState() const { return m_state; }
    bool IsOpen() const { return m_state == kOpen; }
    uint8_t GetIndex() const override { return m_index; }
    const char16_t* GetPath() const { return m_path; }
    // The front that opened the store, or null (a store opened on its own).
    wivStoreOwner* GetOwner() const { return m_owner; }
    wivStoreDB* GetDB() const { return m_db.get(); }
    // The last failure text of the database layer, empty otherwise.
    const char16_t* GetMessage() const { return m_message.GetBuffer(); }
    void SetMessage(const char16_t* text) override { m_message.Assign(text); }

    // A record from the kind's pool: the most recently deleted one (reused set), else a new one
    // with the next id; either way with every field 0 or null. The kind's summary row is
    // written. Null for a kind without a pool.
    wivObject_C* NewRecord(int kind, bool* reused);
    bool InsertObject(wivObject_C* obj);
    // The last step of every creator, once its fields are set: a reused record's row is
    // updated, a new one's inserted. When that fails the record is given back (a new record
    // returns its id, so every counted id keeps its row) and null is returned.
    wivObject_C* WriteNewObject(wivObject_C* obj, bool reused);

    // For the string pool and the table lookups of this file's functions.
    quvoStringPool_C* GetStringPool() const override { return m_strings.get(); }
    // The kind's record pool; null unless open or for a kind the kind table lacks.
    wivKindPool_C* GetPool(int kind) const;

    // The field definitions that by-name field access found, by field name, one map for POI
    // fields and one for line fields. They belong to the store: a cached definition must never
    // outlive the store whose record it is, so Close empties them.
    using NameCache = std::map<std::u16string, wivFieldDef_C*>;
    NameCache& GetFieldNameCache(int objKind) {
        return objKind == kKindLine ? m_lineFields : m_poiFields;
    }

    // The live link records of the kind (layouts 4 and 5) that start at the object, in id
    // order (valid until the store next writes or deletes a record); empty when not open or for
    // a kind of another layout.
    wivLinkList FindLinks(int kind, int startKind, uint32_t startId);
    // The same for the link records that end at the object.
    wivLinkList FindLinksTo(int kind, int endKind, uint32_t endId);
    // Whether a live link record of the kind ends at the object, one that starts at (exceptKind,
    // exceptId) not counted; at the cost of a few records, however many end there.
    bool HasLinksTo(int kind, int endKind, uint32_t endId, int exceptKind = 0,
                    uint32_t exceptId = 0);
    // The live properties of the kind (13, 14 or 15) that the object owns, in id order.
    wivLinkList FindProperties(int kind, int ownerKind, uint32_t ownerId);
    // The live view points that show the placemark, in id order.
    wivLinkList FindViewPointsOf(uint32_t poiId);
    // The live laps (sessions, laps and lengths) of the line, in id order.
    wivLinkList FindLapsOf(uint32_t lineId);
    // Enters a record just written in the index: a link under its ends, a property under its
    // owner, a view point under its placemark, a lap under its line; other records are ignored.
    void NoteLink(wivObject_C* obj);
    // Takes records out of that index before they leave memory.
    void ForgetLinks(const std::vector<const wivObject_C*>& records) { m_links.Drop(records); }
    // Tells one opening of a store from any other, also of the same store object.
    uint64_t GetOpenSerial() const { return m_openSerial; }

  private:
    State m_state = kClosed;
    uint8_t m_index = 0;
    const char16_t* m_path = nullptr;
    quvoWStr_C m_message;
    wivStoreOwner* m_owner = nullptr;
    std::unique_ptr<wivStoreDB> m_db;
    std::unique_ptr<quvoStringPool_C> m_strings;
    NameCache m_poiFields;
    NameCache m_lineFields;
    wivLinkIndex_C m_links;
    uint64_t m_openSerial = 0;
};

// The pooled copy of a text (null and "" give the pool's shared empty text); null when the
// store is not open.
const char16_t* wivStore_InternString(wivStore* store, const char16_t* text);
// The open store registered under a store index, or null.
wivStore* wivStore_FromIndex(unsigned index);
// From the kind table of the open store: null or 0 otherwise.
const char16_t* wivStore_GetTableName(const wivStore* store, int kind);
int wivStore_GetLayout(const wivStore* store, int kind);

// The record of a kind and id, live or deleted; null for id 0 and ids above the kind's count.
wivObject_C* wivStore_FindObject(wivStore* store, int kind, uint32_t id);
// Writes the record's row.
bool wivStore_SaveObject(wivStore* store, wivObject_C* obj);
// Deletes one record, nothing that depends on it: its fields are reset, its row rewritten as
// deleted (unless alreadyFree: a reused record whose write failed has such a row already), the
// summary updated, and the record put on the kind's free list for reuse. A record already
// deleted is left alone.
void wivStore_DeleteObject(wivStore* store, wivObject_C* obj, bool alreadyFree = false);
// The live record with the lowest id, and the next live one after a record (which may have been
// deleted during the walk).
wivObject_C* wivStore_FirstObject(wivStore* store, int kind);
wivObject_C* wivStore_NextObject(wivStore* store, const wivObject_C* obj);
