// The points of interest and routes of the POI and route lists: their types, the user fields
// that keep their properties, and the POI categories.
//
// A listed POI is of the POI type "TypeGpxPOI" and keeps its properties as user fields of that
// type; a route is a line of the POI-kind type "TypeGpxRoute" and keeps its fields under that
// type; the places a route passes are POIs of "TypeGpxRoutePOI", tied to its waypoints by view
// points of that type (store/projects/route_builder.h, with the route's fields).
#pragma once

#include <cstdint>
#include <string>

#include "store/projects/route_builder.h"
#include "store/records/object_records.h"
#include "store/records/store_db.h"

class wivProjectDB;

constexpr const char16_t kTypeGpxPOI[] = u"TypeGpxPOI";

// POI fields.
constexpr const char16_t kPoiTypeIndex[] = u"PoiTypeIndex";
constexpr const char16_t kPoiComment[] = u"PoiComment";
constexpr const char16_t kPoiCreateTime[] = u"PoiCreateTime";
constexpr const char16_t kPoiModifiedTime[] = u"PoiModifiedTime";
constexpr const char16_t kPoiSamplingTime[] = u"PoiSamplingTime";
constexpr const char16_t kPoiSamplingNum[] = u"PoiSamplingNum";
constexpr const char16_t kPoiEpe[] = u"PoiEpe";
constexpr const char16_t kPoiSatCount[] = u"PoiSatCount";
constexpr const char16_t kPoiTypeName[] = u"PoiTypeName";
constexpr const char16_t kPoiLevel[] = u"PoiLevel";

// One POI category: the key stored as "PoiTypeIndex", its name's string id and its icon's id.
struct POICategory {
    const char16_t* key;
    uint32_t nameId;
    uint32_t iconId;
};
constexpr int kPOICategoryCount = 13;
extern const POICategory POICategoryTable[kPOICategoryCount];

// The row of the key, compared exactly; where two rows share a key the later one; -1 for none.
int FindPOICategory(const std::u16string& key);
// The category name of the key in the UI language; empty when no row has the key.
std::u16string POICategoryName(const std::u16string& key);

// The type of the active project (kind 9), made when missing; null without a project.
wivType_C* FindGpxType(const char16_t* name);

// Every POI of the project whatever its type, in store order; their count.
int ListProjectPOIs(wivProjectDB* db, wivObjList& list);
// The project's routes: its lines of the type "TypeGpxRoute" (without that type, none).
int ListProjectRoutes(wivProjectDB* db, wivObjList& list);
// A field's number ("%f" texts): 0 for a text that does not start with a finite number.
double FieldNumber(const char16_t* text);
