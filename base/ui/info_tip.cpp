/*
 * Shows a balloon-shaped tip whose pointer touches a screen position. RelayEvent looks up the
 * widget under the cursor and passes its icon and text on to Show, which only starts a delay. When
 * that runs out, timerEvent shapes, places and shows the window, then polls until the cursor
 * leaves the point. Both phases share one timer, so starting either cancels the other.
 */
#include "base/ui/info_tip.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QPainter>
#include <QTimerEvent>

CXInfoTip::CXInfoTip() : QWidget(nullptr) {}

CXInfoTip::~CXInfoTip() {
    i_KillTimer();
}

bool CXInfoTip::Create(QWidget* parent) {
    // The window flags keep the tip a top-level window, placed in screen coordinates, although it
    // has a parent.
    setParent(parent, Qt::ToolTip | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFont(QApplication::font());
    resize(0, 0);
    return true;
}

void CXInfoTip::Show(const QString& text, const QPoint* point) {
    m_point = point ? *point : QCursor::pos();
    m_text = text;
    update();
    // Restarts the delay, so of several quick calls only the last one's balloon appears.
    i_StartTimer(kShowTimer, m_delay);
}

void CXInfoTip::SetIcon(const QPixmap& icon) {
    m_icon = icon;
    if (icon.isNull()) {
        m_iconWidth = m_iconHeight = 0;
        return;
    }
    // Layout works in logical pixels: a 64-pixel icon with a device pixel ratio of 2 counts as 32.
    QSize size = icon.deviceIndependentSize().toSize();
    m_iconWidth = size.width();
    m_iconHeight = size.height();
    if (isVisible()) repaint();
}

void CXInfoTip::AddTool(QWidget* window, const QString& text, const QPixmap& icon) {
    m_tools.insert(window, TipToolInfo{text, icon});
}

void CXInfoTip::RemoveTool(QWidget* window) {
    m_tools.remove(window);
}

void CXInfoTip::RelayEvent(QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseMove: {
            QPoint cursor = QCursor::pos();
            if (cursor != m_point) {
                // Matches only the exact widget under the cursor, so a child of a registered
                // widget needs its own entry.
                auto tool = m_tools.constFind(QApplication::widgetAt(cursor));
                if (tool != m_tools.constEnd()) {
                    m_point = cursor;
                    SetIcon(tool->icon);
                    Show(tool->text, &m_point);
                }
            }
            // After a hit m_point equals the cursor and the tip stays pending; over an
            // unregistered widget they still differ, so it is hidden.
            if (cursor != m_point) i_HideTip();
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            i_HideTip();
            break;
        default:
            break;
    }
}

void CXInfoTip::i_StartTimer(int which, int ms) {
    i_KillTimer();
    m_timerId = startTimer(ms);
    m_timerKind = which;
}

void CXInfoTip::i_KillTimer() {
    if (m_timerId) killTimer(m_timerId);
    m_timerId = 0;
    m_timerKind = 0;
}

void CXInfoTip::i_HideTip() {
    // A balloon still waiting for its delay is dropped too, so it cannot pop up at a point
    // the cursor has already left.
    i_KillTimer();
    hide();
}

// Also stores the body size in m_width and m_height, which timerEvent needs for placement. The
// pointer reaches 15 below the body and overlaps it by 10, so the union is a single outline.
QPainterPath CXInfoTip::i_Balloon() {
    QRect text =
        QFontMetrics(font()).boundingRect(QRect(0, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop, m_text);
    int w = text.width() + 24;
    int h = text.height() + 20;
    if (!m_icon.isNull()) {
        w += m_iconWidth + 5;
        h = std::max(h, m_iconHeight);
    }
    m_width = w;
    m_height = h;
    QPainterPath body;
    body.addRoundedRect(QRectF(0, 0, w, h), 6, 5);
    QPainterPath pointer;
    pointer.addPolygon(
        QPolygonF({QPointF(w - 12, h - 10), QPointF(w - 12, h + 15), QPointF(w - 37, h - 10)}));
    pointer.closeSubpath();
    return body.united(pointer);
}

void CXInfoTip::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_timerId) {
        QWidget::timerEvent(event);
        return;
    }
    if (m_timerKind == kShowTimer) {
        i_KillTimer();
        QPainterPath balloon = i_Balloon();
        // Puts the pointer's tip, at (w - 12, h + 15) in the window, on m_point. With a 100 by 40
        // body and the point (500, 300), the window starts at (412, 245) and the tip lands at 412
        // + 88, 245 + 55.
        setGeometry(m_point.x() - m_width + 12, m_point.y() - (m_height + 25) + 10, m_width,
                    m_height + 25);
        setMask(QRegion(balloon.toFillPolygon().toPolygon()));
        show();
        raise();
        // Qt timers repeat, so this checks the cursor about every 300 ms until i_HideTip stops it.
        i_StartTimer(kWatchTimer, 300);
    } else if (m_timerKind == kWatchTimer) {
        if (QCursor::pos() != m_point) i_HideTip();
    }
}

void CXInfoTip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QPainterPath balloon = i_Balloon();
    painter.setClipPath(balloon);
    painter.fillPath(balloon, palette().color(QPalette::Base));
    // A wide pen clipped to the balloon leaves a border of half its width inside the outline.
    painter.strokePath(balloon, QPen(palette().color(QPalette::Button), 6));
    // Drawn over the wider stroke: the outer 1 pixel gets the text colour, the next 2 keep the
    // button colour.
    painter.strokePath(balloon, QPen(palette().color(QPalette::WindowText), 2));
    painter.setClipping(false);
    QRect textRect = rect().adjusted(12, 10, 0, 0);
    if (!m_icon.isNull()) textRect.translate(m_iconWidth + 5, 0);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignTop, m_text);
    if (!m_icon.isNull()) painter.drawPixmap(QRect(12, 10, m_iconWidth, m_iconHeight), m_icon);
}
