/*
 * Finds texts and widgets that do not fit by rendering each widget into a device that records text
 * instead of drawing it. PaintedTexts() renders one widget without its children through
 * RecordingDevice, whose engine notes each text item with its place and clip. CutTexts() does this
 * for the root and its visible descendants, folds repeated draws together with Merged(), and only
 * then judges them, because a single draw of a text may be clipped while the draws together show
 * it whole. CutWidgets() paints nothing and compares geometries alone. A null or hidden root gives
 * an empty list from both.
 */
#include "tests/support/cut_texts.h"

#include <QAbstractScrollArea>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QTextItem>
#include <QTransform>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace testsupport {
namespace {

// How far a text may reach past its room before it counts as cut: the rounding of glyph
// positions and a letter's overhang.
constexpr double kSlack = 1.5;

// Whether the room shows the text whole: all of its width, and its middle line (the space a font
// keeps above and below its letters may be cut, the letters not).
bool Holds(const QRectF& room, const QRectF& text) {
    // The slack applies to the sides only. A text from y 8 to 24 has its middle at 16, so a room
    // from 0 to 18 holds it although its lower edge lies outside.
    const double middle = text.center().y();
    return text.left() >= room.left() - kSlack && text.right() <= room.right() + kSlack &&
           middle >= room.top() && middle <= room.bottom();
}

// A paint engine that draws nothing and keeps every text item with where it went and the clip
// it went into, following the painter's transform and clip as the painter hands them over.
class TextRecorder : public QPaintEngine {
  public:
    // Claims every feature, since the painter emulates what an engine says it lacks and the texts
    // might then not arrive as they were painted.
    TextRecorder() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState& state) override {
        const DirtyFlags dirty = state.state();
        // Must come before the clips: Clip() maps with m_transform, so a state that changes both
        // would otherwise place the new clip by the old transform.
        if (dirty & DirtyTransform) m_transform = state.transform();
        if (dirty & DirtyClipEnabled) m_clipEnabled = state.isClipEnabled();
        if (dirty & DirtyClipRegion) {
            QPainterPath path;
            path.addRegion(state.clipRegion());
            Clip(path, state.clipOperation());
        }
        if (dirty & DirtyClipPath) Clip(state.clipPath(), state.clipOperation());
    }

    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        const QPointF at = m_transform.map(p);
        // The length a unit step along the text has after the transform: 2 when the painter is
        // scaled by two, still 1 when it is only rotated.
        const double scale = std::hypot(m_transform.m11(), m_transform.m12());
        PaintedText text;
        text.text = item.text();
        // The point handed over is the left end of the baseline, so the top lies one ascent above
        // it. With a baseline at y 20, ascent 12, descent 4 and scale 1, the rectangle runs from 8
        // to 24.
        text.rect = QRectF(at.x(), at.y() - item.ascent() * scale, item.width() * scale,
                           (item.ascent() + item.descent()) * scale);
        // Without an active clip the text keeps an empty clip and counts as not clipped. With one,
        // the bounding rectangle of the clip is what the text is tested against.
        if (m_clipEnabled && m_hasClip) {
            text.clip = m_clip.boundingRect();
            text.clipped = !Holds(text.clip, text.rect);
        }
        texts.push_back(text);
    }

    // Nothing else is of interest.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {
    }
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}
    void drawRects(const QRectF*, int) override {}
    void drawRects(const QRect*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawLines(const QLine*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawEllipse(const QRect&) override {}
    void drawPoints(const QPointF*, int) override {}
    void drawPoints(const QPoint*, int) override {}

    std::vector<PaintedText> texts;

  private:
    // Keeps the clip in device coordinates, the same as the recorded rectangles, so that later
    // transform changes do not move it. An intersection with no clip set yet acts as a
    // replacement.
    void Clip(const QPainterPath& path, Qt::ClipOperation operation) {
        const QPainterPath mapped = m_transform.map(path);
        if (operation == Qt::NoClip) {
            m_hasClip = false;
        } else if (operation == Qt::IntersectClip && m_hasClip) {
            m_clip = m_clip.intersected(mapped);
        } else {
            m_clip = mapped;
            m_hasClip = true;
        }
        // Setting a clip also turns clipping on, and removing it turns clipping off. A later state
        // that changes only the enabled flag can still switch it while m_clip is kept.
        m_clipEnabled = m_hasClip;
    }

    QTransform m_transform;
    QPainterPath m_clip;
    bool m_hasClip = false;
    bool m_clipEnabled = false;
};

// A device of the widget's size and resolution, so that its fonts measure as on the screen.
class RecordingDevice : public QPaintDevice {
  public:
    explicit RecordingDevice(const QWidget& widget)
        : m_size(widget.size()), m_dpiX(widget.logicalDpiX()), m_dpiY(widget.logicalDpiY()) {}

    // Qt asks for the engine through a const method but needs it writable, hence the mutable
    // member.
    QPaintEngine* paintEngine() const override { return &m_engine; }
    std::vector<PaintedText>& Texts() { return m_engine.texts; }

  protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
            case PdmWidth:
                return m_size.width();
            case PdmHeight:
                return m_size.height();
            case PdmWidthMM:
                // Millimetres at 25.4 to the inch, in whole numbers: 960 pixels at 96 dpi give 960
                // * 254 / 960 = 254.
                return m_size.width() * 254 / (10 * m_dpiX);
            case PdmHeightMM:
                return m_size.height() * 254 / (10 * m_dpiY);
            case PdmNumColors:
                return INT_MAX;
            case PdmDepth:
                return 32;
            case PdmDpiX:
            case PdmPhysicalDpiX:
                return m_dpiX;
            case PdmDpiY:
            case PdmPhysicalDpiY:
                return m_dpiY;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                // The ratio of 1 once more, in Qt's fixed-point form, where the scale factor
                // itself stands for 1.
                return static_cast<int>(devicePixelRatioFScale());
        }
        return 0;
    }

  private:
    QSize m_size;
    int m_dpiX;
    int m_dpiY;
    mutable TextRecorder m_engine;
};

