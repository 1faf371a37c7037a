// CPhotoGridListWnd: the list of the photo list pane, one row a photo of the library in time
// order, with its name, shot time, the placemark it is bound to with its coordinates, and
// whether the file itself carries a position. Several rows can be selected; the current row is
// the focused one. Letting go of a mouse button or a key over the list, and double-clicking it,
// announces the focused row's photo on the program bus as the chosen photo, under the list's
// own key.
#pragma once

#include <QTableView>
#include <cstdint>
#include <vector>

#include "store/projects/event_trigger.h"

class CPhoto;
class CPhotoManager;
class PhotoGridModel;

class CPhotoGridListWnd : public QTableView {
    Q_OBJECT

  public:
    explicit CPhotoGridListWnd(QWidget* parent = nullptr);
    ~CPhotoGridListWnd() override;

    // Loads the titles again in the UI language; a list without columns stays without.
    void SetColumnTitles();
    // Removes every row and column.
    void Clear();
    // Lists the library's photos.
    void Fill(CPhotoManager& library);
    // Makes the photo's row the focused one; null does nothing.
    void SelectPhoto(const CPhoto* photo);
    // The focused row's photo; null without one.
    CPhoto* GetFocusedPhoto() const;
    CPhoto* GetRowPhoto(int row) const;
    int32_t GetKey() const { return m_key.Get(); }
    PhotoGridModel* GetModel() const { return m_model; }

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

  private:
    void FireFocusedPhoto();

    PhotoGridModel* m_model;
    // The list only sends on the bus; its key keeps its own events from coming back to it.
    CEventKey m_key;
};

// Empties the list and appends the photo of every selected row, in row order; gives their count.
int PhotoGrid_GetSelectedItems(const CPhotoGridListWnd& grid, std::vector<CPhoto*>& list);
