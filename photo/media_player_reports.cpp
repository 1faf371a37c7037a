/*
 * Passes the reports of a media player page to the owner, through handlers the constructor
 * registers by name and DispatchPageCmd looks up.
 */
#include "photo/media_player_reports.h"

MediaPlayerReports::MediaPlayerReports(MediaPlayerOwner_A* owner) : m_table(u'#') {
    // Tokens count from 0 (cmd, name, size, duration). The handlers keep the bare pointer, so the
    // owner must outlive this object.
    m_table.Add(u"updateMediaInfo", 4, [owner](const PageCommand& report) {
        if (owner) owner->SetMediaInfo(report.GetToken(2), report.GetToken(3));
        return true;
    });
    m_table.Add(u"ntPlayEvent", 0, [owner](const PageCommand&) {
        if (owner) owner->OnPlay();
        return true;
    });
    m_table.Add(u"ntStopEvent", 0, [owner](const PageCommand&) {
        if (owner) owner->OnStop();
        return true;
    });
    m_table.Add(u"ntPauseEvent", 0, [owner](const PageCommand&) {
        if (owner) owner->OnPause();
        return true;
    });
}

bool MediaPlayerReports::DispatchPageCmd(const char16_t* text, int length) const {
    return m_table.Dispatch(text, length, nullptr);
}
