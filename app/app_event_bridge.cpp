#include "app/app_event_bridge.h"

#include "app/sport_log_link.h"
#include "store/records/object_kinds.h"
#include "store/records/object_records.h"

namespace {

// The object as a line; null for anything else.
wivLine_C* LineOf(wivObject_C* object) {
    return wivObj_GetKindSafe(object) == kKindLine ? static_cast<wivLine_C*>(object) : nullptr;
}

// The activity made from the object when it is a line; null without one or without a sport log.
CSportTrack* ActivityOf(wivObject_C* object) {
    wivLine_C* line = LineOf(object);
    SportLogLink_A* sportLog = GetSportLogLink();
    return line && sportLog ? sportLog->GetSportTrackOfLine(line) : nullptr;
}

}  // namespace

CAppEventBridge::CAppEventBridge() = default;

void CAppEventBridge::OnSelectActivity(const SportEvtSelectActivity& select) {
    const bool again = select.activity == m_selected;
    m_selected = select.activity;
    SportLogLink_A* sportLog = GetSportLogLink();
    if (!select.activity || again || !sportLog) return;
    wivLine_C* line = sportLog->GetLine(select.activity);
    if (!line) return;
    CEventTrigger::Instance().Fire(m_program.Get(), EvtTrackSelect{line, true});
}

void CAppEventBridge::OnTrackSelect(const EvtTrackSelect& select) {
    if (CSportTrack* activity = ActivityOf(select.object)) {
        m_selected = activity;
        GetSportEventTrigger().Fire(m_sport.Get(), SportEvtSelectActivity{activity});
    }
}

void CAppEventBridge::OnDBModified(const EvtDBModified& change) {
    if (change.operation == kDBModEdited) {
        GetSportEventTrigger().Fire(m_sport.Get(),
                                    SportEvtActivityChange{kDBModEdited, change.object});
    } else if (change.operation == kDBModWayPointsRemoved ||
               change.operation == kDBModWayPointMoved) {
        // The edit figured the activity again itself, as a part of what undo gives back.
        if (!ActivityOf(change.object)) return;
        GetSportEventTrigger().Fire(kAnonymousSender,
                                    SportEvtActivityChange{change.operation, change.object});
    }
}

void CAppEventBridge::OnUnitChange(const EvtUnitChange& change) {
    GetSportEventTrigger().Fire(kAnonymousSender, SportEvtUnitChange{change.distanceUnit});
}

void CAppEventBridge::OnLanguageChange(const EvtLanguageChange&) {
    GetSportEventTrigger().Fire(kAnonymousSender, SportEvtLanguageChange{});
}
