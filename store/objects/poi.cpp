/*
 * Creates placemarks and answers questions about them and related records by following ids through
 * the store. The shared name, type and map functions first switch on the record's kind to pick the
 * right field, and then look the id up so that a deleted target counts as none. Tags, files and
 * view points are gathered into a list the caller passes, with a count as the result. A start time
 * comes from two properties or, failing that, from the first view point's waypoint.
 */
#include "store/objects/poi.h"

#include <vector>

#include "store/objects/field_value.h"
#include "store/objects/line.h"
#include "store/objects/map_record.h"
#include "store/objects/record_links.h"
#include "store/objects/store_creators.h"
#include "store/objects/store_lists.h"
#include "store/objects/waypoint.h"
#include "store/records/object_records.h"
#include "store/records/object_store.h"
#include "store/records/store_owner.h"

namespace {

// Calls f(record, &Record::fName) for the kinds whose records have a name; otherwise gives
// fallback.
template <class F, class T>
T WithName(wivObject_C* obj, F f, T fallback) {
    // The switch picks the record type and its name member together, so f must be generic: it is
    // instantiated once for each record type. Reading and renaming both go through here, so a new
    // kind with a name needs a case or it can do neither.
    switch (wivObj_GetKindSafe(obj)) {
        case kKindTypeD:
            return f(static_cast<wivType_C*>(obj), &wivType_C::fName);
        case kKindTagD:
        case kKindFileD:
            return f(static_cast<wivTagDef_C*>(obj), &wivTagDef_C::fName);
        case kKindValD:
            return f(static_cast<wivFieldDef_C*>(obj), &wivFieldDef_C::fName);
        case kKindCP:
            return f(static_cast<wivCalibPoint_C*>(obj), &wivCalibPoint_C::fName);
        case kKindPOI:
            return f(static_cast<wivPOI_C*>(obj), &wivPOI_C::fName);
        case kKindLine:
            return f(static_cast<wivLine_C*>(obj), &wivLine_C::fName);
        case kKindMap:
            return f(static_cast<wivMap_C*>(obj), &wivMap_C::fName);
        case kKindPropInt:
            return f(static_cast<wivPropInt_C*>(obj), &wivPropInt_C::fName);
        case kKindPropDouble:
            return f(static_cast<wivPropDouble_C*>(obj), &wivPropDouble_C::fName);
        case kKindPropText:
            return f(static_cast<wivPropText_C*>(obj), &wivPropText_C::fName);
        case kKindVP:
            return f(static_cast<wivViewPoint_C*>(obj), &wivViewPoint_C::fName);
        case kKindVStyle:
            return f(static_cast<wivVStyle_C*>(obj), &wivVStyle_C::fName);
        default:
            return fallback;
    }
}

// The tags of a kind (name or file tags) that start at the POI, in id order.
int ScanPOITags(const wivPOI_C* poi, wivObjList& list, int kind) {
    // Only the start of the link is fixed here; the zeros leave the end open, which is why
    // CollectTagEnds checks the end kind itself.
    wivStore* store = wivObj_GetStore(poi);
    if (!store) return 0;
    return wivStore_ScanTags(store, list, kind, kKindPOI, poi->m_id, 0, 0);
}

// The records at the end of the POI's tags of a kind, those of the sub-kind when not 0.
int CollectTagEnds(const wivPOI_C* poi, wivObjList& list, int tagKind, int endKind,
                   uint8_t subKind) {
    // A tag whose definition is deleted or of another sub-kind is passed over, so the result can
    // be smaller than the number of tags. Three file tags, one of them ending at a deleted file,
    // give 2 with subKind 0.
    wivObjList tags;
    ScanPOITags(poi, tags, tagKind);
    wivStore* store = wivObj_GetStore(poi);
    int count = 0;
    for (auto* pos = tags.GetHeadPosition(); pos;) {
        auto* tag = static_cast<wivTag_C*>(tags.GetNext(pos));
        // An id means something only within its kind, so the end kind is compared before the id is
        // looked up as a definition.
        if (tag->fEndType != endKind) continue;
        auto* def = wivStore_FindLive<wivTagDef_C>(store, endKind, tag->fEndID);
        if (!def || (subKind != 0 && def->fObjType != subKind)) continue;
        // Counts what this call added, not the length of the list, which may have held entries
        // before.
        if (list.AddTail(def)) ++count;
    }
    return count;
}

}  // namespace

