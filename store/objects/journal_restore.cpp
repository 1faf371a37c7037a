#include "store/objects/journal_restore.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "store/objects/line.h"
#include "store/objects/record_links.h"
#include "store/records/object_records.h"
#include "store/records/object_store.h"
#include "store/records/store_journal.h"
#include "store/records/store_owner.h"

namespace {

// The live line of the record, or the live line of its point; null for others.
wivLine_C* LineOf(wivStore* store, uint8_t kind, uint32_t id) {
    if (kind == kKindLine) return wivStore_FindLive<wivLine_C>(store, kKindLine, id);
    if (kind != kKindWP) return nullptr;
    const auto* wp = wivStore_FindLive<wivWayPoint_C>(store, kKindWP, id);
    return wp ? wivStore_FindLive<wivLine_C>(store, kKindLine, wp->fParentID) : nullptr;
}

// Each line the journal touched, as it stands at the time of the call, once.
std::vector<wivLine_C*> TouchedLines(const wivStoreJournal& journal, wivStore* store,
                                     bool restored) {
    std::vector<wivLine_C*> lines;
    std::unordered_set<uint32_t> seen;
    journal.ForEach([&](uint8_t kind, uint32_t id, wivStoreJournal::Origin) {
        wivLine_C* line = LineOf(store, kind, restored ? journal.RestoredId(kind, id) : id);
        if (line && seen.insert(line->m_ownId).second) lines.push_back(line);
    });
    return lines;
}

}  // namespace

bool wivJournal_Restore(wivStoreJournal& journal) {
    journal.Stop();
    wivStore* store = journal.GetStore();
    if (!store) return false;
    // The segments are let go while the chains still run as they do now: walked after the
    // records changed, a leaf would not find its end.
    std::vector<uint32_t> released;
    for (wivLine_C* line : TouchedLines(journal, store, false)) {
        released.push_back(line->m_ownId);
        wivLine_ReleaseSegments(line);
    }
    journal.Restore();
    std::vector<wivLine_C*> lines = TouchedLines(journal, store, true);
    // A line that now holds an id the edit had used, not the line of the edit, is built again
    // too.
    for (uint32_t id : released) {
        wivLine_C* line = wivStore_FindLive<wivLine_C>(store, kKindLine, id);
        if (line && std::find(lines.begin(), lines.end(), line) == lines.end())
            lines.push_back(line);
    }
    for (wivLine_C* line : lines) wivLine_Rebuild(line);
    if (wivStoreOwner* owner = store->GetOwner()) owner->InvalidateBounds();
    journal.NoteState();
    return true;
}
