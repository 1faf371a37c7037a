// Undo steps: what one map edit needs to take itself back and to apply itself again.
#pragma once

#include <cstdint>

class UndoMgr_C;

class UndoObj_V {
  public:
    UndoObj_V() = default;
    // Releases whatever the step holds (copies of objects, lists of points).
    virtual ~UndoObj_V() = default;
    UndoObj_V(const UndoObj_V&) = delete;
    UndoObj_V& operator=(const UndoObj_V&) = delete;

    // Restores the state before the edit.
    virtual void Undo() = 0;
    // Applies the edit again.
    virtual void Redo() = 0;
    // Whether the step may run now: false when something outside the history changed the rows
    // it would put back or run on.
    virtual bool IsCurrent() const { return true; }
    // Whether its last undo had to give objects other ids than they had: the older steps may
    // know them by the ids they had.
    virtual bool MovedIds() const { return false; }

  private:
    friend class UndoMgr_C;
    // The step below this one on the stack it lies on; null on no stack.
    UndoObj_V* m_next = nullptr;
};

// A group of single steps lying directly below it on the same stack, such as the objects that
// one removal took away: undone and redone as one.
class MultiUndoObj_C : public UndoObj_V {
  public:
    // count single steps of the history of manager.
    MultiUndoObj_C(int32_t count, UndoMgr_C& manager);
    // A group in the process's history.
    explicit MultiUndoObj_C(int32_t count);

    void Undo() override;
    void Redo() override;
    int32_t GetCount() const { return m_count; }

  private:
    int32_t m_count;
    UndoMgr_C& m_manager;
};
