/*
 * Copies the media library into table cells and stores the file's pointer in each, so that a row
 * can be traced back to its file. The pointers are borrowed: the list must be cleared before a
 * listed file is deleted.
 */
#include "photo/ui/media_grid_list_wnd.h"

#include <algorithm>

#include "app/main_wnd_link.h"
#include "app/options_store.h"
#include "app/ui/localized_text.h"
#include "photo/media_file.h"
#include "photo/media_library.h"
#include "photo/media_pane_texts.h"

namespace {

const int kColumnWidths[kMediaColumnCount] = {100, 130, 100, 100, 100};

}  // namespace

CMediaGridListWnd::CMediaGridListWnd(QWidget* parent) : LibraryGridWnd(parent) {}

void CMediaGridListWnd::SetColumnTitles() {
    // Without columns there are no header items to set the text on.
    if (columnCount() == 0) return;
    for (int column = 0; column < kMediaColumnCount; ++column)
        horizontalHeaderItem(column)->setText(LocalizedText(kMediaColumnTitleIds[column]));
}

void CMediaGridListWnd::Clear() {
    // clear() removes the cells and headers but keeps the dimensions, so the counts are set to
    // zero too.
    clear();
    setRowCount(0);
    setColumnCount(0);
}

void CMediaGridListWnd::Fill(MediaLibrary_A& library) {
    CWaitCursor wait;
    Clear();
    setColumnCount(kMediaColumnCount);
    for (int column = 0; column < kMediaColumnCount; ++column) {
        setHorizontalHeaderItem(column,
                                new QTableWidgetItem(LocalizedText(kMediaColumnTitleIds[column])));
    }
    SetColumnWidths(kColumnWidths, kMediaColumnCount);
    const int latLongUnit = Opt_GetLatLongUnit();
    const int count = std::max(0, static_cast<int>(library.GetMediaCount()));
    setRowCount(count);
    int row = 0;
    // The loop stops at whichever ends first: with a count of 5, a list of 3 files ends it at row
    // 3 and a list of 7 at row 5.
    for (CMediaFile* media = library.GetFirstMedia(); media && row < count;
         media = media->GetNext(), ++row) {
        for (int column = 0; column < kMediaColumnCount; ++column) {
            auto* item = new QTableWidgetItem(
                QString::fromStdU16String(MediaGrid_CellText(*media, column, latLongUnit)));
            item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(media)));
            setItem(row, column, item);
        }
    }
    // A library whose list is shorter than its count leaves no rows without a file.
    setRowCount(row);
}

CMediaFile* CMediaGridListWnd::GetRowItem(int row) const {
    // Column 0 stands for the row; a row outside the table has no cell there and gives null.
    const QTableWidgetItem* cell = item(row, 0);
    return cell ? static_cast<CMediaFile*>(cell->data(Qt::UserRole).value<void*>()) : nullptr;
}

int MediaGrid_GetSelectedItems(const CMediaGridListWnd& grid, std::vector<CMediaFile*>& list) {
    return grid.GetSelectedItems(list);
}
