/*
 * Loads a strip from the program's resources, clears its mask colour and cuts it into icons.
 */
#include "app/ui/bitmap_image_list.h"

#include <QImage>
#include <QPixmap>

#include "app/program_resources.h"

bool LoadBitmapImageList(std::vector<QIcon>& list, uint32_t bitmapId, QColor mask, int imageWidth) {
    list.clear();
    QImage strip(QString::fromStdString(BitmapResourcePath(bitmapId)));
    if (strip.isNull() || imageWidth <= 0 || strip.width() < imageWidth) return false;
    // With 32 bits a pixel and an alpha channel, a row can be read as QRgb values and hold
    // transparency.
    strip = strip.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = mask.rgb();
    for (int y = 0; y < strip.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(strip.scanLine(y));
        for (int x = 0; x < strip.width(); ++x) {
            // Alpha is masked out, so only red, green and blue decide.
            if ((row[x] & 0xFFFFFF) == (key & 0xFFFFFF)) row[x] = qRgba(0, 0, 0, 0);
        }
    }
    // A strip 50 wide cut at 16 gives images at 0, 16 and 32; the last 2 columns are dropped.
    for (int x = 0; x + imageWidth <= strip.width(); x += imageWidth)
        list.emplace_back(QPixmap::fromImage(strip.copy(x, 0, imageWidth, strip.height())));
    return true;
}
