/*
 * Paints the current photo's thumbnail in the middle of a strip with its neighbours around it, and
 * turns clicks into signals. Painting and clicking both compute ThumbStripLayout from the widget's
 * size and count cells as offsets from the current photo, so a click lands on the photo drawn
 * there. Walk turns such an offset into a photo.
 */
#include "photo/ui/photo_list_wnd.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPen>

#include "photo/photo.h"
#include "photo/photo_manager.h"
#include "photo/thumb_strip_layout.h"
#include "platform/image/qt_image_kit.h"

namespace {

const QColor kCurrentFrame(0, 158, 255);
constexpr int kFrameWidth = 2;

// The photo `steps` links away along next (> 0) or previous (< 0); null past the list's end.
CPhoto* Walk(CPhoto* photo, int steps) {
    // An offset of -2 follows GetPrev twice, 0 gives the photo itself, and a null photo stays
    // null.
    for (; photo && steps > 0; --steps) photo = photo->GetNext();
    for (; photo && steps < 0; ++steps) photo = photo->GetPrev();
    return photo;
}

}  // namespace

CPhotoListWnd::CPhotoListWnd(CPhotoManager& library, QWidget* parent)
    : QWidget(parent), m_library(library) {
    // Qt no longer clears the background before a paint, so both paths through paintEvent must
    // fill the whole rectangle first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CPhotoListWnd::RemoveThumbnail(const CPhoto& photo) {
    // Asks for no repaint, unlike ClearThumbnails; the caller refreshes the strip.
    m_thumbs.Remove(photo);
}

void CPhotoListWnd::ClearThumbnails() {
    m_thumbs.Clear();
    update();
}

void CPhotoListWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    CPhoto* current = m_library.GetCurPhoto();
    if (!current) {
        painter.fillRect(rect(), palette().color(QPalette::Window));
        return;
    }
    painter.fillRect(rect(), Qt::black);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const ThumbStripLayout layout = ThumbStripLayout::Compute(width(), height());
    // Each thumbnail is drawn at its own size, centred in its cell.
    auto draw = [&](CPhoto& photo, int offset) {
        const platform::RasterImage& thumb = m_thumbs.Get(photo, height());
        const int x = layout.CellLeft(offset) + layout.cellWidth / 2 - thumb.width / 2;
        const int y = layout.centreTop + layout.cellHeight / 2 - thumb.height / 2;
        if (offset == 0) {
            QPen pen(kCurrentFrame, kFrameWidth);
            pen.setJoinStyle(Qt::MiterJoin);
            painter.setPen(pen);
            // The pen straddles its line, so the rectangle moves in by half the pen to keep the
            // frame just outside the picture. A thumbnail of 80 by 60 at (100, 10) gives (98, 8)
            // with 84 by 64, then (99, 9) with 82 by 62: the frame covers 98 to 100 on the left
            // and touches the picture without overlapping it.
            const double half = kFrameWidth / 2.0;
            painter.drawRect(QRectF(x - kFrameWidth, y - kFrameWidth, thumb.width + 2 * kFrameWidth,
                                    thumb.height + 2 * kFrameWidth)
                                 .adjusted(half, half, -half, -half));
        }
        if (!thumb.IsEmpty()) painter.drawImage(QPoint(x, y), platform::RasterView(thumb));
    };
    draw(*current, 0);
    for (int i = 1; i <= layout.neighbours; ++i) {
        CPhoto* before = Walk(current, -i);
        CPhoto* after = Walk(current, i);
        // Both ends of the list are passed, so the cells farther out stay black.
        if (!before && !after) break;
        if (before) draw(*before, -i);
        if (after) draw(*after, i);
    }
}

void CPhotoListWnd::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || !m_library.GetCurPhoto()) return;
    emit Clicked();
    // The pane may have changed the library on the click.
    CPhoto* current = m_library.GetCurPhoto();
    if (!current) return;
    const ThumbStripLayout layout = ThumbStripLayout::Compute(width(), height());
    const int offset = layout.CellOffsetAt(static_cast<int>(event->position().x()));
    if (offset == 0) return;
    // A click in an empty cell beyond the list's end walks to null and chooses nothing.
    if (CPhoto* chosen = Walk(current, offset)) emit PhotoChosen(chosen);
}
