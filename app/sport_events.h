// The sport log's bus (GetSportEventTrigger, store/projects/event_trigger.h): its codes and the
// events of the shell and the sport log. The sport map's markers event is declared with what it
// carries (webmap/map_marker_range.h).
#pragma once

#include <cstdint>

#include "app/view_events.h"
#include "store/projects/program_events.h"

class CSportTrack;
class CSportUser;

// Event codes of the sport bus.
enum SportEventCode : int32_t {
    kSportEvtUsersReloaded = 1000,
    kSportEvtActivitiesAdded = 1001,
    kSportEvtActivityChange = 1002,
    kSportEvtSelectActivity = 1006,
    kSportEvtLanguageChange = 1007,
    kSportEvtUnitChange = 1008,
    kSportEvtMapPointPicked = 1009,
    kSportEvtCursorSample = 1010,
    kSportEvtCursorPosition = 1011,
    kSportEvtMarkersChanged = 1012,
};

// Activities were made from tracks; SportEvtActivityChange and SportEvtSelectActivity follow.
struct SportEvtActivitiesAdded {
    static constexpr int32_t kCode = kSportEvtActivitiesAdded;
};

// What happened to the user of SportEvtUsersReloaded.
enum SportUserEventKind : int32_t {
    kSportUserCreated = 0,
    kSportUserMadeActive = 3,
};

struct SportEvtUsersReloaded {
    static constexpr int32_t kCode = kSportEvtUsersReloaded;
    SportUserEventKind kind;
    CSportUser* user;
};

// An activity was removed: the operation of SportEvtActivityChange that names the activity.
constexpr DBModifiedOp kSportActivityRemoved = kDBModLineRemoved;

// An activity change: the program bus's DBModified operation with its store object, or
// kSportActivityRemoved with the activity that was removed (its object null).
struct SportEvtActivityChange {
    static constexpr int32_t kCode = kSportEvtActivityChange;
    DBModifiedOp operation;
    wivObject_C* object;
    CSportTrack* activity = nullptr;
};

struct SportEvtSelectActivity {
    static constexpr int32_t kCode = kSportEvtSelectActivity;
    CSportTrack* activity;
};

struct SportEvtLanguageChange {
    static constexpr int32_t kCode = kSportEvtLanguageChange;
};

struct SportEvtUnitChange {
    static constexpr int32_t kCode = kSportEvtUnitChange;
    int32_t distanceUnit = 0;
};

// A map page zoomed to a point: the zoom request it also fires on the program bus.
struct SportEvtMapPointPicked {
    static constexpr int32_t kCode = kSportEvtMapPointPicked;
    EvtZoomTo point;
};

// The chart's or the slider's sample; it lives only during the event.
struct CSportSample;
struct SportEvtCursorSample {
    static constexpr int32_t kCode = kSportEvtCursorSample;
    const CSportSample* sample;
};

// The chart's or the slider's point.
struct SportEvtCursorPosition {
    static constexpr int32_t kCode = kSportEvtCursorPosition;
    double latitude;
    double longitude;
};
