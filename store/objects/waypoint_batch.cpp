#include "store/objects/waypoint_batch.h"

#include "store/objects/line.h"
#include "store/objects/record_links.h"
#include "store/objects/waypoint.h"
#include "store/records/object_records.h"
#include "store/records/object_store.h"
#include "store/records/store_db.h"
#include "store/records/store_owner.h"

namespace {

wivStoreDB* OpenDB(wivStoreOwner* db) {
    wivStore* store = db ? db->GetStore() : nullptr;
    return store && store->IsOpen() ? store->GetDB() : nullptr;
}

// Writes the row of a view point the batch made.
bool WriteView(wivViewPoint_C* vp, bool reused) {
    wivStore* store = wivObj_GetStore(vp);
    return store && store->WriteNewObject(vp, reused) != nullptr;
}

}  // namespace

wivWayPointBatch_C::wivWayPointBatch_C(wivStoreOwner* db) : m_db(db) {}

wivWayPointBatch_C::~wivWayPointBatch_C() {
    Finish();
}

wivWayPoint_C* wivWayPointBatch_C::Append(const wivNewWayPoint& newPoint, const wivLogValues* log) {
    wivLine_C* line = newPoint.line;
    wivStoreDB* storeDB = OpenDB(m_db);
    if (!m_ok || !storeDB || !line) return nullptr;
    // Rows that could not be written wait in memory: the caller stops rather than add more.
    if (storeDB->RowsFailed()) {
        m_ok = false;
        return nullptr;
    }
    if (line != m_line) {
        if (!EndLine()) return nullptr;
        m_line = line;
        m_last = wivLine_GetLastWayPoint(line);
        m_linkedOld = nullptr;
        m_linkedOldView = nullptr;
    }
    if (!m_holding) {
        storeDB->HoldSummaryRows();
        storeDB->HoldNewRows();
        m_holding = true;
    }
    bool reused = false;
    wivWayPoint_C* wp = wivWayPoint_Prepare(m_db, newPoint, nullptr, log, &reused);
    if (!wp) return nullptr;
    wivWayPoint_C* before = m_last;
    if (before) {
        // The row of a waypoint made here goes out now, with its next link; the line's old
        // last waypoint is written once, at the end.
        before->fNextID = wp->m_id;
        if (m_lastWaiting) {
            m_ok = wivWayPoint_WriteNew(before, m_lastReused);
        } else {
            m_linkedOld = before;
        }
    } else {
        line->f1stWPID = wp->m_id;
    }
    line->fLstWPID = wp->m_id;
    m_last = wp;
    m_lastWaiting = true;
    m_lastReused = reused;
    wivLine_InsertIntoSegments(line, wp, before);
    return m_ok ? wp : nullptr;
}

wivViewPoint_C* wivWayPointBatch_C::AppendViewPoint(const char16_t* name, const wivType_C* type,
                                                    const wivPOI_C* poi, const wivWayPoint_C* wp) {
    wivStore* store = OpenDB(m_db) ? m_db->GetStore() : nullptr;
    if (!m_ok || !store || !m_line || !wp || wp != m_last) return nullptr;
    bool reused = false;
    wivViewPoint_C* vp =
        wivStore_PrepareViewPoint(store, name, type, m_line, poi, wp, nullptr, 0, &reused);
    if (!vp) return nullptr;
    // Found by its placemark from now on, as a view point written at once would be.
    store->NoteLink(vp);
    wivViewPoint_C* before = m_lastView;
    if (!before) {
        before = wivStore_FindLive<wivViewPoint_C>(store, kKindVP, m_line->fEndID);
        if (before) m_linkedOldView = before;
    }
    if (before) {
        before->fVPID = vp->m_id;
        // A view point made here goes out now, with its next link; the one that ended the
        // chain before is written once, at the end.
        if (before == m_lastView) m_ok = WriteView(before, m_lastViewReused);
    } else {
        m_line->fStartID = vp->m_id;
    }
    m_line->fEndID = vp->m_id;
    m_lastView = vp;
    m_lastViewReused = reused;
    return m_ok ? vp : nullptr;
}

bool wivWayPointBatch_C::EndLine() {
    // Written after a failed write too: the records are in the line's chain, and their rows,
    // if they cannot be written now, wait for the next write (wivStoreDB::HoldNewRows).
    if (m_lastWaiting) {
        m_lastWaiting = false;
        m_ok = wivWayPoint_WriteNew(m_last, m_lastReused) && m_ok;
    }
    if (m_lastView) m_ok = WriteView(m_lastView, m_lastViewReused) && m_ok;
    m_lastView = nullptr;
    if (m_linkedOld) m_ok = wivObj_Save(m_linkedOld) && m_ok;
    m_linkedOld = nullptr;
    if (m_linkedOldView) m_ok = wivObj_Save(m_linkedOldView) && m_ok;
    m_linkedOldView = nullptr;
    if (m_line) m_ok = wivObj_Save(m_line) && m_ok;
    m_line = nullptr;
    m_last = nullptr;
    return m_ok;
}

bool wivWayPointBatch_C::Finish() {
    EndLine();
    if (m_holding) {
        m_holding = false;
        wivStoreDB* storeDB = OpenDB(m_db);
        if (storeDB && !storeDB->ReleaseNewRows()) m_ok = false;
        if (storeDB && !storeDB->ReleaseSummaryRows()) m_ok = false;
    }
    const bool ok = m_ok;
    m_ok = true;
    return ok;
}
