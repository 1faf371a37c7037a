/*
 * Sets up the status bar's two panes and a label for animation. Pane 0 is QStatusBar's own
 * temporary message; pane 1 is a permanent label, which such messages don't cover. Control ids,
 * written as decimal text, serve as object names.
 */
#include "app/ui/status_bar.h"

#include "app/ui/localized_text.h"

CMyStatusBar::CMyStatusBar(QWidget* parent)
    : QStatusBar(parent), m_location(new QLabel(LocalizedText(kPaneLocationInfo), this)) {
    setObjectName(QString::number(kBarStatus));
    m_location->setObjectName(QString::number(kPaneLocationInfo));
    addPermanentWidget(m_location);
    setMinimumHeight(25);
}

// Other pane numbers, such as the -1 from CommandToIndex, change nothing here and read as empty
// text in PaneText.
void CMyStatusBar::SetPaneText(int pane, const QString& text) {
    if (pane == 0) showMessage(text);
    if (pane == 1) m_location->setText(text);
}

QString CMyStatusBar::PaneText(int pane) const {
    return pane == 0 ? currentMessage() : pane == 1 ? m_location->text() : QString();
}

CExtStatusBarAnimateCtrl::CExtStatusBarAnimateCtrl(QStatusBar* statusBar) : QLabel(statusBar) {
    setObjectName(QString::number(kBarStatusAnimation));
    setAlignment(Qt::AlignCenter);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::TabFocus);
    setGeometry(QRect());
    show();
}
