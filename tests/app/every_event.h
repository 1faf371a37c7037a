// Listeners that hear every event of a bus the shell knows, for tests that record all that
// reaches them: the owner hands each to its member template Record<Event>(const Event&).
#pragma once

#include "app/photo_events.h"
#include "app/sport_events.h"
#include "app/view_events.h"

// Builds a listener type for an owner by passing one instantiation of its Record member template
// per event as the listener's template arguments. Record is looked up only once an Owner is
// supplied, so an owner must offer a Record that compiles for each event listed. An event has to
// be named in the list to be heard, so a new one needs an entry here.
template <class Owner>
using EveryProgramEvent = CEventListener<
    &Owner::template Record<EvtProjectChange>, &Owner::template Record<EvtProjectClose>,
    &Owner::template Record<EvtLogChange>, &Owner::template Record<EvtPhotoChange>,
    &Owner::template Record<EvtPhotoSelect>, &Owner::template Record<EvtMediaChange>,
    &Owner::template Record<EvtMediaSelect>, &Owner::template Record<EvtObjectSelect>,
    &Owner::template Record<EvtTrackSelect>, &Owner::template Record<EvtTrackPointSelect>,
    &Owner::template Record<EvtDBModified>, &Owner::template Record<EvtUnitChange>,
    &Owner::template Record<EvtPositionChange>, &Owner::template Record<EvtLanguageChange>,
    &Owner::template Record<EvtDisplayTimeChange>, &Owner::template Record<EvtPhotoShow>,
    &Owner::template Record<EvtDestinationFileImport>,
    &Owner::template Record<EvtDestinationReload>, &Owner::template Record<EvtZoomTo>,
    &Owner::template Record<EvtTrackDisplayToggle>, &Owner::template Record<EvtPOIChoose>>;

// The counterpart for the sport events, kept as a separate list. An owner using both aliases needs
// a Record that accepts the events of both.
template <class Owner>
using EverySportEvent = CEventListener<
    &Owner::template Record<SportEvtUsersReloaded>, &Owner::template Record<SportEvtActivityChange>,
    &Owner::template Record<SportEvtSelectActivity>,
    &Owner::template Record<SportEvtLanguageChange>, &Owner::template Record<SportEvtUnitChange>,
    &Owner::template Record<SportEvtMapPointPicked>,
    &Owner::template Record<SportEvtCursorPosition>>;
