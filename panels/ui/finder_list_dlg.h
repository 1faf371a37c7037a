// CFinderListDlg: the "Finder List" page of the main window's panel tabs: the open project's
// destinations with their names and positions, written into the device as its finder points,
// with the finder item dialog for the focused one and their removal (through the removeObject
// command). While its page is hidden it only notes that it owes a refresh.
#pragma once

#include <QWidget>
#include <cstdint>

#include "app/ui/frame_panes.h"
#include "photo/ui/page_deferral.h"
#include "store/projects/program_events.h"

class CDestGridListWnd;
class QPushButton;

class CFinderListDlg : public QWidget, public FramePane_A {
    Q_OBJECT

  public:
    static constexpr int kWriteId = 1273;
    static constexpr int kPropertiesId = 1307;
    static constexpr int kRemoveId = 1306;

    explicit CFinderListDlg(QWidget* parent = nullptr);
    ~CFinderListDlg() override;

    // What the main window makes its "Finder List" page with.
    static FramePaneFactory Factory();

    QWidget* Widget() override { return this; }
    void ReloadTexts() override { SetTexts(); }
    void Reload() override { Refresh(false); }
    void Reset() override;

    void SetTabContainer(CTabPageWnds* container);
    void Refresh(bool force);
    void SelectDestination(wivObject_C* poi);
    void UpdateControls();

    void OnWriteToDevice();
    void OnProperties();
    void OnRemove();

    CDestGridListWnd* Grid() const { return m_grid; }
    int32_t SenderKey() const { return m_events.Get(); }

  protected:
    void focusInEvent(QFocusEvent* event) override;

  private:
    void SetTexts();
    void OnProjectChange(const EvtProjectChange&);
    void OnObjectSelect(const EvtObjectSelect& select);
    void OnDBModified(const EvtDBModified& change);
    void OnDestinationReload(const EvtDestinationReload&);

    QPushButton* m_write;
    QPushButton* m_properties;
    QPushButton* m_remove;
    CDestGridListWnd* m_grid;
    PageDeferral m_page;
    bool m_refreshPending = true;
    uint32_t m_current = 0;
    bool m_removing = false;
    bool m_refreshing = false;
    CEventListener<&CFinderListDlg::OnProjectChange, &CFinderListDlg::OnObjectSelect,
                   &CFinderListDlg::OnDBModified, &CFinderListDlg::OnDestinationReload>
        m_events{this};
};
