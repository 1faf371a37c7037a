/*
 * Records what one edit changes in the project store and the sport log store, so that it can be
 * undone. Begin starts both journals and notes which activity stands for which line; End removes
 * the activities of deleted lines and stops the recording. Undo restores both stores and then
 * brings activities, held names and photos back in line with them. A restored object may get
 * another id, so m_ids leads from the earlier id to the present one, and Find looks objects up
 * through it.
 */
#include "app/edit_journal.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "app/map_edit_events.h"
#include "app/photo_library_link.h"
#include "app/project_objects.h"
#include "store/objects/journal_restore.h"
#include "store/objects/line.h"
#include "store/objects/poi.h"
#include "store/objects/waypoint.h"
#include "store/projects/project_db.h"
#include "store/records/object_kinds.h"
#include "store/records/object_records.h"
#include "store/records/object_store.h"

void EditJournal_C::Begin() {
    m_bound.clear();
    m_names.clear();
    wivProjectDB* db = ActiveProjectDB();
    SportLogLink_A* sportLog = GetSportLogLink();
    for (auto [journal, store] : {std::pair{&m_project, db ? db->GetStore() : nullptr},
                                  std::pair{&m_sport, sportLog ? sportLog->GetStore() : nullptr}}) {
        // A journal that cannot start is cleared, so that Undo does not restore records of an
        // earlier edit.
        if (!store || !journal->Start(store)) journal->Clear();
    }
    if (!sportLog) return;
    // Pairs are kept as ids, not pointers, because RestoredId can translate them after an undo.
    // Activities without a line are left out.
    for (const SportActivityRecord_S& a : sportLog->ListBoundActivities())
        if (a.line) m_bound.emplace_back(a.recordId, a.line->m_ownId);
    m_names = sportLog->ListHeldNames();
}

void EditJournal_C::KeepPoints(const wivLine_C* line, bool withLogs) {
    wivStore* store = wivObj_GetStore(line);
    wivWayPoint_C* wp = wivLine_GetFirstWayPoint(line);
    // ChainLimit bounds the number of steps, so the walk ends even when the chain never reaches
    // the line's last point.
    for (uint32_t limit = wp ? wivWayPoint_ChainLimit(wp) : 0; wp && limit-- > 0;
         wp = wivWayPoint_GetNext(wp, kLevelNone)) {
        m_project.Keep(wp);
        const wivObject_C* log =
            withLogs ? wivStore_FindObject(store, kKindGPSLog, wp->fGPSLogID) : nullptr;
        if (log) m_project.Keep(log);
        // Tested after the point was kept, so the last point is included.
        if (wp->m_id == line->fLstWPID) break;
    }
}

// Does nothing for a null line, without a sport log or when no activity stands for the line.
void EditJournal_C::RefigureActivityOf(wivLine_C* line) {
    SportLogLink_A* sportLog = GetSportLogLink();
    CSportTrack* activity = sportLog && line ? sportLog->GetSportTrackOfLine(line) : nullptr;
    if (activity) sportLog->ComputeStatistics(activity);
}

std::vector<CSportTrack*> EditJournal_C::End() {
    std::vector<CSportTrack*> removed;
    SportLogLink_A* sportLog = GetSportLogLink();
    if (sportLog && m_project.IsRecording()) {
        // The lines the edit deleted: an activity standing for one would stand for nothing.
        std::vector<wivLine_C*> gone;
        m_project.ForEach([&](uint8_t kind, uint32_t id, wivStoreJournal::Origin) {
            if (kind != kKindLine) return;
            auto* line =
                static_cast<wivLine_C*>(wivStore_FindObject(m_project.GetStore(), kind, id));
            if (line && line->m_deleted) gone.push_back(line);
        });
        // The lines were collected first, so no activity is deleted while the journal is being
        // walked. The deletions come before both journals stop, which makes them part of the edit.
        for (wivLine_C* line : gone) {
            if (CSportTrack* activity = sportLog->GetSportTrackOfLine(line)) {
                sportLog->DeleteActivity(activity);
                removed.push_back(activity);
            }
        }
    }
    m_project.Stop();
    m_sport.Stop();
    return removed;
}

bool EditJournal_C::IsAsLeft() const {
    // A journal of a store that is not open (the sport log without one) holds nothing.
    return (m_project.IsEmpty() || m_project.IsAsLeft()) &&
           (m_sport.IsEmpty() || m_sport.IsAsLeft());
}

std::vector<wivObject_C*> EditJournal_C::LiveMadeObjects() const {
    std::vector<wivObject_C*> made;
    wivStore* store = m_project.GetStore();
    if (!store) return made;
    m_project.ForEach([&](uint8_t kind, uint32_t id, wivStoreJournal::Origin origin) {
        // Kept objects existed before the edit; among the rest only lines and placemarks are
        // wanted.
        if (origin == wivStoreJournal::Origin::kKept || (kind != kKindLine && kind != kKindPOI))
            return;
        wivObject_C* obj = wivStore_FindObject(store, kind, id);
        if (obj && !obj->m_deleted) made.push_back(obj);
    });
    return made;
}

