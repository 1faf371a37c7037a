// LibraryGridWnd: what the photo list and the media list have in common. One row an item of the
// library; several rows can be selected, and the current row is the focused one. Letting go of
// a mouse button or a key over the list, and double-clicking it, announces the focused row's
// item on the program bus as the chosen one (library_item_events.h), under the list's own key
// (the list only sends: the key keeps its own events from coming back to it).
//
// View is the Qt table the list is (a view over a model of its own, or a table of cells); Item
// is what a row holds. The two lists the programs have are instantiated in the .cpp file.
#pragma once

#include <cstdint>
#include <vector>

#include "store/projects/event_trigger.h"

class QKeyEvent;
class QMouseEvent;
class QWidget;

template <class View, class Item>
class LibraryGridWnd : public View {
  public:
    ~LibraryGridWnd() override;

    // The row's item; null for a row outside the list.
    virtual Item* GetRowItem(int row) const = 0;
    // The focused row's item; null without one.
    Item* GetFocusedItem() const;
    // Makes the item's row the focused one; null does nothing.
    void SelectItem(const Item* item);
    // Empties the list and appends the item of every selected row, in row order; gives their
    // count, 0 also for a list without rows or columns.
    int GetSelectedItems(std::vector<Item*>& list) const;
    int32_t GetKey() const { return m_key.Get(); }

  protected:
    explicit LibraryGridWnd(QWidget* parent);

    void SetColumnWidths(const int* widths, int count);

    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

  private:
    void FireFocusedItem();

    CEventKey m_key;
};
