#include "app/ui/tab_page_wnds.h"

#include <QTabBar>

CTabPageWnds::CTabPageWnds(QWidget* parent) : QTabWidget(parent) {
    // Every tab stays in view with its whole title: the container's smallest width is that of
    // all its tabs, never a row cut short behind scroll arrows.
    tabBar()->setUsesScrollButtons(false);
    tabBar()->setElideMode(Qt::ElideNone);
    connect(this, &QTabWidget::currentChanged, this, &CTabPageWnds::OnPageChanged);
}

void CTabPageWnds::AddTabWnd(int page, QWidget* window) {
    m_tabWnds[page].push_back(window);
}

void CTabPageWnds::OnPageChanged(int page) {
    if (QWidget* own = widget(page)) own->setFocus();
    const auto listed = m_tabWnds.find(page);
    if (listed == m_tabWnds.end()) return;
    for (const QPointer<QWidget>& window : listed->second) {
        if (window) window->setFocus();
    }
}
