// CObjInfoWebDlg: a small browser among the panels beside the track list, with Backward and
// Forward on its tool bar and a Home address from the settings ("InfoHomeUrl"; empty: Home is
// disabled). It shows the pages the user goes to from there; its browser is made the first time
// the page is shown, so a program that never shows it starts no web engine for it.
#pragma once

#include <QUrl>
#include <QWidget>

#include "app/ui/frame_panes.h"
#include "store/projects/program_events.h"

class CHtmlEditCtrl2;
class QAction;
class QToolBar;

class CObjInfoWebDlg : public QWidget, public FramePane_A {
    Q_OBJECT

  public:
    explicit CObjInfoWebDlg(QWidget* parent);
    ~CObjInfoWebDlg() override;

    QWidget* Widget() override { return this; }
    void ReloadTexts() override;

    // The browser, made on first use; it starts at "about:blank".
    CHtmlEditCtrl2* Browser();
    void OnBackward();
    void OnForward();
    // Shows the Home address; nothing when the setting is empty.
    void OnHome();
    QAction* BackwardAction() const { return m_backward; }
    QAction* ForwardAction() const { return m_forward; }
    QAction* HomeAction() const { return m_home; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void UpdateCommands();
    void OnLanguageChange(const EvtLanguageChange&) { ReloadTexts(); }

    QToolBar* m_toolBar;
    QAction* m_backward;
    QAction* m_forward;
    QAction* m_home;
    CHtmlEditCtrl2* m_browser = nullptr;
    CEventListener<&CObjInfoWebDlg::OnLanguageChange> m_events{this};
};
