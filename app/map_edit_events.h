// The announcements of map edits on the program bus and the sport bus. sender is the key of
// the listener that fires (kUndoSender for undo steps); every other listener hears it.
#pragma once

#include <cstdint>

class CSportTrack;
struct wivObject_C;
struct wivLine_C;

// DBModified with its operation (DBModifiedOp) and object (null for "the whole map"). For a
// removed line or placemark the object is its deleted record, whose own id names it.
void FireDBModified(int32_t sender, int32_t operation, wivObject_C* object);
// PhotoChange or MediaChange with what happened (0 added, 1 removed, 3 geotagged).
void FireMediaEvent(int32_t sender, int32_t code, int32_t kind);
// A track was selected and is to be shown; null selects none.
void FireTrackSelect(int32_t sender, wivLine_C* line);
// On the sport bus: the activity was removed.
void FireActivityRemoved(CSportTrack* activity);
