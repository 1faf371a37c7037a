/*
 * Carries out the removals, moves, splits, merges, drift corrections, renames and restyles of
 * tracks and placemarks. Each edit looks its objects up through the journal by id, changes them
 * through the store or the sport log, and then announces the change. Where a line loses points but
 * stays, the order is fixed: delete the points, compute the levels, refigure the activity,
 * announce. TakenPoints carries state between runs of a move or a removal: the first run writes
 * the ids of the hidden points, later runs read them. The sport log, the photo library and the
 * destinations are optional and are tested for null.
 */
#include "app/map_edits.h"

#include <algorithm>
#include <string>

#include "app/destination_link.h"
#include "app/edit_journal.h"
#include "app/map_edit_events.h"
#include "app/photo_library_link.h"
#include "app/sport_events.h"
#include "app/sport_log_link.h"
#include "store/objects/delete_cascade.h"
#include "store/objects/line.h"
#include "store/objects/poi.h"
#include "store/objects/view_point.h"
#include "store/objects/visual_style.h"
#include "store/objects/waypoint.h"
#include "store/projects/track_line.h"
#include "store/records/object_kinds.h"
#include "store/records/object_records.h"
#include "store/records/object_store.h"

namespace {

// The points from `from` up to `to` (not included) along the chain.
void AppendRun(wivWayPoint_C* from, const wivWayPoint_C* to, std::vector<wivWayPoint_C*>& run) {
    // The limit bounds the number of steps, so the walk ends even when `to` is not met. A null
    // `from` adds nothing.
    uint32_t limit = from ? wivWayPoint_ChainLimit(from) : 0;
    // A null `to` matches no point, so the run then reaches the end of the chain: from B in A, B,
    // C it adds B and C.
    for (wivWayPoint_C* cur = from; cur && cur != to && limit-- > 0;
         cur = wivWayPoint_GetNext(cur, kLevelNone)) {
        run.push_back(cur);
    }
}

// Whether the line still shows more than one point at any level: its first and last always
// show.
bool KeepsALine(const wivLine_C* line) {
    // A single point is both first and last, so equal pointers mean one point and null means none;
    // both answer false.
    const wivWayPoint_C* first = wivLine_GetFirstWayPoint(line);
    const wivWayPoint_C* last = wivLine_GetLastWayPoint(line);
    return first && last && first != last;
}

// The ids stay in the order they were first met, which the recomputing at the end of a removal
// follows.
void AddOnce(std::vector<uint32_t>& ids, uint32_t id) {
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
}

void Forget(std::vector<uint32_t>& ids, uint32_t id) {
    ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
}

// Deletes the line while it exists, with the points and view points it holds but not the
// placemarks they show, and its activity when it has one; the lines hanging from its view
// points go with it, and their activities too.
void RemoveTrack(EditJournal_C& journal, wivLine_C* line, int32_t sender) {
    SportLogLink_A* sportLog = GetSportLogLink();
    std::vector<wivLine_C*> lines{line};
    // The list starts with the line itself, so the loop below treats it like the lines that go
    // with it.
    wivLine_ListDeletedWith(line, lines);
    std::vector<CSportTrack*> activities;
    for (wivLine_C* going : lines) {
        // Points and activities are gathered for all the lines before the first deletion, while
        // they can still be reached.
        journal.KeepPoints(going, true);
        CSportTrack* activity = sportLog ? sportLog->GetSportTrackOfLine(going) : nullptr;
        if (activity) activities.push_back(activity);
    }
    for (CSportTrack* activity : activities) sportLog->DeleteActivity(activity);
    wivLine_Delete(line, false);
    // The activities are announced only once both they and the line have been deleted, so a
    // listener does not meet a half-done removal.
    for (CSportTrack* activity : activities) FireActivityRemoved(activity);
    FireDBModified(sender, kDBModLineRemoved, line);
}

void RemovePlaceMark(EditJournal_C& journal, wivPOI_C* poi, int32_t sender) {
    // The lines hanging from the view points that show it go with them.
    std::vector<wivLine_C*> lines;
    // The lines are reached through the view points, and those go with the placemark, so the list
    // must be complete before DeletePlaceMark runs.
    for (wivObject_C* vp : wivObj_GetStore(poi)->FindViewPointsOf(poi->m_id)) {
        wivObjList hanging;
        wivVP_ListHangingLines(static_cast<wivViewPoint_C*>(vp), hanging);
        while (wivObject_C* line = hanging.RemoveHead()) {
            lines.push_back(static_cast<wivLine_C*>(line));
            wivLine_ListDeletedWith(static_cast<wivLine_C*>(line), lines);
        }
    }
    for (wivLine_C* line : lines) journal.KeepPoints(line, true);
    DeletePlaceMark(poi, sender);
    FireDBModified(sender, kDBModPOIRemoved, poi);
    // The list was only a forecast of what goes: a line not marked deleted afterwards is not
    // announced.
    for (wivLine_C* line : lines)
        if (line->m_deleted) FireDBModified(sender, kDBModLineRemoved, line);
}

// The hidden points the point takes: at its first run those of the level, which are noted
// under the point's id, and at every later run those noted.
std::vector<wivWayPoint_C*> PointsTaken(EditJournal_C& journal, wivWayPoint_C* wp, uint32_t id,
                                        int32_t level, TakenPoints& taken) {
    // The entry itself marks a later run, not its content. A point that hid nothing is noted with
    // an empty list, so a redo takes nothing even if the levels would now hide some neighbours.
    const auto noted = taken.find(id);
    if (noted == taken.end()) {
        std::vector<wivWayPoint_C*> points = HiddenNeighbours(wp, level);
        std::vector<uint32_t>& ids = taken[id];
        for (const wivWayPoint_C* point : points) ids.push_back(point->m_ownId);
        return points;
    }
    std::vector<wivWayPoint_C*> points;
    // The ids are resolved anew at each run, since a pointer from an earlier run may no longer be
    // the point; ids not found are left out.
    for (uint32_t pointId : noted->second) {
        if (auto* point = journal.Find<wivWayPoint_C>(kKindWP, pointId)) points.push_back(point);
    }
    return points;
}

// touched: the ids of the lines that lost points and still stand, in the order met.
void RemoveWayPoint(EditJournal_C& journal, wivWayPoint_C* wp, uint32_t id, int32_t level,
                    TakenPoints& taken, std::vector<uint32_t>& touched, int32_t sender) {
    wivLine_C* line = wivWayPoint_GetLine(wp);
    if (!line) return;
    // The whole list is made before the first deletion, and the point itself goes last, because
    // its neighbours are found by walking from it.
    for (wivWayPoint_C* hidden : PointsTaken(journal, wp, id, level, taken))
        wivWayPoint_Delete(hidden);
    wivWayPoint_Delete(wp);
    // In a track A, b, C with b hidden, removing A takes b too and leaves only C, so the whole
    // track goes.
    if (KeepsALine(line)) {
        AddOnce(touched, line->m_ownId);
    } else {
        RemoveTrack(journal, line, sender);
        // An earlier point of the same removal may have noted this line, which must not be
        // recomputed now.
        Forget(touched, line->m_ownId);
    }
}

}  // namespace

