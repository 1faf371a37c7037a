// CPhoto: the metadata inside the photo file, read in process or through the outside tool, and
// the shot time and position written through the tool.
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>

#include "photo/camera_values.h"
#include "photo/exif_date_time.h"
#include "photo/exif_info.h"
#include "photo/exif_properties.h"
#include "photo/exif_tool.h"
#include "photo/file_replace.h"
#include "photo/photo.h"
#include "platform/utf16.h"
#include "store/values/c_locale_number.h"

namespace {

// The tags the record takes, and the file type, which the tool prints for every file it can
// read: its line tells a file without tags from one the tool could not read.
const char* const kReadArguments[] = {"-n",
                                      "-FileType",
                                      "-DateTimeOriginal",
                                      "-GPSLatitude",
                                      "-GPSLongitude",
                                      "-Orientation",
                                      "-Make",
                                      "-Model",
                                      "-Flash",
                                      "-FocalLength",
                                      "-ExposureTime",
                                      "-FNumber",
                                      "-ISO",
                                      "-ExposureCompensation"};

bool HasTagLine(std::string_view reply, std::string_view tag) {
    while (!reply.empty()) {
        const size_t end = reply.find('\n');
        if (!CExifInfo::GetTagValue(reply.substr(0, end), tag).empty()) return true;
        reply.remove_prefix(end == std::string_view::npos ? reply.size() : end + 1);
    }
    return false;
}

bool StoredSize(const std::u16string& path, int* width, int* height) {
    platform::ImageKit* kit = platform::GetImageKit();
    return kit && kit->ReadSize(path, width, height) && *width > 0 && *height > 0;
}

bool FileExists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

}  // namespace

bool CPhoto::LoadMetadata(const std::u16string& path) {
    // A file that is no picture is turned away after one look at its header: a folder of
    // thousands of other files is added quickly.
    int width = 0, height = 0;
    if (!StoredSize(path, &width, &height)) {
        m_strPath = path;
        return false;
    }
    return ReadExifProperties(path) || ReadExif(path);
}

bool CPhoto::ReadExifProperties(const std::u16string& path) {
    m_strPath = path;
    ReleaseSharedImage();
    int width = 0, height = 0;
    ExifProperties v;
    if (!StoredSize(path, &width, &height) || !::ReadExifProperties(platform::ToUtf8(path), &v) ||
        !v.shotTime) {
        return false;
    }
    m_ftShotTime = *v.shotTime;
    SetPositionRead(v.hasPosition, v.badPosition, v.latitude, v.longitude);
    if (width > height && v.orientation) m_nOrientation = *v.orientation;
    SetCameraNames(v.make.value_or(m_strMake), v.model.value_or(m_strModel));
    m_bFlash = v.flashFired.value_or(m_bFlash);
    m_dFocalLength = v.focalLength.value_or(m_dFocalLength);
    m_nExposure = v.exposure.value_or(m_nExposure);
    m_dFNumber = v.fNumber.value_or(m_dFNumber);
    m_nISO = v.iso.value_or(m_nISO);
    m_dExposureBias = v.exposureBias.value_or(m_dExposureBias);
    return true;
}

bool CPhoto::ReadExif(const std::u16string& path) {
    m_strPath = path;
    ReleaseSharedImage();
    int width = 0, height = 0;
    if (!StoredSize(path, &width, &height)) return false;
    WorkCopy copy;
    if (!copy.Make(platform::ToUtf8(path))) return false;
    std::vector<std::string> args(std::begin(kReadArguments), std::end(kReadArguments));
    args.push_back(copy.Path());
    std::string reply;
    if (!RunExifTool(args, &reply)) return false;
    copy.Remove();
    if (!HasTagLine(reply, "File Type")) return false;
    CExifInfo info;
    info.ReadExifText(reply);
    m_ftShotTime = info.GetShotTime();
    SetPositionRead(info.HasPosition(), info.HasBadPosition(), info.GetLatitude(),
                    info.GetLongitude());
    if (width > height) m_nOrientation = info.GetOrientation();
    SetCameraNames(platform::FromUtf8(info.GetMake()), platform::FromUtf8(info.GetModel()));
    m_bFlash = info.GetFlashFired();
    m_dFocalLength = info.GetFocalLength();
    m_nExposure = info.GetExposure();
    m_dFNumber = info.GetFNumber();
    m_nISO = info.GetIso();
    m_dExposureBias = info.GetExposureCompensation();
    return true;
}

bool CPhoto::RunToolOnCopy(std::vector<std::string> args, WorkCopy* copy) {
    ReleaseSharedImage();
    const std::string photo = platform::ToUtf8(m_strOrgPath);
    // Refused before the tool runs when the photo is marked read-only or its folder is.
    if (!CanReplaceFile(photo)) return false;
    if (!copy->Make(photo)) return false;
    args.push_back(copy->Path());
    std::string reply;
    // The tool keeps the file as it was under the backup name only when it changed it.
    if (!RunExifTool(args, &reply) || !FileExists(copy->BackupPath())) return false;
    unlink(copy->BackupPath().c_str());
    return true;
}

bool CPhoto::WriteThroughTool(std::vector<std::string> args) {
    WorkCopy copy;
    return RunToolOnCopy(std::move(args), &copy) &&
           CopyBackWorkCopy(copy, platform::ToUtf8(m_strOrgPath));
}

bool CPhoto::ShiftShotTime(int64_t span) {
    return WriteShotTimeTool(span);
}

bool CPhoto::WriteShotTimeTool(int64_t span) {
    // A photo without a shot time has nothing to move.
    if (m_ftShotTime == 0) return false;
    const uint64_t shifted = m_ftShotTime + static_cast<uint64_t>(span);
    const std::string text = FormatExifDateTime(shifted);
    if (text.empty() || !WriteThroughTool({"-DateTimeOriginal=" + text})) return false;
    m_ftShotTime = shifted;
    return true;
}

bool CPhoto::WriteGps() {
    return WriteGpsTags();
}

bool CPhoto::WriteGpsTags() {
    WorkCopy copy;
    if (!PrepareGpsWrite(&copy)) return false;
    if (copy.IsEmpty()) return true;
    if (!CopyBackWorkCopy(copy, platform::ToUtf8(m_strOrgPath))) return false;
    FinishGpsWrite();
    return true;
}

bool CPhoto::PrepareGpsWrite(WorkCopy* copy) {
    if (!m_pos.valid || !m_bPosModified) return true;
    // The altitude reference is written as its raw number: the tool drops "1" as a printed value.
    return RunToolOnCopy({"-GPSVersionID=2.2.0.0",
                          std::string("-GPSLatitudeRef=") + (m_pos.latitude > 0 ? "N" : "S"),
                          "-GPSLatitude=" + FormatFixedC(std::fabs(m_pos.latitude), 6),
                          std::string("-GPSLongitudeRef=") + (m_pos.longitude > 0 ? "E" : "W"),
                          "-GPSLongitude=" + FormatFixedC(std::fabs(m_pos.longitude), 6),
                          std::string("-GPSAltitudeRef#=") + (m_pos.elevation >= 0 ? "0" : "1"),
                          "-GPSAltitude=" + FormatFixedC(std::fabs(m_pos.elevation), 6)},
                         copy);
}

void CPhoto::FinishGpsWrite() {
    m_bPosInFile = true;
    m_bPosModified = false;
}
