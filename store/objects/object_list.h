// The operations that the store's result lists (wivObjList) use beyond those of the pooled
// list itself. The lists never own the records they carry.
#pragma once

#include "store/records/store_db.h"

using wivObjNode = wivObjList::Node;

// A node before the head, which becomes the head (and the tail of an empty list).
wivObjNode* wivObjList_AddHead(wivObjList& list, wivObject_C* obj);
// Unlinks the tail and gives its record; null when the list is empty.
wivObject_C* wivObjList_RemoveTail(wivObjList& list);
// The record of the head node, or null.
wivObject_C* wivObjList_GetHead(const wivObjList& list);
// The first node after start (from the head without start) whose record is obj; null when
// none follows.
wivObjNode* wivObjList_FindEntry(const wivObjList& list, const wivObject_C* obj,
                                 wivObjNode* start = nullptr);
