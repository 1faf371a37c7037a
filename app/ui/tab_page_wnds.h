// CTabPageWnds: the tab page container of the main window's views and pane groups. Besides the
// tabs it keeps, per page, the windows that get the focus when the page is chosen.
#pragma once

#include <QPointer>
#include <QTabWidget>
#include <map>
#include <vector>

class CTabPageWnds : public QTabWidget {
    Q_OBJECT

  public:
    explicit CTabPageWnds(QWidget* parent = nullptr);
    // A container whose tab strip is hidden: its owner shows one page in it.
    static CTabPageWnds* WithoutStrip(QWidget* parent);

    // Lists the window for the page; a window may be listed for several pages. The container
    // does not own it.
    void AddTabWnd(int page, QWidget* window);

  private:
    // The page's own window gets the focus, then every window listed for the page in the
    // order added, the last one keeping it.
    void OnPageChanged(int page);

    std::map<int, std::vector<QPointer<QWidget>>> m_tabWnds;
};
