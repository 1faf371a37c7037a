// PropGridWnd: the small read-only grids of the photo and media lists: a caption column on the
// left, one value column, a fixed number of rows, all in view. The captions are string ids, so
// that they follow a change of the UI language while the values stay.
#pragma once

#include <QTableWidget>
#include <cstdint>
#include <string>
#include <vector>

class PropGridWnd : public QTableWidget {
    Q_OBJECT

  public:
    PropGridWnd(std::vector<uint32_t> captionIds, QWidget* parent);

    // Writes the captions again in the UI language.
    void ReloadCaptions();
    QString GetCaption(int row) const;
    QString GetValue(int row) const;

  protected:
    void ClearValues();
    void SetValue(int row, const std::u16string& text);

  private:
    std::vector<uint32_t> m_captionIds;
};