wivPOI_C* wivPOI_Create(wivStoreOwner* db, const char16_t* name, const wivType_C* type,
                        const wivPoint& mapPos, const wivGeoPos& pos, const wivMap_C* map,
                        int markFlag) {
    // A map is not required: without one the POI is stored with map id 0. markFlag is compared
    // with 1, so another non-zero value sets no flag.
    wivStore* store = db ? db->GetStore() : nullptr;
    if (!store || !store->IsOpen() || !name || !type) return nullptr;
    wivPOI_C* poi =
        wivStore_CreatePOI(store, name, mapPos, pos, markFlag == 1 ? kPOIMarkFlag : 0, type, map);
    // The new position may lie outside the bounds worked out earlier. A failed creation leaves
    // them as they are.
    if (poi) db->InvalidateBounds();
    return poi;
}

void wivPOI_SetType(wivPOI_C* poi, const wivType_C* type) {
    if (!poi || !wivObj_GetStore(poi)) return;
    // Must run before fTypeID changes: wivObj_GetType reads that field, so afterwards the old and
    // the new type would be the same and there would be nothing to carry over.
    wivObj_MigrateValues(poi, wivObj_GetType(poi), type);
    wivObj_SetField(poi, &wivPOI_C::fTypeID, type ? type->m_id : 0u, true);
}

const char16_t* wivObj_GetName(const wivObject_C* obj) {
    if (!obj || !wivObj_GetStore(obj)) return nullptr;
    // The fallback is cast because T is deduced from it; a bare nullptr would make the return type
    // std::nullptr_t. The const_cast only serves the signature shared with renaming, as this
    // lambda just reads the member.
    return WithName(
        const_cast<wivObject_C*>(obj),
        [](auto* r, auto member) -> const char16_t* { return r->*member; },
        static_cast<const char16_t*>(nullptr));
}

bool wivObj_SetName(wivObject_C* obj, const char16_t* name) {
    if (!obj) return false;
    return WithName(
        obj, [name](auto* r, auto member) { return wivObj_SetText(r, member, name, true); }, false);
}

wivType_C* wivObj_GetType(const wivObject_C* obj) {
    uint32_t id = 0;
    switch (wivObj_GetKindSafe(obj)) {
        case kKindPOI:
            id = static_cast<const wivPOI_C*>(obj)->fTypeID;
            break;
        case kKindLine:
            id = static_cast<const wivLine_C*>(obj)->fTypeID;
            break;
        case kKindVP:
            id = static_cast<const wivViewPoint_C*>(obj)->fTypeID;
            break;
        default:
            return nullptr;
    }
    // A type that has been deleted counts as no type, even though the record still holds its id.
    return wivStore_FindLive<wivType_C>(wivObj_GetStore(obj), kKindTypeD, id);
}

wivMap_C* wivObj_GetMapOrFirst(const wivObject_C* obj) {
    uint32_t id = 0;
    switch (wivObj_GetKindSafe(obj)) {
        case kKindPOI:
            id = static_cast<const wivPOI_C*>(obj)->fMapID;
            break;
        case kKindWP:
            id = static_cast<const wivWayPoint_C*>(obj)->fMapID;
            break;
        case kKindLine:
            id = static_cast<const wivLine_C*>(obj)->fMapID;
            break;
        default:
            return nullptr;
    }
    wivStore* store = wivObj_GetStore(obj);
    // The global map stands in both for an id of 0 and for a map that has been deleted. Kinds
    // outside the switch have returned null by now, so a view point gets no global map from here.
    if (wivMap_C* map = wivStore_FindLive<wivMap_C>(store, kKindMap, id)) return map;
    return wivMap_FindGlobal(store);
}

wivGeoPos wivPOI_GetGeoPos(const wivPOI_C* poi) {
    wivGeoPos pos;
    // The geographic position is in fRealLong and fRealLati; fLongitude and fLatitude of a POI
    // hold its map position. A null POI gives the position as default-constructed.
    if (poi) wivGeoPos_Set(pos, poi->fRealLong, poi->fRealLati, poi->fAltitude);
    return pos;
}

double wivPOI_GetAltitude(const wivPOI_C* poi) {
    return poi ? poi->fAltitude : kGeoNoValue;
}

