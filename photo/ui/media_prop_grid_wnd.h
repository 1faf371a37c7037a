// CMediaPropGridWnd: the media pane's small property grid: the name, date and time of the file
// on display, and the picture size and duration its player page reports.
#pragma once

#include <string>

#include "photo/ui/prop_grid_wnd.h"

class CMediaFile;

class CMediaPropGridWnd : public PropGridWnd {
    Q_OBJECT

  public:
    enum Row { kRowName = 0, kRowDateTime, kRowVideoSize, kRowDuration, kRowCount };

    explicit CMediaPropGridWnd(QWidget* parent = nullptr);

    // Empties the values and forgets the file shown, so that the next one is always shown.
    void Reset();
    // Shows the file's name and date and time; the size and duration stay empty until the
    // player reports them. The file shown already is left as it is, reported values and all.
    // Null resets the grid.
    void ShowMedia(const CMediaFile* media);
    void SetMediaInfo(const std::u16string& size, const std::u16string& duration);

  private:
    std::u16string m_shownPath;
};