// Joins two runs: from just after the previous shown neighbour up to the point, and from just
// after the point up to the next shown one. In the chain A b c D e G with A, D and G shown, D
// gives b, c and e, while A and G stay.
std::vector<wivWayPoint_C*> HiddenNeighbours(wivWayPoint_C* wp, int32_t level) {
    std::vector<wivWayPoint_C*> hidden;
    wivLine_C* line = wp ? wivWayPoint_GetLine(wp) : nullptr;
    if (!line || level == kLevelNone) return hidden;
    wivWayPoint_C* anchor = wivWayPoint_GetPrev(wp, level);
    // Without a shown neighbour before it, the run starts at the line's first point; when that is
    // the point itself, the run is empty.
    AppendRun(anchor ? wivWayPoint_GetNext(anchor, kLevelNone) : wivLine_GetFirstWayPoint(line), wp,
              hidden);
    AppendRun(wivWayPoint_GetNext(wp, kLevelNone), wivWayPoint_GetNext(wp, level), hidden);
    return hidden;
}

void DeletePlaceMark(wivPOI_C* poi, int32_t sender) {
    if (PhotoLibraryLink_A* library = GetPhotoLibraryLink()) {
        // The list is taken before the loop, so removing photos does not disturb the walk over
        // them.
        const std::vector<std::u16string> photos = library->ListPhotosOfObject(poi);
        for (const std::u16string& path : photos) library->RemovePhoto(path);
        if (!photos.empty()) FirePhotoChange(sender, kPhotosRemoved);
    }
    DestinationLink_A* destinations = GetDestinationLink();
    // The destination gets the first try, and the placemark is deleted directly only when there is
    // no such link or it answers false, so it is not deleted twice.
    if (!destinations || !destinations->DeleteDestinationOf(poi)) wivPOI_Delete(poi);
}

