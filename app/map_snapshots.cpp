/*
 * Records what a track point or a placemark holds, and later moves, deletes or makes the object
 * again from that record. Of() fills the snapshot and registers the object in g_UndoWayPoints or
 * g_UndoPOIs; later calls find the live object through the reference instead of a kept pointer.
 * Recreate binds the reference to the new object and Delete reports the loss, so both must go
 * through here for the next undo or redo step to find the right object. Moves exchange oldPos and
 * newPos, each storing the position it leaves.
 */
#include "app/map_snapshots.h"

#include "app/destination_link.h"
#include "app/map_edit_events.h"
#include "app/photo_library_link.h"
#include "app/project_objects.h"
#include "store/objects/delete_cascade.h"
#include "store/objects/field_value.h"
#include "store/objects/poi.h"
#include "store/objects/visual_style.h"
#include "store/projects/project_db.h"
#include "store/projects/project_lookups.h"
#include "store/records/object_kinds.h"
#include "store/records/object_records.h"

namespace {

// Building a string from a null pointer is undefined, so null text becomes an empty string.
std::u16string TextOf(const char16_t* text) {
    return text ? text : u"";
}

// Moves the point with its line's lengths and bounds kept current, to exactly the position:
// the store's move keeps the old altitude when the new one is 0 or below.
void MoveTo(wivWayPoint_C* wp, const wivGeoPos& pos) {
    wivWayPoint_Move(wp, pos);
    // Moving from altitude 120 to 0 leaves 120 after the first call; the difference is seen here
    // and the position is set directly.
    if (wp->fAltitude != pos.alt) wivWayPoint_SetGeoPos(wp, pos);
}

// Only the geographic position of a placemark moves back and forth.
void MoveTo(wivPOI_C* poi, const wivGeoPos& pos) {
    wivWayPoint_SetGeoPos(poi, pos);
}

// The overloads of GeoPosOf and MoveTo are what lets the one template below serve track points and
// placemarks.
wivGeoPos GeoPosOf(const wivWayPoint_C* wp) {
    return wivWayPoint_GetGeoPos(wp);
}

wivGeoPos GeoPosOf(const wivPOI_C* poi) {
    return wivPOI_GetGeoPos(poi);
}

// Keeps where the object is in `keep` and moves it to `to`; null when it is gone.
template <class Object>
Object* MoveKeeping(Object* obj, wivGeoPos& keep, const wivGeoPos& to) {
    if (!obj) return nullptr;
    // The position must be read before the move, or the target would be kept instead. With oldPos
    // P and the object at Q, UndoMove stores Q in newPos and goes to P; RedoMove then stores P in
    // oldPos and returns to Q.
    keep = GeoPosOf(obj);
    MoveTo(obj, to);
    return obj;
}

}  // namespace

// --- Field values ----------------------------------------------------------------------------

FieldValuesSnapshot_S FieldValuesSnapshot_S::Of(const wivObject_C* obj) {
    FieldValuesSnapshot_S snapshot;
    wivObjList list;
    wivObj_ListValues(obj, list, nullptr, false);
    while (wivObject_C* r = list.RemoveHead()) {
        auto* value = static_cast<wivValue_C*>(r);
        // A value without a definition is left out, since restoring needs the definition's id.
        if (const wivFieldDef_C* def = wivVal_GetDef(value)) {
            snapshot.values.emplace_back(wivObj_GetId(def), TextOf(wivVal_GetText(value)));
        }
    }
    return snapshot;
}

void FieldValuesSnapshot_S::RestoreTo(const wivObject_C* obj) const {
    wivProjectDB* db = ActiveProjectDB();
    if (!db || !obj) return;
    // Values are only added and nothing is cleared first, which suits an object that has just been
    // made.
    for (const auto& [defId, text] : values) {
        if (auto* def = static_cast<wivFieldDef_C*>(FindActiveObject(kKindValD, defId))) {
            wivVal_CreateIn(db->GetStore(), text.c_str(), obj, def);
        }
    }
}

// --- Track points ----------------------------------------------------------------------------

