/*
 * Checks that a widget is saved as a 24-bit BMP file, either whole or just its contents without
 * the frame. A small panel in known colours is shown and saved, then the file is examined twice:
 * byte by byte against the BMP header layout, and through Qt's reader against a fresh grab of the
 * widget. A second test covers the message for a path that cannot be written.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QPainter>
#include <cstdint>
#include <string>

#include "store/ui/window_bitmap.h"
#include "tests/support/qt_app.h"
#include "tests/support/test_files.h"

namespace {

// Reads little-endian, as BMP stores its numbers. The bytes go through uint8_t because a signed
// char would spread its sign over the higher bits, and the top byte is widened first because
// shifting it as an int could overflow.
uint32_t U32(const std::string& b, size_t at) {
    return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8 |
           static_cast<uint8_t>(b[at + 2]) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
uint16_t U16(const std::string& b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1])
                                                                   << 8);
}

// A framed panel: red above, blue below, inside a 4-pixel green frame.
class Panel : public QFrame {
  public:
    Panel() {
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(4);
        QPalette pal = palette();
        pal.setColor(QPalette::WindowText, Qt::green);
        setPalette(pal);
        setGeometry(50, 50, 33, 21);  // odd sizes: rows need padding
    }

  protected:
    // The contents are filled first and QFrame draws the frame afterwards. Inside the frame 25x13
    // pixels remain, so red gets 6 rows and blue 7.
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        QRect c = contentsRect();
        p.fillRect(QRect(c.left(), c.top(), c.width(), c.height() / 2), Qt::red);
        p.fillRect(
            QRect(c.left(), c.top() + c.height() / 2, c.width(), c.height() - c.height() / 2),
            Qt::blue);
        p.end();
        QFrame::paintEvent(e);
    }
};

class WindowBitmap : public ::testing::Test {
  protected:
    QApplication* app = testsupport::QtApp();
    testsupport::TempFolder tmp;
};

TEST_F(WindowBitmap, WritesTheWindowAsABottomUpBmp) {
    Panel panel;
    panel.show();
    struct Case {
        bool whole;
        int width, height;
    };
    for (const Case& c : {Case{true, 33, 21}, Case{false, 25, 13}}) {
        SCOPED_TRACE(c.whole);
        std::string path = tmp.File(c.whole ? "whole.bmp" : "client.bmp");
        SaveWindowBitmap(&panel, QString::fromStdString(path).toStdU16String().c_str(), c.whole);
        std::string b = testsupport::ReadBytes(path);
        // Rows are padded to a multiple of four bytes: 33 pixels take 99 bytes and become 100, 25
        // take 75 and become 76. The whole widget thus gives 54 + 100 * 21 = 2154 bytes.
        const uint32_t stride = (c.width * 3 + 3) / 4 * 4;
        ASSERT_EQ(b.size(), 54 + stride * c.height);
        EXPECT_EQ(b.substr(0, 2), "BM");
        EXPECT_EQ(U32(b, 2), b.size());
        EXPECT_EQ(U32(b, 6), 0u);
        EXPECT_EQ(U32(b, 10), 54u);
        EXPECT_EQ(U32(b, 14), 40u);
        EXPECT_EQ(U32(b, 18), static_cast<uint32_t>(c.width));
        EXPECT_EQ(U32(b, 22), static_cast<uint32_t>(c.height));  // positive: bottom-up
        EXPECT_EQ(U16(b, 26), 1);
        EXPECT_EQ(U16(b, 28), 24);
        EXPECT_EQ(U32(b, 30), 0u);
        EXPECT_EQ(U32(b, 34), stride * c.height);

        // The first row in the file is the bottom one: the frame for the whole widget, blue
        // for its contents; blue, green, red order.
        std::string firstPixel = b.substr(54, 3);
        // The length is passed because these strings contain zero bytes, at which a plain literal
        // would end.
        EXPECT_EQ(firstPixel,
                  c.whole ? std::string("\x00\xff\x00", 3) : std::string("\xff\x00\x00", 3));

        // Qt's own reader sees the same picture the widget shows.
        QImage read(QString::fromStdString(path));
        QImage shown = panel.grab(c.whole ? panel.rect() : panel.contentsRect())
                           .toImage()
                           .convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(read.size(), QSize(c.width, c.height));
        EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), shown);
    }
}

TEST_F(WindowBitmap, AFileThatCannotBeWrittenIsReported) {
    Panel panel;
    panel.show();
    std::string path = tmp.File("no such folder/shot.bmp");
    QString message;
    // The answer is arranged beforehand, because the box opens during the save call.
    testsupport::AnswerNextBox(1, &message);
    SaveWindowBitmap(&panel, QString::fromStdString(path).toStdU16String().c_str(), true);
    EXPECT_EQ(message, QString::fromStdString("Unable to write to file: \n" + path));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
}

}  // namespace
