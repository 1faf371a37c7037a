// What one undoable edit did to the open project and to the sport log, kept so that undo puts
// both back exactly as they were: the journals of both stores (store_journal.h) and the
// activities that stood for lines of the project when the edit began. Every undoable edit of
// the tracker runs under one of these.
//
// Ids stay what they were: undo gives every record its own id back. Only where something outside
// the history took the id of a record the edit deleted does that record come back under a new
// id; the references among the records put back follow it, and Find maps the ids the step knew
// to the ones its objects have now.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "app/sport_log_link.h"
#include "store/records/store_journal.h"

class CSportTrack;
struct wivLine_C;
struct wivObject_C;

class EditJournal_C {
  public:
    // Starts keeping what is done to the open project and to the sport log's store, and
    // forgets what an earlier run of the edit kept.
    void Begin();
    // The edit is about to change or delete the line's points (and with withLogs their logger
    // records): kept as they are now, at the cost of a copy rather than of a read of every row.
    void KeepPoints(const wivLine_C* line, bool withLogs);
    // The line's points changed: its activity's figures are figured again as part of the edit.
    void RefigureActivityOf(wivLine_C* line);
    // Ends the edit. A line the edit deleted takes its activity with it, whichever way it went
    // (a placemark it hung from, a track it belonged to): those activities are returned, for the
    // sport bus to hear of.
    std::vector<CSportTrack*> End();
    // Whether the edit changed a row of the project or of the sport log; an edit that kept
    // records and left them as they were changed nothing.
    bool Changed() const { return m_project.HasChanges() || m_sport.HasChanges(); }
    // Whether the rows of the edit are as the edit (or the last undo) left them: nothing outside
    // the history changed them since.
    bool IsAsLeft() const;
    // Puts the project and the sport log back as they were before the edit. False, with
    // nothing done, when the project is not the one edited.
    bool Undo();
    // Whether the last Undo had to give records other ids.
    bool Moved() const { return m_project.HasMoved(); }

    // The live object of the project that had the id when the step first ran; null when there
    // is none.
    wivObject_C* Find(uint8_t kind, uint32_t id) const;
    template <class Record>
    Record* Find(uint8_t kind, uint32_t id) const {
        return static_cast<Record*>(Find(kind, id));
    }
    // The lines and placemarks the edit made that are live now: those an undo takes away.
    std::vector<wivObject_C*> LiveMadeObjects() const;

  private:
    static uint64_t Key(uint8_t kind, uint32_t id) { return uint64_t{kind} << 32 | id; }
    uint32_t CurrentId(uint8_t kind, uint32_t id) const;
    void FollowMovedIds();
    // The photos of the placemarks put back take their placemarks' positions.
    void FollowPhotos();
    // Binds the activities of the edit's records again, and those whose lines lost them.
    void ReloadActivities(SportLogLink_A& sportLog);

    wivStoreJournal m_project;
    wivStoreJournal m_sport;
    // The activities that stood for lines when the edit began: record id and line id.
    std::vector<std::pair<uint32_t, uint32_t>> m_bound;
    // The names the activities held before the edit.
    std::vector<SportHeldName_S> m_names;
    // The ids the step first knew that its objects no longer have, by Key.
    std::unordered_map<uint64_t, uint32_t> m_ids;
};
