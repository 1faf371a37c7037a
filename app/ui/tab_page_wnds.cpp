#include "app/ui/tab_page_wnds.h"

#include <QProxyStyle>
#include <QTabBar>

namespace {

// Tab rows whose tabs are a little narrower than the style makes them: the style's own padding
// around a title is halved, for the tab's width and for where its title is drawn alike, so a
// title is never cut. With every panel page beside the map, a 1024-pixel window then still shows
// both tab rows whole.
class CompactTabStyle : public QProxyStyle {
  public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        const int value = QProxyStyle::pixelMetric(metric, option, widget);
        return metric == PM_TabBarTabHSpace ? value / 2 : value;
    }
};

}  // namespace

CTabPageWnds::CTabPageWnds(QWidget* parent) : QTabWidget(parent) {
    auto* style = new CompactTabStyle;
    style->setParent(tabBar());
    tabBar()->setStyle(style);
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
