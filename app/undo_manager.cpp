/*
 * Keeps the undo and redo stacks as linked lists threaded through the steps themselves, and owns
 * the steps on them. Push puts a new edit on the undo stack; Run takes the top step of one stack,
 * runs it and lays it on the other, and a group step calls back into Run for its members. Changes
 * may therefore nest, and ChangeNotice counts the nesting so that listeners hear once, after the
 * outermost change.
 */
#include "app/undo_manager.h"

#include "app/cmd_registry.h"
#include "app/main_wnd_link.h"
#include "store/projects/prj_message.h"

UndoMgr_C& UndoMgr_C::Instance() {
    static UndoMgr_C manager(cmdRegistry_C::Instance());
    return manager;
}

// Must be built before the stacks are touched, since it keeps the answers of CanUndo and CanRedo
// from then; its destructor compares them at the end of the scope.
class UndoMgr_C::ChangeNotice {
  public:
    explicit ChangeNotice(UndoMgr_C& history)
        : m_history(history), m_couldUndo(history.CanUndo()), m_couldRedo(history.CanRedo()) {
        ++m_history.m_changing;
    }
    ~ChangeNotice() {
        if (--m_history.m_changing > 0) return;
        const bool canUndo = m_history.CanUndo();
        const bool canRedo = m_history.CanRedo();
        if (canUndo != m_couldUndo || canRedo != m_couldRedo)
            CEventTrigger::Instance().Fire(kAnonymousSender, EvtUndoChange{canUndo, canRedo});
    }
    ChangeNotice(const ChangeNotice&) = delete;
    ChangeNotice& operator=(const ChangeNotice&) = delete;

  private:
    UndoMgr_C& m_history;
    bool m_couldUndo;
    bool m_couldRedo;
};

UndoMgr_C::UndoMgr_C(cmdRegistry_C& registry) : m_registry(registry) {}

UndoMgr_C::~UndoMgr_C() {
    // Nobody is left to hear of it.
    DeleteAll(m_undo);
    DeleteAll(m_redo);
}

// The stack must not be empty. The link is cut so that the step no longer leads into the stack it
// left.
UndoObj_V* UndoMgr_C::Pop(UndoObj_V*& stack) {
    UndoObj_V* step = stack;
    stack = step->m_next;
    step->m_next = nullptr;
    return step;
}

void UndoMgr_C::PushOn(UndoObj_V*& stack, UndoObj_V* step) {
    step->m_next = stack;
    stack = step;
}

void UndoMgr_C::DeleteAll(UndoObj_V*& stack) {
    while (stack) delete Pop(stack);
}

void UndoMgr_C::Push(UndoObj_V* step) {
    if (!step) return;
    const ChangeNotice notice(*this);
    ++m_pushes;
    // A redo does not reset m_undone: after pushing A and B, an undo, a redo and a push of C, only
    // C is left. The new step is not on the stack yet, so it survives the clearing.
    if (m_undone) ClearAll();
    PushOn(m_undo, step);
    ClearRedo();
    m_undone = false;
}

cmdResult_S* UndoMgr_C::Undo() {
    return Run(true);
}

cmdResult_S* UndoMgr_C::Redo() {
    return Run(false);
}

// A redo is recorded as an undo is, so that playing the record gives the same history.
cmdResult_S* UndoMgr_C::Run(bool back) {
    cmdResult_S& result = back ? m_undoResult : m_redoResult;
    UndoObj_V*& from = back ? m_undo : m_redo;
    UndoObj_V*& to = back ? m_redo : m_undo;
    result.Clear();
    if (!from) return &result;
    const ChangeNotice notice(*this);
    if (!from->IsCurrent()) {
        // Run over rows changed since, the step would make a state that never was.
        ClearAll();
        PrjMessageBox(back ? u"The project was changed outside the undo history since this edit, "
                             u"so it can no longer be undone. The undo history is cleared."
                           : u"The project was changed outside the undo history since this edit "
                             u"was undone, so it can no longer be redone. The undo history is "
                             u"cleared.",
                      kPrjMessageOk);
        return &result;
    }
    bool dropped = false;
    {
        CWaitCursor wait;
        // Recorded only once the step is known to exist and be current, and only for the outermost
        // command: a group of three steps leaves one entry.
        if (m_running == 0) m_registry.LogCommand(back ? u"undo" : u"redo", quvoJsonValue_C());
        ++m_running;
        // With A, B and a group of two on top, the group is popped first, its Undo moves B and
        // then A across, and the group lands above them, ready for the redo.
        UndoObj_V* step = Pop(from);
        if (back) {
            step->Undo();
            m_undone = true;
            // The older steps know their objects by the ids they had: one that came back under
            // another id would not be found, or another object taken for it.
            dropped = step->MovedIds() && m_undo;
            if (dropped) DeleteAll(m_undo);
        } else {
            step->Redo();
        }
        // The step lies on no stack while it runs, so a history cleared meanwhile cannot delete
        // it.
        PushOn(to, step);
        --m_running;
    }
    // Shown only after the wait cursor's scope has ended and the step lies on its new stack.
    if (dropped) {
        PrjMessageBox(
            u"The project was changed outside the undo history since this edit, so "
            u"the edits before it can no longer be undone. They are dropped from the "
            u"undo history.",
            kPrjMessageOk);
    }
    result.Finish(true);
    return &result;
}

int32_t UndoMgr_C::CountSteps(bool undo) const {
    int32_t count = 0;
    for (const UndoObj_V* step = undo ? m_undo : m_redo; step; step = step->m_next) ++count;
    return count;
}

void UndoMgr_C::ClearAll() {
    const ChangeNotice notice(*this);
    DeleteAll(m_undo);
    DeleteAll(m_redo);
    m_undone = false;
}

// m_undone stays set, so the next Push after an undo still discards the older edits.
void UndoMgr_C::ClearRedo() {
    const ChangeNotice notice(*this);
    DeleteAll(m_redo);
}

void UndoMgr_Push(UndoObj_V* step) {
    UndoMgr_C::Instance().Push(step);
}
cmdResult_S* UndoMgr_Undo() {
    return UndoMgr_C::Instance().Undo();
}
cmdResult_S* UndoMgr_Redo() {
    return UndoMgr_C::Instance().Redo();
}
void UndoMgr_ClearAll() {
    UndoMgr_C::Instance().ClearAll();
}
void UndoMgr_ClearRedo() {
    UndoMgr_C::Instance().ClearRedo();
}
bool UndoMgr_CanUndo() {
    return UndoMgr_C::Instance().CanUndo();
}
bool UndoMgr_CanRedo() {
    return UndoMgr_C::Instance().CanRedo();
}
