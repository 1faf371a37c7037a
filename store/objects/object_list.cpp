/*
 * Builds head insertion, tail removal, head access and searching from the pooled list's own
 * operations and node links.
 */
#include "store/objects/object_list.h"

#include "store/records/object_records.h"

wivObjNode* wivObjList_AddHead(wivObjList& list, wivObject_C* obj) {
    wivObjNode* head = list.GetHeadPosition();
    // InsertAt needs a node to work from, so an empty list goes through AddTail.
    return head ? list.InsertAt(head, obj, 1) : list.AddTail(obj);
}

wivObject_C* wivObjList_RemoveTail(wivObjList& list) {
    wivObjNode* tail = list.GetTailPosition();
    if (!tail) return nullptr;
    wivObject_C* obj = tail->data;
    list.RemoveAt(tail);
    return obj;
}

wivObject_C* wivObjList_GetHead(const wivObjList& list) {
    wivObjNode* head = list.GetHeadPosition();
    return head ? head->data : nullptr;
}

wivObjNode* wivObjList_FindEntry(const wivObjList& list, const wivObject_C* obj,
                                 wivObjNode* start) {
    // Passing the previous hit as start finds the next entry of a repeated record.
    for (wivObjNode* n = start ? start->next : list.GetHeadPosition(); n; n = n->next) {
        if (n->data == obj) return n;
    }
    return nullptr;
}
