/*
 * Slips a border widget between an existing window and its parent. WrapWindow takes over the
 * window's place and adopts it; from then on resizing refits the child and painting fills only the
 * margin.
 */
#include "webmap/ui/thin_frame.h"

#include <QLayout>
#include <QPainter>

CThinFrame::CThinFrame() {
    setContentsMargins(kBorder, kBorder, kBorder, kBorder);
}

bool CThinFrame::WrapWindow(QWidget* child) {
    if (!child) return false;
    QWidget* parent = child->parentWidget();
    setObjectName(child->objectName());
    const QRect place = child->geometry();
    QLayout* layout = parent ? parent->layout() : nullptr;
    QLayoutItem* slot = layout ? layout->replaceWidget(child, this) : nullptr;
    if (slot) {
        // replaceWidget hands the old layout item over to the caller.
        delete slot;
    } else {
        setParent(parent);
        setGeometry(place);
    }
    // Read before the move, because setParent hides the widget.
    const bool shown = !child->isHidden();
    child->setParent(this);
    m_child = child;
    setFocusProxy(child);
    child->setGeometry(contentsRect());
    child->setVisible(shown);
    setVisible(shown);
    return true;
}

void CThinFrame::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_child) m_child->setGeometry(contentsRect());
}

void CThinFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect band = rect();
    const QRegion around = QRegion(band).subtracted(QRegion(contentsRect()));
    painter.setClipRegion(around);
    painter.fillRect(band, palette().button());
    painter.setPen(palette().dark().color());
    // The one-pixel outline falls a pixel beyond the rectangle's size, hence the -1.
    painter.drawRect(band.adjusted(0, 0, -1, -1));
}
