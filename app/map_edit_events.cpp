/*
 * Wraps each announcement in its event and fires it, map, photo and selection changes on the
 * program's trigger and activity removals on the sport one.
 */
#include "app/map_edit_events.h"

#include "app/sport_events.h"
#include "store/records/object_records.h"

void FireDBModified(int32_t sender, DBModifiedOp operation, wivObject_C* object) {
    // A removed placemark is named by its id, which is what the listeners read of it.
    const uint32_t deletedId = operation == kDBModPOIRemoved && object ? object->m_ownId : 0;
    // The id is 0 for other operations and for a placemark removal without an object.
    CEventTrigger::Instance().Fire(sender, EvtDBModified{operation, object, deletedId});
}

void FirePhotoChange(int32_t sender, PhotoChangeOp operation) {
    CEventTrigger::Instance().Fire(sender, EvtPhotoChange{operation});
}

void FireTrackSelect(int32_t sender, wivLine_C* line) {
    CEventTrigger::Instance().Fire(sender, EvtTrackSelect{line, true});
}

// Takes no sender: it fires as kAnonymousSender, whichever listener caused the removal.
void FireActivityRemoved(CSportTrack* activity) {
    GetSportEventTrigger().Fire(kAnonymousSender,
                                SportEvtActivityChange{kSportActivityRemoved, nullptr, activity});
}
