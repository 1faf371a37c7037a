// Every question, notice and file choice that the shell's dialogs put to the user goes through
// here, so that tests answer them as a person would without leaving any dialog code out.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class QPrinter;
class QWidget;

class UiPrompts {
  public:
    virtual ~UiPrompts() = default;
    // A message box with the caption, the application's name when it is empty; style takes the
    // message box's button and icon bits (kXmbOkCancel | kXmbIconQuestion). Returns the pressed
    // button's id.
    virtual int Message(QWidget* owner, const QString& text, uint32_t style,
                        const QString& caption = {}) = 0;
    // The existing files chosen in an open dialog that allows several; empty when cancelled.
    // filter: "Description|*.A;*.B|...||" lists, letters of the patterns in any case.
    virtual QStringList OpenFiles(QWidget* owner, const QString& filter) = 0;
    // The existing file chosen in an open dialog; empty when cancelled. filterIndex, when given,
    // names the filter shown first (0 the first) and receives the one last chosen.
    virtual QString OpenFile(QWidget* owner, const QString& filter, int* filterIndex) = 0;
    // The file chosen in a save dialog that proposes fileName (when given), in a folder that
    // exists, its name ending in the default extension when it was given without one; replacing
    // a file is confirmed by the dialog. Empty when cancelled.
    virtual QString SaveFile(QWidget* owner, const QString& filter, const QString& defaultExtension,
                             const QString& fileName = {}) = 0;
    // The existing folder chosen in a folder browser titled by title; empty when cancelled.
    virtual QString ChooseFolder(QWidget* owner, const QString& title) = 0;
    // The print dialog over the printer's settings, which it changes; false when cancelled.
    virtual bool PrintDialog(QWidget* owner, QPrinter& printer) = 0;
    // The page set-up dialog of the printer, which it changes; false when cancelled.
    virtual bool PageSetup(QWidget* owner, QPrinter& printer) = 0;
    // The preview of what paint puts on the printer's pages, shown until the user closes it.
    virtual void PrintPreview(QWidget* owner, QPrinter& printer,
                              const std::function<void(QPrinter&)>& paint) = 0;
};

// The folder the file and folder dialogs open in: the last one a dialog gave in this run, else
// the user's documents folder (the home folder without one).
QString PromptsStartFolder();

// The prompts in use: the installed ones, else the real dialogs.
UiPrompts& Prompts();
// Installs other prompts (the caller keeps them alive); null goes back to the real dialogs.
void SetPrompts(UiPrompts* prompts);
