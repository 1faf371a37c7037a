// What the undo steps of map edits keep of a track point and of a placemark: every value that
// making the object again needs, and the reference through which a step finds the object while
// it exists (undo_object_ref.h).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/undo_object_ref.h"
#include "store/objects/store_creators.h"
#include "store/objects/waypoint.h"
#include "store/values/geo_pixel.h"
#include "store/values/geo_pos.h"

struct wivPOI_C;

// The user field values of a placemark or a line (its description among them): the field
// definition's id and the text.
struct FieldValuesSnapshot_S {
    std::vector<std::pair<uint32_t, std::u16string>> values;

    static FieldValuesSnapshot_S Of(const wivObject_C* obj);
    // The values whose field definitions still exist.
    void RestoreTo(const wivObject_C* obj) const;
};

struct WayPointSnapshot_S {
    wivGeoPos oldPos;
    wivGeoPos newPos;
    int32_t level = kLevelNone;
    bool hasLog = false;
    wivLogValues log;
    wivWayPointValues values;
    wivPoint mapPos;
    uint32_t mapId = 0;
    int32_t order = 0;
    UndoRef ref;

    // The snapshot holds the point's reference, made when no step holds one yet.
    static WayPointSnapshot_S Of(const wivWayPoint_C* wp);
    // The point while it exists on the line; null when either is gone.
    wivWayPoint_C* Current(const wivLine_C* line) const;
    // Moves the point back to the old position, keeping where it was as the new one; the point,
    // null when it is gone.
    wivWayPoint_C* UndoMove(const wivLine_C* line);
    // Moves it to the new position again, keeping where it was as the old one.
    wivWayPoint_C* RedoMove(const wivLine_C* line);
    // Makes the point again at its old position on the line: directly after `after`, or at
    // the start of the line without one. Null when there is no line or no open project, or the
    // store refuses it.
    wivWayPoint_C* Recreate(wivLine_C* line, wivWayPoint_C* after) const;
    void Delete(const wivLine_C* line) const;
};

struct PlaceMarkSnapshot_S {
    UndoRef ref;
    wivGeoPos oldPos;
    wivGeoPos newPos;
    std::u16string name;
    uint32_t typeId = 0;
    uint32_t mapId = 0;
    std::u16string iconName;
    // The files of the photos bound to it.
    std::vector<std::u16string> photos;
    FieldValuesSnapshot_S fields;

    static PlaceMarkSnapshot_S Of(const wivPOI_C* poi);
    wivPOI_C* Current() const;
    // Only the geographic position moves; the map position and the photos stay.
    wivPOI_C* UndoMove();
    wivPOI_C* RedoMove();
    // Makes the placemark again with its name, type, old position, an icon of its own, its
    // field values and its photos.
    wivPOI_C* Recreate() const;
    // Deletes the placemark while it exists (DeletePlaceMark); sender announces the photos.
    void Delete(int32_t sender) const;
};

// The live point of the reference while it lies on the line; null otherwise.
wivWayPoint_C* FindWayPointOnLine(const UndoObjRef_C* ref, const wivLine_C* line);

// Takes the photos bound to the placemark out of the photo library (announcing it when there
// were any), then deletes the placemark: through its destination when it is one, otherwise with
// its style link, tags and view points.
void DeletePlaceMark(wivPOI_C* poi, int32_t sender);