void EditRemoveObjects(EditJournal_C& journal, const std::vector<EditTarget>& targets,
                       int32_t level, TakenPoints& taken, int32_t sender) {
    std::vector<uint32_t> touched;
    // An object is found again just before it goes: removing a track takes its points with it,
    // and a point may take its track when it leaves it with one point.
    for (const auto& [kind, id] : targets) {
        wivObject_C* obj = journal.Find(kind, id);
        if (!obj) continue;
        switch (kind) {
            case kKindPOI:
                RemovePlaceMark(journal, static_cast<wivPOI_C*>(obj), sender);
                break;
            case kKindWP:
                RemoveWayPoint(journal, static_cast<wivWayPoint_C*>(obj), id, level, taken, touched,
                               sender);
                break;
            case kKindLine:
                RemoveTrack(journal, static_cast<wivLine_C*>(obj), sender);
                // Points removed earlier in the same list may have noted this line.
                Forget(touched, obj->m_ownId);
                break;
            default:
                break;
        }
    }
    // The levels once for each line at the end, not after every point.
    for (uint32_t id : touched) {
        // Looked up again because a noted line can still have gone with a later target, for
        // instance by hanging from a view point of a removed placemark; that path does not clear
        // the list.
        auto* line = journal.Find<wivLine_C>(kKindLine, id);
        if (!line) continue;
        wivLine_ComputeLevels(line);
        journal.RefigureActivityOf(line);
        FireDBModified(sender, kDBModWayPointsRemoved, line);
    }
}

void EditMoveObject(EditJournal_C& journal, EditTarget target, const wivGeoPos& pos,
                    const wivPoint* pixel, int32_t level, TakenPoints& taken, int32_t sender) {
    wivObject_C* obj = journal.Find(target.first, target.second);
    if (!obj) return;
    if (target.first == kKindPOI) {
        auto* poi = static_cast<wivPOI_C*>(obj);
        // Without a pixel the stored map position stays as it was, while the geographic one still
        // changes.
        if (pixel) wivObj_SetMapPos(poi, *pixel);
        wivWayPoint_SetGeoPos(poi, pos);
        if (PhotoLibraryLink_A* library = GetPhotoLibraryLink()) {
            const std::vector<std::u16string> photos = library->ListPhotosOfObject(poi);
            // Only the first photo listed follows the placemark; further ones keep their
            // positions.
            if (!photos.empty()) library->SetPosition(photos.front(), pos.lat, pos.lon, pos.alt);
        }
        FireDBModified(sender, kDBModEdited, poi);
        return;
    }
    // Whatever is not a placemark is cast to a track point, so the caller must pass kKindPOI or
    // kKindWP and no other kind.
    auto* wp = static_cast<wivWayPoint_C*>(obj);
    wivLine_C* line = wivWayPoint_GetLine(wp);
    if (!line) return;
    // The hidden points are settled before the move, with the links and levels the user saw, and
    // deleted only after it.
    const std::vector<wivWayPoint_C*> hidden =
        PointsTaken(journal, wp, target.second, level, taken);
    if (pixel) wivObj_SetMapPos(wp, *pixel);
    wivWayPoint_Move(wp, pos);
    for (wivWayPoint_C* point : hidden) wivWayPoint_Delete(point);
    // The levels depend on the line's new shape, so they come after both the move and the
    // deletions.
    wivLine_ComputeLevels(line);
    journal.RefigureActivityOf(line);
    FireDBModified(sender, kDBModWayPointMoved, line);
}

// Each step passes null on when the one before it failed, so a missing point, line, sport log or
// activity and a failed split all end at the one test of `added`, with nothing announced.
void EditSplitTrack(EditJournal_C& journal, uint32_t wayPointId, int32_t sender) {
    auto* wp = journal.Find<wivWayPoint_C>(kKindWP, wayPointId);
    wivLine_C* line = wp ? wivWayPoint_GetLine(wp) : nullptr;
    SportLogLink_A* sportLog = GetSportLogLink();
    CSportTrack* activity = sportLog && line ? sportLog->GetSportTrackOfLine(line) : nullptr;
    CSportTrack* second = activity ? sportLog->SplitActivity(activity, wp) : nullptr;
    wivLine_C* added = second ? sportLog->GetLine(second) : nullptr;
    if (!added) return;
    // No single line is named, as the split concerns two tracks; the selection that follows points
    // to the new one.
    FireDBModified(sender, kDBModEdited, nullptr);
    FireTrackSelect(sender, added);
}

