/*
 * Finds menu items, tabs, buttons, fields and tree items by their texts and judges whether a user
 * could use them on a screen of a given size. ButtonWithText, FieldBeside, TabWithText and
 * TreeItemWithText put what they find through Unusable and hand it out only while *why stays
 * empty. WithText and ChooseTab search visible widgets only and give no reason. Unusable takes the
 * geometry as it stands and does not scroll to a control, so the window must be shown and laid out
 * before these calls.
 */
#include "tests/support/walk_through.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QWidget>

#include "tests/support/cut_texts.h"

namespace testsupport {
namespace {

std::string Named(const QWidget* widget) {
    const QString name = widget->objectName();
    return std::string(widget->metaObject()->className()) +
           (name.isEmpty() ? "" : " " + name.toStdString());
}

// Widgets of other kinds read as empty, so WithText can match them only when asked for an empty
// text.
QString OwnText(const QWidget* widget) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
    if (const auto* box = qobject_cast<const QGroupBox*>(widget)) return box->title();
    if (const auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
    return {};
}

std::string Quoted(const QString& text) {
    return "\"" + text.toStdString() + "\"";
}

}  // namespace

QString ReadText(const QString& text) {
    QString read;
    const QString shown = text.section(QLatin1Char('\t'), 0, 0);
    for (qsizetype i = 0; i < shown.size(); ++i) {
        // Skipping the '&' and taking the next character whatever it is turns "&File" into "File"
        // and "A && B" into "A & B"; an '&' at the very end stays. Trailing dots are kept, so a
        // path has to spell "Export..." in full.
        if (shown[i] == QLatin1Char('&') && i + 1 < shown.size()) ++i;
        read += shown[i];
    }
    return read;
}

void FitToScreen(QWidget* window, QSize screen) {
    // The minimum is applied last and so wins over the screen. With a 1024x700 screen, a 1300x600
    // window whose minimum hint is 800x650 becomes 1024x650; with a hint 1100 wide it stays too
    // wide, and Unusable reports that.
    window->resize(window->size().boundedTo(screen).expandedTo(window->minimumSizeHint()));
}

std::string Unusable(const QWidget* control, QSize screen) {
    if (!control) return "missing";
    const std::string name = Named(control);
    if (!control->isVisible()) return name + " is hidden";
    if (!control->isEnabled()) return name + " is disabled";
    const QWidget* window = control->window();
    if (window->width() > screen.width() || window->height() > screen.height()) {
        return name + ": its window (" + std::to_string(window->width()) + "x" +
               std::to_string(window->height()) + ") is larger than the screen";
    }
    // Every part of the window it lies in shows it whole.
    for (const QWidget* part = control->parentWidget(); part; part = part->parentWidget()) {
        // The control's place is worked out anew in each part's own coordinates, where the part's
        // rectangle starts at 0,0. A control 120 wide at x 950 ends at 1069 and is cut by a part
        // 1024 wide. One scrolled out of its page is cut by the viewport.
        const QRect where(control->mapTo(part, QPoint(0, 0)), control->size());
        if (!part->rect().contains(where)) return name + " is cut by " + Named(part);
        // A dialog's parent is another window, whose bounds do not limit the dialog, so the climb
        // ends here.
        if (part == window) break;
    }
    std::string cut;
    for (const std::string& text : CutTexts(const_cast<QWidget*>(control))) cut += text + "; ";
    return cut.empty() ? "" : name + " shows a cut text: " + cut;
}

QAction* MenuItem(QMenuBar* bar, const QStringList& path, std::string* why) {
    QList<QAction*> actions = bar->actions();
    QAction* found = nullptr;
    for (const QString& step : path) {
        found = nullptr;
        for (QAction* action : actions) {
            // The search runs on after a match, so the last of several items with the same text is
            // taken.
            if (!action->isSeparator() && ReadText(action->text()) == step) found = action;
        }
        // Each step is tested, not just the last, and only after the menu holding it has emitted
        // aboutToShow. A disabled submenu therefore ends the walk.
        if (!found || !found->isVisible() || !found->isEnabled()) {
            *why = "no enabled item \"" + step.toStdString() + "\" in the menu";
            return nullptr;
        }
        if (QMenu* menu = found->menu()) {
            // Opened, as the user opens it: its items say then whether they can run.
            emit menu->aboutToShow();
            actions = menu->actions();
        }
    }
    return found;
}

QWidget* WithText(QWidget* root, const QString& text, const char* type) {
    QWidget* found = nullptr;
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (!widget->inherits(type) || !widget->isVisible() || ReadText(OwnText(widget)) != text)
            continue;
        // Two matches give null rather than an arbitrary one, so a test cannot quietly work on the
        // wrong widget.
        if (found) return nullptr;
        found = widget;
    }
    return found;
}

