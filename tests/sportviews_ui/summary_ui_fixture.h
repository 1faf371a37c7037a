// The summary fixture with the widgets' application, the scripted prompts, the real sport store
// as the program's sport log, and a way to act on a modal dialog once it shows.
#pragma once

#include <QApplication>
#include <QTimer>
#include <functional>

#include "app/sport_log_link.h"
#include "tests/app_ui/scripted_prompts.h"
#include "tests/sportviews/summary_fixture.h"
#include "tests/support/qt_app.h"

namespace summarytest {

class SummaryUiTest : public SummaryTest {
  protected:
    void SetUp() override {
        testsupport::QtApp();
        SummaryTest::SetUp();
        SetSportLogLink(store.get());
    }
    void TearDown() override {
        SetSportLogLink(nullptr);
        SummaryTest::TearDown();
    }

    ScriptedPrompts prompts;
};

// Runs act on the dialog of the type once it is the modal one, trying for up to 30 s; true in
// *done once it ran.
template <class Dialog>
void WhenShown(std::function<void(Dialog*)> act, bool* done) {
    auto* timer = new QTimer;
    auto tries = std::make_shared<int>(600);
    QObject::connect(timer, &QTimer::timeout, [timer, act, done, tries] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog && --*tries > 0) return;
        timer->stop();
        timer->deleteLater();
        if (!dialog) return;
        act(dialog);
        *done = true;
    });
    timer->start(50);
}

}  // namespace summarytest
