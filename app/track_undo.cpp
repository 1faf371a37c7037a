/*
 * Runs and reverses two edits of whole tracks, using one method for the first run and for redo.
 * The steps hold references instead of line pointers, because undo can bring a line back as
 * another object, and they look the lines up afresh at every run. A run collects the lines, opens
 * the edit journal, hands it what may go, makes the change and closes the journal. Undo leaves the
 * restoring to the journal and then announces the result.
 */
#include "app/track_undo.h"

#include <algorithm>
#include <string>

#include "app/map_edit_events.h"
#include "store/objects/delete_cascade.h"
#include "store/records/object_kinds.h"
#include "store/records/object_records.h"

RemoveTrackUndo_C::RemoveTrackUndo_C(wivLine_C* line) : m_line(g_UndoLines.Record(line)) {}

void RemoveTrackUndo_C::Undo() {
    if (!m_edit.Undo()) return;
    FireDBModified(kUndoSender, kDBModLineAdded, g_UndoLines.Find(m_line.get()));
}

void RemoveTrackUndo_C::Remove(int32_t sender) {
    auto* line = static_cast<wivLine_C*>(g_UndoLines.Find(m_line.get()));
    // A line that is already gone ends the step here, before Begin would forget what the journal
    // holds.
    if (!line) return;
    SportLogLink_A* sportLog = GetSportLogLink();
    // The lines hanging from the line's view points go with it, and so do their activities.
    std::vector<wivLine_C*> lines{line};
    wivLine_ListDeletedWith(line, lines);
    std::vector<CSportTrack*> activities;
    m_edit.Begin();
    // Everything is noted while the lines still exist. If two lines go and only the first has an
    // activity, both are kept and watched, NoteActivity ignores the null of the second, and one
    // activity is left to delete.
    for (wivLine_C* going : lines) {
        CSportTrack* activity = sportLog ? sportLog->GetSportTrackOfLine(going) : nullptr;
        m_edit.KeepPoints(going, true);
        m_edit.NoteActivity(activity, going);
        m_edit.WatchLine(going);
        if (activity) activities.push_back(activity);
    }
    // The line goes whether or not the sport log made an activity of it: the step that was
    // recorded says it is removed.
    for (CSportTrack* activity : activities) sportLog->DeleteActivity(activity);
    wivLine_Delete(line, false);
    // End has to follow the deletions, because it compares the watched references with what still
    // exists.
    m_edit.End();
    for (CSportTrack* activity : activities) FireActivityRemoved(activity);
    FireDBModified(sender, kDBModLineRemoved, line);
}

MergeTracksUndo_C::MergeTracksUndo_C(const std::vector<wivLine_C*>& lines) {
    // Null entries are dropped here, so Merge only has to ask whether a reference still finds its
    // line.
    for (wivLine_C* line : lines)
        if (line) m_lines.push_back(g_UndoLines.Record(line));
}

wivLine_C* MergeTracksUndo_C::Merge(SportLogLink_A::ProgressFn progress, void* user) {
    SportLogLink_A* sportLog = GetSportLogLink();
    if (!sportLog) return nullptr;
    std::vector<CSportTrack*> activities;
    std::vector<wivLine_C*> lines;
    std::u16string name;
    for (const UndoRef& ref : m_lines) {
        auto* line = static_cast<wivLine_C*>(g_UndoLines.Find(ref.get()));
        CSportTrack* activity = line ? sportLog->GetSportTrackOfLine(line) : nullptr;
        // A track without an activity is not merged and stays.
        if (!activity ||
            std::find(activities.begin(), activities.end(), activity) != activities.end())
            continue;
        // Both lists grow together, so one index names a line and its activity. Three lines with
        // activities A, A and B leave the first and third line; the first name that is not empty
        // is handed to the merge.
        activities.push_back(activity);
        lines.push_back(line);
        if (name.empty()) name = sportLog->GetName(activity);
    }
    // Nothing has been touched yet and the journal has not been started. A single activity is
    // enough to go on.
    if (activities.empty()) return nullptr;
    m_edit.Begin();
    for (size_t i = 0; i < lines.size(); ++i) {
        m_edit.KeepPoints(lines[i], false);
        m_edit.NoteActivity(activities[i], lines[i]);
        m_edit.WatchLine(lines[i]);
    }
    CSportTrack* joined = sportLog->MergeActivities(activities, name, progress, user);
    wivLine_C* merged = joined ? sportLog->GetLine(joined) : nullptr;
    // The journal is closed before the check below, so that its Undo knows which references the
    // merge has cost their objects.
    m_edit.End();
    // A merge that stopped halfway leaves nothing of itself behind.
    if (!merged && !m_edit.IsEmpty()) m_edit.Undo();
    return merged;
}

void MergeTracksUndo_C::Undo() {
    if (m_edit.Undo()) FireDBModified(kUndoSender, kDBModEdited, nullptr);
}

// Runs without a progress function. The merge may give null, and the edit and the selection are
// announced all the same.
void MergeTracksUndo_C::Redo() {
    wivLine_C* merged = Merge(nullptr, nullptr);
    FireDBModified(kUndoSender, kDBModEdited, nullptr);
    FireTrackSelect(kUndoSender, merged);
}
