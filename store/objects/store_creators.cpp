/*
 * Creates records of the store's kinds from the values a caller passes. A creator hands a fill
 * function to Prepare, which takes a record from the store and sets its fields with saving off;
 * Create then writes the finished row once. Whether the record was reused is learned from
 * NewRecord and has to reach WriteNewObject. Waypoints and view points can also be prepared alone,
 * which leaves that write to the caller. A field definition needs more than its own row, since its
 * neighbours in the chain are relinked and saved after it.
 */
#include "store/objects/store_creators.h"

#include "store/records/object_store.h"

namespace {

// Links are stored as ids, with 0 for none, so creators can pass optional records straight
// through. The id is read at this moment: a linked record must already have its own.
uint32_t IdOf(const wivObject_C* obj) {
    return obj ? obj->m_id : 0;
}

// Goes with IdOf for links that may point to several kinds; a null record gives 0 for both halves.
uint8_t KindOf(const wivObject_C* obj) {
    return obj ? obj->m_kind : 0;
}

// New record, fields set without saving; its row is the caller's to write. A reused record
// starts with every field 0 or null as a new one does (wivStore::NewRecord), so filling only
// the fields the creator knows is enough.
template <class R, class Fill>
R* Prepare(wivStore* store, int kind, bool* reused, Fill fill) {
    // With no open store the fill function does not run and reused keeps the caller's value, so
    // callers look at the returned record first.
    if (!store || !store->IsOpen()) return nullptr;
    auto* obj = static_cast<R*>(store->NewRecord(kind, reused));
    if (obj) fill(obj);
    return obj;
}

// The same with its one write.
template <class R, class Fill>
R* Create(wivStore* store, int kind, Fill fill) {
    bool reused = false;
    R* obj = Prepare<R>(store, kind, &reused, fill);
    // The caller gets what WriteNewObject returns rather than obj, so a null from the write is
    // passed on.
    return obj ? static_cast<R*>(store->WriteNewObject(obj, reused)) : nullptr;
}

// Tags and values share these four link fields, hence the wivTag_C members for either R. A value
// runs from the object that carries it to its field definition, just as a tag runs from its start
// to its end.
template <class R>
void SetLinkEnds(R* obj, const wivObject_C* start, const wivObject_C* end) {
    wivObj_SetField(obj, &wivTag_C::fStartType, KindOf(start), false);
    wivObj_SetField(obj, &wivTag_C::fStartID, IdOf(start), false);
    wivObj_SetField(obj, &wivTag_C::fEndType, KindOf(end), false);
    wivObj_SetField(obj, &wivTag_C::fEndID, IdOf(end), false);
}

template <class R, class V>
R* CreateProperty(wivStore* store, int kind, const wivObject_C* owner, const char16_t* name,
                  int32_t userFlag, V setValue) {
    // A property is found again by its owner's kind and id, so one without an owner is refused
    // before a record is taken from the store.
    if (!owner) return nullptr;
    return Create<R>(store, kind, [&](R* p) {
        wivObj_SetText(p, &R::fName, name, false);
        wivObj_SetField(p, &R::fObjType, owner->m_kind, false);
        wivObj_SetField(p, &R::fObjID, owner->m_id, false);
        setValue(p);
        // A flag of 0 needs no call, as a new or reused record already holds 0.
        if (userFlag != 0) wivObj_SetField(p, &R::fUserFlag, userFlag, false);
    });
}

}  // namespace

wivType_C* wivStore_CreateTypeRecord(wivStore* store, const char16_t* name, const char16_t* icon,
                                     const wivType_C* parent, uint8_t flag) {
    // fOrder is not filled here and stays 0 until the type is given its place among its siblings.
    // wivSiblingOrder::PlaceNew does that, and it expects the siblings as listed before this
    // record was made.
    return Create<wivType_C>(store, kKindTypeD, [&](wivType_C* t) {
        wivObj_SetText(t, &wivType_C::fName, name, false);
        wivObj_SetText(t, &wivType_C::fIcon, icon, false);
        if (parent) wivObj_SetField(t, &wivType_C::fParentID, parent->m_id, false);
        wivObj_SetFlag(t, flag, false);
    });
}

