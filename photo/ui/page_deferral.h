// Whether a pane of the main window's tab pages is on show: a pane whose page is hidden notes
// the work asked of it and catches up once its page is chosen. Without a tab container the pane
// stands alone and always works at once.
#pragma once

#include <functional>

class CTabPageWnds;
class QWidget;

class PageDeferral {
  public:
    explicit PageDeferral(QWidget* pane) : m_pane(pane) {}

    // The container whose page the pane is; onChosen runs each time that page is chosen.
    void SetContainer(CTabPageWnds* container, std::function<void()> onChosen);
    // True when the pane's page is the selected one of its container.
    bool IsActivePage();
    // Whether work asked for now must wait for the page to be chosen.
    bool Defers(bool force) { return !force && m_container && !IsActivePage(); }

  private:
    QWidget* m_pane;
    CTabPageWnds* m_container = nullptr;
    int m_pageIndex = -1;
};