// `merged` must not be null: it is cleared first and stays null on each return of false.
bool EditMergeTracks(EditJournal_C& journal, const std::vector<uint32_t>& lineIds,
                     MergeProgressFn progress, void* user, wivLine_C** merged, int32_t sender) {
    *merged = nullptr;
    SportLogLink_A* sportLog = GetSportLogLink();
    if (!sportLog) return false;
    std::vector<CSportTrack*> activities;
    std::u16string name;
    for (uint32_t id : lineIds) {
        auto* line = journal.Find<wivLine_C>(kKindLine, id);
        CSportTrack* activity = line ? sportLog->GetSportTrackOfLine(line) : nullptr;
        // A track without an activity is not merged and stays.
        if (!activity ||
            std::find(activities.begin(), activities.end(), activity) != activities.end())
            continue;
        // Two ids may lead to the same activity, which is handed to the merge only once.
        activities.push_back(activity);
        journal.KeepPoints(line, false);
        // The first name that is not empty wins, in the order of the ids: "", "Run", "Ride" give
        // "Run".
        if (name.empty()) name = sportLog->GetName(activity);
    }
    // A single activity is still passed on; only an empty list stops here.
    if (activities.empty()) return false;
    CSportTrack* joined = sportLog->MergeActivities(activities, name, progress, user);
    *merged = joined ? sportLog->GetLine(joined) : nullptr;
    if (!*merged) return false;
    FireDBModified(sender, kDBModEdited, nullptr);
    FireTrackSelect(sender, *merged);
    return true;
}

int EditCorrectDrift(EditJournal_C& journal, uint32_t lineId, std::vector<wivPOI_C*>* placemarks,
                     int32_t sender) {
    auto* line = journal.Find<wivLine_C>(kKindLine, lineId);
    if (!line) return 0;
    // The points must be kept before the correction, which may remove them.
    journal.KeepPoints(line, true);
    wivObjList made;
    const int corrected = CorrectDrift(line, &made, true);
    if (!wivLine_GetFirstWayPoint(line)) {
        // Every point was drift: an empty line is no track, and it goes with its activity.
        RemoveTrack(journal, line, sender);
    } else {
        wivLine_ComputeLevels(line);
        journal.RefigureActivityOf(line);
        FireDBModified(sender, kDBModWayPointsRemoved, line);
    }
    // The placemarks are announced even when the caller wants no list of them, and also when the
    // track itself has gone.
    while (wivObject_C* poi = made.RemoveHead()) {
        if (placemarks) placemarks->push_back(static_cast<wivPOI_C*>(poi));
        FireDBModified(sender, kDBModPOIAdded, poi);
    }
    return corrected;
}

void EditTrackName(EditJournal_C& journal, uint32_t lineId, const std::u16string& name,
                   int32_t sender) {
    auto* line = journal.Find<wivLine_C>(kKindLine, lineId);
    // An empty name is refused, so a track's name cannot be cleared this way.
    if (!line || name.empty()) return;
    SportLogLink_A* sportLog = GetSportLogLink();
    CSportTrack* activity = sportLog ? sportLog->GetSportTrackOfLine(line) : nullptr;
    if (activity) {
        // With an activity the name goes to the sport log alone; this function does not set it on
        // the line itself.
        sportLog->SetName(activity, name);
        GetSportEventTrigger().Fire(kAnonymousSender,
                                    SportEvtActivityChange{kDBModEdited, nullptr});
    } else {
        // A track without an activity keeps its new name too.
        wivLine_SetName(line, name.c_str());
    }
    FireDBModified(sender, kDBModEdited, line);
}

void EditTrackStyle(EditJournal_C& journal, uint32_t lineId, const TrackStyleEdit& edit,
                    int32_t sender) {
    auto* line = journal.Find<wivLine_C>(kKindLine, lineId);
    if (!line) return;
    // The style fetched is the line's own, so the new colour and width do not reach other objects.
    wivVStyle_C* style = wivObj_GetOwnVStyle(wivObj_GetStore(line), line);
    if (!style) return;
    // The colour needs a flag because 0, 0, 0 is a valid colour, while a width of 0 can itself
    // mean no change. With hasColor false and width 5 only the width is set.
    if (edit.hasColor) wivVStyle_SetColor(style, edit.red, edit.green, edit.blue, 255);
    if (edit.width) wivVStyle_SetWidth(style, edit.width);
    FireDBModified(sender, kDBModEdited, line);
}