wivTagDef_C* wivStore_CreateTagDef(wivStore* store, int kind, const char16_t* name,
                                   const char16_t* description, uint8_t subKind,
                                   const char16_t* userText) {
    // Both definition kinds use wivTagDef_C, so the kind alone tells them apart. Another kind
    // would yield a record of a different type, which Prepare would cast to the wrong class.
    if (kind != kKindTagD && kind != kKindFileD) return nullptr;
    return Create<wivTagDef_C>(store, kind, [&](wivTagDef_C* d) {
        wivObj_SetText(d, &wivTagDef_C::fName, name, false);
        wivObj_SetText(d, &wivTagDef_C::fDescription, description, false);
        wivObj_SetField(d, &wivTagDef_C::fObjType, subKind, false);
        wivObj_SetText(d, &wivTagDef_C::fUserText, userText, false);
    });
}

wivFieldDef_C* wivStore_CreateFieldDef(wivStore* store, const char16_t* name, wivType_C* type,
                                       uint8_t objKind, wivFieldDef_C* prev, uint8_t flag) {
    // Without prev the definition goes in front of whatever chain the type has, so that no
    // definition is cut off from it.
    wivFieldDef_C* next = nullptr;
    // Definitions form a doubly linked chain headed by the type's fValID. Given prev 4 whose next
    // is 7, a new definition 9 stores 4 and 7 as its neighbours, then 4 points forward to 9 and 7
    // points back to it. Without prev, and with 4 at the head, 9 stores next 4 and the type's
    // fValID becomes 9.
    if (prev) {
        next = static_cast<wivFieldDef_C*>(wivStore_FindObject(store, kKindValD, prev->fNextID));
    } else if (type) {
        next = static_cast<wivFieldDef_C*>(wivStore_FindObject(store, kKindValD, type->fValID));
    }
    // wivStore_FindObject can return a deleted record. Linking to one would hang the new
    // definition on something that no longer counts, so it ends the chain instead.
    if (next && next->m_deleted) next = nullptr;
    auto* def = Create<wivFieldDef_C>(store, kKindValD, [&](wivFieldDef_C* d) {
        wivObj_SetText(d, &wivFieldDef_C::fName, name, false);
        wivObj_SetField(d, &wivFieldDef_C::fObjType, objKind, false);
        wivObj_SetFlag(d, flag, false);
        wivObj_SetField(d, &wivFieldDef_C::fParentID, IdOf(type), false);
        wivObj_SetField(d, &wivFieldDef_C::fPrevID, IdOf(prev), false);
        wivObj_SetField(d, &wivFieldDef_C::fNextID, IdOf(next), false);
    });
    // Nothing around the new definition has been changed so far, so a failed creation leaves the
    // chain as it was.
    if (!def) return nullptr;
    // These links need the new id, so they can be set only after the record exists. They are saved
    // at once, since the neighbours already have rows and no later write here covers them. When
    // prev is given the type's head stays as it is; with neither prev nor type the definition
    // stands alone.
    if (prev) {
        wivObj_SetField(prev, &wivFieldDef_C::fNextID, def->m_id, true);
    } else if (type) {
        wivObj_SetField(type, &wivType_C::fValID, def->m_id, true);
    }
    // The back link of the successor, or a walk backwards would skip the new definition.
    if (next) wivObj_SetField(next, &wivFieldDef_C::fPrevID, def->m_id, true);
    return def;
}

wivTag_C* wivStore_CreateTag(wivStore* store, int kind, const wivObject_C* start,
                             const wivObject_C* end) {
    // The three tag kinds share wivTag_C; a different kind must not reach the cast in Prepare. The
    // ends are not checked, so a null one is stored as kind 0 and id 0.
    if (kind != kKindNTag && kind != kKindFTag && kind != kKindVSTag) return nullptr;
    return Create<wivTag_C>(store, kind, [&](wivTag_C* t) { SetLinkEnds(t, start, end); });
}

wivValue_C* wivStore_CreateValue(wivStore* store, const wivObject_C* start,
                                 const wivFieldDef_C* def, const char16_t* text) {
    return Create<wivValue_C>(store, kKindVal, [&](wivValue_C* v) {
        SetLinkEnds(v, start, def);
        wivObj_SetText(v, &wivValue_C::fValue, text, false);
    });
}

