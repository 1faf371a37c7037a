/*
 * Turns a media file into a player page on disk and points the embedded browser at it. ShowMedia
 * picks the kind of page and builds its text, LoadPage writes and shows it, and ShowInitPage is
 * where a failed write ends. m_loadedMediaPath ties them together: ShowMedia sets it before
 * loading and ShowInitPage empties it.
 */
#include "photo/ui/media_player_html_ctrl.h"

#include <QUrl>

#include "app/resource_ids.h"
#include "app/ui/localized_text.h"
#include "photo/media_file.h"
#include "photo/media_pane_texts.h"
#include "photo/media_player_pages.h"

namespace {

// The key the media page goes to full screen on (kFullScreenKey).
constexpr Qt::Key kFullScreenQtKey = Qt::Key_F11;

std::u16string CannotPlayText() {
    return LocalizedText(kStrCannotPlayMedia).toStdU16String();
}

}  // namespace

CMediaPlayerHtmlCtrl::CMediaPlayerHtmlCtrl(MediaPlayerOwner_A* owner, QWidget* parent)
    : CWebBrowser2(parent), m_reports(owner) {
    EnableFullScreen();
    connect(this, &CWebBrowser2::pageCommand, this,
            [this](const QString& text) { DispatchPageCmd(text); });
}

void CMediaPlayerHtmlCtrl::ShowInitPage() {
    m_loadedMediaPath.clear();
    // Written here and not through LoadPage, which falls back to this method: a failing write
    // would otherwise make the two call each other without end.
    const std::u16string path = MediaPlayerPageFiles::Instance().Write(
        MediaPageKind::kInit, MediaPlayerInitPage(), MediaPlayerPageFolder());
    if (path.empty()) {
        Navigate(QUrl(QStringLiteral("about:blank")));
        return;
    }
    NavigateFile(QString::fromStdU16String(path));
}

void CMediaPlayerHtmlCtrl::ShowMedia(const CMediaFile& media) {
    const std::u16string path = MediaFullPath(media);
    if (path == m_loadedMediaPath) return;
    // Set before the load: a page that cannot be written ends in ShowInitPage, which empties the
    // path again, so the next call for this file tries anew.
    m_loadedMediaPath = path;
    if (media.IsQuickTimeKind()) {
        ShowQuickTimePage(media);
    } else {
        LoadPage(MediaPageKind::kMedia, MediaPlayerPage(path, CannotPlayText()));
    }
}

void CMediaPlayerHtmlCtrl::ShowQuickTimePage(const CMediaFile& media) {
    LoadPage(MediaPageKind::kQuickTime,
             QuickTimePlayerPage(MediaFullPath(media), CannotPlayText()));
}

void CMediaPlayerHtmlCtrl::SetFullScreen() {
    SendPageKey(kFullScreenQtKey);
}

bool CMediaPlayerHtmlCtrl::DispatchPageCmd(const QString& text) {
    return m_reports.DispatchPageCmd(reinterpret_cast<const char16_t*>(text.utf16()),
                                     static_cast<int>(text.size()));
}

void CMediaPlayerHtmlCtrl::LoadPage(MediaPageKind kind, const std::u16string& text) {
    const std::u16string path =
        MediaPlayerPageFiles::Instance().Write(kind, text, MediaPlayerPageFolder());
    if (path.empty()) {
        ShowInitPage();
        return;
    }
    NavigateFile(QString::fromStdU16String(path));
}
