// Prompts answered by the test: every message is recorded and answered from a list (OK when
// the list is empty), every open dialog gets the files set beforehand, every save dialog the file.
#pragma once

#include <QStringList>
#include <deque>
#include <vector>

#include "app/ui/ui_prompts.h"
#include "base/x_message_box_params.h"

class ScriptedPrompts : public UiPrompts {
  public:
    ScriptedPrompts() { SetPrompts(this); }
    ~ScriptedPrompts() override { SetPrompts(nullptr); }

    int Message(QWidget*, const QString& text, uint32_t style) override {
        messages.push_back(text);
        styles.push_back(style);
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
    QString SaveFile(QWidget*, const QString& fileName, const QString&,
                     const QString& filter) override {
        ++saveDialogs;
        lastFilter = filter;
        lastFileName = fileName;
        return saveAs;
    }

    std::vector<QString> messages;
    std::vector<uint32_t> styles;
    std::deque<int> answers;
    QStringList files;
    QString lastFilter;
    int openDialogs = 0;
    // The file every save dialog chooses; empty cancels.
    QString saveAs;
    QString lastFileName;
    int saveDialogs = 0;
};