wivCalibPoint_C* wivStore_CreateCalibPoint(wivStore* store, const char16_t* name,
                                           const wivMap_C* map, const wivPoint& pixel,
                                           const wivGeoPos& pos) {
    // Pairs a pixel of the map with a geographic position. The map goes into fParentID, and the
    // altitude of pos is not stored.
    return Create<wivCalibPoint_C>(store, kKindCP, [&](wivCalibPoint_C* c) {
        wivObj_SetText(c, &wivCalibPoint_C::fName, name, false);
        wivObj_SetField(c, &wivCalibPoint_C::fParentID, IdOf(map), false);
        wivObj_SetField(c, &wivCalibPoint_C::fPosX, pixel.x, false);
        wivObj_SetField(c, &wivCalibPoint_C::fPosY, pixel.y, false);
        wivObj_SetField(c, &wivCalibPoint_C::fLongitude, pos.lon, false);
        wivObj_SetField(c, &wivCalibPoint_C::fLatitude, pos.lat, false);
    });
}

wivPOI_C* wivStore_CreatePOI(wivStore* store, const char16_t* name, const wivPoint& mapPos,
                             const wivGeoPos& pos, uint8_t flag, const wivType_C* type,
                             const wivMap_C* map) {
    return Create<wivPOI_C>(store, kKindPOI, [&](wivPOI_C* p) {
        wivObj_SetText(p, &wivPOI_C::fName, name, false);
        // A POI keeps its map position in fLongitude and fLatitude and its geographic one in the
        // fReal fields. Waypoints and calibration points differ: there the same two names hold the
        // geographic position.
        wivObj_SetField(p, &wivPOI_C::fLongitude, mapPos.x, false);
        wivObj_SetField(p, &wivPOI_C::fLatitude, mapPos.y, false);
        wivObj_SetField(p, &wivPOI_C::fRealLong, pos.lon, false);
        wivObj_SetField(p, &wivPOI_C::fRealLati, pos.lat, false);
        wivObj_SetField(p, &wivPOI_C::fAltitude, pos.alt, false);
        wivObj_SetFlag(p, flag, false);
        wivObj_SetField(p, &wivPOI_C::fTypeID, IdOf(type), false);
        wivObj_SetField(p, &wivPOI_C::fMapID, IdOf(map), false);
    });
}

wivWayPoint_C* wivStore_CreateWayPoint(wivStore* store, const wivWayPointFields& fields) {
    bool reused = false;
    wivWayPoint_C* wp = wivStore_PrepareWayPoint(store, fields, &reused);
    // The flag filled in by the preparation must be the one passed to the write, which is told by
    // it whether the record was reused.
    return wp ? static_cast<wivWayPoint_C*>(store->WriteNewObject(wp, reused)) : nullptr;
}

