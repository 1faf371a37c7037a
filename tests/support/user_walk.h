// What a walk-through test reaches as a user does: a command of the main window's menus by the
// texts the user reads, a button by its caption, a field by the label beside it; and whether a
// control the walk needs can be used at the window's size: shown, enabled, whole in its window
// (scrolled to where it lies in a scrolled page) and its texts uncut. A control that cannot be
// used fails the test, naming it and why.
#pragma once

#include <QString>
#include <QStringList>
#include <string>

class QAbstractButton;
class QAction;
class QMainWindow;
class QWidget;

namespace testsupport {

// The text a user reads of a menu item or a button: without the mnemonic's '&', the shortcut
// after a tab, and a trailing "...".
QString ReadText(const QString& text);

// Why the user cannot use the control: "hidden", "disabled", "cut by <widget>", "its text is
// cut: ..."; empty where they can. The scrolled pages it lies in are scrolled to it first, as a
// user scrolls.
std::string Unusable(QWidget* control);

// The action of the window's menus at the path of texts ({"Track", "Split Track"}), each menu
// opened as a user opens it; null where there is none.
QAction* MenuAction(QMainWindow& window, const QStringList& path);
// Chooses the command where the user can: its menu's title whole in the menu bar, the command
// shown and enabled. Fails the test (and does nothing) where not.
bool ChooseMenu(QMainWindow& window, const QStringList& path);

// The button of root whose caption (or, where it shows none, tool tip) reads text; null for none.
QAbstractButton* ButtonNamed(QWidget* root, const QString& text);
// Clicks the button where the user can; fails the test (and clicks nothing) where not.
bool ClickButton(QWidget* root, const QString& text);

// The field the label of root names: the label's buddy, else the widget after the label in the
// layout that holds it; null for none.
QWidget* FieldLabelled(QWidget* root, const QString& label);

}  // namespace testsupport
