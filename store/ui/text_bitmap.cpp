#include "store/ui/text_bitmap.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstring>

namespace {

// The device's cells are drawn with a font that every installation has, so the same name gives
// the same cells everywhere.
constexpr const char* kCellFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kCellHeight = 20;
constexpr int kCellWidth = 20;

// 11 points (8 when that is too tall for a cell) at 96 dots per inch, whatever the screen:
// 15 and 11 pixels. Plain black and white, so the cells do not depend on smoothing settings.
QFont CellFont() {
    QFont font(CellFontFamily());
    font.setPixelSize(15);
    font.setWeight(QFont::Medium);
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    if (QFontMetrics(font).size(Qt::TextSingleLine, QStringLiteral("ABC")).height() > kCellHeight)
        font.setPixelSize(11);
    return font;
}

}  // namespace

QString CellFontFamily() {
    static const QString family = [] {
        int id = QFontDatabase::addApplicationFont(QString::fromLatin1(kCellFontFile));
        QStringList families = QFontDatabase::applicationFontFamilies(id);
        return families.isEmpty() ? QStringLiteral("DejaVu Sans") : families.first();
    }();
    return family;
}

void TextCellsFromImage(const QImage& image, int n, unsigned char* out) {
    if (!out || n <= 0) return;
    std::memset(out, 0, static_cast<size_t>(n) * 32);
    for (int cell = 0; cell < n; ++cell) {
        for (int band = 0; band < 2; ++band) {
            for (int column = 0; column < 16; ++column) {
                const int x = cell * 16 + column;
                if (x >= image.width()) continue;
                unsigned char bits = 0;
                for (int k = 0; k < 8; ++k) {
                    const int y = 1 + band * 8 + k;
                    if (y < image.height() && qRed(image.pixel(x, y)) < 160) bits |= 1u << k;
                }
                out[cell * 32 + band * 16 + column] = bits;
            }
        }
    }
}

void RenderTextBitmap(const char16_t* text, int n, unsigned char* out) {
    if (!out || n <= 0 || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    QImage image(n * kCellWidth, kCellHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setFont(CellFont());
        painter.setPen(Qt::black);
        painter.drawText(QRect(0, 0, n * kCellWidth, kCellHeight),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
                         text ? QString::fromUtf16(text) : QString());
    }
    TextCellsFromImage(image, n, out);
}
