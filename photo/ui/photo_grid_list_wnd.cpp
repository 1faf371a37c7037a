/*
 * Puts a PhotoGridModel under the list view and passes filling, clearing and row lookup on to it;
 * a free function hands out the selected photos.
 */
#include "photo/ui/photo_grid_list_wnd.h"

#include "app/main_wnd_link.h"
#include "photo/photo_grid_texts.h"
#include "photo/photo_manager.h"
#include "photo/ui/photo_grid_model.h"

namespace {

const int kColumnWidths[kPhotoColumnCount] = {100, 130, 100, 100, 100, 100};

}  // namespace

CPhotoGridListWnd::CPhotoGridListWnd(QWidget* parent)
    : LibraryGridWnd(parent), m_model(new PhotoGridModel(this)) {
    setModel(m_model);
}

void CPhotoGridListWnd::SetColumnTitles() {
    m_model->ReloadTitles();
}

void CPhotoGridListWnd::Clear() {
    m_model->Clear();
}

void CPhotoGridListWnd::Fill(CPhotoManager& library) {
    CWaitCursor wait;
    m_model->Fill(library.GetPhotos());
    // Set after the model is filled, because before the first fill and after a Clear the model has
    // no columns to size.
    SetColumnWidths(kColumnWidths, kPhotoColumnCount);
}

CPhoto* CPhotoGridListWnd::GetRowItem(int row) const {
    return m_model->PhotoAt(row);
}

int PhotoGrid_GetSelectedItems(const CPhotoGridListWnd& grid, std::vector<CPhoto*>& list) {
    return grid.GetSelectedItems(list);
}
