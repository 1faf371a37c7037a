// CImgViewer: the preview of the photo library's current photo, scaled to fit with a white
// frame. It has no input of its own: its owners choose the current photo and call Refresh.
#pragma once

#include <QColor>
#include <QWidget>

class CPhotoManager;

class CImgViewer : public QWidget {
    Q_OBJECT

  public:
    explicit CImgViewer(CPhotoManager& library, QWidget* parent = nullptr);
    void Refresh() { update(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    CPhotoManager& m_library;
    QColor m_background;
};
