// What of a window's texts a user cannot read whole: the texts its widgets paint, caught as they
// paint them, that are elided ("…"), run past the widget, or are cut by the clip they are drawn
// in; and, of the program's own painted widgets (charts), texts drawn over each other. The tests
// that judge a window at a size where it has room for its texts call it on the window.
#pragma once

#include <QRectF>
#include <QString>
#include <string>
#include <vector>

class QWidget;

namespace testsupport {

// A text as a widget painted it: where, in the widget's coordinates, and whether the clip it was
// drawn in (where one was set) holds it whole.
struct PaintedText {
    QString text;
    QRectF rect;
    bool clipped = false;
    QRectF clip;  // the clip's bounds, where one was set
};

// The texts the widget paints itself (its children left out), in the order it paints them.
std::vector<PaintedText> PaintedTexts(QWidget* widget);

// Every text of the widget and its visible descendants that is cut, a line each, naming the
// widget: elided, past its widget (but in an item view's viewport, whose rows and columns
// scroll), cut by its clip, or, in a widget of the program's own, over another text. Web pages
// are left out.
std::vector<std::string> CutTexts(QWidget* root);

// Every visible widget under root that its parent does not hold whole, a line each, naming it
// and its parent: a control pushed past the edge of its window or pane. The contents of a
// scrolled area (which scroll into view) and of web pages are left out.
std::vector<std::string> CutWidgets(QWidget* root);

}  // namespace testsupport
