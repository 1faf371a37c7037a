// Prompts of a program run by a test host: every message is printed ("message: " and its text)
// and answered OK; every file or folder dialog is cancelled, every print dialog declined.
#pragma once

#include <cstdio>

#include "app/ui/ui_prompts.h"
#include "base/x_message_box_params.h"

class PrintedPrompts : public UiPrompts {
  public:
    int Message(QWidget*, const QString& text, uint32_t, const QString&) override {
        std::printf("message: %s\n", text.toUtf8().constData());
        std::fflush(stdout);
        return kXmbIdOk;
    }
    QStringList OpenFiles(QWidget*, const QString&) override { return {}; }
    QString OpenFile(QWidget*, const QString&, int*) override { return {}; }
    QString SaveFile(QWidget*, const QString&, const QString&, const QString&) override {
        return {};
    }
    QString ChooseFolder(QWidget*, const QString&) override { return {}; }
    bool PrintDialog(QWidget*, QPrinter&) override { return false; }
    bool PageSetup(QWidget*, QPrinter&) override { return false; }
    void PrintPreview(QWidget*, QPrinter&, const std::function<void(QPrinter&)>&) override {}
};
