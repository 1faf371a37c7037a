/*
 * Gives a push button the look of a hyperlink through a style sheet and a cursor; clicks arrive
 * through the usual QPushButton signals.
 */
#include "planner/ui/hyperlink_button.h"

CXWHyperLinkButton::CXWHyperLinkButton(QWidget* parent) : QPushButton(parent) {
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(
        QStringLiteral("QPushButton { color: rgb(0, 0, 255); background-color: rgb(255, 255, 255);"
                       " border: none; text-align: left; padding: 1px 2px; }"
                       "QPushButton:hover { text-decoration: underline; }"));
}
