// CMediaListDlg: the "Media List" page of the main window's tab pages. The list of the
// project's media files on top; under it the player, which plays the current file, and on its
// right the full-screen and remove buttons over a property grid of the current file.
//
// While its page is not the selected one the pane only notes that it should reload or show a
// file, and catches up once when its page is chosen (or it gets the focus). Without a tab
// container it always works at once, as it does standing alone.
#pragma once

#include <QWidget>
#include <cstdint>
#include <string>

#include "app/ui/frame_panes.h"
#include "photo/media_player_reports.h"
#include "photo/ui/page_deferral.h"

class CMediaFile;
class CMediaGridListWnd;
class CMediaPlayerHtmlCtrl;
class CMediaPropGridWnd;
class CTabPageWnds;
class MediaLibrary_A;
class QPushButton;

class CMediaListDlg : public QWidget, public FramePane_A, public MediaPlayerOwner_A {
    Q_OBJECT

  public:
    // Lists the library's files and shows its current one in the property grid; the player
    // stays empty until the page is first shown. The library outlives the pane.
    explicit CMediaListDlg(MediaLibrary_A& library, QWidget* parent = nullptr);
    ~CMediaListDlg() override;

    // What the main window makes its "Media List" page with: the pane over the library, told
    // which container holds its page.
    static FramePaneFactory Factory(MediaLibrary_A& library);

    QWidget* Widget() override { return this; }
    void ReloadTexts() override { SetLocalizedTexts(); }
    void Reload() override { Reload(false); }

    // The container whose page the pane is, set by the main window once it added the page.
    void SetTabContainer(CTabPageWnds* container);
    // Loads the pane's texts again in the UI language.
    void SetLocalizedTexts();
    // Lists the library again and shows its current file (the first one when none is current).
    void Reload(bool force);
    // Makes the file the library's current one and shows it; null shows the empty player.
    void ShowMedia(CMediaFile* media, bool force);
    // True when the pane's page is the selected one of its container.
    bool IsActivePage();
    // Full screen is on for a current file other than mov and mp4, remove for any current file.
    void UpdateButtons();

    void SetMediaInfo(const std::u16string& size, const std::u16string& duration) override;
    void OnPlay() override {}
    void OnStop() override {}
    void OnPause() override {}

    int32_t GetKey() const { return m_key; }
    CMediaGridListWnd* GetGrid() const { return m_grid; }
    CMediaPlayerHtmlCtrl* GetPlayer() const { return m_player; }
    CMediaPropGridWnd* GetPropGrid() const { return m_propGrid; }
    QPushButton* GetFullScreenButton() const { return m_fullScreen; }
    QPushButton* GetRemoveButton() const { return m_remove; }

  protected:
    void focusInEvent(QFocusEvent* event) override;

  private:
    static int32_t OnEventTrigger(int32_t sender, int32_t code, void* payload, void* self);
    void OnBnClickedFullScreen();
    void OnBnClickedRemove();
    // Does what was asked while the page was hidden.
    void OnSetFocus();

    MediaLibrary_A& m_library;
    PageDeferral m_page;
    bool m_reloadPending = true;
    bool m_showPending = true;
    CMediaGridListWnd* m_grid;
    CMediaPlayerHtmlCtrl* m_player;
    CMediaPropGridWnd* m_propGrid;
    QPushButton* m_fullScreen;
    QPushButton* m_remove;
    int32_t m_key;
};
