// A user's way through the windows, for the walk-through tests: a control is found by what a
// user reads (a menu item by its menu's and its own text, a field by the label that names it, a
// button or a tab by its text), and a control a user could not use as the window shows it on a
// screen of a given size (hidden, disabled, cut by its window or a part of it, its text cut) is
// told, so that a walk-through fails where a user would be stuck.
#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <string>

class QAbstractButton;
class QAction;
class QMenuBar;
class QTabBar;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace testsupport {

// The screen the walk-throughs judge the windows on.
inline const QSize kWalkScreen(1024, 700);

// A text as the user reads it: without a mnemonic's '&' and without a menu item's shortcut.
QString ReadText(const QString& text);

// Gives the window the size a window manager would on the screen: its own where it fits, else
// the screen's (never below its minimum, which then shows as cut).
void FitToScreen(QWidget* window, QSize screen = kWalkScreen);

// "" when a user can use the control as its window shows it on the screen; else what keeps them
// from it: missing, hidden, disabled, its window larger than the screen, not wholly inside its
// window and every part of it, or a text of it elided or cut.
std::string Unusable(const QWidget* control, QSize screen = kWalkScreen);

// The item of the menu bar that the menu titles and the item text of the path read, enabled and
// shown once its menus open; null when there is none (the reason in *why).
QAction* MenuItem(QMenuBar* bar, const QStringList& path, std::string* why);

// The visible widget under root of the type whose own text (a button's, a group box's, a
// label's) reads text; null when there is none or more than one.
QWidget* WithText(QWidget* root, const QString& text, const char* type = "QWidget");

// The field that the visible label under root reading labelText names (its buddy); null when no
// such label names one.
QWidget* FieldOf(QWidget* root, const QString& labelText);

// Shows the tab reading text of the visible tab widgets under root; false when there is none.
bool ChooseTab(QWidget* root, const QString& text);

// The button under root reading text, usable; null with *why set.
QAbstractButton* ButtonWithText(QWidget& root, const QString& text, std::string* why);

// The field of the class (a QLineEdit, QComboBox...) that stands right of the label reading text,
// on its line, the nearest one, usable; null with *why set. For forms whose labels name no buddy.
QWidget* FieldBeside(QWidget& root, const QString& label, const char* className, std::string* why);
template <class Field>
Field* FieldBeside(QWidget& root, const QString& label, std::string* why) {
    return static_cast<Field*>(FieldBeside(root, label, Field::staticMetaObject.className(), why));
}

// The tab reading text in a tab bar under root, its index in *index, usable and whole; null with
// *why set.
QTabBar* TabWithText(QWidget& root, const QString& text, int* index, std::string* why);

// The tree's item reading text in its first column, its parents expanded as a user opens them;
// null with *why set (also when it lies outside the tree's view).
QTreeWidgetItem* TreeItemWithText(QTreeWidget& tree, const QString& text, std::string* why);

}  // namespace testsupport
