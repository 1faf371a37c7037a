// CPhotoListWnd: the thumbnail strip of the photo view pane: the library's current photo in the
// middle, framed in blue, and its neighbours in time to the left and right. A click on a
// neighbour chooses that photo; the pane shows it.
#pragma once

#include <QWidget>

#include "photo/thumb_cache.h"

class CPhoto;
class CPhotoManager;

class CPhotoListWnd : public QWidget {
    Q_OBJECT

  public:
    explicit CPhotoListWnd(CPhotoManager& library, QWidget* parent = nullptr);

    // Drops the photo's thumbnail so that the next paint reads it again (after a rotation).
    void RemoveThumbnail(const CPhoto& photo);
    void ClearThumbnails();
    void Refresh() { update(); }
    size_t ThumbnailCount() const { return m_thumbs.Size(); }

  signals:
    // Any click while there is a current photo, before a photo is chosen: the pane stores a
    // comment still being typed for the photo on display.
    void Clicked();
    // A neighbour was clicked.
    void PhotoChosen(CPhoto* photo);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    CPhotoManager& m_library;
    ThumbCache m_thumbs;
};
