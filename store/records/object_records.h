// The record header shared by every object and the records of the 20 kinds. Records live in
// the record pools of their store and are never constructed: a pool hands them out zero-filled,
// so every record type stays a plain aggregate.
//
// Texts are pointers into the owning store's string pool (or null); two texts are equal
// exactly when their pointers are. Ids name objects of a fixed kind, 0 names none.
#pragma once

#include <cstdint>
#include <type_traits>

class wivStore;
class wivStoreOwner;
struct wivSegment;  // a node of a line's segment tree

// The header of every record.
struct wivObject_C {
    uint8_t m_storeIndex;  // registry slot of the owning store
    // Column fUserFlag of TypeD (low 7 bits: kind the type is for; 0x80 system type) and of
    // ValD (0x80 system definition); a POI keeps its creation flag here, unsaved.
    uint8_t m_flag;
    uint8_t m_kind;
    uint8_t m_deleted;  // column fZero
    // Column fID. While the record is deleted it holds the id of the next free record of the
    // kind (0 at the end of the free list), as readers of deleted records expect.
    uint32_t m_id;
    // The record's own id, also while deleted: the id index finds records by it.
    uint32_t m_ownId;
};

// Layout 1: a type of POIs, lines and view points.
struct wivType_C : wivObject_C {
    const char16_t* fName;
    const char16_t* fIcon;
    uint32_t fParentID;  // TypeD
    uint32_t fValID;     // first ValD of the type's field chain
    int32_t fOrder;      // among the types of the same parent, from 1
    uint32_t fVStyleID;  // VStyle
};

// Layout 2: a tag definition (TagD) or a file definition (FileD).
struct wivTagDef_C : wivObject_C {
    const char16_t* fName;
    uint8_t fObjType;
    const char16_t* fDescription;
    const char16_t* fUserText;
};

// Layout 3: a user field definition of a type.
struct wivFieldDef_C : wivObject_C {
    const char16_t* fName;
    uint8_t fObjType;
    uint32_t fParentID;  // TypeD
    uint32_t fNextID;    // ValD
    uint32_t fPrevID;    // ValD
};

// Layout 4: a link from an object to a tag definition (NTag), a file definition (FTag) or a
// visual style (VSTag).
struct wivTag_C : wivObject_C {
    uint8_t fStartType;
    uint8_t fEndType;
    uint32_t fStartID;
    uint32_t fEndID;
};

// Layout 5: the value of a user field for an object; the end is the field definition.
struct wivValue_C : wivTag_C {
    const char16_t* fValue;
};

// Layout 6: a calibration point of a raster map.
struct wivCalibPoint_C : wivObject_C {
    const char16_t* fName;
    uint32_t fParentID;  // Map
    int32_t fPosX;
    int32_t fPosY;
    double fLongitude;
    double fLatitude;
};

// Layout 7: a point of interest. fLongitude and fLatitude are its position on its map in
// pixels (DOUBLE columns holding integers); the geographic position is fRealLong, fRealLati,
// fAltitude.
struct wivPOI_C : wivObject_C {
    const char16_t* fName;
    uint32_t fTypeID;  // TypeD
    uint32_t fMapID;   // Map
    int32_t fLongitude;
    int32_t fLatitude;
    double fRealLong;
    double fRealLati;
    double fAltitude;
};

// Layout 8: one point of a line.
struct wivWayPoint_C : wivObject_C {
    uint32_t fParentID;  // Line
    uint32_t fNextID;    // WP, 0 for the last
    uint32_t fGPSLogID;  // GPSLog
    uint32_t fMapID;     // Map
    int32_t fPosX;
    int32_t fPosY;
    // Among the fields of four bytes, where a field of eight would leave a gap (the columns
    // keep their order in the table).
    int32_t fOrder;
    double fLongitude;
    double fLatitude;
    double fAltitude;
    // The sensor columns fTemperature, fMBar, fBPM, fRPM, fMBarAlti, fRPMSpeed and fPower, the
    // point's flags fPointFlags and the device's distance fDistance live beside the records
    // (wivWayPoint_GetSensor, wivWayPoint_GetFlags, wivWayPoint_GetDistance): most tracks have
    // none.
    // Not stored: the zoom level after simplification (during it, the distance from the chord)
    // and the leaf of the line's segment tree that holds the point.
    double m_level;
    wivSegment* m_leaf;
};

