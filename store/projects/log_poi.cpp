/*
 * Turns a logged position into a placemark in a fixed order: the type is found or made, the POI
 * created, a view point hung between it and its waypoint, then a style and a start time added.
 * Without a type or a POI the work ends with null; whatever happens in the later steps, the POI is
 * returned.
 */
#include "store/projects/log_poi.h"

#include "store/objects/line.h"
#include "store/objects/poi.h"
#include "store/objects/type_record.h"
#include "store/objects/view_point.h"
#include "store/objects/visual_style.h"
#include "store/objects/waypoint.h"
#include "store/objects/waypoint_batch.h"
#include "store/projects/project_db.h"
#include "store/records/object_records.h"
#include "store/records/object_store.h"

namespace {

constexpr const char16_t* kPlaceMarkType = u"Place Mark";

bool SameText(const char16_t* a, const char16_t* b) {
    if (!a || !b) return a == b;
    // The count takes in b's terminator, so a longer text that merely begins the same is no match:
    // "Place Marks" against "Place Mark" compares 11 units, the last being 's' against the null.
    return std::char_traits<char16_t>::compare(a, b, std::char_traits<char16_t>::length(b) + 1) ==
           0;
}

}  // namespace

wivType_C* FindOrCreatePlaceMarkTypeIn(wivProjectDB* db) {
    if (!db || !db->IsOpen()) return nullptr;
    wivObjList types;
    wivProjectDB_ListTypes(db, types, nullptr);
    for (auto* pos = types.GetHeadPosition(); pos;) {
        auto* type = static_cast<wivType_C*>(types.GetNext(pos));
        if (wivType_GetObjKind(type) == kKindPOI && SameText(wivType_GetName(type), kPlaceMarkType))
            return type;
    }
    return wivStore_CreateType(db->GetStore(), kPlaceMarkType, kPlaceMarkType, nullptr, nullptr,
                               kKindPOI, true);
}

wivPOI_C* CreateLogPOI(wivProjectDB* db, const char16_t* name, wivWayPoint_C* wp,
                       const wivGeoPos& pos, const uint32_t* timeHighLow) {
    if (!name || !*name) return nullptr;
    // A null database or a type that could not be made arrives as a null type and is turned down
    // there.
    return CreateLogPOIOfType(db, FindOrCreatePlaceMarkTypeIn(db), name, wp, pos, timeHighLow);
}

wivPOI_C* CreateLogPOIOfType(wivProjectDB* db, wivType_C* type, const char16_t* name,
                             wivWayPoint_C* wp, const wivGeoPos& pos, const uint32_t* timeHighLow,
                             wivWayPointBatch_C* atLineEnd, LogPOIStyleShare* share) {
    if (!name || !type) return nullptr;
    wivPOI_C* poi = wivPOI_Create(db, name, type, wivPoint{}, pos, nullptr, 0);
    if (!poi) return nullptr;
    wivStore* store = db->GetStore();
    if (wp) {
        if (wivLine_C* line = wivWayPoint_GetLine(wp)) {
            // The placemark's pooled name: the view point takes the same text without looking
            // for it in the pool again.
            const char16_t* pooled = poi->fName;
            // When the batch does not take the view point, it is created by the ordinary way below
            // instead of being dropped.
            if (!atLineEnd || !atLineEnd->AppendViewPoint(pooled, type, poi, wp)) {
                // Every view point of the line written before its chain is searched.
                if (atLineEnd) atLineEnd->Finish();
                wivVP_CreateAtWayPoint(store, pooled, type, line, poi, wp);
            }
        }
    }
    // The count rises only after a successful link. The first placemark makes the style and sets
    // users to 1, the 1024th brings it to 1024, and the 1025th falls to the else branch, which
    // starts a new style.
    if (share && share->style && !share->style->m_deleted &&
        share->users < LogPOIStyleShare::kUsers && wivVStyle_Link(poi, share->style)) {
        ++share->users;
    } else {
        wivVStyleValues values;
        values.iconName = kLogPOIIcon;
        wivVStyle_C* style = wivObj_CreateOwnVStyle(store, poi, values);
        // If no style was made, the share keeps its old state and the next placemark tries again.
        if (share && style) *share = {style, 1};
    }
    if (timeHighLow) wivObj_SetStartTime(poi, timeHighLow[0], timeHighLow[1]);
    return poi;
}
