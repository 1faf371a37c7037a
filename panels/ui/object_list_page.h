// CObjectListPage: what the POI, route and track list pages of the main window's panel tabs
// share. A page fills itself anew at once while it is shown; while another page of its tab
// container is, it notes that it owes a refill and catches up when its page is chosen or it gets
// the focus. It follows the project, the log, the units and the display time on the program bus,
// and writes its own line to the debug trace when the project or the log changed. It deletes the
// selected objects after asking, through the recorded removal, so that a session replays the
// deletion and it can be undone.
#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

#include "app/photo_events.h"
#include "app/ui/frame_panes.h"
#include "photo/ui/page_deferral.h"
#include "store/projects/program_events.h"

class QLayout;
struct wivLine_C;

class CObjectListPage : public QWidget, public FramePane_A {
    Q_OBJECT

  public:
    ~CObjectListPage() override;

    QWidget* Widget() override { return this; }
    void ReloadTexts() override { SetTexts(); }
    void Reload() override { Refresh(false); }

    // The container whose page the pane is; without one every refill runs at once.
    void SetContainer(CTabPageWnds* container);
    // Fills the page anew now when forced or while its page is shown, else once it is.
    void Refresh(bool force = false);
    bool IsRefreshPending() const { return m_pending; }
    // The page's texts in the UI language.
    virtual void SetTexts() = 0;
    int32_t GetKey() const { return m_events.Get(); }

  protected:
    // kind: the object kind the page lists (its POIs or its lines). traceLine: what the debug
    // trace says when the page heard of a new project or log.
    CObjectListPage(int kind, const char16_t* traceLine, QWidget* parent);

    // What the main window makes the page of the type with: the page made with the arguments
    // (which must outlive the factory) and the parent, then given its container.
    template <class Page, class... Args>
    static FramePaneFactory FactoryOf(Args&... args) {
        return [&args...](CTabPageWnds* container, QWidget* parent) -> FramePane_A* {
            auto* page = new Page(args..., parent);
            page->SetContainer(container);
            return page;
        };
    }

    // Top to bottom: the grid, the label of the property grid, the property grid, the buttons.
    void LayOut(QWidget* grid, QWidget* propLabel, QWidget* propGrid, QLayout* buttons);
    // Asks the question; on Yes tells the panes that nothing is selected, runs beforeRemoval and
    // removes the objects through the recorded removal, which announces each one; the page does
    // not act on those announcements. False when nothing was removed.
    bool RemoveAfterAsking(std::vector<wivObject_C*> objects, const QString& question,
                           const std::function<void()>& beforeRemoval = {});
    // Refreshes; a page of lines then shows the project's first line (a route or a track).
    void RefreshAndShowFirst();
    // Shows the object when it is of the page's kind.
    void ShowIfKind(wivObject_C* object);
    void RefreshAndShow(wivObject_C* object);

    // The refill itself.
    virtual void Fill() = 0;
    // Focuses the object's row and shows it in the property grid.
    virtual void ShowObject(wivObject_C* object) = 0;
    // Lets go of every object the page holds: their project is gone.
    virtual void LetGo() = 0;

    // The program bus's events that the pages answer each in their own way. By default a
    // removal of an object of the page's kind lets go and refills, and an addition or an edit
    // of one refills; the others do nothing.
    virtual void OnDBModified(const EvtDBModified& event);
    virtual void OnLanguageChange(const EvtLanguageChange&) {}
    virtual void OnTrackSelect(const EvtTrackSelect&) {}
    virtual void OnPOIChoose(const EvtPOIChoose&) {}
    virtual void OnPOIChange(const EvtPOIChange&) {}
    virtual void OnRouteChange(const EvtRouteChange&) {}
    virtual void OnPhotoChange(const EvtPhotoChange&) {}

    void focusInEvent(QFocusEvent* event) override;

  private:
    void OnProjectChange(const EvtProjectChange& event);
    void OnProjectClose(const EvtProjectClose& event);
    void OnLogChange(const EvtLogChange& event);
    void OnUnitChange(const EvtUnitChange& event);
    void OnDisplayTimeChange(const EvtDisplayTimeChange& event);

    const int m_kind;
    const char16_t* m_traceLine;
    PageDeferral m_deferral;
    bool m_pending = true;
    // A removal of the page's own is under way.
    bool m_deleting = false;
    CEventListener<&CObjectListPage::OnProjectChange, &CObjectListPage::OnProjectClose,
                   &CObjectListPage::OnLogChange, &CObjectListPage::OnDBModified,
                   &CObjectListPage::OnUnitChange, &CObjectListPage::OnDisplayTimeChange,
                   &CObjectListPage::OnLanguageChange, &CObjectListPage::OnTrackSelect,
                   &CObjectListPage::OnPOIChoose, &CObjectListPage::OnPOIChange,
                   &CObjectListPage::OnRouteChange, &CObjectListPage::OnPhotoChange>
        m_events{this};
};
