#include "program/chosen_line.h"

#include "store/records/object_kinds.h"
#include "store/records/object_records.h"

wivLine_C* CChosenLine::Among(const std::vector<wivLine_C*>& offered) const {
    if (m_id == 0) return nullptr;
    for (wivLine_C* line : offered) {
        if (line && line->m_id == m_id) return line;
    }
    return nullptr;
}

void CChosenLine::OnTrackSelect(const EvtTrackSelect& select) {
    // Letting go of every line chooses none; anything but a line is no choice of one.
    if (!select.object) {
        m_id = 0;
    } else if (wivObj_GetKindSafe(select.object) == kKindLine) {
        m_id = select.object->m_id;
    }
}
