// CPhotoGridListWnd: the list of the photo list pane, one row a photo of the library in time
// order, with its name, shot time, the placemark it is bound to with its coordinates, and
// whether the file itself carries a position. Several rows can be selected; the current row is
// the focused one. Letting go of a mouse button or a key over the list, and double-clicking it,
// announces the focused row's photo on the program bus as the chosen photo, under the list's
// own key (library_grid_wnd.h).
#pragma once

#include <QTableView>
#include <cstdint>
#include <vector>

#include "photo/ui/library_grid_wnd.h"

class CPhoto;
class CPhotoManager;
class PhotoGridModel;

class CPhotoGridListWnd : public LibraryGridWnd<QTableView, CPhoto> {
    Q_OBJECT

  public:
    explicit CPhotoGridListWnd(QWidget* parent = nullptr);

    // Loads the titles again in the UI language; a list without columns stays without.
    void SetColumnTitles();
    // Removes every row and column.
    void Clear();
    // Lists the library's photos.
    void Fill(CPhotoManager& library);
    // Makes the photo's row the focused one; null does nothing.
    void SelectPhoto(const CPhoto* photo) { SelectItem(photo); }
    // The focused row's photo; null without one.
    CPhoto* GetFocusedPhoto() const { return GetFocusedItem(); }
    CPhoto* GetRowItem(int row) const override;
    PhotoGridModel* GetModel() const { return m_model; }

  private:
    PhotoGridModel* m_model;
};

// Empties the list and appends the photo of every selected row, in row order; gives their count.
int PhotoGrid_GetSelectedItems(const CPhotoGridListWnd& grid, std::vector<CPhoto*>& list);