int wivPOI_ListValues(const wivPOI_C* poi, wivObjList& list, const wivType_C* type) {
    return poi ? wivObj_ListValues(poi, list, type, false) : 0;
}

void wivPOI_DeleteValues(const wivPOI_C* poi, const wivType_C* type) {
    if (poi) wivObj_DeleteValues(poi, type, false);
}

int wivPOI_CollectFiles(const wivPOI_C* poi, wivObjList& list, uint8_t subKind) {
    return poi ? CollectTagEnds(poi, list, kKindFTag, kKindFileD, subKind) : 0;
}

int wivPOI_ListFileTags(const wivPOI_C* poi, wivObjList& list) {
    return poi ? ScanPOITags(poi, list, kKindFTag) : 0;
}

int wivPOI_ListNameTags(const wivPOI_C* poi, wivObjList& list) {
    return poi ? ScanPOITags(poi, list, kKindNTag) : 0;
}

bool wivPOI_HasNameTags(const wivPOI_C* poi) {
    wivObjList tags;
    // Counts tags, not definitions: a POI whose one name tag ends at a deleted definition gives
    // true here, while wivPOI_CollectTagDefs finds nothing.
    return wivPOI_ListNameTags(poi, tags) > 0;
}

int wivPOI_CollectTagDefs(const wivPOI_C* poi, wivObjList& list) {
    return poi ? CollectTagEnds(poi, list, kKindNTag, kKindTagD, 0) : 0;
}

int wivPOI_CollectVPs(const wivPOI_C* poi, wivObjList& list) {
    if (!poi) return 0;
    wivStore* store = wivObj_GetStore(poi);
    // The store's index answers at once for a placemark that one view point shows, or none, as
    // nearly all are: the query reads every view point of the project, for each placemark a
    // map draws. Several come in the query's order.
    if (store && store->IsOpen()) {
        const wivLinkList vps = store->FindViewPointsOf(poi->m_id);
        // With two or more nothing has been added yet, so the query below fills the list from
        // scratch and no view point appears twice.
        if (vps.size() <= 1) {
            for (wivObject_C* vp : vps) list.AddTail(vp);
            return static_cast<int>(vps.size());
        }
    }
    return wivStore_QueryVPs(store, list, kKindVP, 0, poi->m_id, 0, nullptr);
}

bool wivObj_GetStartTimeProps(const wivObject_C* obj, uint32_t* high, uint32_t* low) {
    wivStore* store = wivObj_GetStore(obj);
    if (!store) return false;
    auto* t1 =
        static_cast<wivPropInt_C*>(wivStore_FindPropertyByWalk(store, kKindPropInt, obj, u"t1"));
    auto* t2 =
        static_cast<wivPropInt_C*>(wivStore_FindPropertyByWalk(store, kKindPropInt, obj, u"t2"));
    // Both words are needed for a time. On failure the outputs stay untouched, and either pointer
    // may be null when the caller wants just one word.
    if (!t1 || !t2) return false;
    // The property is signed, and the cast gives back the unsigned word: a stored -1 reads as
    // 0xFFFFFFFF.
    if (high) *high = static_cast<uint32_t>(t1->fValue);
    if (low) *low = static_cast<uint32_t>(t2->fValue);
    return true;
}

bool wivObj_SetStartTime(const wivObject_C* obj, uint32_t high, uint32_t low) {
    return wivLine_SetStartTime(obj, high, low);
}

bool wivPOI_GetStartTime(const wivPOI_C* poi, uint32_t* high, uint32_t* low) {
    if (!poi) return false;
    if (wivObj_GetStartTimeProps(poi, high, low)) return true;
    wivObjList vps;
    // The early return also protects the next line, which dereferences the head of the list.
    if (wivPOI_CollectVPs(poi, vps) == 0) return false;
    // Only the first view point is consulted; later ones are not tried when its waypoint has no
    // time.
    auto* vp = static_cast<wivViewPoint_C*>(vps.GetHeadPosition()->data);
    auto* wp = wivStore_FindLive<wivWayPoint_C>(wivObj_GetStore(poi), kKindWP, vp->fWPID);
    return wivWayPoint_GetLogData(wp, high, low, nullptr);
}

int wivPOI_CompareStartTime(const wivPOI_C* a, const wivPOI_C* b) {
    return wivLine_CompareStartTime(a, b);
}
