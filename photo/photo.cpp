/*
 * Builds a photo from its file, ties it to its file record and answers for its times, position and
 * binding. The constructor reads the metadata first; a file that is no image stops there without a
 * record, so methods that write to the record test for one. The shot time stays as the camera
 * stored it and is moved by the zone biases only when asked for.
 */
#include "photo/photo.h"

#include "photo/camera_values.h"
#include "photo/display_time.h"
#include "photo/file_records.h"
#include "photo/photo_manager.h"
#include "photo/photo_paths.h"
#include "store/objects/object_list.h"

CPhoto::CPhoto(const std::u16string& path, int32_t photoTzBias, int32_t dispTzBias,
               wivTagDef_C* fileObj, wivStore* store)
    : m_strPath(path), m_strOrgPath(path) {
    m_bIsImage = LoadMetadata(path);
    m_nPhotoTzBias = photoTzBias;
    m_nDispTzBias = dispTzBias;
    if (!m_bIsImage) return;
    const std::u16string name = PathFileName(path);
    // A given record is reused, so a photo loaded again keeps its id and tags.
    m_pFileObj = fileObj ? fileObj
                         : FileObj_Create(store, name.c_str(), m_strPath.c_str(), kFileKindPhoto,
                                          nullptr, nullptr);
    m_strName = name;
    if (m_pFileObj) FileObj_SetData(m_pFileObj, this);
    ApplyExifOrientation();
}

CPhoto::~CPhoto() {
    // Neither the shared image nor the record may keep pointing at a photo that is gone.
    if (GetSharedImageOwner() == this) ReleaseSharedImage();
    // A record that meanwhile holds another photo is left as it is.
    if (FileObj_GetPhoto(m_pFileObj) == this) {
        FileObj_SetData(m_pFileObj, static_cast<CPhoto*>(nullptr));
    }
}

uint64_t CPhoto::GetUtcTime() const {
    return FileTimeAddMinutes(m_ftShotTime, m_nPhotoTzBias);
}

std::u16string CPhoto::GetTimeText() const {
    // With a photo bias of -60 and a display bias of 300 the sum is -360 minutes, so 12:00 shows
    // as 06:00. The cast keeps the subtraction from overflowing 32 bits.
    return FileTimeTimeText(
        FileTimeAddMinutes(m_ftShotTime, static_cast<int64_t>(m_nPhotoTzBias) - m_nDispTzBias));
}

std::u16string CPhoto::GetDateText() const {
    return FileTimeDateText(
        FileTimeAddMinutes(m_ftShotTime, static_cast<int64_t>(m_nPhotoTzBias) - m_nDispTzBias));
}

void CPhoto::SetPosition(double latitude, double longitude, double elevation) {
    m_pos.Set(latitude, longitude, elevation);
    m_bPosModified = true;
}

void CPhoto::SetBoundObject(wivObject_C* obj, bool manual) {
    m_pBoundObj = obj;
    m_bManualBind = manual;
    // Without a record the binding lives only in this object, and the placemark gets no manual
    // mark.
    if (!m_pFileObj) return;
    if (!obj) {
        FileObj_UntagAll(m_pFileObj);
        return;
    }
    FileObj_TagTo(m_pFileObj, obj, true);
    if (manual) CPhotoManager::MarkManualBind(obj);
}

bool CPhoto::GetPosition(double* latitude, double* longitude, double* elevation) const {
    return m_pos.Get(latitude, longitude, elevation);
}

void CPhoto::SetPositionRead(bool hasPosition, bool badPosition, double latitude,
                             double longitude) {
    // A position with a zero denominator counts as none, and the old coordinates stay but are
    // marked not valid.
    m_pos.valid = m_bPosInFile = hasPosition && !badPosition;
    if (m_pos.valid) {
        m_pos.latitude = latitude;
        m_pos.longitude = longitude;
    }
    if (badPosition) {
        m_strReadProblem = u"The GPS position in the file has a zero denominator; it is ignored.";
    }
}

void CPhoto::SetCameraNames(const std::u16string& make, const std::u16string& model) {
    m_strMake = CameraNameText(make);
    m_strModel = CameraNameText(model);
}

bool CPhoto::SetComment(const std::u16string& text) {
    m_strComment = text;
    if (m_pFileObj) FileObj_SetUserText(m_pFileObj, text.c_str());
    return true;
}

void CPhoto::SetFacebookRefs(const char16_t* id, const char16_t* source, const char16_t* thumb) {
    if (m_pFileObj) FileObj_SetTextProps(m_pFileObj, id, source, thumb);
}

bool CPhoto::GetFacebookRefs(std::u16string* id, std::u16string* source,
                             std::u16string* thumb) const {
    return m_pFileObj && FileObj_GetTextProps(m_pFileObj, id, source, thumb);
}

std::u16string CPhoto::GetCopyName(const std::u16string& prefix) const {
    if (!m_pFileObj) return {};
    const std::string id = std::to_string(m_pFileObj->m_id);
    return prefix + std::u16string(id.begin(), id.end()) + u".jpg";
}

CPhoto* FindPhotoOfObject(const wivObject_C* obj) {
    wivObjList records;
    FileObj_CollectFilesOfObject(obj, records, kFileKindPhoto);
    // Only the head of the list is looked at; when its record has no photo loaded, later ones are
    // not tried.
    auto* first = static_cast<const wivTagDef_C*>(wivObjList_GetHead(records));
    return first ? FileObj_GetPhoto(first) : nullptr;
}
