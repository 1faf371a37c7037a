/*
 * Replays placemark moves and removals from a snapshot, firing the change event afterwards so
 * listeners see the finished state.
 */
#include "app/placemark_undo.h"

#include "app/map_edit_events.h"
#include "store/projects/event_trigger.h"
#include "store/records/object_records.h"

void MovePlaceMarkUndo_C::Undo() {
    m_snapshot.UndoMove();
    FireDBModified(kUndoSender, kDBModEdited, nullptr);
}

void MovePlaceMarkUndo_C::Redo() {
    m_snapshot.RedoMove();
    FireDBModified(kUndoSender, kDBModEdited, nullptr);
}

void RemovePlaceMarkUndo_C::Undo() {
    if (wivPOI_C* poi = m_snapshot.Recreate()) FireDBModified(kUndoSender, kDBModPOIAdded, poi);
}

// Redo comes here with kUndoSender; when the placemark is already gone, nothing is deleted or
// announced.
void RemovePlaceMarkUndo_C::Remove(int32_t sender) {
    wivPOI_C* poi = m_snapshot.Current();
    if (!poi) return;
    m_snapshot.Delete(sender);
    FireDBModified(sender, kDBModPOIRemoved, poi);
}
