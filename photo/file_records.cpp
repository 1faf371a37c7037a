/*
 * Keeps file records and the tags that tie them to objects, on top of the project store. Links are
 * not stored in the record: each query scans the store's file tags by their start or end and then
 * looks up the live object at the other side. The photo or media object built for a record lives
 * in a static map beside the store, keyed by the record's address, so deleting a record must also
 * clear its entry.
 */
#include "photo/file_records.h"

#include <unordered_map>

#include "store/objects/property.h"
#include "store/objects/record_links.h"
#include "store/objects/store_creators.h"
#include "store/objects/store_lists.h"
#include "store/records/object_kinds.h"
#include "store/records/object_store.h"

namespace {

// At most one of the two is set, since each FileObj_SetData passes null for the other. The slot
// does not own the object it points to.
struct RunTimeData {
    CPhoto* photo = nullptr;
    CMediaFile* media = nullptr;
};

// The run-time slot of the records, kept here rather than in the stored record.
std::unordered_map<const wivTagDef_C*, RunTimeData>& Slots() {
    static std::unordered_map<const wivTagDef_C*, RunTimeData> slots;
    return slots;
}

void SetSlot(const wivTagDef_C* record, CPhoto* photo, CMediaFile* media) {
    if (!record) return;
    if (photo || media) {
        Slots()[record] = RunTimeData{photo, media};
    } else {
        // With both pointers null the entry goes away altogether, so the map holds only records
        // that have a run-time object.
        Slots().erase(record);
    }
}

const RunTimeData* FindSlot(const wivTagDef_C* record) {
    auto it = Slots().find(record);
    return it == Slots().end() ? nullptr : &it->second;
}

// The live file tags that end at the record; from the object only when one is given.
int ScanRecordTags(const wivTagDef_C* record, const wivObject_C* from, wivObjList& tags) {
    wivStore* store = record ? wivObj_GetStore(record) : nullptr;
    if (!store) return 0;
    // Zero for both start kind and start id leaves the start open, so tags from every object are
    // found.
    return wivStore_ScanTags(store, tags, kKindFTag, from ? from->m_kind : 0, from ? from->m_id : 0,
                             kKindFileD, record->m_id);
}

void DeleteTags(const wivTagDef_C* record, const wivObject_C* from) {
    // The tags are gathered into a list first and deleted afterwards, so the scan is over before
    // the store changes.
    wivObjList tags;
    ScanRecordTags(record, from, tags);
    wivStore* store = wivObj_GetStore(record);
    while (wivObject_C* tag = tags.RemoveHead()) wivStore_DeleteObject(store, tag);
}

bool IsEmpty(const char16_t* text) {
    return !text || !*text;
}

}  // namespace

wivTagDef_C* FileObj_Create(wivStore* store, const char16_t* name, const char16_t* path,
                            uint8_t subKind, const char16_t* text, const wivObject_C* owner) {
    if (!store || IsEmpty(name)) return nullptr;
    wivTagDef_C* record = wivStore_CreateTagDef(store, kKindFileD, name, path, subKind, text);
    // The record is returned even when the tag to the owner could not be made.
    if (record && owner) FileObj_CreateTag(owner, record);
    return record;
}

void FileObj_Delete(wivTagDef_C* record) {
    wivStore* store = record ? wivObj_GetStore(record) : nullptr;
    if (!store) return;
    // The record goes last, because the steps before it still need its id and store to find the
    // tags and properties.
    FileObj_UntagAll(record);
    wivObj_DeleteProperties(record);
    // The map is keyed by address: a later record placed at the same address would otherwise find
    // this one's photo or media object.
    SetSlot(record, nullptr, nullptr);
    wivStore_DeleteObject(store, record);
}

wivTag_C* FileObj_CreateTag(const wivObject_C* start, const wivTagDef_C* record) {
    wivStore* store = record ? wivObj_GetStore(record) : nullptr;
    if (!store || !start) return nullptr;
    return wivStore_CreateTag(store, kKindFTag, start, record);
}

void FileObj_TagTo(const wivTagDef_C* record, const wivObject_C* obj, bool exclusive) {
    wivStore* store = record ? wivObj_GetStore(record) : nullptr;
    if (!obj || !store) return;
    wivObjList tags;
    // An exclusive call needs the tags from all objects, to delete the others; otherwise the tags
    // from this object are enough.
    ScanRecordTags(record, exclusive ? nullptr : obj, tags);
    // A tag from the object that is there already stays, so binding a photo again to the same
    // placemark writes nothing.
    bool tagged = false;
    while (auto* tag = static_cast<wivTag_C*>(tags.RemoveHead())) {
        const bool fromObj = tag->fStartType == obj->m_kind && tag->fStartID == obj->m_id;
        // Only the first tag from the object is kept. With tags from A, A and B, an exclusive call
        // for A keeps the first and deletes the other two; a call that is not exclusive deletes
        // nothing.
        if (fromObj && !tagged) {
            tagged = true;
        } else if (exclusive) {
            wivStore_DeleteObject(store, tag);
        }
    }
    if (!tagged) FileObj_CreateTag(obj, record);
}

