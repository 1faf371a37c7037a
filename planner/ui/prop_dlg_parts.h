// The lower part both property dialogs of the planner share: the description, a separator and
// the OK and Cancel buttons.
#pragma once

class QDialog;
class QDialogButtonBox;
class QFrame;
class QPlainTextEdit;
class QVBoxLayout;

// Adds a separator and the OK ("ok", the default) and Cancel ("cancel") buttons, wired to the
// dialog's accept and reject, to the dialog's layout; the separator.
QFrame* AddSeparatorAndButtons(QDialog& dialog, QVBoxLayout& top);

// Adds the description box, the separator and the buttons (OK the default, both wired to the
// dialog) to the dialog's layout; the description box.
QPlainTextEdit* AddDescriptionAndButtons(QDialog& dialog, QVBoxLayout& top);
