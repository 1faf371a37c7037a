#include "app/edit_undo.h"

#include <memory>

#include "app/map_edit_events.h"
#include "app/undo_manager.h"
#include "store/projects/event_trigger.h"
#include "store/records/object_kinds.h"
#include "store/records/object_records.h"

void EditUndo_C::RunEdit(int32_t sender) {
    m_journal.Begin();
    m_edit(m_journal, sender);
    for (CSportTrack* activity : m_journal.End()) FireActivityRemoved(activity);
}

bool EditUndo_C::Run(int32_t sender) {
    RunEdit(sender);
    return m_journal.Changed();
}

void EditUndo_C::Undo() {
    // The lines and placemarks the edit made leave with the undo: the windows that show them
    // hear of it, and find their records deleted (the memory stays with the store).
    const std::vector<wivObject_C*> made = m_journal.LiveMadeObjects();
    if (!m_journal.Undo()) return;
    for (wivObject_C* obj : made) {
        FireDBModified(kUndoSender, obj->m_kind == kKindLine ? kDBModLineRemoved : kDBModPOIRemoved,
                       obj);
    }
    FireDBModified(kUndoSender, kDBModEdited, nullptr);
}

void EditUndo_C::Redo() {
    RunEdit(kUndoSender);
    if (!m_announces) FireDBModified(kUndoSender, kDBModEdited, nullptr);
}

bool RunUndoableEdit(EditUndo_C::EditFn edit, int32_t sender, bool announces) {
    auto step = std::make_unique<EditUndo_C>(std::move(edit), announces);
    if (!step->Run(sender)) return false;
    UndoMgr_Push(step.release());
    return true;
}
