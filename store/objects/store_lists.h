// Look-ups and lists over the objects of a store. Results are appended to the caller's list
// and their number returned; nothing is found unless the store is open.
#pragma once

#include <cstdint>

#include "store/records/store_db.h"

class wivStore;

// The property of the kind (13, 14 or 15) that the owner carries under the name: the first
// match among the owner's properties in id order. Null without owner or name.
wivObject_C* wivStore_FindProperty(wivStore* store, int kind, const wivObject_C* owner,
                                   const char16_t* name);
// The same; both find the owner's properties through the store's index.
wivObject_C* wivStore_FindPropertyByWalk(wivStore* store, int kind, const wivObject_C* owner,
                                         const char16_t* name);

// The live link records of the kind (layouts 4 and 5) in id order that match: the start must
// equal (startKind, startId) unless startKind is 0; the end must equal (endKind, endId) unless
// endKind is 0.
int wivStore_ScanTags(wivStore* store, wivObjList& list, int kind, int startKind, uint32_t startId,
                      int endKind, uint32_t endId);

// Every live object of the kind; types and maps in their order, others in id order.
int wivStore_ListAll(wivStore* store, wivObjList& list, int kind);
// The live objects of the kind whose relation column to the related kind holds the id (and to
// the second related kind, when not 0, its id).
int wivStore_ListRelated(wivStore* store, wivObjList& list, int kind, int relKind, uint32_t relId,
                         int relKind2 = 0, uint32_t relId2 = 0);

// Filtered queries; each gives 0 unless the kind has the layout the query is made for.
int wivStore_QueryPOIs(wivStore* store, wivObjList& list, int kind, uint32_t mapId,
                       const char16_t* name, const wivMapPosBox& mapBox, const wivGeoBox& geoBox);
int wivStore_QueryCPs(wivStore* store, wivObjList& list, int kind, uint32_t mapId,
                      const char16_t* name, const wivMapPosBox& pixelBox, const wivGeoBox& geoBox);
int wivStore_QueryVPs(wivStore* store, wivObjList& list, int kind, uint32_t lineId, uint32_t poiId,
                      uint32_t wpId, const char16_t* name);
// Which waypoints wivStore_QueryWPs takes: each filter that is set.
struct wivWayPointQuery {
    uint32_t lineId = 0;    // 0: of any line
    uint32_t mapId = 0;     // 0: on any map
    wivMapPosBox pixelBox;  // empty: anywhere
    wivGeoBox geoBox;       // empty: anywhere
    // Orders from orderFrom to orderTo; orderFrom 0 or orderTo below 0: any order.
    int32_t orderFrom = 0;
    int32_t orderTo = -1;
};
int wivStore_QueryWPs(wivStore* store, wivObjList& list, int kind, const wivWayPointQuery& query);
int wivStore_QueryLines(wivStore* store, wivObjList& list, int kind, uint32_t parentId,
                        uint32_t vpId, uint32_t mapId, bool groupsOnly, const char16_t* name);
// Selectors: 1 only with the flag 0, 2 only with the flag 1, anything else either.
int wivStore_QueryMaps(wivStore* store, wivObjList& list, int kind, int globalSel,
                       int calibratedSel, uint32_t parentId, const char16_t* name);
