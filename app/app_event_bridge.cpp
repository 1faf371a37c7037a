#include "app/app_event_bridge.h"

#include "app/sport_log_link.h"
#include "store/projects/event_trigger.h"
#include "store/records/object_kinds.h"
#include "store/records/object_records.h"

namespace {

// The payload's object as a line; null for anything else.
wivLine_C* LineOf(wivObject_C* object) {
    return wivObj_GetKindSafe(object) == kKindLine ? static_cast<wivLine_C*>(object) : nullptr;
}

}  // namespace

CAppEventBridge::CAppEventBridge()
    : m_programKey(CEventTrigger::Instance().Register(OnProjectEvent, this)),
      m_sportKey(GetSportEventTrigger().Register(OnSportEvent, this)) {}

CAppEventBridge::~CAppEventBridge() {
    CEventTrigger::Instance().Unregister(m_programKey);
    GetSportEventTrigger().Unregister(m_sportKey);
}

int32_t CAppEventBridge::OnSportEvent(int32_t, int32_t code, void* payload, void* self) {
    SportLogLink_A* sportLog = GetSportLogLink();
    if (code != kSportEvtSelectActivity || !payload || !sportLog) return 0;
    wivLine_C* line = sportLog->GetLine(static_cast<CSportTrack*>(payload));
    if (!line) return 0;
    EvtSelectPayload select{line, 1};
    CEventTrigger::Instance().Fire(static_cast<CAppEventBridge*>(self)->m_programKey,
                                   kEvtTrackSelect, &select);
    return 0;
}

int32_t CAppEventBridge::OnProjectEvent(int32_t, int32_t code, void* payload, void* self) {
    const int32_t sportKey = static_cast<CAppEventBridge*>(self)->m_sportKey;
    CEventTrigger& sportBus = GetSportEventTrigger();
    SportLogLink_A* sportLog = GetSportLogLink();
    switch (code) {
        case kEvtTrackSelect: {
            const auto* select = static_cast<EvtSelectPayload*>(payload);
            wivLine_C* line = select ? LineOf(select->object) : nullptr;
            CSportTrack* activity =
                line && sportLog ? sportLog->GetSportTrackOfLine(line) : nullptr;
            if (activity) sportBus.Fire(sportKey, kSportEvtSelectActivity, activity);
            break;
        }
        case kEvtDBModified: {
            const auto* change = static_cast<EvtDBModifiedPayload*>(payload);
            if (!change) break;
            if (change->operation == kDBModEdited) {
                SportChangeEvent_S event{kDBModEdited, change->object};
                sportBus.Fire(sportKey, kSportEvtActivityChange, &event);
            } else if (change->operation == kDBModWayPointsRemoved ||
                       change->operation == kDBModWayPointMoved) {
                wivLine_C* line = LineOf(change->object);
                CSportTrack* activity =
                    line && sportLog ? sportLog->GetSportTrackOfLine(line) : nullptr;
                if (!activity) break;
                sportLog->ComputeStatistics(activity);
                SportChangeEvent_S event{change->operation, change->object};
                sportBus.Fire(kAnonymousSender, kSportEvtActivityChange, &event);
            }
            break;
        }
        case kEvtUnitChange:
            sportBus.Fire(kAnonymousSender, kSportEvtUnitChange, payload);
            break;
        case kEvtLanguageChange:
            sportBus.Fire(kAnonymousSender, kSportEvtLanguageChange, nullptr);
            break;
        default:
            break;
    }
    return 0;
}