wivWayPoint_C* wivStore_PrepareWayPoint(wivStore* store, const wivWayPointFields& fields,
                                        bool* reused) {
    using W = wivWayPoint_C;
    const wivWayPointValues& values = fields.values;
    return Prepare<W>(store, kKindWP, reused, [&](W* w) {
        wivObj_SetField(w, &W::fParentID, IdOf(fields.line), false);
        // Sets just this record's forward link. The waypoint before it, if there is one, is not
        // changed here and has to be linked by the caller.
        wivObj_SetField(w, &W::fNextID, IdOf(fields.next), false);
        wivObj_SetField(w, &W::fGPSLogID, IdOf(fields.log), false);
        wivObj_SetField(w, &W::fMapID, IdOf(fields.map), false);
        wivObj_SetField(w, &W::fPosX, fields.mapPos.x, false);
        wivObj_SetField(w, &W::fPosY, fields.mapPos.y, false);
        wivObj_SetField(w, &W::fLongitude, fields.pos.lon, false);
        wivObj_SetField(w, &W::fLatitude, fields.pos.lat, false);
        wivObj_SetField(w, &W::fAltitude, fields.pos.alt, false);
        wivObj_SetField(w, &W::fOrder, fields.order, false);
        // A new or reused record has no sensor values: only those it gets are set (each
        // through the store and its pool).
        const double sensors[kSensorCount] = {values.temperature, values.mbar,     values.bpm,
                                              values.rpm,         values.mbarAlti, values.rpmSpeed,
                                              values.power};
        uint32_t flags = values.flags;
        for (int sensor = 0; sensor < kSensorCount; ++sensor) {
            // A reading of exactly 0 is told from no reading by its flag alone, so it is skipped
            // here with its bit left in flags. With bpm 72 and temperature 0.0, both flagged, 72
            // is stored and its bit cleared, while the temperature's bit stays and is saved below.
            if (sensors[sensor] == 0.0) continue;
            wivWayPoint_SetSensor(w, static_cast<wivSensor>(sensor), sensors[sensor], false);
            // A value other than 0 is a reading by itself: its flag would only cost the column.
            flags &= ~wivSensor_ReadFlag(static_cast<wivSensor>(sensor));
        }
        // When each flagged sensor has a value other than 0 and no other bits are set, nothing is
        // left to store and the slot is not touched.
        if (flags != 0) wivObj_SetSideValue(w, kWayPointFlagsSlot, flags, false);
    });
}

wivLine_C* wivStore_CreateLine(wivStore* store, const char16_t* name, bool isGroup,
                               const wivType_C* type, const wivLine_C* parent,
                               const wivViewPoint_C* vp, const wivMap_C* map) {
    // Type, parent, view point and map are independent of each other, and a missing one becomes 0.
    // The line is written even when it has none of them.
    return Create<wivLine_C>(store, kKindLine, [&](wivLine_C* l) {
        wivObj_SetText(l, &wivLine_C::fName, name, false);
        wivObj_SetField(l, &wivLine_C::fIsGroup, isGroup ? 1 : 0, false);
        wivObj_SetField(l, &wivLine_C::fTypeID, IdOf(type), false);
        wivObj_SetField(l, &wivLine_C::fParentID, IdOf(parent), false);
        wivObj_SetField(l, &wivLine_C::fVPID, IdOf(vp), false);
        wivObj_SetField(l, &wivLine_C::fMapID, IdOf(map), false);
    });
}

wivMap_C* wivStore_CreateMap(wivStore* store, const char16_t* name, const char16_t* file,
                             const wivMap_C* parent, bool global) {
    // As with types, fOrder remains 0 here and the map's place among the maps of its parent is
    // given afterwards.
    return Create<wivMap_C>(store, kKindMap, [&](wivMap_C* m) {
        wivObj_SetText(m, &wivMap_C::fName, name, false);
        wivObj_SetText(m, &wivMap_C::fFile, file, false);
        wivObj_SetField(m, &wivMap_C::fParentID, IdOf(parent), false);
        wivObj_SetField(m, &wivMap_C::fMapGlobal, global ? 1 : 0, false);
    });
}

wivPropInt_C* wivStore_CreatePropInt(wivStore* store, const wivObject_C* owner,
                                     const char16_t* name, int32_t value, int32_t userFlag) {
    // The value setter is the one part that differs between the three property kinds;
    // CreateProperty runs it after name and owner are set and before the single write.
    return CreateProperty<wivPropInt_C>(
        store, kKindPropInt, owner, name, userFlag,
        [&](wivPropInt_C* p) { wivObj_SetField(p, &wivPropInt_C::fValue, value, false); });
}

wivPropDouble_C* wivStore_CreatePropDouble(wivStore* store, const wivObject_C* owner,
                                           const char16_t* name, double value, int32_t userFlag) {
    return CreateProperty<wivPropDouble_C>(
        store, kKindPropDouble, owner, name, userFlag,
        [&](wivPropDouble_C* p) { wivObj_SetField(p, &wivPropDouble_C::fValue, value, false); });
}

wivPropText_C* wivStore_CreateProperty(wivStore* store, const wivObject_C* owner,
                                       const char16_t* name, const char16_t* text,
                                       int32_t userFlag) {
    return CreateProperty<wivPropText_C>(
        store, kKindPropText, owner, name, userFlag,
        [&](wivPropText_C* p) { wivObj_SetText(p, &wivPropText_C::fValue, text, false); });
}

