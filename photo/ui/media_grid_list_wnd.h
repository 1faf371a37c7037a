// CMediaGridListWnd: the list of the media pane, one row a media file of the library in time
// order, with its name, date and time, and the placemark it is bound to with its coordinates.
// Several rows can be selected; the current row is the focused one. Letting go of a mouse
// button or a key over the list, and double-clicking it, announces the focused row's file on
// the program bus as the chosen media file, under the list's own key (library_grid_wnd.h).
#pragma once

#include <QTableWidget>
#include <cstdint>
#include <vector>

#include "photo/ui/library_grid_wnd.h"

class CMediaFile;
class MediaLibrary_A;

class CMediaGridListWnd : public LibraryGridWnd<QTableWidget, CMediaFile> {
    Q_OBJECT

  public:
    explicit CMediaGridListWnd(QWidget* parent = nullptr);

    // Loads the titles again in the UI language; a list without columns stays without.
    void SetColumnTitles();
    // Removes every row and column.
    void Clear();
    // Lists the library's media files, the coordinates in the unit of the option LatLongUnit.
    void Fill(MediaLibrary_A& library);
    // Makes the file's row the focused one; null does nothing.
    void SelectMedia(const CMediaFile* media) { SelectItem(media); }
    // The focused row's file; null without one.
    CMediaFile* GetFocusedMedia() const { return GetFocusedItem(); }
    CMediaFile* GetRowItem(int row) const override;
};

// Empties the list and appends the file of every selected row, in row order; gives their count.
int MediaGrid_GetSelectedItems(const CMediaGridListWnd& grid, std::vector<CMediaFile*>& list);
