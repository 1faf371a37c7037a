// A window's controls as a user finds them: menu commands by the texts of their path, buttons by
// their text, fields by the label beside them, tabs and list items by their text; and whether
// the user can reach one: shown, enabled and whole inside its window and every parent on the
// way, and a window within the screen it is given. A walk-through test fails with the reason a
// control is out of reach; each finder returns null (and says why) where there is none.
#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <string>

class QAbstractButton;
class QAction;
class QMainWindow;
class QTabBar;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace testsupport {

// The screen of the walk-throughs.
inline const QSize kSmallScreen(1024, 700);

// Why the user cannot reach the widget: "" when it is shown, enabled and lies whole inside each
// of its parents and its window, and its window within the screen.
std::string OutOfReach(const QWidget* widget, QSize screen = kSmallScreen);

// The command at the end of the menu path ("File", "Export", "GPX File..."; texts without their
// '&'), shown and enabled as its menu opens; null with *why set when there is none.
QAction* MenuCommand(QMainWindow& window, const QStringList& path, std::string* why);

// The button of the root with the text (without its '&'), within reach; null with *why set.
QAbstractButton* ButtonWithText(QWidget& root, const QString& text, std::string* why);

// The field of the class (a QLineEdit, QComboBox...) that stands right of the label with the
// text, on its line, the nearest one, within reach; null with *why set.
QWidget* FieldBeside(QWidget& root, const QString& label, const char* className, std::string* why);
template <class Field>
Field* FieldBeside(QWidget& root, const QString& label, std::string* why) {
    return static_cast<Field*>(FieldBeside(root, label, Field::staticMetaObject.className(), why));
}

// The tab with the text in a tab bar of the root, its index in *index; null with *why set.
QTabBar* TabWithText(QWidget& root, const QString& text, int* index, std::string* why);

// The tree's item with the text in its first column, its parents expanded as a user opens
// them; null with *why set (also when it lies outside the tree's view).
QTreeWidgetItem* TreeItemWithText(QTreeWidget& tree, const QString& text, std::string* why);

}  // namespace testsupport
