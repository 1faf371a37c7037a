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
    int Message(QWidget* owner, const QString& text, uint32_t style) override {
        const QString caption = QGuiApplication::applicationDisplayName();
        return XMessageBox(owner, reinterpret_cast<const char16_t*>(text.utf16()),
                           reinterpret_cast<const char16_t*>(caption.utf16()), style, nullptr);
    }
    QStringList OpenFiles(QWidget* owner, const QString& filter) override {
        return QFileDialog::getOpenFileNames(owner, QString(), QString(), DialogFilter(filter));
    }
    QString SaveFile(QWidget* owner, const QString& fileName, const QString& defaultExtension,
                     const QString& filter) override {
        QFileDialog dialog(owner, QString(), QString(), DialogFilter(filter));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(defaultExtension);
        dialog.selectFile(fileName);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
        return dialog.selectedFiles().first();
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
