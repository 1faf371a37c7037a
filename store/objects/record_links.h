// Following the id links between the records of one store.
#pragma once

#include <cstdint>
#include <vector>

#include "store/records/object_records.h"
#include "store/records/object_store.h"
#include "store/records/store_db.h"

// The live record that a link names, or null (also for a deleted one: a link that names a
// deleted record names nothing).
template <class R>
R* wivStore_FindLive(wivStore* store, int kind, uint32_t id) {
    auto* r = static_cast<R*>(wivStore_FindObject(store, kind, id));
    return r && !r->m_deleted ? r : nullptr;
}

// The most steps a walk along links of the kind can take: a chain of a sound file holds every
// record at most once, and a damaged file may hold a loop.
uint32_t wivStore_WalkLimit(wivStore* store, int kind);

// The records of a list, so that deleting some of them cannot disturb a walk over the rest.
std::vector<wivObject_C*> wivObjList_Records(const wivObjList& list);

// Marks a record as being deleted while the guard lives. A delete that reaches, through what it
// deletes, the record it started from (a line hanging from its own view point, parent links of
// a damaged file running in a circle) must not start again on it.
class wivDeletion {
  public:
    explicit wivDeletion(const wivObject_C* obj);
    ~wivDeletion();
    wivDeletion(const wivDeletion&) = delete;
    wivDeletion& operator=(const wivDeletion&) = delete;
    // False when the record was being deleted already: the caller leaves it to that delete.
    bool Started() const { return m_started; }
    static bool UnderWay(const wivObject_C* obj);

  private:
    const wivObject_C* m_obj;
    bool m_started;
};
