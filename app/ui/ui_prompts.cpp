#include "app/ui/ui_prompts.h"

#include <QFileDialog>
#include <QGuiApplication>

#include "base/ui/x_message_box.h"

namespace {

// The dialog's filter from "Description|patterns|...": each pattern in lower and upper case,
// since file names here keep their case.
QString DialogFilter(const QString& filter) {
    const QStringList parts = filter.split(u'|', Qt::SkipEmptyParts);
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& pattern : parts[i + 1].split(u';', Qt::SkipEmptyParts))
            patterns << pattern.toLower() << pattern.toUpper();
        filters << parts[i] + " (" + patterns.join(u' ') + ")";
    }
    return filters.join(";;");
}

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
        return QFileDialog::getOpenFileNames(owner, QString(), QString(), DialogFilter(filter));
    }
    QString OpenFile(QWidget* owner, const QString& filter, int* filterIndex) override {
        QFileDialog dialog(owner);
        dialog.setFileMode(QFileDialog::ExistingFile);
        const QStringList filters = DialogFilter(filter).split(";;");
        dialog.setNameFilters(filters);
        if (filterIndex && *filterIndex >= 0 && *filterIndex < filters.size())
            dialog.selectNameFilter(filters[*filterIndex]);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
        if (filterIndex)
            *filterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter()));
        return dialog.selectedFiles().first();
    }
    QString SaveFile(QWidget* owner, const QString& filter, const QString& defaultExtension,
                     const QString& fileName) override {
        QFileDialog dialog(owner);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilters(DialogFilter(filter).split(";;"));
        dialog.setDefaultSuffix(defaultExtension);
        if (!fileName.isEmpty()) dialog.selectFile(fileName);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
        return dialog.selectedFiles().first();
    }
    QString ChooseFolder(QWidget* owner, const QString& title) override {
        return QFileDialog::getExistingDirectory(owner, title);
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
