// Prompts answered by the test: every message is recorded and answered from a list (OK when
// the list is empty), every open dialog gets the files set beforehand, every single-file dialog
// the next path of its list (cancelled when the list is empty), every folder browser the folder
// set beforehand.
#pragma once

#include <QStringList>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

#include "app/ui/ui_prompts.h"
#include "base/x_message_box_params.h"

class ScriptedPrompts : public UiPrompts {
  public:
    ScriptedPrompts() { SetPrompts(this); }
    ~ScriptedPrompts() override { SetPrompts(nullptr); }

    int Message(QWidget*, const QString& text, uint32_t style, const QString& caption) override {
        messages.push_back(text);
        styles.push_back(style);
        captions.push_back(caption);
        if (answers.empty()) return kXmbIdOk;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    QStringList OpenFiles(QWidget*, const QString& filter) override {
        ++openDialogs;
        lastFilter = filter;
        return files;
    }
    QString OpenFile(QWidget*, const QString& filter, int* filterIndex) override {
        ++openDialogs;
        lastFilter = filter;
        if (filterIndex) shownFilterIndex = *filterIndex;
        if (openPaths.empty()) return {};
        const auto [path, index] = openPaths.front();
        openPaths.pop_front();
        if (filterIndex) *filterIndex = index;
        return path;
    }
    QString SaveFile(QWidget*, const QString& filter, const QString& extension,
                     const QString& fileName) override {
        ++saveDialogs;
        lastFilter = filter;
        lastExtension = extension;
        lastFileName = fileName;
        if (savePaths.empty()) return {};
        const QString path = savePaths.front();
        savePaths.pop_front();
        return path;
    }
    QString ChooseFolder(QWidget*, const QString& title) override {
        lastFolderTitle = title;
        return folder;
    }
    // The print dialogs change the printer as the test's answer does; false (cancelled) without
    // one.
    bool PrintDialog(QWidget*, QPrinter& printer) override {
        ++printDialogs;
        return printAnswer && printAnswer(printer);
    }
    bool PageSetup(QWidget*, QPrinter& printer) override {
        ++pageSetups;
        return pageSetupAnswer && pageSetupAnswer(printer);
    }
    // The preview paints its pages on the printer as the real one does, once.
    void PrintPreview(QWidget*, QPrinter& printer,
                      const std::function<void(QPrinter&)>& paint) override {
        ++previews;
        if (previewPrinter) previewPrinter(printer);
        paint(printer);
    }

    std::vector<QString> messages;
    std::vector<uint32_t> styles;
    std::vector<QString> captions;  // empty: the application's name
    std::deque<int> answers;
    QStringList files;
    // A chosen file with the filter it was chosen under.
    std::deque<std::pair<QString, int>> openPaths;
    std::deque<QString> savePaths;
    QString lastFilter;
    QString lastExtension;
    int shownFilterIndex = -1;
    int openDialogs = 0;
    QString lastFileName;
    int saveDialogs = 0;
    // The folder every folder browser answers (cancelled when empty).
    QString folder;
    QString lastFolderTitle;
    std::function<bool(QPrinter&)> printAnswer;
    std::function<bool(QPrinter&)> pageSetupAnswer;
    // Set up the printer the preview paints on (a PDF file, say).
    std::function<void(QPrinter&)> previewPrinter;
    int printDialogs = 0;
    int pageSetups = 0;
    int previews = 0;
};