WayPointSnapshot_S WayPointSnapshot_S::Of(const wivWayPoint_C* wp) {
    WayPointSnapshot_S s;
    if (!wp) return s;
    s.oldPos = wivWayPoint_GetGeoPos(wp);
    s.level = wivWayPoint_GetLevel(wp);
    // Without a log the flag stays false, and Recreate then picks a creator that takes no log
    // values.
    if (const wivGPSLog_C* log = wivWayPoint_GetLog(wp)) {
        s.hasLog = true;
        s.log.timeHigh = log->fGPSTime1;
        s.log.timeLow = log->fGPSTime2;
        s.log.speed = log->fGPSSpeed;
        s.log.gx = wivGPSLog_GetGSensor(log, 0);
        s.log.gy = wivGPSLog_GetGSensor(log, 1);
        s.log.gz = wivGPSLog_GetGSensor(log, 2);
    }
    // The sensor values are given by position, so their order here must match wivWayPointValues.
    s.values = {
        wivWayPoint_GetSensor(wp, kSensorTemperature), wivWayPoint_GetSensor(wp, kSensorMBar),
        wivWayPoint_GetSensor(wp, kSensorBPM),         wivWayPoint_GetSensor(wp, kSensorRPM),
        wivWayPoint_GetSensor(wp, kSensorMBarAlti),    wivWayPoint_GetSensor(wp, kSensorRPMSpeed)};
    s.mapPos = wivWayPoint_GetMapPos(wp);
    s.mapId = wp->fMapID;
    s.order = wp->fOrder;
    s.ref = g_UndoWayPoints.Record(wp);
    return s;
}

wivWayPoint_C* WayPointSnapshot_S::Current(const wivLine_C* line) const {
    return FindWayPointOnLine(ref.get(), line);
}

wivWayPoint_C* WayPointSnapshot_S::UndoMove(const wivLine_C* line) {
    return MoveKeeping(Current(line), newPos, oldPos);
}

wivWayPoint_C* WayPointSnapshot_S::RedoMove(const wivLine_C* line) {
    return MoveKeeping(Current(line), oldPos, newPos);
}

wivWayPoint_C* WayPointSnapshot_S::Recreate(wivLine_C* line, wivWayPoint_C* after) const {
    wivProjectDB* db = ActiveProjectDB();
    if (!db || !line) return nullptr;
    // A map that no longer exists gives null here, and the point is then made without one.
    auto* map = static_cast<wivMap_C*>(FindActiveObject(kKindMap, mapId));
    wivNewWayPoint point(line, mapPos, oldPos);
    point.map = map;
    point.values = values;
    // A point made at the start of a line stores its order negated: given negated, it keeps the
    // order it had.
    point.order = after ? order : -order;
    wivWayPoint_C* wp = nullptr;
    // `after` decides between a place behind that point and the start of the line; hasLog decides
    // whether the log values go along.
    if (after && hasLog) {
        wp = wivWayPoint_CreateWithLog(db, point, after, log);
    } else if (after) {
        wp = wivWayPoint_Create(db, point, after);
    } else if (hasLog) {
        wp = wivWayPoint_CreateOnLineWithLog(db, point, log);
    } else {
        wp = wivWayPoint_CreateOnLine(db, point);
    }
    if (!wp) return nullptr;
    // The level is not among the values handed to the creators above, so it is set on the finished
    // point.
    wp->m_level = level;
    g_UndoWayPoints.Recreated(ref, wp);
    return wp;
}

void WayPointSnapshot_S::Delete(const wivLine_C* line) const {
    // A point that is gone or lies on another line is neither deleted nor reported.
    if (wivWayPoint_C* wp = Current(line)) {
        wivWayPoint_Delete(wp);
        g_UndoWayPoints.Deleted(ref.get());
    }
}

// --- Placemarks ------------------------------------------------------------------------------

