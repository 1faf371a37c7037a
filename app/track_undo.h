// The undo steps of edits of whole tracks: a removed track, and tracks merged into one. Each
// keeps what its edit did to the project and to the sport log, so that undo gives back the
// lines with every point, view point and link to a placemark, and the activities with every
// value the user gave them, exactly as they were; redo runs the edit again.
#pragma once

#include <cstdint>
#include <vector>

#include "app/sport_log_link.h"
#include "app/track_edit_journal.h"
#include "app/undo_object.h"
#include "app/undo_object_ref.h"
#include "store/projects/event_trigger.h"

struct wivLine_C;

class RemoveTrackUndo_C : public UndoObj_V {
  public:
    explicit RemoveTrackUndo_C(wivLine_C* line);
    void Undo() override;
    void Redo() override { Remove(kUndoSender); }
    // Deletes the line while it exists, with the points and view points it holds but not the
    // placemarks they show, and its activity when it has one; the lines hanging from its view
    // points go with it, and their activities too. Announces it from sender.
    void Remove(int32_t sender);

  private:
    UndoRef m_line;
    TrackEditJournal_C m_edit;
};

class MergeTracksUndo_C : public UndoObj_V {
  public:
    explicit MergeTracksUndo_C(const std::vector<wivLine_C*>& lines);
    // Merges the activities of the lines that have one into one over the earliest of those
    // lines, which takes the others' points; the merged line, null when nothing was merged (the
    // project and the sport log are then as they were).
    wivLine_C* Merge(SportLogLink_A::ProgressFn progress, void* user);
    void Undo() override;
    void Redo() override;

  private:
    std::vector<UndoRef> m_lines;
    TrackEditJournal_C m_edit;
};
