/*
 * Restores a dialog's geometry from the profile and saves it again each time the dialog finishes.
 */
#include "app/ui/dialog_position.h"

#include <QByteArray>
#include <QDialog>
#include <string>

#include "app/app_profile.h"

namespace {

const char16_t* const kPositionSection = u"FyndelDazeApp-resizable-dialog-positions: 3.1.0";

std::u16string EntryOf(const char16_t* name) {
    return std::u16string(name) + u"-Saved-Position";
}

}  // namespace

void KeepDialogPosition(QDialog* dialog, const char16_t* name) {
    const std::u16string entry = EntryOf(name);
    const std::string saved = ReadAppProfileBytes(kPositionSection, entry.c_str());
    // Without a saved entry the dialog keeps the geometry it has.
    if (!saved.empty())
        dialog->restoreGeometry(QByteArray(saved.data(), static_cast<int>(saved.size())));
    // The lambda holds its own copy of the entry name, and the connection ends with the dialog.
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, entry] {
        const QByteArray bytes = dialog->saveGeometry();
        // The geometry is binary and may contain zero bytes, so the string is built with its
        // length.
        WriteAppProfileBytes(kPositionSection, entry.c_str(),
                             std::string(bytes.constData(), static_cast<size_t>(bytes.size())));
    });
}
