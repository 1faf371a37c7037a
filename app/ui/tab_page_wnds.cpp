#include "app/ui/tab_page_wnds.h"

CTabPageWnds::CTabPageWnds(QWidget* parent) : QTabWidget(parent) {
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
