#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <thread>

#include "base/ui/progress_dialog.h"
#include "base/ui/progress_runner.h"
#include "tests/support/qt_app.h"

namespace {

// The progress dialog on the screen, or null.
CPDlg* ShownDialog() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* dlg = qobject_cast<CPDlg*>(w); dlg && dlg->isVisible()) return dlg;
    }
    return nullptr;
}

int CountDialogs() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) n += qobject_cast<CPDlg*>(w) != nullptr;
    return n;
}

class ProgressRunner : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::QtApp();
        testsupport::ServeEvents(0);
        ASSERT_EQ(CountDialogs(), 0);
    }
    void TearDown() override {
        // Lingering dialogs close one second after their job; none may be left behind.
        EXPECT_TRUE(testsupport::WaitFor([] { return CountDialogs() == 0; }, 3000));
    }

    // Runs a job of the given length that reports every 10 ms; step is called after each report
    // with the time since Start. Returns the time (taken just before the report) of the report
    // that brought the dialog up, or -1.
    qint64 RunJob(
        quvoProgress_C& progress, int ms,
        const std::function<bool(qint64)>& step = [](qint64) { return true; }) {
        QElapsedTimer clock;
        progress.Start();
        clock.start();
        qint64 firstSeen = -1;
        for (int i = 0; clock.elapsed() < ms; ++i) {
            qint64 before = clock.elapsed();
            progress.SetPos(i % 100);
            if (firstSeen < 0 && ShownDialog()) firstSeen = before;
            if (!step(clock.elapsed())) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return firstSeen;
    }
};

TEST_F(ProgressRunner, ShortJobShowsNoDialog) {
    QElapsedTimer clock;
    {
        quvoProgress_C progress;
        progress.SetText(1, u"Reading");
        EXPECT_EQ(RunJob(progress, 300), -1);
        clock.start();
    }
    // Nothing waits for a dialog that was never shown.
    EXPECT_LT(clock.elapsed(), 100);
    EXPECT_EQ(CountDialogs(), 0);
}