// Layout 9: a track, a route, or a group of lines.
struct wivLine_C : wivObject_C {
    const char16_t* fName;
    wivSegment* m_group;  // not stored: the root segment of the line's segment tree
    uint8_t fIsGroup;
    uint32_t fTypeID;    // TypeD
    uint32_t fParentID;  // Line (the group)
    uint32_t fVPID;      // VP the line hangs from
    uint32_t fStartID;   // first VP of the line's chain
    uint32_t fEndID;     // last VP of that chain
    uint32_t f1stWPID;   // WP
    uint32_t fLstWPID;   // WP
    uint32_t fMapID;     // Map
    // Not stored: which sensor values the line's points carry, found by the level computation.
    uint8_t m_hasMBarAlti;
    uint8_t m_hasRPM;
    uint8_t m_hasRPMSpeed;
    uint8_t m_hasBPM;
};

// Layout 16: the project's global map or a calibrated raster map.
struct wivMap_C : wivObject_C {
    const char16_t* fName;
    const char16_t* fFile;
    uint32_t fParentID;  // Map
    uint8_t fBeCal;
    uint8_t fMapGlobal;
    int32_t fOrder;
    uint8_t fMapLevel;
    uint16_t fMapGSize;
    int32_t fMapWidth;
    int32_t fMapHeight;
    double fMapLBLong;
    double fMapLBLati;
    double fMapLULong;
    double fMapLULati;
    double fMapRULong;
    double fMapRULati;
    double fMapRBLong;
    double fMapRBLati;
};

// Layouts 17 to 19: a named property of an object, (fObjType, fObjID) naming the owner.
template <class T>
struct wivProperty_T : wivObject_C {
    const char16_t* fName;
    uint8_t fObjType;
    uint32_t fObjID;
    int32_t fUserFlag;
    T fValue;
};
using wivPropInt_C = wivProperty_T<int32_t>;
using wivPropDouble_C = wivProperty_T<double>;
using wivPropText_C = wivProperty_T<const char16_t*>;

// Layout 20: a marked place on a line, at one of its waypoints.
struct wivViewPoint_C : wivObject_C {
    const char16_t* fName;
    uint32_t fTypeID;    // TypeD
    uint32_t fParentID;  // Line
    uint32_t fPOIID;     // POI
    uint32_t fWPID;      // WP
    uint32_t fVPID;      // next VP of the line's chain
    int32_t fOrder;
};

// Layout 21: logger data of one waypoint. The two words form a file time (100 ns units since
// 1601-01-01 UTC), high word first.
struct wivGPSLog_C : wivObject_C {
    uint32_t fGPSTime1;
    uint32_t fGPSTime2;
    double fGPSSpeed;  // km/h
    // The columns fGSensorX, fGSensorY and fGSensorZ live beside the records
    // (wivGPSLog_GetGSensor): most loggers record none.
};

// Layout 22: a visual style. Colours are colour words (colour_word.h).
struct wivVStyle_C : wivObject_C {
    const char16_t* fName;
    uint8_t fVSDefineType;
    uint16_t fVSStyleType;
    int32_t fVSPattern;
    int32_t fVSWidth;
    int32_t fVSHeight;
    uint32_t fVSFColor;
    uint32_t fVSBColor;
    uint32_t fVSOColor;
    int32_t fVSFontSize;
    const char16_t* fVSFontName;
    const char16_t* fVSPatternName;
    const char16_t* fVSIconName;
};

// Layout 23: a stretch of a track as the device that recorded it summed it up: the whole of a
// session (one sport of an activity), a lap, or a length of a pool (wivLapType). Times are file
// times, high word first, as a logger record's; a figure the device did not give is -1 (a
// number of the file's enumerations, too).
struct wivLap_C : wivObject_C {
    uint32_t fParentID;  // Line
    uint8_t fLapType;
    // From 1 among the stretches of its type on the line, in time order; of a session, its
    // number among the sessions of its file.
    int32_t fOrder;
    uint32_t fStartTime1;
    uint32_t fStartTime2;
    uint32_t fEndTime1;
    uint32_t fEndTime2;
    double fElapsed;   // seconds from start to end
    double fTimer;     // seconds the timer ran
    double fDistance;  // metres
    double fAvgHeartRate;
    double fMaxHeartRate;
    double fAvgPower;  // watts
    double fMaxPower;
    double fNormPower;
    double fAvgCadence;
    double fMaxCadence;
    double fAvgSpeed;  // km/h
    double fMaxSpeed;
    double fAscent;    // metres
    double fCalories;  // kilocalories
    int32_t fTrigger;  // what ended a lap (wivLapTrigger)
    // The protocol's sport and sub-sport numbers (a session's, a lap's).
    int32_t fSport;
    int32_t fSubSport;
    int32_t fLengths;  // the pool lengths swum in a lap or session
    int32_t fStrokes;  // the strokes of a length
    int32_t fStroke;   // the protocol's swim stroke number
    // Of a session: the start of the first session of its file (high word first), which the
    // sessions of one file (a multisport activity) share.
    uint32_t fFileStart1;
    uint32_t fFileStart2;
};

