#include "app/map_edit_events.h"

#include "app/sport_log_link.h"
#include "store/projects/event_trigger.h"
#include "store/records/object_records.h"

void FireDBModified(int32_t sender, int32_t operation, wivObject_C* object) {
    EvtDBModifiedPayload payload{operation, object};
    CEventTrigger::Instance().Fire(sender, kEvtDBModified, &payload);
}

void FireMediaEvent(int32_t sender, int32_t code, int32_t kind) {
    CEventTrigger::Instance().Fire(sender, code, &kind);
}

void FireTrackSelect(int32_t sender, wivLine_C* line) {
    EvtSelectPayload payload{line, 1};
    CEventTrigger::Instance().Fire(sender, kEvtTrackSelect, &payload);
}

void FireActivityRemoved(CSportTrack* activity) {
    SportChangeEvent_S payload{kSportActivityRemoved, activity};
    GetSportEventTrigger().Fire(kAnonymousSender, kSportEvtActivityChange, &payload);
}
