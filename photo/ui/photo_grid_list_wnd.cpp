#include "photo/ui/photo_grid_list_wnd.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include "app/main_wnd_link.h"
#include "app/photo_events.h"
#include "photo/photo_grid_texts.h"
#include "photo/photo_manager.h"
#include "photo/ui/photo_grid_model.h"
#include "photo/ui/selected_rows.h"

namespace {

const int kColumnWidths[kPhotoColumnCount] = {100, 130, 100, 100, 100, 100};

}  // namespace

CPhotoGridListWnd::CPhotoGridListWnd(QWidget* parent)
    : QTableView(parent), m_model(new PhotoGridModel(this)) {
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    verticalHeader()->hide();
    // Every row has the same height, so the view need not measure thousands of them.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(false);
}

CPhotoGridListWnd::~CPhotoGridListWnd() = default;

void CPhotoGridListWnd::SetColumnTitles() {
    m_model->ReloadTitles();
}

void CPhotoGridListWnd::Clear() {
    m_model->Clear();
}

void CPhotoGridListWnd::Fill(CPhotoManager& library) {
    CWaitCursor wait;
    m_model->Fill(library.GetPhotos());
    for (int column = 0; column < kPhotoColumnCount; ++column)
        setColumnWidth(column, kColumnWidths[column]);
}

void CPhotoGridListWnd::SelectPhoto(const CPhoto* photo) {
    if (!photo) return;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        // The focused row keeps the selection the user is making (Ctrl and Shift clicks).
        if (m_model->PhotoAt(row) == photo && currentIndex().row() != row) {
            setCurrentIndex(m_model->index(row, 0));
            scrollTo(currentIndex());
        }
    }
}

CPhoto* CPhotoGridListWnd::GetRowPhoto(int row) const {
    return m_model->PhotoAt(row);
}

CPhoto* CPhotoGridListWnd::GetFocusedPhoto() const {
    const QModelIndex focused = currentIndex();
    return focused.isValid() ? GetRowPhoto(focused.row()) : nullptr;
}

void CPhotoGridListWnd::mouseReleaseEvent(QMouseEvent* event) {
    QTableView::mouseReleaseEvent(event);
    FireFocusedPhoto();
}

void CPhotoGridListWnd::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    FireFocusedPhoto();
}

void CPhotoGridListWnd::keyReleaseEvent(QKeyEvent* event) {
    QTableView::keyReleaseEvent(event);
    if (!event->isAutoRepeat()) FireFocusedPhoto();
}

void CPhotoGridListWnd::FireFocusedPhoto() {
    CPhoto* photo = GetFocusedPhoto();
    if (!photo) return;
    CEventTrigger::Instance().Fire(m_key.Get(), EvtPhotoSelect{photo});
}

int PhotoGrid_GetSelectedItems(const CPhotoGridListWnd& grid, std::vector<CPhoto*>& list) {
    list.clear();
    const PhotoGridModel* model = grid.GetModel();
    if (model->rowCount() == 0 || model->columnCount() == 0) return 0;
    for (int row : SelectedRows(grid)) {
        if (CPhoto* photo = grid.GetRowPhoto(row)) list.push_back(photo);
    }
    return static_cast<int>(list.size());
}
