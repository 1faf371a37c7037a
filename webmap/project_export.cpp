/*
 * Sorts the export's object lists afresh on each call, refilling the member list that earlier
 * returned references still point to.
 */
#include "webmap/project_export.h"

#include "store/exchange/export_walk.h"

const std::vector<wivPOI_C*>& wivProjExport_C::GetSortedPOIs() {
    m_sortedPOIs = wivExport_SortPOIs(m_pois);
    return m_sortedPOIs;
}

const std::vector<wivLine_C*>& wivProjExport_C::GetSortedLines() {
    m_sortedLines = wivExport_SortLines(m_lines);
    return m_sortedLines;
}
