// DestinationPane: what the two destination pages of the main window's panel tabs (the
// "Destinations" and the "Finder List" page) share: the destination grid, the write,
// properties and remove buttons, the current destination kept across refreshes, refreshes
// deferred while the page is hidden, and the events they follow. Removals go through the
// removeObject command, so that a recorded session replays them.
#pragma once

#include <QWidget>
#include <cstdint>

#include "app/ui/frame_panes.h"
#include "app/view_events.h"
#include "photo/ui/page_deferral.h"
#include "store/projects/program_events.h"

class CDestGridListWnd;
class QPushButton;
class wivPOI_C;

class DestinationPane : public QWidget, public FramePane_A {
    Q_OBJECT

  public:
    ~DestinationPane() override;

    QWidget* Widget() override { return this; }
    void ReloadTexts() override { SetTexts(); }
    void Reload() override { Refresh(false); }
    void Reset() override;

    // The container whose page the pane is; without one every refresh runs at once.
    void SetTabContainer(CTabPageWnds* container);
    // Fills the list anew now when forced or on show, else once the page is chosen.
    void Refresh(bool force);
    // Makes the placemark (a destination, or null) the current one and shows it.
    void SelectDestination(wivObject_C* poi);
    virtual void UpdateControls() = 0;

    virtual void OnWriteToDevice() = 0;
    // The page's property dialog for the focused destination.
    void OnProperties();
    void OnRemove();

    CDestGridListWnd* Grid() const { return m_grid; }
    int32_t SenderKey() const { return m_events.Get(); }

  protected:
    // traceLine: what the debug trace says of a project change the page heard.
    DestinationPane(const char16_t* traceLine, QWidget* parent);

    // What the main window makes the page of the type with.
    template <class Pane>
    static FramePaneFactory FactoryOf() {
        return [](CTabPageWnds* container, QWidget* parent) -> FramePane_A* {
            auto* pane = new Pane(parent);
            pane->SetTabContainer(container);
            return pane;
        };
    }

    // Takes the controls both pages have (made by the page, in the order of its own controls)
    // and connects them; then refreshes and sets the texts and the controls' states.
    void Start(QPushButton* write, QPushButton* properties, QPushButton* remove,
               CDestGridListWnd* grid);

    static wivPOI_C* PoiOfId(uint32_t id);

    void focusInEvent(QFocusEvent* event) override;

    virtual void SetTexts() = 0;
    // Runs before a refresh fills the grid.
    virtual void PrepareRefresh() {}
    // Shows what the page shows of the destination beside its row.
    virtual void ShowDestinationInfo(wivObject_C*) {}
    // Stores what the user typed and the page has not stored yet.
    virtual void CommitPending() {}
    virtual void RunPropertyDialog(wivPOI_C* poi) = 0;

    QPushButton* m_write = nullptr;
    QPushButton* m_properties = nullptr;
    QPushButton* m_remove = nullptr;
    CDestGridListWnd* m_grid = nullptr;
    // The destination the page shows, by its placemark's id (0: none).
    uint32_t m_current = 0;
    bool m_refreshing = false;

  private:
    void OnProjectChange(const EvtProjectChange&);
    void OnObjectSelect(const EvtObjectSelect& select);
    void OnDBModified(const EvtDBModified& change);
    void OnDestinationReload(const EvtDestinationReload&);

    const char16_t* m_traceLine;
    PageDeferral m_page;
    bool m_refreshPending = true;
    // A removal of the page's own is under way: the command's announcements refresh nothing.
    bool m_removing = false;
    CEventListener<&DestinationPane::OnProjectChange, &DestinationPane::OnObjectSelect,
                   &DestinationPane::OnDBModified, &DestinationPane::OnDestinationReload>
        m_events{this};
};