bool EditJournal_C::Undo() {
    // Without a project store nothing is touched, not even the sport log.
    if (!m_project.GetStore()) return false;
    SportLogLink_A* sportLog = GetSportLogLink();
    // The activities that stand for records of the edit now let go of them first: a record the
    // edit made leaves memory with the undo.
    std::vector<uint32_t> records;
    // In the sport log's store, records of the line kind are those the activities stand for.
    m_sport.ForEach([&records](uint8_t kind, uint32_t id, wivStoreJournal::Origin) {
        if (kind == kKindLine) records.push_back(id);
    });
    if (sportLog && !records.empty()) sportLog->LetGoActivities(records);
    bool photos = false;
    // Noted before the restore; it decides whether the photo library has to be read again at the
    // end.
    m_project.ForEach([&photos](uint8_t kind, uint32_t, wivStoreJournal::Origin) {
        photos = photos || kind == kKindFileD;
    });
    wivJournal_Restore(m_project);
    wivJournal_Restore(m_sport);
    // Later Find calls with ids from before the undo reach the restored objects only after this
    // step.
    FollowMovedIds();
    if (sportLog) {
        ReloadActivities(*sportLog);
        // The held names are given their restored record ids before the sport log takes them back,
        // and m_names keeps the new ids.
        for (SportHeldName_S& held : m_names)
            held.recordId = m_sport.RestoredId(kKindLine, held.recordId);
        sportLog->HoldNames(m_names);
    }
    FollowPhotos();
    // The photo library lists the photo records of the project in memory.
    if (photos) {
        if (PhotoLibraryLink_A* library = GetPhotoLibraryLink()) {
            library->LoadFromProject();
            // Sent after the library has been reloaded, so that listeners find the restored photos
            // in it.
            FirePhotoChange(kUndoSender, kPhotosAdded);
        }
    }
    return true;
}

// Works from the record ids of before the undo and hands the sport log each restored id with its
// line, or null when Begin noted no line for the record.
void EditJournal_C::ReloadActivities(SportLogLink_A& sportLog) {
    std::unordered_map<uint32_t, uint32_t> lineOf(m_bound.begin(), m_bound.end());
    std::vector<SportActivityRecord_S> back;
    std::unordered_set<uint32_t> seen;
    auto add = [&](uint32_t record) {
        // A sport log without records (id 0) tells its activities apart by their lines alone.
        if (record != 0 && !seen.insert(record).second) return;
        const auto line = lineOf.find(record);
        back.push_back({m_sport.RestoredId(kKindLine, record),
                        line == lineOf.end()
                            ? nullptr
                            : static_cast<wivLine_C*>(FindActiveObject(
                                  kKindLine, m_project.RestoredId(kKindLine, line->second)))});
    };
    m_sport.ForEach([&](uint8_t kind, uint32_t id, wivStoreJournal::Origin) {
        if (kind == kKindLine) add(id);
    });
    // An activity whose record the edit did not write may still have lost its line to it.
    for (const auto& [record, lineId] : m_bound) {
        auto* line = static_cast<wivLine_C*>(
            FindActiveObject(kKindLine, m_project.RestoredId(kKindLine, lineId)));
        CSportTrack* now = line ? sportLog.GetSportTrackOfLine(line) : nullptr;
        // Put back when the line has no activity now or one with a different record; records
        // already added above are dropped by the seen set.
        if (line && (!now || sportLog.GetActivityRecordId(now) != record)) add(record);
    }
    if (!back.empty()) sportLog.ReloadActivities(back);
}

// An id that has not moved has no entry and is returned unchanged.
uint32_t EditJournal_C::CurrentId(uint8_t kind, uint32_t id) const {
    const auto found = m_ids.find(Key(kind, id));
    return found == m_ids.end() ? id : found->second;
}

void EditJournal_C::FollowMovedIds() {
    m_project.ForEachMoved([this](uint8_t kind, uint32_t from, uint32_t to) {
        bool followed = false;
        // Entries keep their first id as the key over repeated undos: after a move from 5 to 9, a
        // move from 9 to 14 turns the entry 5 to 9 into 5 to 14. The kind is compared too, because
        // ids of different kinds can be equal.
        for (auto& [key, id] : m_ids) {
            if (static_cast<uint8_t>(key >> 32) == kind && id == from) {
                id = to;
                followed = true;
            }
        }
        if (!followed) m_ids.emplace(Key(kind, from), to);
    });
}

wivObject_C* EditJournal_C::Find(uint8_t kind, uint32_t id) const {
    return FindActiveObject(kind, CurrentId(kind, id));
}

void EditJournal_C::FollowPhotos() {
    PhotoLibraryLink_A* library = GetPhotoLibraryLink();
    wivStore* store = m_project.GetStore();
    if (!library || !store) return;
    // A placemark moved back takes its photo with it, as the move took it along.
    m_project.ForEach([&](uint8_t kind, uint32_t id, wivStoreJournal::Origin origin) {
        // Only placemarks that existed before the edit can have been moved back by the undo.
        if (kind != kKindPOI || origin != wivStoreJournal::Origin::kKept) return;
        auto* poi = static_cast<wivPOI_C*>(
            wivStore_FindObject(store, kind, m_project.RestoredId(kind, id)));
        if (!poi || poi->m_deleted) return;
        const std::vector<std::u16string> photos = library->ListPhotosOfObject(poi);
        if (photos.empty()) return;
        const wivGeoPos pos = wivPOI_GetGeoPos(poi);
        // Only the first photo listed for the placemark takes over its restored position.
        library->SetPosition(photos.front(), pos.lat, pos.lon, pos.alt);
    });
}
