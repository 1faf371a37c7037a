/*
 * Pins down how text becomes a cell bitmap. TextCellsFromImage packs an image into 32 bytes per
 * 16x16 cell, and RenderTextBitmap draws a text and yields bytes in the same layout. The first
 * tests set single pixels to fix the layout and the darkness threshold; the later ones build on
 * that to compare rendered text with a drawing made here.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <cstring>
#include <vector>

#include "store/ui/text_bitmap.h"
#include "tests/support/qt_app.h"

namespace {

class TextBitmap : public ::testing::Test {
  protected:
    void SetUp() override { testsupport::QtApp(); }
};

TEST_F(TextBitmap, CellLayoutOfSinglePixels) {
    struct Case {
        int x, y;       // the one dark pixel
        int byte = -1;  // the byte and bit it sets; -1: none
        int bit = 0;
    };
    // Image rows 1 to 16 are used. A byte is one column of eight rows with the lowest bit on top,
    // and a cell stores 16 bytes for its upper band, then 16 for its lower. Pixel (17,12) is in
    // the second cell, second column, lower band: 32 + 16 + 1 = byte 49, and bit 12 - 9 = 3.
    const Case cases[] = {
        {0, 1, 0, 0},   {0, 8, 0, 7},    {0, 9, 16, 0},   {0, 16, 16, 7}, {15, 1, 15, 0},
        {16, 1, 32, 0}, {17, 12, 49, 3}, {47, 16, 95, 7}, {5, 0},  // row 0 is above the cells
        {5, 17},                                                   // so are the rows below 16
        {48, 5},                                                   // the columns past the last cell
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        QImage image(60, 20, QImage::Format_RGB32);
        image.fill(Qt::white);
        image.setPixel(c.x, c.y, qRgb(0, 0, 0));
        // The filler proves that empty columns are really written as zero, while the four extra
        // bytes must keep it, since nothing past 3 * 32 may be touched.
        std::vector<unsigned char> out(100, 0xAA);
        TextCellsFromImage(image, 3, out.data());
        for (int i = 0; i < 96; ++i) {
            unsigned char expected = i == c.byte ? static_cast<unsigned char>(1u << c.bit) : 0;
            EXPECT_EQ(out[i], expected) << "byte " << i;
        }
        for (int i = 96; i < 100; ++i) EXPECT_EQ(out[i], 0xAA);
    }
}

TEST_F(TextBitmap, DarkMeansRedBelow160) {
    for (int red : {0, 159, 160, 255}) {
        QImage image(20, 20, QImage::Format_RGB32);
        image.fill(Qt::white);
        // Green and blue stay 0, so a test of overall brightness could call pure red dark, yet 255
        // must count as light. Pixel (3,4) lands in byte 3, bit 4 - 1 = 3.
        image.setPixel(3, 4, qRgb(red, 0, 0));
        unsigned char out[32];
        TextCellsFromImage(image, 1, out);
        EXPECT_EQ(out[3], red < 160 ? 1 << 3 : 0) << red;
    }
}

TEST_F(TextBitmap, WhiteGivesZeroBytesAndOnlyNCellsAreWritten) {
    std::vector<unsigned char> out(100, 0xAA);
    RenderTextBitmap(u"   ", 3, out.data());
    for (int i = 0; i < 96; ++i) EXPECT_EQ(out[i], 0) << i;
    for (int i = 96; i < 100; ++i) EXPECT_EQ(out[i], 0xAA) << i;
    RenderTextBitmap(u"abc", 3, nullptr);  // no buffer: nothing happens
}

TEST_F(TextBitmap, SameBitsEveryTimeAndAsTheCellFontDrawsThem) {
    // The reference: the text drawn here on its own with the installed cell font.
    int id = QFontDatabase::addApplicationFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    ASSERT_GE(id, 0) << "fonts-dejavu-core is not installed";
    QFont font(QFontDatabase::applicationFontFamilies(id).first());
    font.setPixelSize(15);
    font.setWeight(QFont::Medium);
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);

    for (const char16_t* name : {u"Z\u00FCrich", u"\u041C\u0438\u0440", u"Wg|"}) {
        const int n = static_cast<int>(std::char_traits<char16_t>::length(name));
        SCOPED_TRACE(QString::fromUtf16(name).toStdString());
        // 20 pixels per character is more than the 16 of a cell; what lies past the last cell is
        // ignored by the conversion.
        QImage image(n * 20, 20, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            // The painter has to be finished before the image is read, hence the inner scope.
            QPainter p(&image);
            p.setFont(font);
            p.setPen(Qt::black);
            p.drawText(QRect(0, 0, n * 20, 20), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                       QString::fromUtf16(name));
        }
        std::vector<unsigned char> expected(n * 32), first(n * 32), again(n * 32);
        TextCellsFromImage(image, n, expected.data());
        RenderTextBitmap(name, n, first.data());
        RenderTextBitmap(name, n, again.data());
        EXPECT_EQ(first, expected);
        EXPECT_EQ(again, first);
        int dark = 0;
        for (unsigned char b : first) dark += __builtin_popcount(b);
        EXPECT_GT(dark, 20 * n / 2);  // the glyphs did land in the cells
    }
}

TEST_F(TextBitmap, AGlyphStaysInItsColumns) {
    // "|" is one narrow stroke near the left of the first cell: only a few columns carry it,
    // and it spans the upper and the lower band.
    unsigned char out[64];
    RenderTextBitmap(u"|", 2, out);
    int columns = 0;
    // Both bands of a column are joined, so a stroke running through them counts once.
    for (int c = 0; c < 16; ++c) columns += (out[c] | out[16 + c]) != 0;
    EXPECT_GE(columns, 1);
    EXPECT_LE(columns, 3);
    bool upper = false, lower = false;
    for (int c = 0; c < 8; ++c) upper |= out[c] != 0, lower |= out[16 + c] != 0;
    EXPECT_TRUE(upper);
    EXPECT_TRUE(lower);
    for (int i = 32; i < 64; ++i) EXPECT_EQ(out[i], 0) << i;
}

}  // namespace
