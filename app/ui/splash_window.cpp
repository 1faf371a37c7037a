/*
 * Shows a borderless picture centred on a screen while the program starts. Because start-up may
 * not return to the event loop, the constructor, the destructor and SetText each force their
 * change onto the screen instead of waiting for a later paint.
 */
#include "app/ui/splash_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QScreen>

#include "app/program_resources.h"

CInitSplashScreenWnd::CInitSplashScreenWnd(QWidget* parent, uint32_t bitmapId)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint),
      m_bitmap(QString::fromStdString(BitmapResourcePath(bitmapId))) {
    // Without a bitmap the window is never shown; SetText then still stores the text but skips the
    // repaint.
    if (m_bitmap.isNull()) return;
    setWindowTitle(QStringLiteral("initizlizing ..."));
    // Qt no longer clears the background before painting, which works because the window is fixed
    // to the picture's size and paintEvent draws the picture first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::WaitCursor);
    setFixedSize(m_bitmap.size());
    QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        QRect frame(QPoint(), m_bitmap.size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    show();
    // Painted now: start-up goes on without serving events for a while.
    QCoreApplication::processEvents();
}

CInitSplashScreenWnd::~CInitSplashScreenWnd() {
    hide();
    QCoreApplication::processEvents();
}

void CInitSplashScreenWnd::SetText(const char16_t* text) {
    const QString newText = text ? QString::fromUtf16(text) : QString();
    if (newText == m_text) return;
    m_text = newText;
    // repaint() paints before it returns, whereas update() would only queue the paint for the
    // event loop.
    if (isVisible()) repaint();
}

void CInitSplashScreenWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_bitmap);
    if (m_text.isEmpty()) return;
    // One line in the band from 76 to 12 pixels above the bottom, 16 pixels in from the sides.
    const QRect band(16, height() - 76, width() - 32, 64);
    painter.setFont(QApplication::font());
    painter.setPen(Qt::black);
    // A line too long for the band ends in an ellipsis: a 400-pixel-wide window leaves 368 pixels
    // for the text.
    const QString line = painter.fontMetrics().elidedText(m_text, Qt::ElideRight, band.width());
    painter.drawText(band, Qt::AlignCenter | Qt::TextSingleLine, line);
}

void CInitSplashScreenWnd::closeEvent(QCloseEvent* event) {
    event->ignore();
}
