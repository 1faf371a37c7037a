#include "photo/ui/img_viewer.h"

#include <QPainter>
#include <QPen>

#include "photo/image_fit.h"
#include "photo/photo.h"
#include "photo/photo_manager.h"
#include "platform/image/qt_image_kit.h"

CImgViewer::CImgViewer(CPhotoManager& library, QWidget* parent)
    : QWidget(parent), m_library(library), m_background(palette().color(QPalette::Dark)) {
    // Every pixel is painted, so Qt need not clear the widget first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CImgViewer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const CPhoto* photo = m_library.GetCurPhoto();
    if (!photo) {
        painter.fillRect(rect(), palette().color(QPalette::Window));
        return;
    }
    painter.fillRect(rect(), m_background);
    const platform::RasterImage* image = photo->GetSharedImage();
    if (!image || image->IsEmpty()) return;
    const ImageFit fit = ImageFit::Compute(width(), height(), image->width, image->height);
    if (fit.IsEmpty()) return;
    // The frame is drawn inside its rectangle: the image area grown by the frame's width.
    const QRect area(fit.left, fit.top, fit.width, fit.height);
    const double half = fit.frame / 2.0;
    QPen pen(Qt::white, fit.frame);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.drawRect(QRectF(area).adjusted(-half, -half, half, half));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(area, platform::RasterView(*image));
}
