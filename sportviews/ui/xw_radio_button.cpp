/*
 * Lets the base class draw the whole button, then covers its indicator with a glyph cut from a
 * strip shared by all these buttons. GlyphIndex turns the widget's state into a position in the
 * strip, and paintEvent copies that square.
 */
#include "sportviews/ui/xw_radio_button.h"

#include <QBitmap>
#include <QPainter>
#include <QPixmap>
#include <QStyleOptionButton>

#include "app/program_resources.h"
#include "app/resource_ids.h"

namespace {

constexpr int kGlyphSize = 13;

// The strip of the eight glyphs, magenta made transparent; null when it cannot be read.
const QPixmap& Glyphs() {
    // Loaded at the first paint and kept; a failed load is kept as well and not tried again.
    static const QPixmap glyphs = [] {
        QPixmap strip(QString::fromStdString(BitmapResourcePath(kBitmapPeriodGlyphs)));
        if (!strip.isNull()) strip.setMask(strip.createMaskFromColor(QColor(255, 0, 255)));
        return strip;
    }();
    return glyphs;
}

}  // namespace

CXWRadioButton::CXWRadioButton(QWidget* parent) : QRadioButton(parent) {
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    colours.setColor(QPalette::Button, Qt::white);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colours.setColor(group, QPalette::WindowText, Qt::black);
        colours.setColor(group, QPalette::ButtonText, Qt::black);
    }
    setPalette(colours);
    setAutoFillBackground(true);
    // Makes Qt repaint when the mouse enters or leaves, without which the hovered glyph could
    // appear late or linger.
    setAttribute(Qt::WA_Hover);
}

// The order decides between overlapping states: disabled beats pressed, and pressed beats hovered.
// A checked button held down gives 7, cut from x = 91.
int CXWRadioButton::GlyphIndex() const {
    const int checked = isChecked() ? 1 : 0;
    if (!isEnabled()) return 2 + checked;
    if (isDown()) return 6 + checked;
    if (underMouse()) return 4 + checked;
    return checked;
}

void CXWRadioButton::paintEvent(QPaintEvent* event) {
    QRadioButton::paintEvent(event);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect box = style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, this);
    QPainter painter(this);
    painter.setClipRect(box);
    painter.fillRect(box, Qt::white);
    const QPixmap& glyphs = Glyphs();
    if (glyphs.isNull()) return;
    painter.drawPixmap(box.topLeft(), glyphs,
                       QRect(GlyphIndex() * kGlyphSize, 0, kGlyphSize, kGlyphSize));
}
