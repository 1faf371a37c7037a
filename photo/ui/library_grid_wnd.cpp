/*
 * Sets up a row-selecting, read-only table and reports the user's choice from it. Mouse and key
 * handlers let the Qt view process the event first, then look up the current row's item through
 * GetRowItem, which the derived list supplies, and fire it on the bus. SelectItem works the other
 * way: it moves the focus to a given item and fires nothing itself.
 */
#include "photo/ui/library_grid_wnd.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTableView>
#include <QTableWidget>

#include "photo/media_file.h"
#include "photo/photo.h"
#include "photo/ui/library_item_events.h"
#include "photo/ui/selected_rows.h"

template <class View, class Item>
LibraryGridWnd<View, Item>::LibraryGridWnd(QWidget* parent) : View(parent) {
    this->setSelectionBehavior(QAbstractItemView::SelectRows);
    this->setSelectionMode(QAbstractItemView::ExtendedSelection);
    this->setEditTriggers(QAbstractItemView::NoEditTriggers);
    this->setWordWrap(false);
    QHeaderView* rows = this->verticalHeader();
    rows->hide();
    // Every row has the same height, so the view need not measure thousands of them.
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(this->fontMetrics().height() + 6);
    this->horizontalHeader()->setHighlightSections(false);
}

template <class View, class Item>
LibraryGridWnd<View, Item>::~LibraryGridWnd() = default;

template <class View, class Item>
Item* LibraryGridWnd<View, Item>::GetFocusedItem() const {
    // The current index is invalid while no cell has the focus, for example in an empty list.
    const QModelIndex focused = this->currentIndex();
    return focused.isValid() ? GetRowItem(focused.row()) : nullptr;
}

template <class View, class Item>
void LibraryGridWnd<View, Item>::SelectItem(const Item* item) {
    if (!item) return;
    const QAbstractItemModel* rows = this->model();
    for (int row = 0; row < rows->rowCount(); ++row) {
        // The focused row keeps the selection the user is making (Ctrl and Shift clicks).
        if (GetRowItem(row) == item && this->currentIndex().row() != row) {
            // Making another row current normally replaces the selection too, hence the check
            // above.
            this->setCurrentIndex(rows->index(row, 0));
            this->scrollTo(this->currentIndex());
        }
    }
}

template <class View, class Item>
int LibraryGridWnd<View, Item>::GetSelectedItems(std::vector<Item*>& list) const {
    list.clear();
    const QAbstractItemModel* rows = this->model();
    if (rows->rowCount() == 0 || rows->columnCount() == 0) return 0;
    for (int row : SelectedRows(*this)) {
        // A row without an item is skipped, so the count can be lower than the number of selected
        // rows.
        if (Item* item = GetRowItem(row)) list.push_back(item);
    }
    return static_cast<int>(list.size());
}

template <class View, class Item>
void LibraryGridWnd<View, Item>::SetColumnWidths(const int* widths, int count) {
    for (int column = 0; column < count; ++column) this->setColumnWidth(column, widths[column]);
}

template <class View, class Item>
void LibraryGridWnd<View, Item>::mouseReleaseEvent(QMouseEvent* event) {
    // The base class handles the event first, so the item fired matches the row and selection it
    // leaves behind.
    View::mouseReleaseEvent(event);
    FireFocusedItem();
}

template <class View, class Item>
void LibraryGridWnd<View, Item>::mouseDoubleClickEvent(QMouseEvent* event) {
    View::mouseDoubleClickEvent(event);
    FireFocusedItem();
}

template <class View, class Item>
void LibraryGridWnd<View, Item>::keyReleaseEvent(QKeyEvent* event) {
    View::keyReleaseEvent(event);
    // A held key sends repeated releases; skipping them announces one item when the key is really
    // let go, not one for each row passed.
    if (!event->isAutoRepeat()) FireFocusedItem();
}

template <class View, class Item>
void LibraryGridWnd<View, Item>::FireFocusedItem() {
    Item* item = GetFocusedItem();
    if (!item) return;
    CEventTrigger::Instance().Fire(m_key.Get(), typename LibraryItemEvents<Item>::Chosen{item});
}

// The photo list, a view over its model; the media list, a table of cells.
template class LibraryGridWnd<QTableView, CPhoto>;
template class LibraryGridWnd<QTableWidget, CMediaFile>;
