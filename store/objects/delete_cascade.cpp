#include "store/objects/delete_cascade.h"

#include <set>
#include <vector>

#include "store/objects/line.h"
#include "store/objects/line_laps.h"
#include "store/objects/property.h"
#include "store/objects/record_links.h"
#include "store/objects/store_lists.h"
#include "store/objects/view_point.h"
#include "store/objects/visual_style.h"
#include "store/records/object_store.h"
#include "store/records/store_owner.h"

namespace {

void DeleteAll(wivStore* store, wivObjList& list) {
    while (wivObject_C* r = list.RemoveHead()) {
        if (!r->m_deleted) wivStore_DeleteObject(store, r);
    }
}

// The object's own style link (and its style when nothing else uses it), values, tags, file
// links and properties: records that name the object and would otherwise pass to the next
// object that takes over its id.
void DeleteAttachments(wivStore* store, const wivObject_C* obj) {
    if (wivVStyle_C* style = wivObj_GetVStyle(obj)) wivVStyle_Unlink(style, obj);
    for (int kind : {kKindVal, kKindNTag, kKindFTag}) {
        wivObjList links;
        wivStore_ScanTags(store, links, kind, obj->m_kind, obj->m_id, 0, 0);
        DeleteAll(store, links);
    }
    wivObj_DeleteProperties(obj);
}

}  // namespace

void wivPOI_Delete(wivPOI_C* poi) {
    wivStore* store = wivObj_GetStore(poi);
    if (!store || poi->m_deleted) return;
    DeleteAttachments(store, poi);
    // A copy: each deletion changes what the index holds.
    const wivLinkList found = store->FindViewPointsOf(poi->m_id);
    const std::vector<wivObject_C*> vps(found.begin(), found.end());
    for (wivObject_C* vp : vps) wivVP_Delete(static_cast<wivViewPoint_C*>(vp));
    if (wivStoreOwner* owner = wivObj_GetOwner(poi)) owner->InvalidateBounds();
    wivStore_DeleteObject(store, poi);
}

void wivLine_Delete(wivLine_C* line, bool withPOIs) {
    wivStore* store = wivObj_GetStore(line);
    if (!store || line->m_deleted) return;
    // A line may hang from one of its own view points (merging a branch with its track makes
    // it so): deleting that view point comes back here.
    wivDeletion deletion(line);
    if (!deletion.Started()) return;
    if (wivVStyle_C* style = wivObj_GetVStyle(line)) wivVStyle_Unlink(style, line);

    std::vector<wivPOI_C*> pois;
    wivObjList vps;
    wivStore_QueryVPs(store, vps, kKindVP, line->m_id, 0, 0, nullptr);
    while (wivObject_C* r = vps.RemoveHead()) {
        auto* vp = static_cast<wivViewPoint_C*>(r);
        if (vp->m_deleted) continue;
        if (wivPOI_C* poi = wivVP_GetPOI(vp)) pois.push_back(poi);
        wivVP_Delete(vp);
    }
    if (withPOIs) {
        for (wivPOI_C* poi : pois) wivPOI_Delete(poi);
    }

    // The line's node leaves the segment tree while its leaves can still walk the chain.
    wivLine_ReleaseSegments(line);
    wivWayPointQuery ofLine;
    ofLine.lineId = line->m_id;
    wivObjList wps;
    wivStore_QueryWPs(store, wps, kKindWP, ofLine);
    while (wivObject_C* wp = wps.RemoveHead()) {
        wivWayPoint_DeleteRecord(static_cast<wivWayPoint_C*>(wp));
    }

    if (line->fIsGroup == 1) {
        wivObjList children;
        wivStore_QueryLines(store, children, kKindLine, line->m_id, 0, 0, false, nullptr);
        while (wivObject_C* child = children.RemoveHead()) {
            wivLine_Delete(static_cast<wivLine_C*>(child), false);
        }
    }
    DeleteAttachments(store, line);
    wivLine_DeleteLaps(line);
    wivStore_DeleteObject(store, line);
}

void wivLine_ListDeletedWith(wivLine_C* line, std::vector<wivLine_C*>& lines) {
    wivStore* store = wivObj_GetStore(line);
    if (!store || line->m_deleted) return;
    // Each line is looked at once: a line may hang from a view point of its own.
    std::vector<wivLine_C*> todo{line};
    std::set<const wivLine_C*> seen{line};
    const auto take = [&](wivObjList& found) {
        while (wivObject_C* r = found.RemoveHead()) {
            auto* l = static_cast<wivLine_C*>(r);
            if (l->m_deleted || !seen.insert(l).second) continue;
            lines.push_back(l);
            todo.push_back(l);
        }
    };
    while (!todo.empty()) {
        wivLine_C* next = todo.back();
        todo.pop_back();
        wivObjList vps;
        wivStore_QueryVPs(store, vps, kKindVP, next->m_id, 0, 0, nullptr);
        while (wivObject_C* vp = vps.RemoveHead()) {
            if (vp->m_deleted) continue;
            wivObjList hanging;
            wivVP_ListHangingLines(static_cast<wivViewPoint_C*>(vp), hanging);
            take(hanging);
        }
        if (next->fIsGroup == 1) {
            wivObjList children;
            wivStore_QueryLines(store, children, kKindLine, next->m_id, 0, 0, false, nullptr);
            take(children);
        }
    }
}

void wivWayPoint_DeleteRecord(wivWayPoint_C* wp) {
    wivStore* store = wivObj_GetStore(wp);
    if (!store || wp->m_deleted) return;
    wivObject_C* log = wivStore_FindObject(store, kKindGPSLog, wp->fGPSLogID);
    if (log && !log->m_deleted) wivStore_DeleteObject(store, log);
    wivStore_DeleteObject(store, wp);
}