TEST_F(ProgressRunner, LongJobShowsTextsAfterDelayAndClosesASecondAfterTheEnd) {
    {
        quvoProgress_C progress;
        progress.SetTitle(u"Reading the log");
        progress.SetCancelText(u"Stopping...");
        progress.SetText(1, u"Track 1 of 3");
        progress.SetText(2, u"Blocks read: 0");
        progress.SetPos(7, 200);  // before the dialog exists: stored, shown when it appears
        progress.Start();
        QElapsedTimer clock;
        clock.start();
        qint64 firstSeen = -1;
        while (clock.elapsed() < 900 || firstSeen < 0) {
            qint64 before = clock.elapsed();
            progress.SetText(2, u"Blocks read: 1");  // no position: the stored one stays
            if (firstSeen < 0 && ShownDialog()) {
                firstSeen = before;
                CPDlg* dlg = ShownDialog();
                EXPECT_EQ(dlg->windowTitle(), "Reading the log");
                EXPECT_EQ(dlg->m_cancelButton->text(), "Stopping...");
                EXPECT_EQ(dlg->m_line1->text(), "Track 1 of 3");
                EXPECT_EQ(dlg->m_progress->maximum(), 200);
                EXPECT_EQ(dlg->m_progress->value(), 7);
                EXPECT_TRUE(dlg->m_cancelButton->isVisible());
                EXPECT_TRUE(dlg->isModal());
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_GE(firstSeen, 500);
        EXPECT_LT(firstSeen, 1500);
        progress.SetText(1, u"Track 3 of 3");
        progress.SetPos(150);
        progress.SetTitle(u"Almost done");
        CPDlg* dlg = ShownDialog();
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->m_line1->text(), "Track 3 of 3");
        EXPECT_EQ(dlg->m_line2->text(), "Blocks read: 1");
        EXPECT_EQ(dlg->m_progress->maximum(), 200);
        EXPECT_EQ(dlg->m_progress->value(), 150);
        EXPECT_EQ(dlg->windowTitle(), "Almost done");
        EXPECT_FALSE(progress.IsCancelled());
    }
    // The runner is gone; its dialog stays up with the last texts for a second.
    testsupport::ServeEvents(700);
    ASSERT_NE(ShownDialog(), nullptr);
    EXPECT_EQ(ShownDialog()->m_line1->text(), "Track 3 of 3");
    EXPECT_TRUE(testsupport::WaitFor([] { return CountDialogs() == 0; }, 3000));
}

TEST_F(ProgressRunner, CancelIsSeenByTheJobAndTheDialogStays) {
    struct Case {
        const char* how;
        std::function<void(CPDlg*)> act;
    };
    const Case cases[] = {
        {"button", [](CPDlg* dlg) { QTest::mouseClick(dlg->m_cancelButton, Qt::LeftButton); }},
        {"escape", [](CPDlg* dlg) { QTest::keyClick(dlg, Qt::Key_Escape); }},
        {"close box", [](CPDlg* dlg) { dlg->close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // until the dialog of the case before has gone
        ASSERT_TRUE(testsupport::WaitFor([] { return CountDialogs() == 0; }, 3000));
        quvoProgress_C progress;
        progress.SetCancelText(u"Stopping...");
        QTimer::singleShot(650, [&] {
            if (CPDlg* dlg = ShownDialog()) c.act(dlg);
        });
        qint64 cancelledAt = -1;
        RunJob(progress, 6000, [&](qint64 t) {
            if (!progress.IsCancelled()) return true;
            cancelledAt = t;
            return false;
        });
        EXPECT_GE(cancelledAt, 650);
        CPDlg* dlg = ShownDialog();
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->m_cancelButton->text(), "Stopping...");
    }
}

TEST_F(ProgressRunner, HideBeforeTheDelayShowsNothing) {
    quvoProgress_C progress;
    progress.Start();
    progress.Hide();
    RunJob(progress, 0);  // Start after Hide is a new request; undo it at once
    progress.Hide();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 800) {
        progress.SetPos(1);
        EXPECT_EQ(ShownDialog(), nullptr);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

TEST_F(ProgressRunner, HideAndCloseTakeAShownDialogAwayForGood) {
    for (bool close : {false, true}) {
        SCOPED_TRACE(close ? "Close" : "Hide");
        quvoProgress_C progress;
        ASSERT_GE(RunJob(progress, 1000), 0);
        if (close)
            progress.Close();
        else
            progress.Hide();
        EXPECT_EQ(ShownDialog(), nullptr);
        RunJob(progress, 300);
        progress.SetText(1, u"after");
        EXPECT_EQ(ShownDialog(), nullptr);
    }
}

TEST_F(ProgressRunner, DialogTitleAndCancelButtonRules) {
    {
        // A title equal to the first line gives an empty caption.
        quvoProgress_C progress;
        progress.SetTitle(u"Exporting");
        progress.SetText(1, u"Exporting");
        ASSERT_GE(RunJob(progress, 1000), 0);
        EXPECT_EQ(ShownDialog()->windowTitle(), "");
    }
    ASSERT_TRUE(testsupport::WaitFor([] { return CountDialogs() == 0; }, 3000));
    {
        // A job that cannot stop never offers Cancel.
        quvoProgress_C progress;
        progress.HideCancel();
        ASSERT_GE(RunJob(progress, 1000), 0);
        EXPECT_FALSE(ShownDialog()->m_cancelButton->isVisible());
        EXPECT_EQ(ShownDialog()->windowTitle(), "Please wait...");
    }
}

TEST_F(ProgressRunner, ModelessDialogShowsAtOnceWithoutCancel) {
    quvoModelessProgress_C progress;
    progress.SetTitle(u"Rebuilding");
    progress.Show();
    CPDlg* dlg = ShownDialog();
    ASSERT_NE(dlg, nullptr);
    EXPECT_FALSE(dlg->isModal());
    EXPECT_FALSE(dlg->m_cancelButton->isVisible());
    EXPECT_EQ(dlg->windowTitle(), "Rebuilding");
    progress.SetText(2, u"Activity 4");
    progress.SetPos(30, 40);
    EXPECT_EQ(dlg->m_line2->text(), "Activity 4");
    EXPECT_EQ(dlg->m_progress->maximum(), 40);
    EXPECT_EQ(dlg->m_progress->value(), 30);
    progress.Close();
    EXPECT_EQ(CountDialogs(), 0);
}

}  // namespace
