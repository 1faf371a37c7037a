// The order of types among the types of one parent, and of maps among the maps of one parent:
// fOrder numbers the siblings from 1. Both kinds keep it by the same rules.
#pragma once

#include <cstdint>

#include "store/objects/store_lists.h"
#include "store/records/object_store.h"

namespace wivSiblingOrder {

// The live siblings under the parent id (0 for the top level), in their order.
template <class R>
int ListChildren(wivStore* store, int kind, uint32_t parentId, wivObjList& list) {
    return wivStore_ListRelated(store, list, kind, kind, parentId);
}

// Gives a record just made under parentId its place. children are its siblings as listed
// before it was made. After "after" when that is given, under the same parent, and there are
// siblings: the ones behind it move up by one (all are renumbered when the first has order 0,
// as in files that predate the order column). Otherwise it goes last.
template <class R>
void PlaceNew(R* obj, uint32_t parentId, const R* after, wivObjList& children) {
    const int count = children.GetCount();
    if (after && after->fParentID == parentId && count > 0) {
        auto* pos = children.GetHeadPosition();
        const bool renumber = static_cast<R*>(pos->data)->fOrder == 0;
        bool passed = false;
        int32_t i = 1;
        while (pos) {
            auto* child = static_cast<R*>(children.GetNext(pos));
            if (renumber || passed) wivObj_SetField(child, &R::fOrder, i, true);
            if (child == after && !passed) {
                wivObj_SetField(obj, &R::fOrder, i + 1, true);
                ++i;
                passed = true;
            }
            ++i;
        }
        return;
    }
    wivObj_SetField(obj, &R::fOrder, count + 1, true);
}

// Moves a record right behind "after" (a sibling), or to the front without "after".
template <class R>
void Move(wivStore* store, int kind, R* obj, const R* after) {
    if (!obj || obj == after) return;
    if (after && after->fParentID != obj->fParentID) return;
    wivObjList children;
    if (ListChildren<R>(store, kind, obj->fParentID, children) == 0) return;
    auto* pos = children.GetHeadPosition();
    int32_t i = 1;
    if (after) {
        const bool renumberAll = static_cast<R*>(pos->data)->fOrder != 1;
        bool passed = false;
        while (pos) {
            auto* child = static_cast<R*>(children.GetNext(pos));
            if (child == obj) {
                passed = true;
                continue;
            }
            if (renumberAll || passed) wivObj_SetField(child, &R::fOrder, i, true);
            ++i;
            if (child == after) {
                wivObj_SetField(obj, &R::fOrder, i, true);
                ++i;
                passed = true;
            }
        }
        return;
    }
    if (obj->fOrder == 1) return;
    wivObj_SetField(obj, &R::fOrder, i++, true);
    while (pos) {
        auto* child = static_cast<R*>(children.GetNext(pos));
        if (child != obj) wivObj_SetField(child, &R::fOrder, i++, true);
    }
}

}  // namespace wivSiblingOrder
