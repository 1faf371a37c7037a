/*
 * Tells whether a pane's tab is selected. The tab's index is searched for until it is found and
 * then kept, so the pages must stay in their places from then on.
 */
#include "photo/ui/page_deferral.h"

#include <utility>

#include "app/ui/tab_page_wnds.h"

void PageDeferral::SetContainer(CTabPageWnds* container, std::function<void()> onChosen) {
    m_container = container;
    m_pageIndex = -1;
    if (!container) return;
    // The pane is the connection's context, so no choice of a page calls back once the pane is
    // destroyed.
    QObject::connect(container, &QTabWidget::currentChanged, m_pane,
                     [this, onChosen = std::move(onChosen)] {
                         if (IsActivePage()) onChosen();
                     });
}

bool PageDeferral::IsActivePage() {
    if (!m_container) return false;
    if (m_pageIndex < 0) {
        // The page is the pane or a window that holds it.
        for (int page = 0; page < m_container->count() && m_pageIndex < 0; ++page) {
            QWidget* window = m_container->widget(page);
            if (window == m_pane || window->isAncestorOf(m_pane)) m_pageIndex = page;
        }
    }
    return m_pageIndex >= 0 && m_container->currentIndex() == m_pageIndex;
}
