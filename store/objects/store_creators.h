// The creators of the 19 kinds. Each takes a record from the store, sets its fields and writes
// it with one statement (a waypoint may also be prepared, to be written later); a record whose
// write fails is given back and null returned. Object arguments may be null: a field taken from a
// missing object stays 0. Texts are interned.
#pragma once

#include <cstdint>

#include "store/records/object_records.h"
#include "store/values/geo_pixel.h"
#include "store/values/geo_pos.h"

class wivStore;

// flag: the kind the type is for in the low 7 bits, 0x80 for a system type. The order among
// its siblings is the caller's (wivStore_CreateType).
wivType_C* wivStore_CreateTypeRecord(wivStore* store, const char16_t* name, const char16_t* icon,
                                     const wivType_C* parent, uint8_t flag);
// kind 2 (tag definition) or 3 (file definition).
wivTagDef_C* wivStore_CreateTagDef(wivStore* store, int kind, const char16_t* name,
                                   const char16_t* description, uint8_t subKind,
                                   const char16_t* userText);
// Linked into the type's chain after prev, or in front of the chain without prev.
wivFieldDef_C* wivStore_CreateFieldDef(wivStore* store, const char16_t* name, wivType_C* type,
                                       uint8_t objKind, wivFieldDef_C* prev, uint8_t flag);
// kind 5 (tag), 6 (file link) or 19 (style link): from the start object to the end object.
wivTag_C* wivStore_CreateTag(wivStore* store, int kind, const wivObject_C* start,
                             const wivObject_C* end);
wivValue_C* wivStore_CreateValue(wivStore* store, const wivObject_C* start,
                                 const wivFieldDef_C* def, const char16_t* text);
wivCalibPoint_C* wivStore_CreateCalibPoint(wivStore* store, const char16_t* name,
                                           const wivMap_C* map, const wivPoint& pixel,
                                           const wivGeoPos& pos);
wivPOI_C* wivStore_CreatePOI(wivStore* store, const char16_t* name, const wivPoint& mapPos,
                             const wivGeoPos& pos, uint8_t flag, const wivType_C* type,
                             const wivMap_C* map);

// The sensor values of a waypoint, in column order.
struct wivWayPointValues {
    double temperature = 0.0;
    double mbar = 0.0;
    double bpm = 0.0;
    double rpm = 0.0;
    double mbarAlti = 0.0;
    double rpmSpeed = 0.0;
    double power = 0.0;  // watts
    // wivPointFlag bits: which readings of 0 were made (kept only where the value is 0), and
    // whether the point ends a pause.
    uint32_t flags = 0;
};
// The fields of a new waypoint record.
struct wivWayPointFields {
    const wivLine_C* line = nullptr;
    wivPoint mapPos;
    wivGeoPos pos;
    int32_t order = 0;  // as stored
    wivWayPointValues values;
    const wivMap_C* map = nullptr;
    const wivWayPoint_C* next = nullptr;
    const wivGPSLog_C* log = nullptr;
};
wivWayPoint_C* wivStore_CreateWayPoint(wivStore* store, const wivWayPointFields& fields);
// The same record with its row not written yet: the caller writes it with
// wivStore::WriteNewObject(wp, *reused) once its fields are final.
wivWayPoint_C* wivStore_PrepareWayPoint(wivStore* store, const wivWayPointFields& fields,
                                        bool* reused);
wivLine_C* wivStore_CreateLine(wivStore* store, const char16_t* name, bool isGroup,
                               const wivType_C* type, const wivLine_C* parent,
                               const wivViewPoint_C* vp, const wivMap_C* map);
wivMap_C* wivStore_CreateMap(wivStore* store, const char16_t* name, const char16_t* file,
                             const wivMap_C* parent, bool global);

// Properties need an owner. The user flag is set only when it is not 0.
wivPropInt_C* wivStore_CreatePropInt(wivStore* store, const wivObject_C* owner,
                                     const char16_t* name, int32_t value, int32_t userFlag);
wivPropDouble_C* wivStore_CreatePropDouble(wivStore* store, const wivObject_C* owner,
                                           const char16_t* name, double value, int32_t userFlag);
wivPropText_C* wivStore_CreateProperty(wivStore* store, const wivObject_C* owner,
                                       const char16_t* name, const char16_t* text,
                                       int32_t userFlag);

wivViewPoint_C* wivStore_CreateViewPoint(wivStore* store, const char16_t* name,
                                         const wivType_C* type, const wivLine_C* line,
                                         const wivPOI_C* poi, const wivWayPoint_C* wp,
                                         const wivViewPoint_C* next, int32_t order);
// The same record with its row not written yet (see wivStore_PrepareWayPoint).
wivViewPoint_C* wivStore_PrepareViewPoint(wivStore* store, const char16_t* name,
                                          const wivType_C* type, const wivLine_C* line,
                                          const wivPOI_C* poi, const wivWayPoint_C* wp,
                                          const wivViewPoint_C* next, int32_t order, bool* reused);
wivGPSLog_C* wivStore_CreateGPSLog(wivStore* store, uint32_t timeHigh, uint32_t timeLow,
                                   double speed, double gx, double gy, double gz);

// Every column of a visual style but its name and define type.
struct wivVStyleValues {
    uint16_t styleType = 0;
    int32_t pattern = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint32_t fillColor = 0;
    uint32_t backColor = 0;
    uint32_t outlineColor = 0;
    int32_t fontSize = 0;
    const char16_t* fontName = nullptr;
    const char16_t* patternName = nullptr;
    const char16_t* iconName = nullptr;
};
wivVStyle_C* wivStore_CreateVStyle(wivStore* store, const char16_t* name, uint8_t defineType,
                                   const wivVStyleValues& values);
