// The history of map edits: two stacks of undo steps, run backwards by undo and forwards by
// redo. The first new edit after an undo discards the whole history. The history belongs to the
// project it was made in: it is discarded when another project becomes active or the project
// closes, so that no step ever runs on the objects of another project. Whenever whether there is
// something to undo or to redo changes, the history says so on the program bus (EvtUndoChange).
#pragma once

#include <cstdint>

#include "app/cmd_result.h"
#include "app/undo_object.h"
#include "store/projects/program_events.h"

class cmdRegistry_C;

// Whether there is an edit to undo, or one to redo, changed.
struct EvtUndoChange {
    static constexpr int32_t kCode = kEvtUndoChange;
    bool canUndo;
    bool canRedo;
};

class UndoMgr_C {
  public:
    // The process's history, recording into the process's command registry.
    static UndoMgr_C& Instance();

    // A history whose undo and redo commands are recorded into registry.
    explicit UndoMgr_C(cmdRegistry_C& registry);
    ~UndoMgr_C();
    UndoMgr_C(const UndoMgr_C&) = delete;
    UndoMgr_C& operator=(const UndoMgr_C&) = delete;

    // Records a new edit and takes ownership of its step. After an undo (even one that was
    // redone since) the older history is discarded first; the redo stack always is.
    void Push(UndoObj_V* step);
    // The command "undo": takes back the newest edit. Status 0 when there is none.
    cmdResult_S* Undo();
    // The command "redo": applies the newest undone edit again. Status 0 when there is none.
    cmdResult_S* Redo();
    // Deletes every step of both stacks.
    void ClearAll();
    void ClearRedo();
    bool CanUndo() const { return m_undo != nullptr; }
    bool CanRedo() const { return m_redo != nullptr; }
    // How many steps lie on the undo stack, or with undo false on the redo stack.
    int32_t CountSteps(bool undo) const;
    // How many edits were recorded since the start.
    uint64_t CountPushes() const { return m_pushes; }

  private:
    // Fires EvtUndoChange, when the outermost change of the history it spans changed whether
    // there is something to undo or to redo.
    class ChangeNotice;

    // Undo (back) or redo: moves the top step of one stack, run, onto the other.
    cmdResult_S* Run(bool back);
    static UndoObj_V* Pop(UndoObj_V*& stack);
    static void PushOn(UndoObj_V*& stack, UndoObj_V* step);
    static void DeleteAll(UndoObj_V*& stack);
    void OnProjectChange(const EvtProjectChange&) { ClearAll(); }
    void OnProjectClose(const EvtProjectClose&) { ClearAll(); }

    cmdRegistry_C& m_registry;
    UndoObj_V* m_undo = nullptr;
    UndoObj_V* m_redo = nullptr;
    bool m_undone = false;
    uint64_t m_pushes = 0;
    // How many undo or redo commands are running: only the outermost is a command of its own;
    // those that a group runs for its steps are part of it.
    int32_t m_running = 0;
    // How many changes of the history are under way, one inside another.
    int32_t m_changing = 0;
    CEventListener<&UndoMgr_C::OnProjectChange, &UndoMgr_C::OnProjectClose> m_events{this};
    cmdResult_S m_undoResult;
    cmdResult_S m_redoResult;
};

// The operations of the process's history, as the edits, menus and command table call them.
void UndoMgr_Push(UndoObj_V* step);
cmdResult_S* UndoMgr_Undo();
cmdResult_S* UndoMgr_Redo();
void UndoMgr_ClearAll();
void UndoMgr_ClearRedo();
bool UndoMgr_CanUndo();
bool UndoMgr_CanRedo();
