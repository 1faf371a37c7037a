// The photo list's rows: the library's photos in time order as they were when it was last
// filled. The cell texts are made when a cell is painted, so that a list of thousands of photos
// fills at once and only the rows in view cost anything.
#pragma once

#include <QAbstractTableModel>
#include <vector>

class CPhoto;

class PhotoGridModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    using QAbstractTableModel::QAbstractTableModel;

    // The photos (the library's, in its list order) under the six columns; the coordinates in
    // the unit of the option LatLongUnit as it is now.
    void Fill(std::vector<CPhoto*> photos);
    // No rows and no columns: the photos listed may be gone before the next fill.
    void Clear();
    // Tells the views that the column titles are to be loaded again in the UI language.
    void ReloadTitles();
    // Null for a row outside the list.
    CPhoto* PhotoAt(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    std::vector<CPhoto*> m_photos;
    bool m_hasColumns = false;
    int m_latLongUnit = 0;
};
