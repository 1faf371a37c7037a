#include "platform/image/qt_image_kit.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageIOHandler>
#include <QImageReader>
#include <QSize>
#include <QString>
#include <cstdint>
#include <cstring>

namespace platform {
namespace {

constexpr int64_t kMaxUnscaledPixels = 64 * 1024 * 1024;

QString ToQString(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

void CopyFrom(const QImage& source, RasterImage* image) {
    const QImage argb = source.convertToFormat(QImage::Format_ARGB32);
    *image = RasterImage::Make(argb.width(), argb.height());
    for (int y = 0; y < image->height; ++y) {
        std::memcpy(&image->At(0, y), argb.constScanLine(y), static_cast<size_t>(image->width) * 4);
    }
}

// A reader that judges the format by the content (a JPEG named .png still reads) and leaves
// the pixels as stored.
void PrepareReader(QImageReader& reader) {
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(false);
}

}  // namespace

QImage RasterView(const RasterImage& image) {
    return QImage(reinterpret_cast<const uchar*>(image.pixels.data()), image.width, image.height,
                  image.width * 4, QImage::Format_ARGB32);
}

bool QtImageKit::Load(std::u16string_view path, RasterImage* image) {
    *image = RasterImage();
    QImageReader reader(ToQString(path));
    // Large maps are the point of the grids; lift Qt's default allocation cap.
    reader.setAllocationLimit(0);
    QImage decoded;
    if (!reader.read(&decoded) || decoded.isNull()) return false;
    CopyFrom(decoded, image);
    return !image->IsEmpty();
}

bool QtImageKit::ReadSize(std::u16string_view path, int* width, int* height) {
    // Asking every format whether it reads the file costs several times a header read: the
    // format the name suggests is tried first, and the content decides only when that fails.
    QSize size;
    for (bool byContent : {false, true}) {
        QImageReader reader(ToQString(path));
        if (byContent) PrepareReader(reader);
        reader.setAutoTransform(false);
        size = reader.size();
        if (size.isValid() && !size.isEmpty()) break;
    }
    if (!size.isValid() || size.isEmpty()) return false;
    *width = size.width();
    *height = size.height();
    return true;
}

bool QtImageKit::LoadScaled(std::u16string_view path, int width, int height, RasterImage* image) {
    *image = RasterImage();
    if (width <= 0 || height <= 0) return false;
    QImageReader reader(ToQString(path));
    PrepareReader(reader);
    // A format that cannot decode scaled is decoded whole first; Qt's own allocation limit is
    // process-wide and lifted for the map grids, so the bound is kept here.
    if (!reader.supportsOption(QImageIOHandler::ScaledSize)) {
        const QSize full = reader.size();
        if (!full.isValid() ||
            static_cast<int64_t>(full.width()) * full.height() > kMaxUnscaledPixels) {
            return false;
        }
    }
    reader.setScaledSize(QSize(width, height));
    QImage decoded;
    if (!reader.read(&decoded) || decoded.isNull()) return false;
    CopyFrom(decoded, image);
    return image->width == width && image->height == height;
}

bool QtImageKit::SaveJpeg(const RasterImage& image, std::u16string_view path) {
    if (image.IsEmpty()) return false;
    // JPEG has no alpha: flatten onto the RGB values as they are.
    const QImage rgb = RasterView(image).convertToFormat(QImage::Format_RGB32);
    return rgb.save(ToQString(path), "JPG", 90);
}

bool QtImageKit::EncodePng(const RasterImage& image, std::string* bytes) {
    bytes->clear();
    if (image.IsEmpty()) return false;
    QByteArray encoded;
    QBuffer buffer(&encoded);
    if (!buffer.open(QIODevice::WriteOnly) || !RasterView(image).save(&buffer, "PNG")) return false;
    bytes->assign(encoded.constData(), static_cast<size_t>(encoded.size()));
    return true;
}

bool QtImageKit::Resample(RasterImage* image, int width, int height) {
    if (image->IsEmpty() || width <= 0 || height <= 0) return false;
    const QImage scaled =
        RasterView(*image).scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    CopyFrom(scaled, image);
    return image->width == width && image->height == height;
}

void InstallQtImageKit() {
    static QtImageKit kit;
    SetImageKit(&kit);
}

}  // namespace platform
