/*
 * Brackets an edit of tracks between Begin and End so that Undo can reverse it in two stores at
 * once. Between those calls the edit hands over the points, activities and lines it is about to
 * touch, while the journals of the stores run. End stops the journals and finds out which watched
 * objects are gone. Undo restores the stores first and only then reattaches references and
 * activities, since both are looked up by the ids of the restored records. It empties the journals
 * at the end, so a redo has to start again at Begin.
 */
#include "app/track_edit_journal.h"

#include <utility>

#include "app/project_objects.h"
#include "app/sport_log_link.h"
#include "store/objects/journal_restore.h"
#include "store/objects/line.h"
#include "store/objects/waypoint.h"
#include "store/projects/project_db.h"
#include "store/records/object_kinds.h"
#include "store/records/object_records.h"
#include "store/records/object_store.h"

void TrackEditJournal_C::Begin() {
    m_activities.clear();
    m_watched.clear();
    wivProjectDB* db = ActiveProjectDB();
    SportLogLink_A* sportLog = GetSportLogLink();
    for (auto [journal, store] : {std::pair{&m_project, db ? db->GetStore() : nullptr},
                                  std::pair{&m_sport, sportLog ? sportLog->GetStore() : nullptr}}) {
        // A store that is missing, or whose journal does not start, gets a cleared journal, so
        // that nothing kept by an earlier run is left in it.
        if (!store || !journal->Start(store)) journal->Clear();
    }
}

void TrackEditJournal_C::KeepPoints(const wivLine_C* line, bool withLogs) {
    wivStore* store = wivObj_GetStore(line);
    wivWayPoint_C* wp = wivLine_GetFirstWayPoint(line);
    // The walk ends at the line's last point id or when the chain limit is used up, so a chain
    // that loops or never reaches that id still ends.
    for (uint32_t limit = wp ? wivWayPoint_ChainLimit(wp) : 0; wp && limit-- > 0;
         wp = wivWayPoint_GetNext(wp, kLevelNone)) {
        m_project.Keep(wp);
        const wivObject_C* log =
            withLogs ? wivStore_FindObject(store, kKindGPSLog, wp->fGPSLogID) : nullptr;
        if (log) m_project.Keep(log);
        if (wp->m_id == line->fLstWPID) break;
    }
}

void TrackEditJournal_C::NoteActivity(CSportTrack* activity, wivLine_C* line) {
    SportLogLink_A* sportLog = GetSportLogLink();
    if (!activity || !sportLog) return;
    m_activities.push_back({sportLog->GetActivityRecordId(activity), g_UndoLines.Record(line)});
}

void TrackEditJournal_C::WatchLine(const wivLine_C* line) {
    if (!line) return;
    const uint32_t id = line->m_id;
    if (UndoRef ref = g_UndoLines.Existing(line))
        m_watched.push_back({&g_UndoLines, std::move(ref), kKindLine, id, false});
    // Points are matched by the id of their parent line, and only those the undo index already
    // holds are watched. All start as not lost; End decides.
    for (UndoRef& ref : g_UndoWayPoints.Select([id](const wivObject_C* obj) {
             return static_cast<const wivWayPoint_C*>(obj)->fParentID == id;
         })) {
        const uint32_t wpId = ref->GetId();
        m_watched.push_back({&g_UndoWayPoints, std::move(ref), kKindWP, wpId, false});
    }
}

void TrackEditJournal_C::End() {
    m_project.Stop();
    m_sport.Stop();
    for (Watched& w : m_watched) {
        // An object the index still finds has survived the edit and keeps its reference as it is.
        if (w.index->Find(w.ref.get())) continue;
        // The id may come back for another object; the reference waits for undo.
        w.index->Deleted(w.ref.get());
        w.lost = true;
    }
}

bool TrackEditJournal_C::Undo() {
    if (!m_project.GetStore()) return false;
    SportLogLink_A* sportLog = GetSportLogLink();
    // The activities that stand for records of the edit now let go of them first: a record the
    // edit made leaves memory with the undo.
    std::vector<uint32_t> records;
    m_sport.ForEach([&records](uint8_t kind, uint32_t id, wivStoreJournal::Origin) {
        if (kind == kKindLine) records.push_back(id);
    });
    if (sportLog && !records.empty()) sportLog->LetGoActivities(records);
    wivJournal_Restore(m_project);
    wivJournal_Restore(m_sport);
    for (Watched& w : m_watched) {
        if (!w.lost) continue;
        // The id noted by WatchLine is passed through the journal to get the one the record has
        // after the restore. The journals may therefore be cleared only at the very end.
        w.index->Recreated(w.ref, FindActiveObject(w.kind, m_project.RestoredId(w.kind, w.id)));
        w.lost = false;
    }
    if (sportLog) {
        std::vector<SportActivityRecord_S> back;
        for (const Activity& a : m_activities) {
            // The line is looked up after the loop above has given lost references their objects
            // back; earlier, a deleted line would not be found.
            back.push_back({m_sport.RestoredId(kKindLine, a.recordId),
                            static_cast<wivLine_C*>(g_UndoLines.Find(a.line.get()))});
        }
        sportLog->ReloadActivities(back);
    }
    m_project.Clear();
    m_sport.Clear();
    return true;
}
