#include "photo/ui/media_grid_list_wnd.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

#include "app/main_wnd_link.h"
#include "app/options_store.h"
#include "app/photo_events.h"
#include "app/ui/localized_text.h"
#include "photo/media_file.h"
#include "photo/media_library.h"
#include "photo/media_pane_texts.h"
#include "photo/ui/selected_rows.h"

namespace {

const int kColumnWidths[kMediaColumnCount] = {100, 130, 100, 100, 100};

}  // namespace

CMediaGridListWnd::CMediaGridListWnd(QWidget* parent) : QTableWidget(parent) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(false);
}

CMediaGridListWnd::~CMediaGridListWnd() = default;

void CMediaGridListWnd::SetColumnTitles() {
    if (columnCount() == 0) return;
    for (int column = 0; column < kMediaColumnCount; ++column)
        horizontalHeaderItem(column)->setText(LocalizedText(kMediaColumnTitleIds[column]));
}

void CMediaGridListWnd::Clear() {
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
        setColumnWidth(column, kColumnWidths[column]);
    }
    const int latLongUnit = Opt_GetLatLongUnit();
    const int count = std::max(0, static_cast<int>(library.GetMediaCount()));
    setRowCount(count);
    int row = 0;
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

void CMediaGridListWnd::SelectMedia(const CMediaFile* media) {
    if (!media) return;
    for (int row = 0; row < rowCount(); ++row) {
        // The focused row keeps the selection the user is making (Ctrl and Shift clicks).
        if (GetRowMedia(row) == media && currentRow() != row) setCurrentCell(row, 0);
    }
}

CMediaFile* CMediaGridListWnd::GetRowMedia(int row) const {
    const QTableWidgetItem* cell = item(row, 0);
    return cell ? static_cast<CMediaFile*>(cell->data(Qt::UserRole).value<void*>()) : nullptr;
}

CMediaFile* CMediaGridListWnd::GetFocusedMedia() const {
    const QModelIndex focused = currentIndex();
    return focused.isValid() ? GetRowMedia(focused.row()) : nullptr;
}

void CMediaGridListWnd::mouseReleaseEvent(QMouseEvent* event) {
    QTableWidget::mouseReleaseEvent(event);
    FireFocusedMedia();
}

void CMediaGridListWnd::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableWidget::mouseDoubleClickEvent(event);
    FireFocusedMedia();
}

void CMediaGridListWnd::keyReleaseEvent(QKeyEvent* event) {
    QTableWidget::keyReleaseEvent(event);
    if (!event->isAutoRepeat()) FireFocusedMedia();
}

void CMediaGridListWnd::FireFocusedMedia() {
    CMediaFile* media = GetFocusedMedia();
    if (!media) return;
    CEventTrigger::Instance().Fire(m_key.Get(), EvtMediaSelect{media});
}

int MediaGrid_GetSelectedItems(const CMediaGridListWnd& grid, std::vector<CMediaFile*>& list) {
    list.clear();
    if (grid.rowCount() == 0 || grid.columnCount() == 0) return 0;
    for (int row : SelectedRows(grid)) {
        if (CMediaFile* media = grid.GetRowMedia(row)) list.push_back(media);
    }
    return static_cast<int>(list.size());
}
