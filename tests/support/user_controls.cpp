/*
 * Finds a window's controls by the text a user sees and hands one back only if the user could use
 * it. Each finder returns nullptr on failure, writing through why, which must point to a string.
 * The widget finders put the result of OutOfReach there, so an empty string means reachable, and
 * later checks run only while it is still empty. MenuCommand judges the actions' own flags instead
 * and leaves the string untouched on success.
 */
#include "tests/support/user_controls.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTreeWidget>

namespace testsupport {
namespace {

// Drops the mnemonic marks, so "&Open" is compared as "Open"; callers pass the text without them.
QString Plain(QString text) {
    return text.remove(QLatin1Char('&')).trimmed();
}

std::string Name(const QWidget* widget) {
    std::string name = widget->metaObject()->className();
    if (!widget->objectName().isEmpty()) name += " " + widget->objectName().toStdString();
    return name;
}

std::string Text(const QString& text) {
    return "\"" + text.toStdString() + "\"";
}

}  // namespace

std::string OutOfReach(const QWidget* widget, QSize screen) {
    if (!widget) return "there is none";
    if (!widget->isVisible()) return Name(widget) + " is hidden";
    if (!widget->isEnabled()) return Name(widget) + " is disabled";
    const QWidget* window = widget->window();
    if (window->width() > screen.width() || window->height() > screen.height()) {
        return Name(window) + " is " + std::to_string(window->width()) + "x" +
               std::to_string(window->height()) + ", larger than the screen";
    }
    // The widget's rectangle in each parent in turn must lie whole in that parent.
    QRect rect = widget->rect();
    // Adding pos() moves the rectangle into the parent's coordinates. A widget 100 wide at x 250
    // in a parent 300 wide spans 250 to 349, past the last column 299, and is reported as cut. The
    // walk ends at the window, which has no enclosing widget to be cut by.
    for (const QWidget* w = widget; !w->isWindow(); w = w->parentWidget()) {
        rect.translate(w->pos());
        const QWidget* parent = w->parentWidget();
        if (!parent->rect().contains(rect)) {
            return Name(widget) + " is cut by " + Name(parent) + ": " + std::to_string(rect.x()) +
                   "," + std::to_string(rect.y()) + " " + std::to_string(rect.width()) + "x" +
                   std::to_string(rect.height()) + " in " + std::to_string(parent->width()) + "x" +
                   std::to_string(parent->height());
        }
    }
    return "";
}

QAction* MenuCommand(QMainWindow& window, const QStringList& path, std::string* why) {
    QList<QAction*> actions = window.menuBar()->actions();
    QAction* found = nullptr;
    for (int i = 0; i < path.size(); ++i) {
        found = nullptr;
        for (QAction* action : actions) {
            // There is no break, so the last of several actions with equal text is taken.
            if (Plain(action->text()) == path[i]) found = action;
        }
        if (!found) {
            *why = "no menu command " + Text(path[i]) + " in " + Text(path.join(" > "));
            return nullptr;
        }
        if (QMenu* menu = found->menu()) {
            // Opening the menu brings its commands up to date, as the user's click does.
            emit menu->aboutToShow();
            // Read only after aboutToShow, whose handlers may have added or removed actions.
            actions = menu->actions();
        }
        // Checked at each step, so a disabled submenu stops the walk; failing at the second step
        // of three names just the first two.
        if (!found->isVisible() || !found->isEnabled()) {
            *why = Text(path.mid(0, i + 1).join(" > ")) + " is hidden or disabled";
            return nullptr;
        }
    }
    return found;
}

QAbstractButton* ButtonWithText(QWidget& root, const QString& text, std::string* why) {
    for (QAbstractButton* button : root.findChildren<QAbstractButton*>()) {
        if (Plain(button->text()) != text) continue;
        *why = OutOfReach(button);
        // The first button with the text decides, even if a later one with the same text could be
        // reached.
        return why->empty() ? button : nullptr;
    }
    *why = "no button " + Text(text) + " in " + Name(&root);
    return nullptr;
}

QWidget* FieldBeside(QWidget& root, const QString& label, const char* className, std::string* why) {
    const QLabel* found = nullptr;
    for (const QLabel* l : root.findChildren<QLabel*>()) {
        if (l->isVisible() && Plain(l->text()) == label) found = l;
    }
    if (!found) {
        *why = "no label " + Text(label) + " shown in " + Name(&root);
        return nullptr;
    }
    // Label and fields may have different parents, so both are mapped to root's coordinates before
    // they are compared.
    const QRect at(found->mapTo(&root, QPoint(0, 0)), found->size());
    QWidget* best = nullptr;
    int bestDistance = 0;
    for (QWidget* w : root.findChildren<QWidget*>()) {
        if (!w->inherits(className) || !w->isVisible()) continue;
        const QRect field(w->mapTo(&root, QPoint(0, 0)), w->size());
        const int middle = field.center().y();
        // The field must start at or right of the label's right edge, with its middle within the
        // label's height. A label at x 10, y 40, sized 80x20, has right 89 and bottom 59; a field
        // at x 95, y 35, 30 high, has its middle at 49 and qualifies at distance 6.
        if (field.left() < at.right() || middle < at.top() || middle > at.bottom()) continue;
        const int distance = field.left() - at.right();
        if (!best || distance < bestDistance) {
            best = w;
            bestDistance = distance;
        }
    }
    if (!best) {
        *why = std::string("no ") + className + " beside " + Text(label);
        return nullptr;
    }
    *why = OutOfReach(best);
    return why->empty() ? best : nullptr;
}

// The index is written once the text is found, even when the tab turns out unusable and nullptr is
// returned.
QTabBar* TabWithText(QWidget& root, const QString& text, int* index, std::string* why) {
    for (QTabBar* bar : root.findChildren<QTabBar*>()) {
        for (int i = 0; i < bar->count(); ++i) {
            if (Plain(bar->tabText(i)) != text) continue;
            *why = OutOfReach(bar);
            if (why->empty() && !bar->rect().contains(bar->tabRect(i)))
                *why = "the tab " + Text(text) + " is cut";
            if (why->empty() && (!bar->isTabVisible(i) || !bar->isTabEnabled(i)))
                *why = "the tab " + Text(text) + " is hidden or disabled";
            *index = i;
            return why->empty() ? bar : nullptr;
        }
    }
    *why = "no tab " + Text(text) + " in " + Name(&root);
    return nullptr;
}

QTreeWidgetItem* TreeItemWithText(QTreeWidget& tree, const QString& text, std::string* why) {
    // Matches the first column at any depth, without the removal of ampersands done for the other
    // controls.
    const QList<QTreeWidgetItem*> items =
        tree.findItems(text, Qt::MatchExactly | Qt::MatchRecursive, 0);
    if (items.isEmpty()) {
        *why = "no item " + Text(text) + " in the tree";
        return nullptr;
    }
    QTreeWidgetItem* item = items.front();
    // An item under a collapsed parent has no visible rectangle, so its ancestors are opened
    // before measuring; they stay open afterwards.
    for (QTreeWidgetItem* parent = item->parent(); parent; parent = parent->parent())
        parent->setExpanded(true);
    *why = OutOfReach(&tree);
    const QRect shown = tree.visualItemRect(item);
    const QRect view = tree.viewport()->rect();
    // The item's full height must show, but only its left edge across, so a long row may run past
    // the right side.
    if (why->empty() && (shown.top() < view.top() || shown.bottom() > view.bottom() ||
                         shown.left() < view.left() || shown.left() >= view.right()))
        *why = "the item " + Text(text) + " lies outside the tree's view";
    return why->empty() ? item : nullptr;
}

}  // namespace testsupport
