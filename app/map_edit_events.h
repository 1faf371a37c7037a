// The announcements of map edits on the program bus and the sport bus. sender is the key of
// the listener that fires (kUndoSender for undo steps); every other listener hears it.
#pragma once

#include <cstdint>

#include "app/photo_events.h"

class CSportTrack;
struct wivObject_C;
struct wivLine_C;

// DBModified with its operation and object (null for "the whole map"). For a removed line or
// placemark the object is its deleted record, whose own id names it.
void FireDBModified(int32_t sender, DBModifiedOp operation, wivObject_C* object);
// PhotoChange with what happened.
void FirePhotoChange(int32_t sender, PhotoChangeOp operation);
// A track was selected and is to be shown; null selects none.
void FireTrackSelect(int32_t sender, wivLine_C* line);
// On the sport bus: the activity was removed.
void FireActivityRemoved(CSportTrack* activity);