// Climbs from the widget through its ancestors, so helper widgets inside a web view count as well.
// Matching class names avoids any need for the web engine's headers.
bool IsWebPage(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QString name = QString::fromLatin1(w->metaObject()->className());
        if (name.contains(QLatin1String("WebEngine")) ||
            name.contains(QLatin1String("RenderWidgetHostView")))
            return true;
    }
    return false;
}

// The viewport of an item view or another scrolled area: what it paints scrolls past its edges.
bool IsViewport(const QWidget* widget) {
    // A widget without a parent gives a null cast and so false. Widgets placed inside the viewport
    // do not count, only the viewport itself.
    const auto* area = qobject_cast<const QAbstractScrollArea*>(widget->parentWidget());
    return area && area->viewport() == widget;
}

// The meta object reports the nearest class that has Q_OBJECT: a subclass of QWidget without the
// macro appears as QWidget and is not taken for the program's own.
bool IsOwnWidget(const QWidget* widget) {
    return !QString::fromLatin1(widget->metaObject()->className()).startsWith(u'Q');
}

std::string Name(const QWidget* widget) {
    std::string name = widget->metaObject()->className();
    if (!widget->objectName().isEmpty()) name += " \"" + widget->objectName().toStdString() + "\"";
    if (const QWidget* parent = widget->parentWidget()) {
        name += " in " + std::string(parent->metaObject()->className());
        if (!parent->objectName().isEmpty())
            name += " \"" + parent->objectName().toStdString() + "\"";
    }
    return name;
}

std::string Width(double pixels) {
    return std::to_string(static_cast<int>(std::lround(pixels)));
}

// "<width> wide at <left>,<top>".
std::string Where(const QRectF& rect) {
    return Width(rect.width()) + " wide at " + Width(rect.left()) + "," + Width(rect.top());
}

// The texts with each drawn more than once in one place taken once: an editor draws its text
// whole, then its selected part again in the selection's clip. A text is cut where every draw of
// it is clipped and the clips together do not hold it.
std::vector<PaintedText> Merged(const std::vector<PaintedText>& texts) {
    std::vector<PaintedText> merged;
    for (const PaintedText& t : texts) {
        const auto same = std::find_if(merged.begin(), merged.end(), [&t](const PaintedText& m) {
            return m.text == t.text && m.rect == t.rect;
        });
        if (same == merged.end()) {
            merged.push_back(t);
        } else if (same->clipped) {
            // The clip is widened before it is tested. For a text from 0 to 100 drawn in the clips
            // 0 to 60 and 60 to 100, the union holds it and the text is no longer cut. One
            // unclipped draw settles it too, and later draws then change nothing.
            same->clip = t.clipped ? same->clip.united(t.clip) : QRectF();
            same->clipped = t.clipped && !Holds(same->clip, same->rect);
        }
    }
    return merged;
}

}  // namespace

