// The period buttons paint the glyph of their state from the strip of eight, on white.
#include <gtest/gtest.h>

#include <QImage>
#include <QStyleOptionButton>
#include <cstdlib>

#include "app/program_resources.h"
#include "app/resource_ids.h"
#include "sportviews/ui/xw_radio_button.h"
#include "tests/support/qt_app.h"

namespace {

// The button's check glyph as painted, and the strip's glyph, compared where the strip is not
// magenta (there the button's white shows).
bool PaintsGlyph(CXWRadioButton& button, int glyph) {
    QImage painted(button.size(), QImage::Format_RGB32);
    button.render(&painted);
    QStyleOptionButton option;
    option.initFrom(&button);
    const QRect box =
        button.style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, &button);
    const QImage strip(QString::fromStdString(BitmapResourcePath(kBitmapPeriodGlyphs)));
    for (int y = 0; y < 13; ++y) {
        for (int x = 0; x < 13; ++x) {
            QRgb expected = strip.pixel(glyph * 13 + x, y);
            if (expected == qRgb(255, 0, 255)) expected = qRgb(255, 255, 255);
            if (painted.pixel(box.left() + x, box.top() + y) != expected) return false;
        }
    }
    return true;
}

TEST(XWRadioButton, EachStateHasItsGlyph) {
    testsupport::QtApp();
    SetProgramResourceFolder(std::string(std::getenv("GTS_SOURCE_DIR")) + "/resources/");
    CXWRadioButton button;
    button.setText("Past 3 Months");
    button.resize(150, 20);
    // Alone, so that it can be unchecked.
    button.setAutoExclusive(false);
    const struct {
        bool checked, enabled, down;
        int glyph;
    } cases[] = {
        {false, true, false, 0}, {true, true, false, 1}, {false, false, false, 2},
        {true, false, false, 3}, {false, true, true, 6}, {true, true, true, 7},
    };
    for (const auto& c : cases) {
        button.setChecked(c.checked);
        button.setEnabled(c.enabled);
        button.setDown(c.down);
        EXPECT_EQ(button.GlyphIndex(), c.glyph);
        EXPECT_TRUE(PaintsGlyph(button, c.glyph)) << c.glyph;
    }
    SetProgramResourceFolder("");
}

}  // namespace
