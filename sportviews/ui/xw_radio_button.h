// A radio button on a white panel whose check glyph is one of eight pictures (unchecked,
// checked, disabled, hovered and pressed, each unchecked and checked), cut from one strip.
#pragma once

#include <QRadioButton>

class CXWRadioButton : public QRadioButton {
    Q_OBJECT

  public:
    explicit CXWRadioButton(QWidget* parent = nullptr);

    // The glyph of the button's state: 0 unchecked, 1 checked, 2 and 3 disabled, 4 and 5
    // hovered, 6 and 7 pressed.
    int GlyphIndex() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
};
