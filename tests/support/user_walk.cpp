/*
 * Finds menu commands, buttons and fields of a Qt window by their texts, and works a command or
 * button only where a user could. ReadText turns a raw caption into the form the finders compare,
 * so callers pass texts in that form too. MenuAction, ButtonNamed and FieldLabelled return null
 * when nothing matches; ChooseMenu and ClickButton build on the first two, check what they got and
 * record a test failure instead of acting. Unusable runs the event loop and scrolls pages, so a
 * mere check can change what the window shows.
 */
#include "tests/support/user_walk.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScrollArea>

#include "tests/support/cut_texts.h"

namespace testsupport {
namespace {

std::string NameOf(const QWidget* widget) {
    std::string name = widget->metaObject()->className();
    if (!widget->objectName().isEmpty()) name += " \"" + widget->objectName().toStdString() + "\"";
    return name;
}

// In window coordinates a control and parents at any depth compare directly; the window itself
// starts at 0,0.
QRect InWindow(QWidget* widget) {
    return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
}

// The layout item of the layout (or its layouts) that holds the widget, and the layout.
bool Find(QLayout* layout, QWidget* widget, QLayout** holder, int* index) {
    // A null layout ends the search at once. Nested layouts are searched depth first, and the
    // index counts within the layout that holds the widget directly.
    for (int i = 0; layout && i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == widget) {
            *holder = layout;
            *index = i;
            return true;
        }
        if (item->layout() && Find(item->layout(), widget, holder, index)) return true;
    }
    return false;
}

}  // namespace

QString ReadText(const QString& text) {
    QString read = text.section(QLatin1Char('\t'), 0, 0);
    // A lone '&' goes, and of a pair the second goes: "Save && &Exit...\tCtrl+Q" ends as "Save &
    // Exit". Callers must leave the dots out as well, or nothing matches.
    read.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    read.replace(QStringLiteral("&&"), QStringLiteral("&"));
    if (read.endsWith(QStringLiteral("..."))) read.chop(3);
    return read.trimmed();
}

std::string Unusable(QWidget* control) {
    if (!control) return "missing";
    // Pending layout work has to run before geometry is read, or sizes from before the last change
    // would be judged.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    for (QWidget* p = control->parentWidget(); p; p = p->parentWidget()) {
        if (auto* scroll = qobject_cast<QScrollArea*>(p))
            scroll->ensureWidgetVisible(control, 0, 0);
    }
    QCoreApplication::processEvents();
    if (!control->isVisible()) return NameOf(control) + " is hidden";
    if (!control->isEnabled()) return NameOf(control) + " is disabled";
    const QRect rect = InWindow(control);
    for (QWidget* p = control->parentWidget(); p; p = p->parentWidget()) {
        // Every parent up to the window counts, as a scrolled page's viewport can cut what the
        // window has room for. A control 100 wide at x 950 ends at 1049 and is cut by a window
        // 1000 wide.
        if (!InWindow(p).contains(rect))
            return NameOf(control) + " is cut by " + NameOf(p) + " (" +
                   std::to_string(rect.width()) + "x" + std::to_string(rect.height()) + " at " +
                   std::to_string(rect.x()) + "," + std::to_string(rect.y()) + " in " +
                   std::to_string(p->width()) + "x" + std::to_string(p->height()) + ")";
        if (p->isWindow()) break;
    }
    const std::vector<std::string> cut = CutTexts(control);
    if (!cut.empty()) return NameOf(control) + ": its text is cut: " + cut.front();
    return {};
}

QAction* MenuAction(QMainWindow& window, const QStringList& path) {
    QList<QAction*> actions = window.menuBar()->actions();
    QAction* found = nullptr;
    for (const QString& step : path) {
        found = nullptr;
        for (QAction* action : actions) {
            if (!action->isSeparator() && ReadText(action->text()) == step) {
                found = action;
                break;
            }
        }
        if (!found) return nullptr;
        if (QMenu* menu = found->menu()) {
            // Opened as the user opens it: a menu may fill or update itself then.
            emit menu->aboutToShow();
            actions = menu->actions();
        }
    }
    return found;
}

bool ChooseMenu(QMainWindow& window, const QStringList& path) {
    const std::string named = path.join(QStringLiteral(" > ")).toStdString();
    // Both look-ups open the first menu, so its aboutToShow is emitted twice.
    QAction* top = MenuAction(window, {path.front()});
    QAction* action = MenuAction(window, path);
    if (!top || !action) {
        ADD_FAILURE() << "no menu command " << named;
        return false;
    }
    QMenuBar* bar = window.menuBar();
    const QRect title = bar->actionGeometry(top);
    if (!bar->isVisible() || title.isEmpty() || !bar->rect().contains(title) ||
        !QRect(QPoint(0, 0), window.size())
             .contains(QRect(bar->mapTo(&window, title.topLeft()), title.size()))) {
        ADD_FAILURE() << "the menu " << path.front().toStdString() << " is not whole on the bar";
        return false;
    }
    // Asked only after MenuAction has emitted aboutToShow, since a handler may just have enabled
    // or hidden the command.
    if (!action->isVisible() || !action->isEnabled()) {
        ADD_FAILURE() << named << " is " << (action->isVisible() ? "disabled" : "hidden");
        return false;
    }
    action->trigger();
    return true;
}

QAbstractButton* ButtonNamed(QWidget* root, const QString& text) {
    if (!root) return nullptr;
    for (QAbstractButton* button : root->findChildren<QAbstractButton*>()) {
        // Icon-only buttons are known by their tool tip. Hidden buttons match too, which lets
        // ClickButton report them as hidden rather than absent.
        const QString read = button->text().isEmpty() ? button->toolTip() : button->text();
        if (ReadText(read) == text) return button;
    }
    return nullptr;
}

bool ClickButton(QWidget* root, const QString& text) {
    QAbstractButton* button = ButtonNamed(root, text);
    if (!button) {
        ADD_FAILURE() << "no button \"" << text.toStdString() << "\"";
        return false;
    }
    // Checked first because click() does nothing on a disabled button, and the walk would go on as
    // if it had worked.
    const std::string why = Unusable(button);
    if (!why.empty()) {
        ADD_FAILURE() << "the button \"" << text.toStdString() << "\" cannot be used: " << why;
        return false;
    }
    button->click();
    return true;
}

QWidget* FieldLabelled(QWidget* root, const QString& label) {
    if (!root) return nullptr;
    for (QLabel* shown : root->findChildren<QLabel*>()) {
        if (ReadText(shown->text()) != label && ReadText(shown->text()) != label + ":") continue;
        if (shown->buddy()) return shown->buddy();
        QWidget* parent = shown->parentWidget();
        QLayout* holder = nullptr;
        int index = -1;
        if (!parent || !Find(parent->layout(), shown, &holder, &index)) continue;
        // Spacers and nested layouts have no widget and are passed over. In a grid the order is
        // that in which items were added, not their place on screen.
        for (int i = index + 1; i < holder->count(); ++i)
            if (QWidget* next = holder->itemAt(i)->widget()) return next;
    }
    return nullptr;
}

}  // namespace testsupport
