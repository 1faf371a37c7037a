// Carries selections and changes between the program bus and the sport bus: selecting an
// activity selects its track and the other way round, and edits of tracks, unit changes and
// language changes reach the sport log. Each bus delivers an event to every listener but its
// sender, so what the bridge passes on never comes back to it.
#pragma once

#include <cstdint>

#include "app/sport_events.h"

class CAppEventBridge {
  public:
    // Registers on both buses.
    CAppEventBridge();
    CAppEventBridge(const CAppEventBridge&) = delete;
    CAppEventBridge& operator=(const CAppEventBridge&) = delete;

    int32_t ProgramKey() const { return m_program.Get(); }
    int32_t SportKey() const { return m_sport.Get(); }

  private:
    void OnSelectActivity(const SportEvtSelectActivity& select);
    void OnTrackSelect(const EvtTrackSelect& select);
    void OnDBModified(const EvtDBModified& change);
    void OnUnitChange(const EvtUnitChange& change);
    void OnLanguageChange(const EvtLanguageChange&);

    // The activity whose selection crossed last, either way; a view that announces it again (the
    // activity tree after a rebuild) does not select its track once more, which would take the
    // maps' selection away from what the user just edited.
    CSportTrack* m_selected = nullptr;
    CEventListener<&CAppEventBridge::OnTrackSelect, &CAppEventBridge::OnDBModified,
                   &CAppEventBridge::OnUnitChange, &CAppEventBridge::OnLanguageChange>
        m_program{this};
    CEventListener<&CAppEventBridge::OnSelectActivity> m_sport{this, GetSportEventTrigger()};
};