QWidget* FieldOf(QWidget* root, const QString& labelText) {
    // The text must include a colon if the label shows one. The buddy comes back unchecked, so
    // callers who need it usable ask Unusable.
    auto* label = qobject_cast<QLabel*>(WithText(root, labelText, "QLabel"));
    return label ? label->buddy() : nullptr;
}

bool ChooseTab(QWidget* root, const QString& text) {
    for (QTabWidget* tabs : root->findChildren<QTabWidget*>()) {
        // A tab widget on a page that is not current is not visible, so outer tabs must be chosen
        // before inner ones.
        if (!tabs->isVisible()) continue;
        for (int i = 0; i < tabs->count(); ++i) {
            if (ReadText(tabs->tabText(i)) != text) continue;
            tabs->setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

QAbstractButton* ButtonWithText(QWidget& root, const QString& text, std::string* why) {
    for (QAbstractButton* button : root.findChildren<QAbstractButton*>()) {
        if (ReadText(button->text()) != text) continue;
        *why = Unusable(button);
        // The first button with the text decides, even when it is hidden; later ones are not
        // tried.
        return why->empty() ? button : nullptr;
    }
    *why = "no button " + Quoted(text) + " in " + Named(&root);
    return nullptr;
}

QWidget* FieldBeside(QWidget& root, const QString& label, const char* className, std::string* why) {
    const QLabel* found = nullptr;
    for (const QLabel* l : root.findChildren<QLabel*>()) {
        if (l->isVisible() && ReadText(l->text()) == label) found = l;
    }
    if (!found) {
        *why = "no label " + Quoted(label) + " shown in " + Named(&root);
        return nullptr;
    }
    const QRect at(found->mapTo(&root, QPoint(0, 0)), found->size());
    QWidget* best = nullptr;
    int bestDistance = 0;
    for (QWidget* w : root.findChildren<QWidget*>()) {
        if (!w->inherits(className) || !w->isVisible()) continue;
        const QRect field(w->mapTo(&root, QPoint(0, 0)), w->size());
        const int middle = field.center().y();
        // A field is on the label's line when its vertical middle falls within the label's height.
        // For a label covering y 40 to 59, a field 28 high at y 36 has its middle at 49 and
        // counts; a tall editor starting on the same line may not.
        if (field.left() < at.right() || middle < at.top() || middle > at.bottom()) continue;
        const int distance = field.left() - at.right();
        // With a label ending at x 89, fields at 100 and 300 lie 11 and 211 away, and the first
        // wins.
        if (!best || distance < bestDistance) {
            best = w;
            bestDistance = distance;
        }
    }
    if (!best) {
        *why = std::string("no ") + className + " beside " + Quoted(label);
        return nullptr;
    }
    *why = Unusable(best);
    return why->empty() ? best : nullptr;
}

QTabBar* TabWithText(QWidget& root, const QString& text, int* index, std::string* why) {
    for (QTabBar* bar : root.findChildren<QTabBar*>()) {
        for (int i = 0; i < bar->count(); ++i) {
            if (ReadText(bar->tabText(i)) != text) continue;
            *why = Unusable(bar);
            // The bar may be whole while a tab in it is not. Each test runs only while *why is
            // empty, so the first reason found is the one told.
            if (why->empty() && !bar->rect().contains(bar->tabRect(i)))
                *why = "the tab " + Quoted(text) + " is cut";
            if (why->empty() && (!bar->isTabVisible(i) || !bar->isTabEnabled(i)))
                *why = "the tab " + Quoted(text) + " is hidden or disabled";
            *index = i;
            return why->empty() ? bar : nullptr;
        }
    }
    *why = "no tab " + Quoted(text) + " in " + Named(&root);
    return nullptr;
}

QTreeWidgetItem* TreeItemWithText(QTreeWidget& tree, const QString& text, std::string* why) {
    const QList<QTreeWidgetItem*> items =
        tree.findItems(text, Qt::MatchExactly | Qt::MatchRecursive, 0);
    if (items.isEmpty()) {
        *why = "no item " + Quoted(text) + " in the tree";
        return nullptr;
    }
    QTreeWidgetItem* item = items.front();
    // Parents are opened before the item's rectangle is asked for, because an item under a
    // collapsed parent has no place in the view.
    for (QTreeWidgetItem* parent = item->parent(); parent; parent = parent->parent())
        parent->setExpanded(true);
    *why = Unusable(&tree);
    const QRect shown = tree.visualItemRect(item);
    const QRect view = tree.viewport()->rect();
    // The row must fit in height, but sideways only its left edge has to be in view, so a long row
    // may run out on the right.
    if (why->empty() && (shown.top() < view.top() || shown.bottom() > view.bottom() ||
                         shown.left() < view.left() || shown.left() >= view.right()))
        *why = "the item " + Quoted(text) + " lies outside the tree's view";
    return why->empty() ? item : nullptr;
}

}  // namespace testsupport
