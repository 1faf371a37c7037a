// PhotoPagePane: what the photo and media pages of the main window's tab pages have in common.
// While its page is not the selected one a pane only notes that it should reload or show its
// library's current item, and catches up once when its page is chosen (or it gets the focus).
// Without a tab container it always works at once, as it does standing alone.
#pragma once

#include <QWidget>

#include "app/ui/frame_panes.h"
#include "photo/ui/page_deferral.h"

class QHBoxLayout;
class QLayout;

class PhotoPagePane : public QWidget, public FramePane_A {
    Q_OBJECT

  public:
    QWidget* Widget() override { return this; }
    void Reload() override { Reload(false); }

    // The container whose page the pane is, set by the main window once it added the page.
    void SetTabContainer(CTabPageWnds* container);
    // True when the pane's page is the selected one of its container.
    bool IsActivePage() { return m_page.IsActivePage(); }
    // Shows the state of the library, now when forced or on show, else once the page is chosen.
    virtual void Reload(bool force) = 0;

  protected:
    explicit PhotoPagePane(QWidget* parent);

    // Shows the library's current item, with the same deferral as Reload.
    virtual void ShowCurrent(bool force) = 0;
    // Whether a reload or show asked for now must wait for the page to be chosen; it is then
    // noted for that moment.
    bool DefersReload(bool force);
    bool DefersShow(bool force);
    void focusInEvent(QFocusEvent* event) override;

    // The lower part of the list panes: the preview on the left, and on its right the buttons
    // over the property grid, which keeps its width.
    static QHBoxLayout* PreviewBeside(QWidget* preview, QLayout* buttons, QWidget* propGrid);

    bool m_reloadPending = true;
    bool m_showPending = true;

  private:
    // Does what was asked while the page was hidden.
    void OnSetFocus();

    PageDeferral m_page;
};

// What the main window makes a page with: a pane of that class over the library, told which
// container holds its page.
template <typename Pane, typename Library>
FramePaneFactory PhotoPageFactory(Library& library) {
    return [&library](CTabPageWnds* container, QWidget* parent) -> FramePane_A* {
        auto* pane = new Pane(library, parent);
        pane->SetTabContainer(container);
        return pane;
    };
}
