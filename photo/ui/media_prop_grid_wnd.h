// CMediaPropGridWnd: the media pane's small property grid: the name, date and time of the file
// on display, and the picture size and duration its player page reports.
#pragma once

#include <QTableWidget>
#include <string>

class CMediaFile;

class CMediaPropGridWnd : public QTableWidget {
    Q_OBJECT

  public:
    enum Row { kRowName = 0, kRowDateTime, kRowVideoSize, kRowDuration, kRowCount };

    explicit CMediaPropGridWnd(QWidget* parent = nullptr);

    // Empties the values and forgets the file shown, so that the next one is always shown.
    void Reset();
    // Loads the row titles again in the UI language.
    void SetRowTitles();
    // Shows the file's name and date and time; the size and duration stay empty until the
    // player reports them. The file shown already is left as it is, reported values and all.
    // Null resets the grid.
    void ShowMedia(const CMediaFile* media);
    void SetMediaInfo(const std::u16string& size, const std::u16string& duration);
    QString GetValue(int row) const;

  private:
    void SetValue(int row, const std::u16string& text);

    std::u16string m_shownPath;
};