PlaceMarkSnapshot_S PlaceMarkSnapshot_S::Of(const wivPOI_C* poi) {
    PlaceMarkSnapshot_S s;
    if (!poi) return s;
    s.ref = g_UndoPOIs.Record(poi);
    s.oldPos = wivPOI_GetGeoPos(poi);
    s.name = TextOf(poi->fName);
    s.typeId = poi->fTypeID;
    s.mapId = poi->fMapID;
    // The icon name comes from whatever style the placemark has; without a style it stays empty.
    if (const wivVStyle_C* style = wivObj_GetVStyle(poi)) s.iconName = TextOf(style->fVSIconName);
    if (PhotoLibraryLink_A* photos = GetPhotoLibraryLink())
        s.photos = photos->ListPhotosOfObject(poi);
    s.fields = FieldValuesSnapshot_S::Of(poi);
    return s;
}

wivPOI_C* PlaceMarkSnapshot_S::Current() const {
    return static_cast<wivPOI_C*>(g_UndoPOIs.Find(ref.get()));
}

wivPOI_C* PlaceMarkSnapshot_S::UndoMove() {
    return MoveKeeping(Current(), newPos, oldPos);
}

wivPOI_C* PlaceMarkSnapshot_S::RedoMove() {
    return MoveKeeping(Current(), oldPos, newPos);
}

wivPOI_C* PlaceMarkSnapshot_S::Recreate() const {
    wivProjectDB* db = ActiveProjectDB();
    if (!db) return nullptr;
    auto* type = static_cast<wivType_C*>(FindActiveObject(kKindTypeD, typeId));
    // A type deleted in the meantime does not stop the undo: the placemark gets the one from
    // FindOrCreatePlaceMarkType instead.
    if (!type) type = FindOrCreatePlaceMarkType();
    auto* map = static_cast<wivMap_C*>(FindActiveObject(kKindMap, mapId));
    // The snapshot keeps no map position, so an empty one is passed; only the geographic position
    // comes back.
    wivPOI_C* poi = wivPOI_Create(db, name.c_str(), type, wivPoint{}, oldPos, map, 0);
    if (!poi) return nullptr;
    // The icon is set on a style of the placemark's own, so a style shared with other objects is
    // not changed.
    wivVStyle_SetIconName(wivObj_EnsureOwnVStyle(db->GetStore(), poi), iconName.c_str());
    fields.RestoreTo(poi);
    if (PhotoLibraryLink_A* library = GetPhotoLibraryLink()) {
        for (const std::u16string& path : photos) {
            // Deleting the placemark took its photos out of the library, so each is added before
            // it is bound; one that is not accepted is skipped and the rest go on.
            if (library->AddPhoto(path)) library->SetBoundObject(path, poi, false);
        }
    }
    // Bound only once the placemark exists, so a failed creation leaves the reference as it was.
    g_UndoPOIs.Recreated(ref, poi);
    return poi;
}

void PlaceMarkSnapshot_S::Delete(int32_t sender) const {
    if (wivPOI_C* poi = Current()) {
        DeletePlaceMark(poi, sender);
        g_UndoPOIs.Deleted(ref.get());
    }
}

wivWayPoint_C* FindWayPointOnLine(const UndoObjRef_C* ref, const wivLine_C* line) {
    auto* wp = static_cast<wivWayPoint_C*>(g_UndoWayPoints.Find(ref));
    // An id that came back for a point of another line is not this point.
    return wp && line && wp->fParentID == wivObj_GetId(line) ? wp : nullptr;
}

void DeletePlaceMark(wivPOI_C* poi, int32_t sender) {
    if (PhotoLibraryLink_A* library = GetPhotoLibraryLink()) {
        const std::vector<std::u16string> photos = library->ListPhotosOfObject(poi);
        for (const std::u16string& path : photos) library->RemovePhoto(path);
        // The test uses the list taken before the removal, so one announcement covers all the
        // photos.
        if (!photos.empty()) FirePhotoChange(sender, kPhotosRemoved);
    }
    DestinationLink_A* destinations = GetDestinationLink();
    if (!destinations || !destinations->DeleteDestinationOf(poi)) wivPOI_Delete(poi);
}
