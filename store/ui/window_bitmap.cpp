/*
 * Grabs a widget's pixels, encodes them in memory as BMP or JPEG and writes the bytes to disk. The
 * public functions differ only in the encoder they hand to SaveWindowFile, which puts the wait
 * cursor and the error box around WriteWindowFile. The encoders share one signature and fill a
 * byte array, so the target is not opened until encoding has succeeded.
 */
#include "store/ui/window_bitmap.h"

#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QSaveFile>
#include <QWidget>
#include <cstdint>
#include <string>

#include "base/ui/x_message_box.h"

namespace {

constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;
constexpr int kBitCount = 24;
constexpr int kJpegQuality = 99;

// BMP fields are little-endian, so the low byte goes first whatever the host's order.
void Put16(QByteArray& out, int pos, uint16_t v) {
    out[pos] = static_cast<char>(v & 0xFF);
    out[pos + 1] = static_cast<char>(v >> 8);
}

void Put32(QByteArray& out, int pos, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[pos + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The whole file: file header, info header, then the rows from the bottom up, each padded to
// a multiple of four bytes, pixels as blue, green, red.
bool BmpFile(const QImage& source, QByteArray& out) {
    // Fixes the layout at 32 bits a pixel, which the cast of each scan line to QRgb below relies
    // on.
    QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int width = image.width();
    const int height = image.height();
    // Rounds the row's bits up to a multiple of 32: a width of 5 gives 120 bits, rounded to 128,
    // so 16 bytes with one of padding.
    const int stride = ((width * kBitCount + 31) & ~31) / 8;
    const int imageSize = stride * height;
    const int offset = kFileHeaderSize + kInfoHeaderSize;
    // Zero-filled, so the row padding and the header fields not set below are already 0.
    out = QByteArray(offset + imageSize, '\0');
    out[0] = 'B';
    out[1] = 'M';
    Put32(out, 2, static_cast<uint32_t>(out.size()));
    Put32(out, 10, offset);
    Put32(out, 14, kInfoHeaderSize);
    Put32(out, 18, static_cast<uint32_t>(width));
    // A positive height tells readers that the rows are stored from the bottom up.
    Put32(out, 22, static_cast<uint32_t>(height));
    Put16(out, 26, 1);
    Put16(out, 28, kBitCount);
    Put32(out, 30, 0);  // no compression
    Put32(out, 34, static_cast<uint32_t>(imageSize));
    for (int y = 0; y < height; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        char* row = out.data() + offset + (height - 1 - y) * stride;
        for (int x = 0; x < width; ++x) {
            row[3 * x] = static_cast<char>(qBlue(line[x]));
            row[3 * x + 1] = static_cast<char>(qGreen(line[x]));
            row[3 * x + 2] = static_cast<char>(qRed(line[x]));
        }
    }
    return true;
}

bool JpegFile(const QImage& source, QByteArray& out) {
    // Grey images are stored with a single channel; the others drop to 24 bits, without alpha.
    const QImage image = source.isGrayscale() ? source.convertToFormat(QImage::Format_Grayscale8)
                                              : source.convertToFormat(QImage::Format_RGB888);
    QBuffer buffer(&out);
    return buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "JPG", kJpegQuality);
}

using Encoder = bool (*)(const QImage&, QByteArray&);

bool WriteWindowFile(QWidget* window, const QString& path, bool whole, Encoder encode) {
    if (!window) return false;
    QPixmap shot = window->grab(whole ? window->rect() : window->contentsRect());
    if (shot.isNull()) return false;
    QByteArray bytes;
    if (!encode(shot.toImage(), bytes)) return false;
    // Written aside and renamed, so a failure leaves no half file behind.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    // A short write counts as failure too; cancelling leaves a file already at the path as it was.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool SaveWindowFile(QWidget* window, const char16_t* path, bool whole, Encoder encode) {
    QString target = path ? QString::fromUtf16(path) : QString();
    // The cursor is restored before the message box opens, so the user does not answer it under a
    // wait cursor. No return may come between the two calls, as override cursors stack.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A null or empty path skips the write and ends in the same message as a failed one.
    bool ok = !target.isEmpty() && WriteWindowFile(window, target, whole, encode);
    QApplication::restoreOverrideCursor();
    if (ok) return true;
    std::u16string message = u"Unable to write to file: \n" + target.toStdU16String();
    XMessageBox(window, message.c_str(), nullptr, kXmbOk, nullptr);
    return false;
}

}  // namespace

bool SaveWindowBitmap(QWidget* window, const char16_t* path, bool whole) {
    return SaveWindowFile(window, path, whole, BmpFile);
}

bool SaveWindowJpeg(QWidget* window, const char16_t* path, bool whole) {
    return SaveWindowFile(window, path, whole, JpegFile);
}

bool SaveWindowPicture(QWidget* window, const char16_t* path, bool whole) {
    // Only the part after the last dot counts. A null path gives an empty suffix and so the BMP
    // encoder, and SaveWindowFile then reports the failure.
    const QString suffix = path ? QFileInfo(QString::fromUtf16(path)).suffix() : QString();
    const bool jpeg = suffix.compare(QLatin1String("jpg"), Qt::CaseInsensitive) == 0 ||
                      suffix.compare(QLatin1String("jpeg"), Qt::CaseInsensitive) == 0;
    return SaveWindowFile(window, path, whole, jpeg ? JpegFile : BmpFile);
}
