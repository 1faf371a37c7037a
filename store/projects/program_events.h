// The program bus's event codes, and the events that carry the store's own records and values.
// The photo library's events are declared with the shell's link to it (app/photo_events.h), the
// lists' and the maps' in app/view_events.h, the planner's in planner/planner_events.h.
#pragma once

#include <cstdint>

#include "store/projects/event_trigger.h"

struct wivObject_C;
struct wivWayPoint_C;

// Event codes of the program bus. Listeners that write the codes they handle to the debug trace
// name them without the prefix, as ">>CEventTrigger::ProjectChange => ...".
enum EventCode : int32_t {
    kEvtProjectChange = 0,
    kEvtProjectClose = 1,
    kEvtLogChange = 2,
    kEvtPhotoChange = 4,  // app/photo_events.h
    kEvtPhotoSelect = 5,  // app/photo_events.h
    kEvtMediaChange = 6,  // app/photo_events.h
    kEvtMediaSelect = 7,  // app/photo_events.h
    kEvtObjectSelect = 8,
    kEvtTrackSelect = 9,
    kEvtTrackPointSelect = 10,
    kEvtDBModified = 12,
    kEvtUnitChange = 13,
    kEvtPositionChange = 14,
    kEvtLanguageChange = 16,
    kEvtDisplayTimeChange = 17,
    kEvtPhotoShow = 18,              // app/photo_events.h
    kEvtDestinationFileImport = 19,  // app/view_events.h
    kEvtDestinationReload = 20,      // app/view_events.h
    kEvtZoomTo = 21,                 // app/view_events.h
    kEvtActivePlanChange = 22,       // planner/planner_events.h
    kEvtTrackDisplayToggle = 23,     // app/view_events.h
    kEvtPOIChoose = 25,              // app/view_events.h
    kEvtPOIChange = 26,              // app/view_events.h
    kEvtRouteChange = 27,            // app/view_events.h
    kEvtUndoChange = 28,             // app/undo_manager.h
    kEvtRoutingChange = 29,          // planner/planner_events.h
    kEvtTrackColouringChange = 30,   // app/view_events.h
};

// A project was created, opened, deleted, renamed, saved under a new name or exported; listeners
// rebuild everything.
struct EvtProjectChange {
    static constexpr int32_t kCode = kEvtProjectChange;
};

// The active project was closed and its working copy deleted.
struct EvtProjectClose {
    static constexpr int32_t kCode = kEvtProjectClose;
};

// Tracks and points of interest were read into the project. The log readers send it as it is;
// with fitMap the project document also fits its map to the data and shows it.
struct EvtLogChange {
    static constexpr int32_t kCode = kEvtLogChange;
    bool fitMap = false;
};

// An object was selected (or let go of): a point of interest (EvtObjectSelect) or a line
// (EvtTrackSelect).
template <int32_t code>
struct EvtSelectOf {
    static constexpr int32_t kCode = code;
    wivObject_C* object;
    bool selected;
};
using EvtObjectSelect = EvtSelectOf<kEvtObjectSelect>;
using EvtTrackSelect = EvtSelectOf<kEvtTrackSelect>;

// A track point became current (chart cursor, playback).
struct EvtTrackPointSelect {
    static constexpr int32_t kCode = kEvtTrackPointSelect;
    wivWayPoint_C* wayPoint;
};

// What changed in the store, and the object of EvtDBModified it names.
enum DBModifiedOp : int32_t {
    kDBModEdited = 0,             // the edited object, or null when many or all changed
    kDBModLineAdded = 1,          // the line
    kDBModLineRemoved = 2,        // the line
    kDBModPOIAdded = 3,           // the point
    kDBModPOIRemoved = 4,         // null; the point's id in deletedId
    kDBModWayPointsRemoved = 5,   // the line
    kDBModWayPointMoved = 6,      // the line
    kDBModPhotoTimesShifted = 7,  // null
};

struct EvtDBModified {
    static constexpr int32_t kCode = kEvtDBModified;
    DBModifiedOp operation;
    wivObject_C* object;
    // kDBModPOIRemoved: the placemark is gone by the time the event is fired, only its id is left.
    uint32_t deletedId = 0;
};

// The unit options changed: the distance unit now set.
struct EvtUnitChange {
    static constexpr int32_t kCode = kEvtUnitChange;
    int32_t distanceUnit = 0;
};

// A position on a track became current; maps move their marker there.
struct EvtPositionChange {
    static constexpr int32_t kCode = kEvtPositionChange;
    wivWayPoint_C* wayPoint;  // may be null
    double longitude;
    double latitude;
};

// The user interface language changed.
struct EvtLanguageChange {
    static constexpr int32_t kCode = kEvtLanguageChange;
};

// The display time zone changed: its offset, minutes.
struct EvtDisplayTimeChange {
    static constexpr int32_t kCode = kEvtDisplayTimeChange;
    int32_t offset = 0;
};
