// The photo thumbnails of the upload wizards' pages: each photo fitted into 120 x 90 on white,
// in lists of such pictures with their file names, and the "n / m selected" count under them.
#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

class CPhoto;
class QListWidget;
class QListWidgetItem;
class QWidget;

// The photo's thumbnail (100 pixels high) scaled to fit 120 x 90, centred on white.
QImage ThumbnailTile(CPhoto* photo);
QIcon Thumbnail(CPhoto* photo);
// A list of thumbnails with their names, several of them selectable at once.
QListWidget* ThumbnailList(QWidget* parent);
// "%d / %d selected" with the two counts.
QString CountText(int part, int all);

// Appends a ticked item of the photo: its thumbnail and file name; the item holds the photo.
QListWidgetItem* AddPhotoItem(QListWidget* list, CPhoto* photo);
CPhoto* PhotoOfItem(const QListWidgetItem* item);
// How many items are ticked.
int TickedCount(const QListWidget* list);
// Ticks or unticks every item.
void SetAllTicked(QListWidget* list, bool ticked);
