/*
 * Draws one character into a small off-screen picture and copies its pixels into the box as black
 * or not black.
 */
#include "panels/ui/glyph_box_renderer.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include "store/ui/text_bitmap.h"

void RenderGlyphBox(char16_t character, int left, int right, GlyphBox& box) {
    box = GlyphBox();
    QImage image(kGlyphBoxSide, kGlyphBoxSide, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so it is filled before drawing.
    image.fill(Qt::white);
    {
        // The block ends the painter before the pixels are read.
        QPainter painter(&image);
        QFont font(CellFontFamily());
        font.setPointSizeF(9.0);
        font.setWeight(QFont::Thin);
        font.setStyleStrategy(QFont::NoAntialias);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        // TextDontClip lets a character wider than right - left run on past right instead of being
        // cut off.
        painter.drawText(QRect(left, 0, right - left, kGlyphBoxSide),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
                         QString(QChar(character)));
    }
    for (int y = 0; y < kGlyphBoxSide; ++y) {
        for (int x = 0; x < kGlyphBoxSide; ++x) box.black[y][x] = qRed(image.pixel(x, y)) == 0;
    }
}
