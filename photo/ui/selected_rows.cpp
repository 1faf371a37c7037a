/*
 * Lists the fully selected rows of a view in ascending order; a view without a selection model
 * yields an empty list.
 */
#include "photo/ui/selected_rows.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <algorithm>

std::vector<int> SelectedRows(const QAbstractItemView& view) {
    std::vector<int> rows;
    const QItemSelectionModel* selection = view.selectionModel();
    if (!selection) return rows;
    for (const QModelIndex& index : selection->selectedRows()) rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}
