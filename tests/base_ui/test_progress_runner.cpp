#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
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

// What a job saw of its dialog, in ms since Start. Each time comes from the clock that cannot
// make a correct runner look wrong on a machine that holds the test up: "By" times are read
// after the call on a clock started before Start (never less than the true time), "From" times
// before the call on a clock started after Start (never more).
struct JobRun {
    qint64 shownBy = -1;    // the call that brought the dialog up had returned; -1: never
    qint64 shownFrom = -1;  // that call had not begun yet
    qint64 lastCallBy = 0;  // the job's last call had returned
};

class ProgressRunner : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::QtApp();
        testsupport::ServeEvents(0);
        ASSERT_EQ(CountDialogs(), 0);
    }
    void TearDown() override {
        // Lingering dialogs close one second after their job; none may be left behind.
        EXPECT_TRUE(testsupport::WaitFor([] { return CountDialogs() == 0; }, kDeadlineMs));
    }

    // Generous: a wait ends as soon as its condition holds.
    static constexpr int kDeadlineMs = 20000;

    // Starts the job and reports every 10 ms until it has run for ms, step returns false, or
    // (with untilShown) the dialog is up; step gets the time since Start.
    JobRun RunJob(
        quvoProgress_C& progress, int ms,
        const std::function<bool(qint64)>& step = [](qint64) { return true; },
        bool untilShown = false) {
        JobRun run;
        QElapsedTimer before, after;
        before.start();
        progress.Start();
        after.start();
        for (int i = 0; after.elapsed() < ms; ++i) {
            const qint64 from = after.elapsed();
            progress.SetPos(i % 100);
            run.lastCallBy = before.elapsed();
            if (run.shownBy < 0 && ShownDialog()) {
                run.shownBy = run.lastCallBy;
                run.shownFrom = from;
                if (untilShown) break;
            }
            if (!step(after.elapsed())) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return run;
    }

    // A job that goes on until its dialog is up.
    JobRun RunUntilShown(quvoProgress_C& progress) {
        return RunJob(
            progress, kDeadlineMs, [](qint64) { return true; }, true);
    }
};

// A job that ends within the delay shows nothing, and nothing waits for the dialog it did not
// show. A run that the machine held up past the delay proves nothing: it is run again.
TEST_F(ProgressRunner, ShortJobShowsNoDialog) {
    bool conclusive = false;
    for (int attempt = 0; attempt < 5 && !conclusive; ++attempt) {
        auto progress = std::make_unique<quvoProgress_C>();
        progress->SetText(1, u"Reading");
        const JobRun run = RunJob(*progress, 100);
        QElapsedTimer clock;
        clock.start();
        progress.reset();
        const qint64 ending = clock.elapsed();
        // A runner that waited for its start time to pass would take 400 ms to end here; so
        // may a machine that holds the test up.
        if (run.lastCallBy >= 450 || ending >= 300) continue;
        conclusive = true;
        EXPECT_EQ(run.shownBy, -1);
        EXPECT_EQ(CountDialogs(), 0);
    }
    EXPECT_TRUE(conclusive) << "every run was held up past the delay or took 300 ms to end";
}

TEST_F(ProgressRunner, LongJobShowsTextsAfterDelayAndClosesASecondAfterTheEnd) {
    auto progress = std::make_unique<quvoProgress_C>();
    progress->SetTitle(u"Reading the log");
    progress->SetCancelText(u"Stopping...");
    progress->SetText(1, u"Track 1 of 3");
    progress->SetText(2, u"Blocks read: 0");
    progress->SetPos(7, 200);  // before the dialog exists: stored, shown when it appears
    QElapsedTimer before, after;
    before.start();
    progress->Start();
    after.start();
    qint64 shownBy = -1, shownFrom = -1;
    while (shownBy < 0 && after.elapsed() < kDeadlineMs) {
        const qint64 from = after.elapsed();
        progress->SetText(2, u"Blocks read: 1");  // no position: the stored one stays
        if (ShownDialog()) {
            shownBy = before.elapsed();
            shownFrom = from;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_GE(shownBy, 0);
    EXPECT_GE(shownBy, 500);
    EXPECT_LT(shownFrom, 5000);
    {
        CPDlg* dlg = ShownDialog();
        EXPECT_EQ(dlg->windowTitle(), "Reading the log");
        EXPECT_EQ(dlg->m_cancelButton->text(), "Stopping...");
        EXPECT_EQ(dlg->m_line1->text(), "Track 1 of 3");
        EXPECT_EQ(dlg->m_line2->text(), "Blocks read: 1");
        EXPECT_EQ(dlg->m_progress->maximum(), 200);
        EXPECT_EQ(dlg->m_progress->value(), 7);
        EXPECT_TRUE(dlg->m_cancelButton->isVisible());
        EXPECT_TRUE(dlg->isModal());
    }
    progress->SetText(1, u"Track 3 of 3");
    progress->SetPos(150);
    progress->SetTitle(u"Almost done");
    CPDlg* dlg = ShownDialog();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->m_line1->text(), "Track 3 of 3");
    EXPECT_EQ(dlg->m_line2->text(), "Blocks read: 1");
    EXPECT_EQ(dlg->m_progress->maximum(), 200);
    EXPECT_EQ(dlg->m_progress->value(), 150);
    EXPECT_EQ(dlg->windowTitle(), "Almost done");
    EXPECT_FALSE(progress->IsCancelled());

    // The runner goes; its dialog stays up with the last texts for a second.
    QElapsedTimer sinceEnd;
    sinceEnd.start();
    progress.reset();
    ASSERT_NE(ShownDialog(), nullptr);
    EXPECT_EQ(ShownDialog()->m_line1->text(), "Track 3 of 3");
    ASSERT_TRUE(testsupport::WaitFor([] { return ShownDialog() == nullptr; }, kDeadlineMs));
    EXPECT_GE(sinceEnd.elapsed(), 1000);
    EXPECT_TRUE(testsupport::WaitFor([] { return CountDialogs() == 0; }, kDeadlineMs));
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
        ASSERT_TRUE(testsupport::WaitFor([] { return CountDialogs() == 0; }, kDeadlineMs));
        quvoProgress_C progress;
        progress.SetCancelText(u"Stopping...");
        // The user acts once the dialog is up (events are served only then); the timer goes
        // with the case.
        QTimer look;
        bool acted = false;
        QObject::connect(&look, &QTimer::timeout, [&] {
            if (CPDlg* dlg = ShownDialog()) {
                look.stop();
                acted = true;
                c.act(dlg);
            }
        });
        look.start(10);
        bool seen = false, seenAfterTheUser = false;
        RunJob(progress, kDeadlineMs, [&](qint64) {
            if (!progress.IsCancelled()) return true;
            seen = true;
            seenAfterTheUser = acted;
            return false;
        });
        EXPECT_TRUE(seen);
        EXPECT_TRUE(seenAfterTheUser);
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
        ASSERT_GE(RunUntilShown(progress).shownBy, 0);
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
        ASSERT_GE(RunUntilShown(progress).shownBy, 0);
        EXPECT_EQ(ShownDialog()->windowTitle(), "");
    }
    ASSERT_TRUE(testsupport::WaitFor([] { return CountDialogs() == 0; }, kDeadlineMs));
    {
        // A job that cannot stop never offers Cancel.
        quvoProgress_C progress;
        progress.HideCancel();
        ASSERT_GE(RunUntilShown(progress).shownBy, 0);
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
