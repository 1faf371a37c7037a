// The reports of the media player page: jsCmd.Call texts made of the token "cmd", a report name
// and its argument, joined by '#'. Runs of '#' count as one, so an empty argument leaves no
// token: "cmd#ntPlayEvent#" has two tokens, and a sound file's "cmd#updateMediaInfo##00:02"
// (no picture size) has three.
#pragma once

#include <string>

#include "webmap/page_command_table.h"

// The pane that owns the player and takes its reports.
class MediaPlayerOwner_A {
  public:
    virtual ~MediaPlayerOwner_A() = default;

    // The picture size ("640 x 480") and the duration ("00:12") of the file the page loaded.
    virtual void SetMediaInfo(const std::u16string& size, const std::u16string& duration) = 0;
    virtual void OnPlay() = 0;
    virtual void OnStop() = 0;
    virtual void OnPause() = 0;
};

class MediaPlayerReports {
  public:
    // Without an owner the reports are still taken, and dropped.
    explicit MediaPlayerReports(MediaPlayerOwner_A* owner);

    // True when the text is a report that was taken: "updateMediaInfo" with exactly four
    // tokens (cmd, the name, the size, the duration), "ntPlayEvent", "ntStopEvent" or
    // "ntPauseEvent" with any count. Anything else, and texts that do not start with the token
    // "cmd", give false.
    bool DispatchPageCmd(const char16_t* text, int length) const;

  private:
    PageCommandTable m_table;
};
