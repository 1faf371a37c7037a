// Where a tab row's style draws a tab's title, for the tests that check titles are never cut.
#pragma once

#include <QRect>
#include <QStyle>
#include <QStyleOptionTab>
#include <QTabBar>

namespace testsupport {

// Reaches the tab bar's own description of a tab, which the style draws it from.
struct TabOptions : QTabBar {
    static QStyleOptionTab Of(QTabBar* bar, int index) {
        QStyleOptionTab option;
        (bar->*&TabOptions::initStyleOption)(&option, index);
        return option;
    }
};

// The room the bar's style draws the tab's title in.
inline QRect TabTitleRoom(QTabBar* bar, int index) {
    const QStyleOptionTab option = TabOptions::Of(bar, index);
    return bar->style()->subElementRect(QStyle::SE_TabBarTabText, &option, bar);
}

// Whether the tab's whole title fits the room the style draws it in.
inline bool TabTitleIsWhole(QTabBar* bar, int index) {
    return TabTitleRoom(bar, index).width() >=
           bar->fontMetrics().horizontalAdvance(bar->tabText(index));
}

}  // namespace testsupport