// --- Access shared by every kind -----------------------------------------------------------

// The open store that owns the record, or null.
wivStore* wivObj_GetStore(const wivObject_C* obj);
// The front that opened the record's store, or null.
wivStoreOwner* wivObj_GetOwner(const wivObject_C* obj);
// Writes the record's row at once; false when its store is gone or closed.
bool wivObj_Save(wivObject_C* obj);
// Interns a text in the record's store (see quvoStringPool_C::Intern); null when the store is
// gone.
const char16_t* wivObj_InternText(const wivObject_C* obj, const char16_t* text);

inline uint8_t wivObj_GetKind(const wivObject_C* obj) {
    return obj->m_kind;
}
inline uint8_t wivObj_GetKindSafe(const wivObject_C* obj) {
    return obj ? obj->m_kind : 0;
}
inline uint32_t wivObj_GetId(const wivObject_C* obj) {
    return obj->m_id;
}
inline bool wivObj_IsDeleted(const wivObject_C* obj) {
    return obj->m_deleted != 0;
}
inline uint8_t wivObj_GetFlag(const wivObject_C* obj) {
    return obj->m_flag;
}
// From the record's store: null or 0 when the store is gone.
const char16_t* wivObj_GetTableName(const wivObject_C* obj);
int wivObj_GetLayout(const wivObject_C* obj);

// The setter contract of every field: nothing happens when the value is unchanged; otherwise
// the value is stored and, with save, the row written at once. Returns whether it changed.
template <class R, class C, class T, class V>
bool wivObj_SetField(R* obj, T C::*field, V value, bool save) {
    static_assert(std::is_base_of<C, R>::value && std::is_base_of<wivObject_C, C>::value,
                  "a field of the record's own kind");
    static_assert(!std::is_same<T, const char16_t*>::value, "texts go through wivObj_SetText");
    const T v = static_cast<T>(value);
    if (obj->*field == v) return false;
    obj->*field = v;
    if (save) wivObj_Save(obj);
    return true;
}

// Texts are interned first (null and empty give the pool's shared empty text), so a text equal
// to the current one changes nothing. False without a store to intern in.
template <class R, class C>
bool wivObj_SetText(R* obj, const char16_t* C::*field, const char16_t* text, bool save) {
    static_assert(std::is_base_of<C, R>::value && std::is_base_of<wivObject_C, C>::value,
                  "a field of the record's own kind");
    const char16_t* pooled = wivObj_InternText(obj, text);
    if (!pooled) return false;
    if (obj->*field == pooled) return false;
    obj->*field = pooled;
    if (save) wivObj_Save(obj);
    return true;
}

// --- Side columns ----------------------------------------------------------------------------

// The value of a side column of the record (record_layout.h, kSide): 0 when its store is gone
// or no record of its kind has one.
double wivObj_GetSideValue(const wivObject_C* obj, int slot);
// Whether any record of the object's kind has had a value in the side column: a walk over
// many records can skip the look-ups when none has.
bool wivObj_HasSideColumn(const wivObject_C* obj, int slot);
// The setter contract of the fields above, for a side column; false without a store.
bool wivObj_SetSideValue(wivObject_C* obj, int slot, double value, bool save);

// The sensor values of a track point, in the order of their columns.
enum wivSensor : int {
    kSensorTemperature = 0,  // fTemperature
    kSensorMBar,             // fMBar
    kSensorBPM,              // fBPM, the heart rate
    kSensorRPM,              // fRPM, the cadence
    kSensorMBarAlti,         // fMBarAlti, the barometric altitude
    kSensorRPMSpeed,         // fRPMSpeed
    kSensorPower,            // fPower, watts
    kSensorCount
};
inline double wivWayPoint_GetSensor(const wivWayPoint_C* wp, wivSensor sensor) {
    return wivObj_GetSideValue(wp, sensor);
}
inline bool wivWayPoint_SetSensor(wivWayPoint_C* wp, wivSensor sensor, double value, bool save) {
    return wivObj_SetSideValue(wp, sensor, value, save);
}

