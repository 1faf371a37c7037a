// CPhoto: thumbnail, reduced copies, rotation and the shared display image.
#include <fcntl.h>
#include <unistd.h>

#include "photo/exif_tool.h"
#include "photo/photo.h"
#include "photo/photo_paths.h"
#include "photo/reduced_copy.h"
#include "platform/utf16.h"

namespace {

constexpr int kThumbnailFileHeight = 120;
// Full decodes (the display image, the turned copy) are scaled down to this many pixels, more
// than a screen shows, so that a huge photo cannot take the program's memory.
constexpr int64_t kMaxDecodedPixels = 16 * 1024 * 1024;

struct SharedImage {
    const CPhoto* owner = nullptr;
    platform::RasterImage image;
};

// Never destroyed: photos held by the program's other lasting objects (the project, the photo
// list) are deleted at exit in any order, and each one still releases the image it shows.
SharedImage& Shared() {
    static SharedImage* shared = new SharedImage;
    return *shared;
}

std::string Utf8(const std::u16string& text) {
    return platform::ToUtf8(text);
}

// The whole image, or when it is larger than the pixel budget, the image at a half, a quarter,
// ... of its size: the fractions a JPEG decodes to directly.
bool LoadBounded(const std::u16string& path, platform::RasterImage* image) {
    platform::ImageKit* kit = platform::GetImageKit();
    int width = 0, height = 0;
    if (!kit || !kit->ReadSize(path, &width, &height)) return false;
    int64_t w = width, h = height;
    for (int64_t divisor = 2; w * h > kMaxDecodedPixels; divisor *= 2) {
        w = (width + divisor - 1) / divisor;
        h = (height + divisor - 1) / divisor;
    }
    return kit->LoadScaled(path, static_cast<int>(w), static_cast<int>(h), image);
}

// The path with its extension replaced by ".r.jpg", made as a new empty file so that no other
// file is overwritten.
std::string NewTurnedPath(const std::string& workPath) {
    const size_t dot = ExtensionDot(std::string_view(workPath));
    const std::string path = workPath.substr(0, dot) + ".r.jpg";
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return {};
    close(fd);
    return path;
}

}  // namespace

const platform::RasterImage* CPhoto::GetThumbnail(int height) {
    if (m_pThumb) return m_pThumb.get();
    platform::ImageKit* kit = platform::GetImageKit();
    int w = 0, h = 0;
    if (!kit || height <= 0 || !kit->ReadSize(m_strPath, &w, &h) || w == 0) return nullptr;
    const float ratio = static_cast<float>(h) / static_cast<float>(w);
    const int width = static_cast<int>(static_cast<float>(height) / ratio);
    auto thumb = std::make_unique<platform::RasterImage>();
    if (!kit->LoadScaled(m_strPath, width, height, thumb.get())) return nullptr;
    m_pThumb = std::move(thumb);
    return m_pThumb.get();
}

bool CPhoto::SaveThumbnail(const std::u16string& destination) {
    const platform::RasterImage* thumb = GetThumbnail(kThumbnailFileHeight);
    platform::ImageKit* kit = platform::GetImageKit();
    return thumb && kit && kit->SaveJpeg(*thumb, destination);
}

bool CPhoto::SaveReducedCopy(const std::u16string& destination, int longestSide) const {
    return SaveReducedJpeg(m_strPath, destination, longestSide);
}

bool CPhoto::Rotate(int code) {
    ReleaseSharedImage();
    m_pThumb.reset();
    return RotateAndCopyTags(code);
}

bool CPhoto::RotateAndCopyTags(int code) {
    // The tags come from a copy of the photo under a name of our own, which is all the tool sees.
    WorkCopy tags;
    if (!tags.Make(Utf8(m_strOrgPath))) return false;
    platform::RasterImage image;
    platform::ImageKit* kit = platform::GetImageKit();
    if (!kit || !LoadBounded(m_strPath, &image)) return false;
    if (code == kRotateClockwise || code == kRotateCounterClockwise) {
        image = platform::RotateQuarter(image, code == kRotateClockwise);
    }
    WorkCopy turned(NewTurnedPath(tags.Path()));
    if (turned.IsEmpty() || !kit->SaveJpeg(image, platform::FromUtf8(turned.Path()))) {
        return false;
    }
    m_strPath = platform::FromUtf8(turned.Path());
    m_rotated = std::move(turned);
    // The pixels now stand upright: the copied orientation must say so.
    std::string reply;
    const bool copied = RunExifTool(
        {"-TagsFromFile", tags.Path(), "-all:all", "-Orientation#=1", m_rotated.Path()}, &reply);
    unlink(m_rotated.BackupPath().c_str());
    return copied;
}

void CPhoto::ApplyExifOrientation() {
    if (m_nOrientation == 6) {
        Rotate(kRotateClockwise);
    } else if (m_nOrientation == 8) {
        Rotate(kRotateCounterClockwise);
    }
}

const platform::RasterImage* CPhoto::GetSharedImage() const {
    SharedImage& shared = Shared();
    if (shared.owner == this) return &shared.image;
    ReleaseSharedImage();
    if (!LoadBounded(m_strPath, &shared.image)) return nullptr;
    shared.owner = this;
    return &shared.image;
}

void CPhoto::ReleaseSharedImage() {
    SharedImage& shared = Shared();
    shared.owner = nullptr;
    shared.image = platform::RasterImage();
}

const CPhoto* CPhoto::GetSharedImageOwner() {
    return Shared().owner;
}
