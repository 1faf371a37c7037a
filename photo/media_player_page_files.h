// The files the media player's pages are written to. Each kind of page has five names, numbered
// 0 to 4 and taken in turn, so a page stays on disk while the next four are written:
// "mediaPlayerInit%d.htm" (the empty page), "MediaPlayerTemp%d.htm" (the media page) and
// "QuickTimePlayerTemp%d.htm" (the page for mov and mp4 files); the area map's object info pages
// take "ObjInfoTempFile%d.htm" the same way. Other page windows name their kinds by the stem of
// the file names ("SummaryTableTemp" for "SummaryTableTemp%d.htm"), each numbered on its own.
#pragma once

#include <map>
#include <string>

enum class MediaPageKind { kInit = 0, kMedia = 1, kQuickTime = 2, kObjInfo = 3 };

class MediaPlayerPageFiles {
  public:
    // The program's numbering, shared by every player.
    static MediaPlayerPageFiles& Instance();

    // Writes the text as the kind's next file in the folder (which ends in '/'): FF FE, then
    // the text as UTF-16LE. The path of the file; empty when it could not be written all, so
    // that no older page of that name is shown in its place. The number is used up either way.
    std::u16string Write(MediaPageKind kind, const std::u16string& text,
                         const std::u16string& folder);
    // The same for the kind named by its file names' stem; attempted (may be null) gets the
    // path the page was meant for, written or not (empty without a folder).
    std::u16string Write(const std::u16string& kindName, const std::u16string& text,
                         const std::u16string& folder, std::u16string* attempted = nullptr);

  private:
    std::map<std::u16string, int> m_counters;
};

// The folder the pages go to: the workspace's "db.v2" folder, where the sport log keeps its
// store (the project manager's workspace once the sport log has opened, else "db.v2" inside
// it), made when missing. Ends in '/'; empty without a workspace or when it cannot be made.
std::u16string MediaPlayerPageFolder();