wivViewPoint_C* wivStore_CreateViewPoint(wivStore* store, const char16_t* name,
                                         const wivType_C* type, const wivLine_C* line,
                                         const wivPOI_C* poi, const wivWayPoint_C* wp,
                                         const wivViewPoint_C* next, int32_t order) {
    bool reused = false;
    wivViewPoint_C* vp =
        wivStore_PrepareViewPoint(store, name, type, line, poi, wp, next, order, &reused);
    return vp ? static_cast<wivViewPoint_C*>(store->WriteNewObject(vp, reused)) : nullptr;
}

wivViewPoint_C* wivStore_PrepareViewPoint(wivStore* store, const char16_t* name,
                                          const wivType_C* type, const wivLine_C* line,
                                          const wivPOI_C* poi, const wivWayPoint_C* wp,
                                          const wivViewPoint_C* next, int32_t order, bool* reused) {
    using V = wivViewPoint_C;
    return Prepare<V>(store, kKindVP, reused, [&](V* v) {
        wivObj_SetText(v, &V::fName, name, false);
        wivObj_SetField(v, &V::fTypeID, IdOf(type), false);
        wivObj_SetField(v, &V::fParentID, IdOf(line), false);
        wivObj_SetField(v, &V::fPOIID, IdOf(poi), false);
        wivObj_SetField(v, &V::fWPID, IdOf(wp), false);
        // In a view point fVPID names the next view point, whereas in a line it names the view
        // point that the line hangs from. The predecessor's link is not updated here.
        wivObj_SetField(v, &V::fVPID, IdOf(next), false);
        wivObj_SetField(v, &V::fOrder, order, false);
    });
}

wivGPSLog_C* wivStore_CreateGPSLog(wivStore* store, uint32_t timeHigh, uint32_t timeLow,
                                   double speed, double gx, double gy, double gz) {
    using G = wivGPSLog_C;
    return Create<G>(store, kKindGPSLog, [&](G* g) {
        // The time is kept as two 32-bit words, high first, in the same split as the start time
        // functions use.
        wivObj_SetField(g, &G::fGPSTime1, timeHigh, false);
        wivObj_SetField(g, &G::fGPSTime2, timeLow, false);
        wivObj_SetField(g, &G::fGPSSpeed, speed, false);
        const double axes[3] = {gx, gy, gz};
        for (int axis = 0; axis < 3; ++axis) {
            // An axis of 0 is left as the new record has it, so a log without acceleration data
            // makes no sensor calls.
            if (axes[axis] != 0.0) wivGPSLog_SetGSensor(g, axis, axes[axis], false);
        }
    });
}

wivVStyle_C* wivStore_CreateVStyle(wivStore* store, const char16_t* name, uint8_t defineType,
                                   const wivVStyleValues& values) {
    using S = wivVStyle_C;
    // The values are taken over one by one, so a field added to wivVStyleValues needs its own line
    // here; otherwise new styles keep 0 or null for it.
    return Create<S>(store, kKindVStyle, [&](S* s) {
        wivObj_SetText(s, &S::fName, name, false);
        wivObj_SetField(s, &S::fVSDefineType, defineType, false);
        wivObj_SetField(s, &S::fVSStyleType, values.styleType, false);
        wivObj_SetField(s, &S::fVSPattern, values.pattern, false);
        wivObj_SetField(s, &S::fVSWidth, values.width, false);
        wivObj_SetField(s, &S::fVSHeight, values.height, false);
        wivObj_SetField(s, &S::fVSFColor, values.fillColor, false);
        wivObj_SetField(s, &S::fVSBColor, values.backColor, false);
        wivObj_SetField(s, &S::fVSOColor, values.outlineColor, false);
        wivObj_SetField(s, &S::fVSFontSize, values.fontSize, false);
        wivObj_SetText(s, &S::fVSFontName, values.fontName, false);
        wivObj_SetText(s, &S::fVSPatternName, values.patternName, false);
        wivObj_SetText(s, &S::fVSIconName, values.iconName, false);
    });
}
