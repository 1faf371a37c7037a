// How undo steps find the store objects they act on. A step never keeps a pointer to a store
// object: undo and redo delete objects and make them again as new records with new ids, and
// other code may delete objects between two steps. A step keeps a reference instead, shared
// with every other step that needs the same object, and the reference holds the id the object
// has now; the step looks the object up in the open project by that id each time it runs.
//
// Three process-wide indexes, one for each kind that steps act on (g_UndoWayPoints, g_UndoLines,
// g_UndoPOIs), find the reference of an object by its present id. They are emptied when
// another project becomes active or the project closes, as the history is.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

struct wivObject_C;
class UndoObjIndex_C;

class UndoObjRef_C {
  public:
    UndoObjRef_C(UndoObjIndex_C& index, uint32_t id) : m_index(index), m_id(id) {}
    ~UndoObjRef_C();
    UndoObjRef_C(const UndoObjRef_C&) = delete;
    UndoObjRef_C& operator=(const UndoObjRef_C&) = delete;

    // The object's present id; 0 once a step deleted it or its project was closed.
    uint32_t GetId() const { return m_id; }

  private:
    friend class UndoObjIndex_C;
    UndoObjIndex_C& m_index;
    uint32_t m_id;
};

using UndoRef = std::shared_ptr<UndoObjRef_C>;

class UndoObjIndex_C {
  public:
    explicit UndoObjIndex_C(uint8_t kind) : m_kind(kind) {}
    UndoObjIndex_C(const UndoObjIndex_C&) = delete;
    UndoObjIndex_C& operator=(const UndoObjIndex_C&) = delete;

    // The reference of the object: the one that earlier steps hold, else a new one. Null for
    // no object.
    UndoRef Record(const wivObject_C* obj);
    // The reference that earlier steps hold for the object; null when none does.
    UndoRef Existing(const wivObject_C* obj) const;
    // The live object of the reference in the open project; null when there is none.
    wivObject_C* Find(const UndoObjRef_C* ref) const;
    // The reference's object was made again, as obj.
    void Recreated(const UndoRef& ref, const wivObject_C* obj);
    // A step deleted the reference's object: the id may come back for another object.
    void Deleted(UndoObjRef_C* ref);
    // Every reference loses its object.
    void Clear();
    // The references whose live objects pick chooses.
    std::vector<UndoRef> Select(const std::function<bool(const wivObject_C*)>& pick) const;
    size_t GetCount() const { return m_byId.size(); }

  private:
    friend class UndoObjRef_C;
    void Forget(UndoObjRef_C* ref);

    uint8_t m_kind;
    std::unordered_map<uint32_t, std::weak_ptr<UndoObjRef_C>> m_byId;
};

extern UndoObjIndex_C g_UndoWayPoints;
extern UndoObjIndex_C g_UndoLines;
extern UndoObjIndex_C g_UndoPOIs;
