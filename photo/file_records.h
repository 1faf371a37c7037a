// The file records of a project's store (file definitions, kind 3) that stand for its photos
// (sub-kind 5) and media files (sub-kind 7), and the file tags (kind 6) that attach them to
// placemarks, from the placemark (start) to the record (end). Every operation does nothing, or
// gives null, false or 0, when the record, the object or its store is missing.
#pragma once

#include <cstdint>
#include <string>

#include "store/records/object_records.h"
#include "store/records/store_db.h"

class CMediaFile;
class CPhoto;
class wivStore;

constexpr uint8_t kFileKindPhoto = 5;
constexpr uint8_t kFileKindMedia = 7;

// A record with the name (fName), the full path (fDescription), the sub-kind (fObjType) and the
// text (fUserText), tagged to the owner when one is given; null without a store or a name.
wivTagDef_C* FileObj_Create(wivStore* store, const char16_t* name, const char16_t* path,
                            uint8_t subKind, const char16_t* text, const wivObject_C* owner);
// Deletes the tags that end at the record, its properties (so that a later record that takes
// over its id starts without them), then the record.
void FileObj_Delete(wivTagDef_C* record);

// A file tag from the start object to the record, in the record's store.
wivTag_C* FileObj_CreateTag(const wivObject_C* start, const wivTagDef_C* record);
// Exclusive: afterwards exactly one tag of the record is left, the one from the object (kept when
// it was there, made otherwise). Otherwise the tag from the object is made only when it is
// missing.
void FileObj_TagTo(const wivTagDef_C* record, const wivObject_C* obj, bool exclusive);
// Deletes the record's tags from the object; with null, every tag of the record.
void FileObj_Untag(const wivTagDef_C* record, const wivObject_C* obj);
void FileObj_UntagAll(const wivTagDef_C* record);
// Appends the placemarks the record is tagged to; gives how many.
int FileObj_CollectTaggedObjects(const wivTagDef_C* record, wivObjList& list);
// The records of the sub-kind (any with 0) tagged to the object, in the store's tag order.
int FileObj_CollectFilesOfObject(const wivObject_C* obj, wivObjList& list, uint8_t subKind);
// The record a file tag ends at.
wivTagDef_C* FileTag_GetFile(const wivTag_C* tag);

// The photo or media file built from the record while the project is open (not stored). A
// record holds one of them; setting null forgets it. Only the UI thread uses these.
void FileObj_SetData(const wivTagDef_C* record, CPhoto* photo);
void FileObj_SetData(const wivTagDef_C* record, CMediaFile* media);
CPhoto* FileObj_GetPhoto(const wivTagDef_C* record);
CMediaFile* FileObj_GetMedia(const wivTagDef_C* record);

const char16_t* FileObj_GetPath(const wivTagDef_C* record);
uint8_t FileObj_GetKind(const wivTagDef_C* record);
const char16_t* FileObj_GetUserText(const wivTagDef_C* record);
// Interned in the store's string pool and saved.
bool FileObj_SetUserText(wivTagDef_C* record, const char16_t* text);

// The references an upload service gave back, as text properties of the record, each made when
// missing: "flickrID" and "flickrSrc"; "fbID", "fbSrc" and "fbThumb".
bool FileObj_SetFlickrInfo(const wivTagDef_C* record, const char16_t* id, const char16_t* source);
bool FileObj_SetTextProps(const wivTagDef_C* record, const char16_t* id, const char16_t* source,
                          const char16_t* thumb);
// False, leaving the outputs alone, when one of the three is missing.
bool FileObj_GetTextProps(const wivTagDef_C* record, std::u16string* id, std::u16string* source,
                          std::u16string* thumb);
