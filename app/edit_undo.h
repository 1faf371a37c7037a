// The undo step of every undoable edit of the tracker: removals, moves, merges and splits of
// tracks, drift correction and the lists' editors. The edit runs under the edit journal, which
// keeps every row it touches in the project and in the sport log; undo puts exactly those rows
// back and redo runs the edit again on the rows as undo left them, so that both give the same
// rows every time. A step never runs over rows that something outside the history changed
// since: it then reports itself out of date (IsCurrent) and the history is dropped.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "app/edit_journal.h"
#include "app/undo_object.h"

class CSportTrack;

class EditUndo_C : public UndoObj_V {
  public:
    // The edit: finds its objects through the journal by the ids they had at its first run,
    // and announces what it did from the sender. It runs again at every redo.
    using EditFn = std::function<void(EditJournal_C& journal, int32_t sender)>;

    // An edit that announces nothing itself (its caller tells of the first run) has its redo
    // announce the whole project changed, so that every view follows.
    explicit EditUndo_C(EditFn edit, bool announces = true)
        : m_edit(std::move(edit)), m_announces(announces) {}
    // Runs the edit for the first time; false when it changed nothing.
    bool Run(int32_t sender);
    void Undo() override;
    void Redo() override;
    bool IsCurrent() const override { return m_journal.IsAsLeft(); }
    bool MovedIds() const override { return m_journal.Moved(); }

  private:
    void RunEdit(int32_t sender);

    EditFn m_edit;
    bool m_announces;
    EditJournal_C m_journal;
};

// Runs the edit as a new step of the process's history, announced from the sender; the step
// goes on the history when the edit changed anything. Whether it did.
bool RunUndoableEdit(EditUndo_C::EditFn edit, int32_t sender, bool announces = true);
