/*
 * Writes a page through the media player's page files and, once it is on disk, sends the browser
 * to it. The one piece of state, m_failureShown, keeps a run of failures down to one message.
 */
#include "sportviews/ui/sport_page_publisher.h"

#include "app/resource_ids.h"
#include "app/sport_log_link.h"
#include "app/ui/localized_text.h"
#include "app/ui/ui_prompts.h"
#include "base/x_message_box_params.h"
#include "photo/media_player_page_files.h"
#include "webmap/ui/web_browser.h"

std::u16string SportPagePublisher::Publish(CWebBrowser2& browser, const std::u16string& kindName,
                                           const std::u16string& text) {
    SportLogLink_A* sportLog = GetSportLogLink();
    // Without a sport log the folder is empty, and the page is still handed to Write.
    const std::u16string folder = sportLog ? sportLog->GetDBFolder() : std::u16string();
    const std::u16string path = MediaPlayerPageFiles::Instance().Write(kindName, text, folder);
    if (path.empty()) {
        if (!m_failureShown) {
            m_failureShown = true;
            const QString file = QString::fromStdU16String(folder + kindName);
            Prompts().Message(browser.window(), LocalizedFormat(kStrFailedCreateFile, file),
                              kXmbOk | kXmbIconExclamation);
        }
        return path;
    }
    // A written page ends the run of failures, so the next one is reported again.
    m_failureShown = false;
    browser.NavigateFile(QString::fromStdU16String(path));
    return path;
}