void FileObj_Untag(const wivTagDef_C* record, const wivObject_C* obj) {
    DeleteTags(record, obj);
}

void FileObj_UntagAll(const wivTagDef_C* record) {
    DeleteTags(record, nullptr);
}

int FileObj_CollectTaggedObjects(const wivTagDef_C* record, wivObjList& list) {
    wivObjList tags;
    ScanRecordTags(record, nullptr, tags);
    wivStore* store = record ? wivObj_GetStore(record) : nullptr;
    int count = 0;
    for (auto* pos = tags.GetHeadPosition(); pos;) {
        const auto* tag = static_cast<const wivTag_C*>(tags.GetNext(pos));
        // Only placemarks carry files; a start of another kind names no placemark.
        if (tag->fStartType != kKindPOI || tag->fStartID == 0) continue;
        // A tag whose placemark is no longer live is skipped and not counted.
        auto* poi = wivStore_FindLive<wivPOI_C>(store, kKindPOI, tag->fStartID);
        if (poi && list.AddTail(poi)) ++count;
    }
    return count;
}

int FileObj_CollectFilesOfObject(const wivObject_C* obj, wivObjList& list, uint8_t subKind) {
    wivStore* store = obj ? wivObj_GetStore(obj) : nullptr;
    if (!store) return 0;
    wivObjList tags;
    // Here the start is fixed and the end left open; the kind of the end is checked in
    // FileTag_GetFile, the sub-kind in the loop.
    wivStore_ScanTags(store, tags, kKindFTag, obj->m_kind, obj->m_id, 0, 0);
    int count = 0;
    for (auto* pos = tags.GetHeadPosition(); pos;) {
        const auto* tag = static_cast<const wivTag_C*>(tags.GetNext(pos));
        wivTagDef_C* record = FileTag_GetFile(tag);
        if (!record || (subKind != 0 && record->fObjType != subKind)) continue;
        if (list.AddTail(record)) ++count;
    }
    return count;
}

wivTagDef_C* FileTag_GetFile(const wivTag_C* tag) {
    wivStore* store = tag ? wivObj_GetStore(tag) : nullptr;
    // The end id is looked up among file records, so a tag that ends at another kind must be
    // turned away first.
    if (!store || tag->fEndType != kKindFileD) return nullptr;
    return wivStore_FindLive<wivTagDef_C>(store, kKindFileD, tag->fEndID);
}

void FileObj_SetData(const wivTagDef_C* record, CPhoto* photo) {
    // Replaces whatever the slot held, a media file included; a null photo therefore clears the
    // whole slot, not just its photo.
    SetSlot(record, photo, nullptr);
}

void FileObj_SetData(const wivTagDef_C* record, CMediaFile* media) {
    SetSlot(record, nullptr, media);
}

CPhoto* FileObj_GetPhoto(const wivTagDef_C* record) {
    const RunTimeData* slot = FindSlot(record);
    // Null can mean that the record has no slot or that its slot holds a media file.
    return slot ? slot->photo : nullptr;
}

CMediaFile* FileObj_GetMedia(const wivTagDef_C* record) {
    const RunTimeData* slot = FindSlot(record);
    return slot ? slot->media : nullptr;
}

const char16_t* FileObj_GetPath(const wivTagDef_C* record) {
    return record ? record->fDescription : nullptr;
}

uint8_t FileObj_GetKind(const wivTagDef_C* record) {
    return record ? record->fObjType : 0;
}

const char16_t* FileObj_GetUserText(const wivTagDef_C* record) {
    return record ? record->fUserText : nullptr;
}

bool FileObj_SetUserText(wivTagDef_C* record, const char16_t* text) {
    if (!record || !wivObj_GetStore(record)) return false;
    wivObj_SetText(record, &wivTagDef_C::fUserText, text, true);
    return true;
}

bool FileObj_SetFlickrInfo(const wivTagDef_C* record, const char16_t* id, const char16_t* source) {
    if (!record) return false;
    // The properties are written in order and the first failure stops the rest, so after false the
    // id may already be set.
    return wivObj_SetTextProperty(record, u"flickrID", id) &&
           wivObj_SetTextProperty(record, u"flickrSrc", source);
}

bool FileObj_SetTextProps(const wivTagDef_C* record, const char16_t* id, const char16_t* source,
                          const char16_t* thumb) {
    if (!record) return false;
    return wivObj_SetTextProperty(record, u"fbID", id) &&
           wivObj_SetTextProperty(record, u"fbSrc", source) &&
           wivObj_SetTextProperty(record, u"fbThumb", thumb);
}

bool FileObj_GetTextProps(const wivTagDef_C* record, std::u16string* id, std::u16string* source,
                          std::u16string* thumb) {
    if (!record) return false;
    const char16_t* values[] = {wivObj_GetTextProperty(record, u"fbID"),
                                wivObj_GetTextProperty(record, u"fbSrc"),
                                wivObj_GetTextProperty(record, u"fbThumb")};
    // All three are checked before the first assignment, so the outputs are never filled in part.
    for (const char16_t* v : values) {
        if (!v) return false;
    }
    *id = values[0];
    *source = values[1];
    *thumb = values[2];
    return true;
}
