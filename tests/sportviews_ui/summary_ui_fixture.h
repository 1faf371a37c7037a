// The summary fixture with the widgets' application, the scripted prompts and the real sport
// store as the program's sport log.
#pragma once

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

}  // namespace summarytest