// The flags of a track point, in the side column after the sensors' (fPointFlags). A heart
// rate, cadence or power other than 0 is a reading by itself, as projects made before the flags
// have only such; a 0 there is a reading (coasting, standing still) only where the point's flag
// of that value is set, and the store keeps the flag only then. kPointEndsPause marks the point
// at which the device's timer started again after it stopped following the point before: the
// step to it is no time under way.
constexpr int kWayPointFlagsSlot = kSensorCount;
enum wivPointFlag : uint32_t {
    kPointHeartRateRead = 1,
    kPointCadenceRead = 2,
    kPointPowerRead = 4,
    kPointEndsPause = 8,
    // The device's distance of 0 was read (wivWayPoint_GetDistance).
    kPointDistanceRead = 16,
    // A temperature of 0 degrees was read.
    kPointTemperatureRead = 32,
};
// Those of the bits above the point has; none for a column value that is no such set (a
// damaged file's).
inline uint32_t wivWayPoint_GetFlags(const wivWayPoint_C* wp) {
    const double value = wivObj_GetSideValue(wp, kWayPointFlagsSlot);
    constexpr uint32_t kKnown = kPointHeartRateRead | kPointCadenceRead | kPointPowerRead |
                                kPointEndsPause | kPointDistanceRead | kPointTemperatureRead;
    return value > 0 && value <= kKnown ? static_cast<uint32_t>(value) & kKnown : 0;
}
inline bool wivWayPoint_EndsPause(const wivWayPoint_C* wp) {
    return (wivWayPoint_GetFlags(wp) & kPointEndsPause) != 0;
}
// The flag that says a 0 of the sensor was read; 0 for the sensors whose 0 is always none.
inline uint32_t wivSensor_ReadFlag(wivSensor sensor) {
    switch (sensor) {
        case kSensorBPM:
            return kPointHeartRateRead;
        case kSensorRPM:
            return kPointCadenceRead;
        case kSensorPower:
            return kPointPowerRead;
        case kSensorTemperature:
            return kPointTemperatureRead;
        default:
            return 0;
    }
}
// Whether a value of the sensor, of a point with these flags, is a reading: a finite value
// other than 0, or a 0 whose read flag is set. A value that is no number is none.
bool wivSensor_IsReading(wivSensor sensor, double value, uint32_t flags);
// Whether the point holds a reading of the sensor (wivSensor_IsReading), and its value (0
// without one).
bool wivWayPoint_GetReading(const wivWayPoint_C* wp, wivSensor sensor, double* value);
inline bool wivWayPoint_HasReading(const wivWayPoint_C* wp, wivSensor sensor) {
    double value = 0;
    return wivWayPoint_GetReading(wp, sensor, &value);
}
// Whether any point of the waypoint's store has flags: a walk over many points can skip their
// look-ups when none has.
inline bool wivWayPoint_AnyFlags(const wivWayPoint_C* wp) {
    return wivObj_HasSideColumn(wp, kWayPointFlagsSlot);
}
// The distance the device measured from its start to the point (a wheel or foot sensor, a
// trainer, the device's own sum of its positions), in metres, in the side column after the
// flags (fDistance). As a reading is told, a value other than 0 is one, and a 0 only where its
// flag kPointDistanceRead is set: the first point of a track often measures 0.
constexpr int kWayPointDistanceSlot = kWayPointFlagsSlot + 1;
// Whether the point holds the device's distance, and its value (0 without one).
bool wivWayPoint_GetDistance(const wivWayPoint_C* wp, double* metres);
// Whether any point of the waypoint's store has a distance of its device: a walk over many
// points can skip the look-ups when none has.
inline bool wivWayPoint_AnyDistance(const wivWayPoint_C* wp) {
    // A track whose every distance is 0 (a trainer that measures none) has only its flags.
    return wivObj_HasSideColumn(wp, kWayPointDistanceSlot) || wivWayPoint_AnyFlags(wp);
}
// The G-sensor values of a logger record: axis 0 (fGSensorX), 1 or 2.
inline double wivGPSLog_GetGSensor(const wivGPSLog_C* log, int axis) {
    return wivObj_GetSideValue(log, axis);
}
inline bool wivGPSLog_SetGSensor(wivGPSLog_C* log, int axis, double value, bool save) {
    return wivObj_SetSideValue(log, axis, value, save);
}

// The header's flag byte (column fUserFlag of TypeD and ValD).
bool wivObj_SetFlag(wivObject_C* obj, uint8_t flag, bool save);
