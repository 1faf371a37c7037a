/*
 * Ties a media file on disk to its file record in the store and keeps its time, position and
 * placemark. The constructor sets up the time and the record link only for a known extension, and
 * the destructor undoes that link. Times are held as 100 ns units since 1601 in UTC, and the
 * display offset is applied only when a text is made.
 */
#include "photo/media_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "photo/display_time.h"
#include "photo/file_records.h"
#include "photo/photo_paths.h"
#include "platform/text_case.h"
#include "platform/utf16.h"
#include "store/objects/object_list.h"

namespace {

constexpr uint64_t kTicksPerSecond = 10000000;
// Seconds from the start of 1601 to the start of 1970, the two epochs.
constexpr uint64_t kSecondsTo1970 = 11644473600ULL;

const char16_t* const kMediaKinds[] = {u"asx", u"wax", u"m3u",  u"wpl",  u"wvx", u"wmx", u"dvr-ms",
                                       u"mid", u"rmi", u"midi", u"mpge", u"mpg", u"mlv", u"mp2",
                                       u"mpa", u"wav", u"snd",  u"au",   u"aif", u"asf", u"wm",
                                       u"wma", u"wmv", u"avi",  u"mov",  u"mp4"};

// The last-write time of the file, read through a descriptor opened for reading; 0 when it
// cannot be opened or its times not read.
uint64_t LastWriteTime(const std::u16string& path) {
    const int fd = open(platform::ToUtf8(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    struct stat st;
    // A time before 1970 counts as unread, since the unsigned conversion below needs a value that
    // is not negative.
    const bool ok = fstat(fd, &st) == 0 && st.st_mtim.tv_sec >= 0;
    close(fd);
    if (!ok) return 0;
    // A file stamped exactly at the start of 1970 gives 11644473600 * 10000000 =
    // 116444736000000000; nanoseconds are cut to whole 100 ns units.
    return (static_cast<uint64_t>(st.st_mtim.tv_sec) + kSecondsTo1970) * kTicksPerSecond +
           static_cast<uint64_t>(st.st_mtim.tv_nsec) / 100;
}

}  // namespace

CMediaFile::CMediaFile(const std::u16string& path, int32_t clockOffset, int32_t displayOffset,
                       wivTagDef_C* record, wivStore* store)
    : m_path(path),
      m_extension(PathExtension(path)),
      m_clockOffset(clockOffset),
      m_displayOffset(displayOffset) {
    // Any other file keeps time 0, an empty file name and no record, even when a record was passed
    // in.
    if (!IsMediaKind()) return;
    m_time = LastWriteTime(path);
    m_fileName = PathFileName(path);
    m_record = record ? record
                      : FileObj_Create(store, m_fileName.c_str(), path.c_str(), kFileKindMedia,
                                       nullptr, nullptr);
    if (m_record) FileObj_SetData(m_record, this);
}

CMediaFile::~CMediaFile() {
    // The record is cleared only while it still holds this object, so one that has been given
    // another media file keeps it.
    if (FileObj_GetMedia(m_record) == this)
        FileObj_SetData(m_record, static_cast<CMediaFile*>(nullptr));
}

bool CMediaFile::IsMediaKind() const {
    for (const char16_t* kind : kMediaKinds) {
        if (platform::EqualNoCase(m_extension, kind)) return true;
    }
    return false;
}

bool CMediaFile::IsQuickTimeKind() const {
    return platform::EqualNoCase(m_extension, u"mov") || platform::EqualNoCase(m_extension, u"mp4");
}

std::u16string CMediaFile::GetTimeText() const {
    // UTC = local + offset, so the offset is subtracted: with -60, an hour is added to the UTC
    // time.
    return FileTimeTimeText(FileTimeAddMinutes(m_time, -static_cast<int64_t>(m_displayOffset)));
}

std::u16string CMediaFile::GetDateText() const {
    return FileTimeDateText(FileTimeAddMinutes(m_time, -static_cast<int64_t>(m_displayOffset)));
}

bool CMediaFile::ShiftTime(int64_t span) {
    // A negative span converts to a large unsigned value, and the wrapping addition then subtracts
    // it.
    m_time += static_cast<uint64_t>(span);
    return true;
}

void CMediaFile::SetPosition(double latitude, double longitude, double altitude) {
    m_position.Set(latitude, longitude, altitude);
}

bool CMediaFile::GetPosition(double* latitude, double* longitude, double* altitude) const {
    return m_position.Get(latitude, longitude, altitude);
}

void CMediaFile::SetBoundObject(wivObject_C* obj) {
    // The binding is kept even without a record; only the tagging below depends on one.
    m_boundObject = obj;
    if (!m_record) return;
    if (obj) {
        FileObj_TagTo(m_record, obj, true);
    } else {
        FileObj_UntagAll(m_record);
    }
}

CMediaFile* CMediaFile::FindMediaOfObject(const wivObject_C* obj) {
    wivObjList records;
    FileObj_CollectFilesOfObject(obj, records, kFileKindMedia);
    auto* first = static_cast<const wivTagDef_C*>(wivObjList_GetHead(records));
    return first ? FileObj_GetMedia(first) : nullptr;
}
