// CMediaPlayerHtmlCtrl: the media pane's player. It writes one of the three player pages into a
// page file of its kind and shows it, hands what the page reports to its owner, and asks the
// page to go to full screen.
#pragma once

#include <QString>
#include <string>

#include "photo/media_player_page_files.h"
#include "photo/media_player_reports.h"
#include "webmap/ui/web_browser.h"

class CMediaFile;

class CMediaPlayerHtmlCtrl : public CWebBrowser2 {
    Q_OBJECT

  public:
    // The owner takes the page's reports; it may be null.
    explicit CMediaPlayerHtmlCtrl(MediaPlayerOwner_A* owner, QWidget* parent = nullptr);

    // Writes the empty page and shows it; no media file is loaded afterwards.
    void ShowInitPage();
    // Shows the file's page (the other player's for mov and mp4 files), unless the file's page
    // is on display already.
    void ShowMedia(const CMediaFile& media);
    void ShowQuickTimePage(const CMediaFile& media);
    // Asks the page on display to show its player on the whole screen. Only the media page
    // does, and only with a file loaded and playing or paused.
    void SetFullScreen();
    // True when the text was one of the page's reports.
    bool DispatchPageCmd(const QString& text);

    // The full path of the file whose page is on display; empty for none.
    const std::u16string& GetLoadedMediaPath() const { return m_loadedMediaPath; }

  private:
    // Writes the page and shows it. A page that cannot be written shows the empty page
    // instead, and when that cannot be written either, a blank page.
    void LoadPage(MediaPageKind kind, const std::u16string& text);

    MediaPlayerReports m_reports;
    std::u16string m_loadedMediaPath;
};
