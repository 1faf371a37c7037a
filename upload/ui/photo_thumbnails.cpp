/*
 * Draws photos as tiles of one size and keeps them in tickable lists for the upload pages.
 * ThumbnailTile makes the picture, AddPhotoItem puts it into a list made by ThumbnailList and
 * stores the photo's pointer in the item, and PhotoOfItem reads it back. The lists do not own the
 * photos, which must outlive the items.
 */
#include "upload/ui/photo_thumbnails.h"

#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <algorithm>

#include "app/resource_ids.h"
#include "app/ui/localized_text.h"
#include "photo/photo.h"
#include "platform/image/qt_image_kit.h"

// The localized text has printf marks, which are turned into the marks QString::arg fills: 3 of 12
// gives "3 / 12 selected". A translation must keep "%d / %d" exactly, spaces included, or the
// counts are not put in.
QString CountText(int part, int all) {
    return LocalizedText(kStrSelectedCount)
        .replace(QStringLiteral("%d / %d"), QStringLiteral("%1 / %2"))
        .arg(part)
        .arg(all);
}

QImage ThumbnailTile(CPhoto* photo) {
    QImage tile(120, 90, QImage::Format_RGB32);
    tile.fill(Qt::white);
    const platform::RasterImage* thumb = photo->GetThumbnail(100);
    // A photo without a thumbnail keeps the plain white tile.
    if (thumb && !thumb->IsEmpty()) {
        const double w = thumb->width, h = thumb->height;
        // The smaller ratio makes both sides fit. A 150 x 100 thumbnail has ratios 0.8 and 0.9, so
        // it becomes 120 x 80 at x 0, y 5; one of 75 x 100 takes 0.9 and becomes 67 x 90 at x 26,
        // y 0.
        const double scale = std::min(120 / w, 90 / h);
        const int dw = static_cast<int>(w * scale), dh = static_cast<int>(h * scale);
        const int x = 120 / w > 90 / h ? static_cast<int>((120 - w * scale) / 2) : 0;
        const int y = 120 / w > 90 / h ? 0 : static_cast<int>((90 - h * scale) / 2);
        QPainter painter(&tile);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(x, y, dw, dh), platform::RasterView(*thumb));
    }
    return tile;
}

QIcon Thumbnail(CPhoto* photo) {
    return QIcon(QPixmap::fromImage(ThumbnailTile(photo)));
}

QListWidget* ThumbnailList(QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setViewMode(QListView::IconMode);
    list->setIconSize(QSize(120, 90));
    list->setResizeMode(QListView::Adjust);
    list->setMovement(QListView::Static);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return list;
}

QListWidgetItem* AddPhotoItem(QListWidget* list, CPhoto* photo) {
    auto* item = new QListWidgetItem(Thumbnail(photo),
                                     QString::fromStdU16String(photo->GetFileName()), list);
    item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(photo)));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // The item is already in the list, so this emits itemChanged, and a page listening to it
    // recounts.
    item->setCheckState(Qt::Checked);
    return item;
}

// Only for items made by AddPhotoItem: the texts page stores CUploadPhotoItem pointers under the
// same role, and those must not be read here.
CPhoto* PhotoOfItem(const QListWidgetItem* item) {
    return static_cast<CPhoto*>(item->data(Qt::UserRole).value<void*>());
}

int TickedCount(const QListWidget* list) {
    int ticked = 0;
    for (int i = 0; i < list->count(); ++i) ticked += list->item(i)->checkState() == Qt::Checked;
    return ticked;
}

void SetAllTicked(QListWidget* list, bool ticked) {
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}
