/*
 * Serves a table view from a vector of photo pointers and makes a text only when the view asks for
 * it. Fill and Clear swap the content inside a model reset, so that views drop their old indexes,
 * and PhotoAt is the bounds check that data relies on. The pointers are not owned, so the list has
 * to be cleared or refilled before its photos go.
 */
#include "photo/ui/photo_grid_model.h"

#include <utility>

#include "app/options_store.h"
#include "app/ui/localized_text.h"
#include "photo/photo.h"
#include "photo/photo_grid_texts.h"

void PhotoGridModel::Fill(std::vector<CPhoto*> photos) {
    beginResetModel();
    m_photos = std::move(photos);
    m_hasColumns = true;
    // Kept from the fill on, so a changed unit shows only after the next Fill.
    m_latLongUnit = Opt_GetLatLongUnit();
    endResetModel();
}

void PhotoGridModel::Clear() {
    beginResetModel();
    m_photos.clear();
    m_hasColumns = false;
    endResetModel();
}

void PhotoGridModel::ReloadTitles() {
    // headerData loads the title on each request, so the signal alone renews them.
    if (m_hasColumns) emit headerDataChanged(Qt::Horizontal, 0, kPhotoColumnCount - 1);
}

CPhoto* PhotoGridModel::PhotoAt(int row) const {
    if (row < 0 || row >= static_cast<int>(m_photos.size())) return nullptr;
    return m_photos[row];
}

int PhotoGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_photos.size());
}

int PhotoGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !m_hasColumns ? 0 : kPhotoColumnCount;
}

QVariant PhotoGridModel::data(const QModelIndex& index, int role) const {
    const CPhoto* photo = PhotoAt(index.row());
    if (!photo) return {};
    if (role == Qt::DisplayRole)
        return QString::fromStdU16String(PhotoGrid_CellText(*photo, index.column(), m_latLongUnit));
    if (role == Qt::TextAlignmentRole && index.column() == kPhotoColGeoTagged)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    return {};
}

QVariant PhotoGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= kPhotoColumnCount)
        return {};
    return LocalizedText(kPhotoColumnTitleIds[section]);
}
