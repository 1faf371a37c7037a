// The OK (1) and Cancel (2) buttons of a dialog, in the user's language. Cancel rejects the
// dialog; the caller connects accepted() to its own OK handling and may add further buttons.
#pragma once

class QDialog;
class QDialogButtonBox;
class QString;

QDialogButtonBox* OkCancelButtons(QDialog* dialog);
// The same with the caller's texts.
QDialogButtonBox* OkCancelButtons(QDialog* dialog, const QString& ok, const QString& cancel);
