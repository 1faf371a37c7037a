#include "app/undo_object_ref.h"

#include "app/project_objects.h"
#include "store/projects/program_events.h"
#include "store/records/object_kinds.h"
#include "store/records/object_records.h"

UndoObjIndex_C g_UndoWayPoints(kKindWP);
UndoObjIndex_C g_UndoLines(kKindLine);
UndoObjIndex_C g_UndoPOIs(kKindPOI);

namespace {

// Empties the indexes when another project becomes active or the project closes.
class ProjectWatch {
  public:
    ProjectWatch() = default;

  private:
    static void Clear() {
        g_UndoWayPoints.Clear();
        g_UndoLines.Clear();
        g_UndoPOIs.Clear();
    }
    void OnProjectChange(const EvtProjectChange&) { Clear(); }
    void OnProjectClose(const EvtProjectClose&) { Clear(); }

    CEventListener<&ProjectWatch::OnProjectChange, &ProjectWatch::OnProjectClose> m_events{this};
};

// The indexes listen from the first object recorded on; the bus outlives them.
void ListenForProjectChanges() {
    static ProjectWatch watch;
}

}  // namespace

UndoObjRef_C::~UndoObjRef_C() {
    m_index.Forget(this);
}

UndoRef UndoObjIndex_C::Record(const wivObject_C* obj) {
    if (!obj) return nullptr;
    if (UndoRef ref = Existing(obj)) return ref;
    ListenForProjectChanges();
    auto ref = std::make_shared<UndoObjRef_C>(*this, wivObj_GetId(obj));
    m_byId[ref->m_id] = ref;
    return ref;
}

UndoRef UndoObjIndex_C::Existing(const wivObject_C* obj) const {
    if (!obj) return nullptr;
    const auto found = m_byId.find(wivObj_GetId(obj));
    return found == m_byId.end() ? nullptr : found->second.lock();
}

wivObject_C* UndoObjIndex_C::Find(const UndoObjRef_C* ref) const {
    return ref && ref->m_id ? FindActiveObject(m_kind, ref->m_id) : nullptr;
}

void UndoObjIndex_C::Recreated(const UndoRef& ref, const wivObject_C* obj) {
    if (!ref || !obj) return;
    Forget(ref.get());
    const uint32_t id = wivObj_GetId(obj);
    // A reference still naming the id lost its object to a deletion made elsewhere: the id
    // belongs to the object just made.
    std::weak_ptr<UndoObjRef_C>& entry = m_byId[id];
    if (UndoRef other = entry.lock()) other->m_id = 0;
    entry = ref;
    ref->m_id = id;
}

void UndoObjIndex_C::Deleted(UndoObjRef_C* ref) {
    if (!ref) return;
    Forget(ref);
    ref->m_id = 0;
}

void UndoObjIndex_C::Clear() {
    for (auto& entry : m_byId) {
        if (UndoRef ref = entry.second.lock()) ref->m_id = 0;
    }
    m_byId.clear();
}

std::vector<UndoRef> UndoObjIndex_C::Select(
    const std::function<bool(const wivObject_C*)>& pick) const {
    std::vector<UndoRef> picked;
    for (const auto& entry : m_byId) {
        UndoRef ref = entry.second.lock();
        const wivObject_C* obj = ref ? Find(ref.get()) : nullptr;
        if (obj && pick(obj)) picked.push_back(std::move(ref));
    }
    return picked;
}

void UndoObjIndex_C::Forget(UndoObjRef_C* ref) {
    if (!ref->m_id) return;
    const auto found = m_byId.find(ref->m_id);
    if (found == m_byId.end()) return;
    // Only the reference's own entry goes: its weak pointer no longer leads to a live owner
    // other than ref itself.
    const UndoRef owner = found->second.lock();
    if (!owner || owner.get() == ref) m_byId.erase(found);
}
