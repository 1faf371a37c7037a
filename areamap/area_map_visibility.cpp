/*
 * Decides for one object at a time whether a page shows it and whether the general passes draw its
 * shape and its label. The tests build on each other, DrawsLabel on DrawsShape and that on
 * IsShown, so an object not shown gets neither.
 */
#include "areamap/area_map_visibility.h"

#include "store/objects/map_record.h"
#include "store/objects/poi.h"
#include "store/records/object_kinds.h"
#include "store/records/object_records.h"

bool AreaMapVisibility::IsShown(const wivObject_C* object) const {
    if (!object) return false;
    switch (object->m_kind) {
        case kKindCP:
            return showCalibPoint &&
                   wivCP_GetMap(static_cast<const wivCalibPoint_C*>(object)) == map;
        case kKindPOI:
            // Tested before showExternalPOI, so a single-track page has no placemarks even when
            // those of every map are asked for.
            if (hasSingleLine) return false;
            if (showExternalPOI) return true;
            return wivObj_GetMapOrFirst(object) == map;
        case kKindLine:
            return !hasSingleLine || object->m_ownId == singleLineId;
        case kKindVP:
            return false;
        default:
            return true;
    }
}

bool AreaMapVisibility::DrawsShape(const wivObject_C* object, const wivObject_C* head,
                                   const wivObject_C* leftOut) const {
    if (!object || object == head || object == leftOut) return false;
    if (!IsShown(object)) return false;
    if (object->m_kind == kKindPOI) {
        wivObjList vps;
        if (wivPOI_CollectVPs(static_cast<const wivPOI_C*>(object), vps) > 0) return false;
    }
    return true;
}

bool AreaMapVisibility::DrawsLabel(const wivObject_C* object, const wivObject_C* head,
                                   const wivObject_C* leftOut) const {
    // DrawsShape must come first: it is false for null, which keeps the kind from being read
    // through a null pointer.
    return DrawsShape(object, head, leftOut) && object->m_kind != kKindCP &&
           object->m_kind != kKindLine;
}