std::vector<PaintedText> PaintedTexts(QWidget* widget) {
    if (!widget || widget->width() <= 0 || widget->height() <= 0) return {};
    RecordingDevice device(*widget);
    // The default flags would render the children too, and their texts would be reported once for
    // the parent and again for themselves. The zero offset keeps the recorded places in the
    // widget's own coordinates.
    widget->render(&device, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    // Texts() returns a reference into the local device, so without the move the list would be
    // copied.
    return std::move(device.Texts());
}

std::vector<std::string> CutTexts(QWidget* root) {
    std::vector<std::string> cut;
    if (!root || !root->isVisible()) return cut;
    std::vector<QWidget*> widgets{root};
    for (QWidget* child : root->findChildren<QWidget*>()) {
        // Dialogs and popups that have a parent are found as children too, but they are windows of
        // their own and not part of this one's layout.
        if (child->isVisible() && !child->isWindow()) widgets.push_back(child);
    }
    for (QWidget* widget : widgets) {
        if (IsWebPage(widget)) continue;
        const std::vector<PaintedText> texts = Merged(PaintedTexts(widget));
        const bool scrolled = IsViewport(widget);
        const QRectF room(widget->rect());
        for (size_t i = 0; i < texts.size(); ++i) {
            const PaintedText& t = texts[i];
            const std::string text = "\"" + t.text.toStdString() + "\" (" + Where(t.rect) +
                                     ") in " + Name(widget) + " of " + Width(widget->width()) +
                                     "x" + std::to_string(widget->height());
            if (t.text.trimmed().isEmpty()) continue;
            // An elided text has been shortened to fit, so the geometry checks would pass it; only
            // the ellipsis character gives it away. This test therefore comes first and holds in
            // viewports too. Any text containing the character is reported.
            if (t.text.contains(QChar(0x2026))) {
                cut.push_back("elided " + text);
            } else if (!scrolled && !Holds(room, t.rect)) {
                cut.push_back("past its widget " + text);
            } else if (!scrolled && t.clipped) {
                cut.push_back("clipped " + text + " to " + Where(t.clip));
            }
            if (!IsOwnWidget(widget)) continue;
            // Compares with earlier texts only, so a pair is met once, and stops at the first hit,
            // so a text gives at most one such line. An overlap of 30 by 1 pixels passes as slack,
            // one of 30 by 4 is reported.
            for (size_t k = 0; k < i; ++k) {
                const QRectF both = t.rect.intersected(texts[k].rect);
                if (both.width() > kSlack && both.height() > kSlack) {
                    cut.push_back("over \"" + texts[k].text.toStdString() + "\" (" +
                                  Where(texts[k].rect) + ") " + text);
                    break;
                }
            }
        }
    }
    return cut;
}

std::vector<std::string> CutWidgets(QWidget* root) {
    std::vector<std::string> cut;
    if (!root || !root->isVisible()) return cut;
    for (QWidget* child : root->findChildren<QWidget*>()) {
        QWidget* parent = child->parentWidget();
        if (!child->isVisible() || child->isWindow() || !parent || IsWebPage(child)) continue;
        // What a scrolled area shows scrolls: its page and what the page holds.
        bool scrolled = false;
        // The climb ends at root without testing root's own parent, so a root that itself sits in
        // a scrolled area is still checked. If root is the scrolled area, its contents are
        // skipped.
        for (QWidget* w = child; w && w != root && !scrolled; w = w->parentWidget())
            scrolled = IsViewport(w) || qobject_cast<const QAbstractScrollArea*>(w->parentWidget());
        if (scrolled) continue;
        const QRect rect = child->geometry();
        // Both rectangles are in the parent's coordinates, and no slack is given: in a parent 100
        // wide, a child at x 90 fits with width 10 and is reported with width 11. Empty children
        // show nothing that could be cut.
        if (parent->rect().contains(rect) || rect.isEmpty()) continue;
        cut.push_back(Name(child) + " (" + std::to_string(rect.width()) + "x" +
                      std::to_string(rect.height()) + " at " + std::to_string(rect.x()) + "," +
                      std::to_string(rect.y()) + ") is cut by its parent of " +
                      std::to_string(parent->width()) + "x" + std::to_string(parent->height()));
    }
    return cut;
}

}  // namespace testsupport
