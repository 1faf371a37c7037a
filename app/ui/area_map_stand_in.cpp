/*
 * Draws one picture, scaled, from the top left corner of its view. The picture, the view rectangle
 * and the scale are kept as state; changing them asks for a repaint, and paintEvent puts them
 * together. Loading a picture leaves the scale alone, so FitToWindow has to be called afterwards
 * to fit it.
 */
#include "app/ui/area_map_stand_in.h"

#include <QPainter>
#include <algorithm>

namespace {

// The blank ground of the global map.
constexpr QSize kBlankSize(1024, 768);

}  // namespace

CAreaMapStandIn::CAreaMapStandIn(QWidget* parent) : QWidget(parent) {}

// The view rectangle is not reset and holds for the next map too.
void CAreaMapStandIn::Reset() {
    m_map = nullptr;
    m_image = QImage();
    m_scale = 1.0;
    m_addPoi = false;
    m_areaZoom = false;
    update();
}

bool CAreaMapStandIn::LoadMapImage(const std::u16string& path) {
    // A failed load has already replaced the old picture with a null one, so the window then
    // paints nothing.
    m_image = QImage(QString::fromStdU16String(path));
    update();
    return !m_image.isNull();
}

void CAreaMapStandIn::CreateBlankImage() {
    m_image = QImage(kBlankSize, QImage::Format_RGB32);
    m_image.fill(Qt::white);
    update();
}

void CAreaMapStandIn::SetViewRect(const QRect* rect) {
    m_viewRect = rect ? *rect : QRect();
    update();
}

void CAreaMapStandIn::FitToWindow() {
    if (m_image.isNull()) return;
    const QRect view = ViewRect();
    // The smaller ratio lets the whole picture fit: 1024 by 768 in a view of 512 by 576 gives 0.5
    // and 0.75, so 0.5 is taken.
    m_scale =
        std::min(double(view.width()) / m_image.width(), double(view.height()) / m_image.height());
    // A view without width or height would give 0, which ZoomIn could never double into anything
    // visible.
    if (m_scale <= 0) m_scale = 1.0;
    update();
}

void CAreaMapStandIn::ZoomIn() {
    m_scale *= 2;
    update();
}

QRect CAreaMapStandIn::ViewRect() const {
    return m_viewRect.isValid() ? m_viewRect : rect();
}

void CAreaMapStandIn::paintEvent(QPaintEvent*) {
    if (m_image.isNull()) return;
    QPainter painter(this);
    const QRect view = ViewRect();
    painter.setClipRect(view);
    painter.drawImage(QRectF(view.topLeft(), m_image.size() * m_scale), m_image);
}
