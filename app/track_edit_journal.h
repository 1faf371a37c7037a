// What one undoable edit of tracks did to the active project and to the sport log, kept so that
// undo puts both back exactly as they were: the journals of both stores (store_journal.h), the
// activities the edit touched with their lines, and the step references of the objects it
// deleted, which get their objects back with them.
#pragma once

#include <cstdint>
#include <vector>

#include "app/undo_object_ref.h"
#include "store/records/store_journal.h"

class CSportTrack;
struct wivLine_C;

class TrackEditJournal_C {
  public:
    // Starts keeping what is done to the active project and to the sport log's store, and
    // forgets what an earlier run of the edit kept.
    void Begin();
    // The edit is about to change or delete the line's points (and with withLogs their logger
    // records): kept as they are now, at the cost of a copy rather than of a read of every row.
    void KeepPoints(const wivLine_C* line, bool withLogs);
    // The edit takes the activity of the line: undo makes its record an activity of that line
    // again.
    void NoteActivity(CSportTrack* activity, wivLine_C* line);
    // The line, and its points with it, may go in the edit: the references of those that do
    // lose their objects at End, and get them back at Undo.
    void WatchLine(const wivLine_C* line);
    void End();
    bool IsEmpty() const { return m_project.IsEmpty() && m_sport.IsEmpty(); }
    // Puts the project and the sport log back as they were before the edit. False, with
    // nothing done, when the project is not the one edited.
    bool Undo();

  private:
    struct Activity {
        uint32_t recordId;
        UndoRef line;
    };
    struct Watched {
        UndoObjIndex_C* index;
        UndoRef ref;
        uint8_t kind;
        uint32_t id;
        bool lost;
    };

    wivStoreJournal m_project;
    wivStoreJournal m_sport;
    std::vector<Activity> m_activities;
    std::vector<Watched> m_watched;
};
