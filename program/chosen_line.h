// The line the user chose last, in whichever view: a track of the Track List or of a map, a
// route of the Route List, the track of the activity chosen in the Analysis view, as the program
// bus tells each choice. The exports and the send to a device offer it ticked.
#pragma once

#include <cstdint>
#include <vector>

#include "store/projects/event_trigger.h"
#include "store/projects/program_events.h"

struct wivLine_C;

class CChosenLine {
  public:
    CChosenLine() = default;
    CChosenLine(const CChosenLine&) = delete;
    CChosenLine& operator=(const CChosenLine&) = delete;

    // The chosen line among those offered; null when it is none of them or none was chosen.
    wivLine_C* Among(const std::vector<wivLine_C*>& offered) const;

  private:
    void OnTrackSelect(const EvtTrackSelect& select);
    void OnProjectClose(const EvtProjectClose&) { m_id = 0; }

    // The chosen line's id in its project; 0 for none.
    uint32_t m_id = 0;
    CEventListener<&CChosenLine::OnTrackSelect, &CChosenLine::OnProjectClose> m_events{this};
};
