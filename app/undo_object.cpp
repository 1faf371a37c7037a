#include "app/undo_object.h"

#include "app/undo_manager.h"

MultiUndoObj_C::MultiUndoObj_C(int32_t count, UndoMgr_C& manager)
    : m_count(count), m_manager(manager) {}

MultiUndoObj_C::MultiUndoObj_C(int32_t count) : MultiUndoObj_C(count, UndoMgr_C::Instance()) {}

// The group's steps lie right below it, so each undo takes the next one; the manager puts the
// group itself on the other stack afterwards, on top of them.
void MultiUndoObj_C::Undo() {
    for (int32_t i = 0; i < m_count; ++i) m_manager.Undo();
}

void MultiUndoObj_C::Redo() {
    for (int32_t i = 0; i < m_count; ++i) m_manager.Redo();
}
