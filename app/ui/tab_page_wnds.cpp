#include "app/ui/tab_page_wnds.h"

#include <QTabBar>
#include <algorithm>

namespace {

// A tab row whose tabs are a little narrower than the style makes them: the title, its icon
// and a small margin on each side. With every panel page beside the map, a 1024-pixel window
// then still shows both tab rows whole.
class CompactTabBar : public QTabBar {
  public:
    using QTabBar::QTabBar;

  protected:
    QSize tabSizeHint(int index) const override {
        QSize size = QTabBar::tabSizeHint(index);
        if (shape() != QTabBar::RoundedNorth && shape() != QTabBar::TriangularNorth) return size;
        int needed = fontMetrics().horizontalAdvance(tabText(index)) + 2 * kMargin;
        if (!tabIcon(index).isNull()) needed += iconSize().width() + kMargin;
        size.setWidth(std::min(size.width(), needed));
        return size;
    }
    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }

  private:
    static constexpr int kMargin = 8;
};

}  // namespace

CTabPageWnds::CTabPageWnds(QWidget* parent) : QTabWidget(parent) {
    setTabBar(new CompactTabBar(this));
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

CTabPageWnds* CTabPageWnds::WithoutStrip(QWidget* parent) {
    auto* container = new CTabPageWnds(parent);
    container->tabBar()->hide();
    container->setDocumentMode(true);
    return container;
}
