/*
 * Puts the shell's messages, file choices and printing to the user through Qt's dialogs and the
 * message box, behind the UiPrompts interface. Callers reach it by Prompts(), which hands out the
 * object given to SetPrompts or else a built-in DialogPrompts. The file dialogs turn the caller's
 * filter list into Qt's form, open in PromptsStartFolder() and, when accepted, store the folder
 * used, so that the next dialog starts there. That folder is one value for the whole process, and
 * a cancelled dialog leaves it as it was.
 */
#include "app/ui/ui_prompts.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "base/ui/x_message_box.h"
#include "platform/folders.h"

namespace {

// The dialog's filter from "Description|patterns|...": each pattern in lower and upper case,
// since file names here keep their case, and once. A description that names its patterns in
// brackets at its end ("KML File (*.kml)") loses them: the dialog shows the filter's own.
QString DialogFilter(const QString& filter) {
    // Empty parts are skipped, so the closing "||" adds no pair: "KML File (*.kml)|*.kml||" gives
    // two parts and becomes "KML File (*.kml *.KML)".
    const QStringList parts = filter.split(u'|', Qt::SkipEmptyParts);
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& pattern : parts[i + 1].split(u';', Qt::SkipEmptyParts))
            patterns << pattern.trimmed().toLower() << pattern.trimmed().toUpper();
        // A pattern without letters, such as *.*, is the same in both cases and would be listed
        // twice.
        patterns.removeDuplicates();
        QString description = parts[i].trimmed();
        const qsizetype open = description.lastIndexOf(u'(');
        // The star is looked for after the last opening bracket, so "Photos (old)" keeps its
        // bracket while "Photos (*.jpg)" becomes "Photos".
        if (description.endsWith(u')') && open >= 0 && description.indexOf(u'*', open) >= 0)
            description = description.left(open).trimmed();
        const QString shown = "(" + patterns.join(u' ') + ")";
        filters << (description.isEmpty() ? shown : description + " " + shown);
    }
    return filters.join(";;");
}

// The folder of the last file or folder a dialog gave in this run.
QString& LastFolder() {
    static QString folder;
    return folder;
}

void RememberFolderOf(const QString& path) {
    if (!path.isEmpty()) LastFolder() = QFileInfo(path).absolutePath();
}

}  // namespace

QString PromptsStartFolder() {
    // The remembered folder may have been deleted since, so it is checked again at each call.
    if (!LastFolder().isEmpty() && QFileInfo(LastFolder()).isDir()) return LastFolder();
    // The projects' workspace is the program's own: no place for the user's files.
    const QString documents = QString::fromStdString(platform::DocumentsFolder());
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

namespace {

class DialogPrompts : public UiPrompts {
  public:
    int Message(QWidget* owner, const QString& text, uint32_t style,
                const QString& caption) override {
        const QString shown =
            caption.isEmpty() ? QGuiApplication::applicationDisplayName() : caption;
        return XMessageBox(owner, reinterpret_cast<const char16_t*>(text.utf16()),
                           reinterpret_cast<const char16_t*>(shown.utf16()), style, nullptr);
    }
    QStringList OpenFiles(QWidget* owner, const QString& filter) override {
        const QStringList files = QFileDialog::getOpenFileNames(
            owner, QString(), PromptsStartFolder(), DialogFilter(filter));
        if (!files.isEmpty()) RememberFolderOf(files.first());
        return files;
    }
    QString OpenFile(QWidget* owner, const QString& filter, int* filterIndex) override {
        QFileDialog dialog(owner, QString(), PromptsStartFolder());
        dialog.setFileMode(QFileDialog::ExistingFile);
        // DialogFilter keeps the order of the caller's pairs, so a position in this list is the
        // filterIndex the caller knows.
        const QStringList filters = DialogFilter(filter).split(";;");
        dialog.setNameFilters(filters);
        // An index out of range is ignored and the dialog starts with its first filter.
        if (filterIndex && *filterIndex >= 0 && *filterIndex < filters.size())
            dialog.selectNameFilter(filters[*filterIndex]);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
        // Written only on acceptance: a cancelled dialog leaves the caller's index alone.
        if (filterIndex)
            *filterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter()));
        RememberFolderOf(dialog.selectedFiles().first());
        return dialog.selectedFiles().first();
    }
    QString SaveFile(QWidget* owner, const QString& filter, const QString& defaultExtension,
                     const QString& fileName) override {
        QFileDialog dialog(owner, QString(), PromptsStartFolder());
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilters(DialogFilter(filter).split(";;"));
        dialog.setDefaultSuffix(defaultExtension);
        if (!fileName.isEmpty()) dialog.selectFile(fileName);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
        RememberFolderOf(dialog.selectedFiles().first());
        return dialog.selectedFiles().first();
    }
    QString ChooseFolder(QWidget* owner, const QString& title) override {
        const QString folder =
            QFileDialog::getExistingDirectory(owner, title, PromptsStartFolder());
        // Stored directly, since RememberFolderOf would take the parent: for /home/maps it would
        // keep /home.
        if (!folder.isEmpty()) LastFolder() = QFileInfo(folder).absoluteFilePath();
        return folder;
    }
    bool PrintDialog(QWidget* owner, QPrinter& printer) override {
        QPrintDialog dialog(&printer, owner);
        return dialog.exec() == QDialog::Accepted;
    }
    bool PageSetup(QWidget* owner, QPrinter& printer) override {
        QPageSetupDialog dialog(&printer, owner);
        return dialog.exec() == QDialog::Accepted;
    }
    void PrintPreview(QWidget* owner, QPrinter& printer,
                      const std::function<void(QPrinter&)>& paint) override {
        QPrintPreviewDialog dialog(&printer, owner);
        // The preview asks for its pages again when the layout or the page settings change, so
        // paint must be able to run more than once. It is captured by reference, which holds
        // because exec() returns only after the preview is closed.
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested,
                         [&paint](QPrinter* pages) { paint(*pages); });
        dialog.exec();
    }
};

UiPrompts* g_prompts = nullptr;

}  // namespace

UiPrompts& Prompts() {
    static DialogPrompts dialogs;
    return g_prompts ? *g_prompts : dialogs;
}

void SetPrompts(UiPrompts* prompts) {
    g_prompts = prompts;
}
