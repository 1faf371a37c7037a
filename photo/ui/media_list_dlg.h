// CMediaListDlg: the "Media List" page of the main window's tab pages. The list of the
// project's media files on top; under it the player, which plays the current file, and on its
// right the full-screen and remove buttons over a property grid of the current file.
#pragma once

#include <cstdint>
#include <string>

#include "app/photo_events.h"
#include "photo/media_player_reports.h"
#include "photo/ui/library_page_pane.h"

class CMediaFile;
class CMediaGridListWnd;
class CMediaPlayerHtmlCtrl;
class CMediaPropGridWnd;
class MediaLibrary_A;
class QPushButton;

class CMediaListDlg : public LibraryPagePane<CMediaFile, MediaLibrary_A>,
                      public MediaPlayerOwner_A {
    Q_OBJECT

  public:
    // Lists the library's files and shows its current one in the property grid; the player
    // stays empty until the page is first shown. The library outlives the pane.
    explicit CMediaListDlg(MediaLibrary_A& library, QWidget* parent = nullptr);

    // What the main window makes its "Media List" page with: the pane over the library, told
    // which container holds its page.
    static FramePaneFactory Factory(MediaLibrary_A& library);

    void ReloadTexts() override { SetLocalizedTexts(); }

    // Loads the pane's texts again in the UI language.
    void SetLocalizedTexts();
    // Makes the file the library's current one and shows it; null shows the empty player.
    void ShowMedia(CMediaFile* media, bool force) { ShowItem(media, force); }
    // Full screen is on for a current file other than mov and mp4, remove for any current file.
    void UpdateButtons() override;

    void SetMediaInfo(const std::u16string& size, const std::u16string& duration) override;
    void OnPlay() override {}
    void OnStop() override {}
    void OnPause() override {}

    int32_t GetKey() const { return m_events.Get(); }
    CMediaGridListWnd* GetGrid() const { return m_grid; }
    CMediaPlayerHtmlCtrl* GetPlayer() const { return m_player; }
    CMediaPropGridWnd* GetPropGrid() const { return m_propGrid; }
    QPushButton* GetFullScreenButton() const { return m_fullScreen; }
    QPushButton* GetRemoveButton() const { return m_remove; }

  protected:
    void Fill() override;
    void LetGo() override;
    void Present(CMediaFile* media) override;
    void OnObjectChosen(wivObject_C* object) override;

  private:
    void OnBnClickedFullScreen();
    void OnBnClickedRemove();

    CMediaGridListWnd* m_grid;
    CMediaPlayerHtmlCtrl* m_player;
    CMediaPropGridWnd* m_propGrid;
    QPushButton* m_fullScreen;
    QPushButton* m_remove;
    PageListener m_events;
};
