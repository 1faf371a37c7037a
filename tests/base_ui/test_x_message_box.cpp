#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/message_box_answers.h"
#include "base/ui/x_message_box.h"
#include "platform/settings_files.h"
#include "tests/support/qt_app.h"
#include "tests/support/test_files.h"

namespace {

QDialog* ShownBox() {
    return qobject_cast<QDialog*>(QApplication::activeModalWidget());
}

QAbstractButton* Control(QDialog* box, int id) {
    return box->findChild<QAbstractButton*>(QStringLiteral("ctrl%1").arg(id));
}

// The push buttons of the box, left to right, as (id, caption).
std::vector<std::pair<int, QString>> Buttons(QDialog* box) {
    std::vector<QPushButton*> buttons;
    for (QPushButton* b : box->findChildren<QPushButton*>()) buttons.push_back(b);
    std::sort(buttons.begin(), buttons.end(),
              [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
    std::vector<std::pair<int, QString>> out;
    for (QPushButton* b : buttons) out.push_back({b->objectName().mid(4).toInt(), b->text()});
    return out;
}

// Seconds given by the test: a box counts one each time Tick is called, however busy the
// machine is.
class StepClock : public XMessageBoxClock {
  public:
    StepClock() { XMessageBox_SetClock(this); }
    ~StepClock() override { XMessageBox_SetClock(nullptr); }
    void Start(const QObject* box, std::function<void()> second) override {
        boxes_[box] = std::move(second);
    }
    void Stop(const QObject* box) override { boxes_.erase(box); }
    // One second for every box that counts; a box may stop counting, or end, on it.
    void Tick() {
        const auto counting = boxes_;
        for (const auto& [box, second] : counting) {
            if (boxes_.count(box)) second();
        }
    }
    bool Counting() const { return !boxes_.empty(); }

  private:
    std::map<const QObject*, std::function<void()>> boxes_;
};

class XMessageBoxTest : public ::testing::Test {
  protected:
    void SetUp() override { testsupport::QtApp(); }

    // Shows the box; act runs once it is up and must end it (a watchdog ends it with -999).
    int Run(uint32_t style, const XMessageBoxParams* params, std::function<void(QDialog*)> act,
            const char16_t* message = u"Go on with the next step?",
            const char16_t* caption = u"Reading") {
        // Looked for every 10 ms while the box runs; a box that never shows is never acted on.
        QTimer answer;
        answer.setInterval(10);
        QObject::connect(&answer, &QTimer::timeout, [&answer, act] {
            QDialog* box = ShownBox();
            if (!box) return;
            answer.stop();
            act(box);
        });
        answer.start();
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [] {
            if (QDialog* box = ShownBox()) box->done(-999);
        });
        watchdog.start(15000);
        return XMessageBox(nullptr, message, caption, style | kXmbNoSound, params);
    }

    testsupport::TempFolder tmp_;
};

TEST_F(XMessageBoxTest, ButtonSetsAndWhatEscapeDoes) {
    struct Case {
        uint32_t style;
        std::vector<std::pair<int, QString>> buttons;
        int escape;  // result of Escape and of the close box; 0: the box stays
    };
    const Case cases[] = {
        {kXmbOk, {{1, "OK"}}, 1},
        {kXmbOkCancel, {{1, "OK"}, {2, "Cancel"}}, 2},
        {kXmbAbortRetryIgnore, {{3, "&Abort"}, {4, "&Retry"}, {5, "&Ignore"}}, 0},
        {kXmbYesNoCancel, {{6, "&Yes"}, {7, "&No"}, {2, "Cancel"}}, 2},
        {kXmbYesNoCancel | kXmbYesToAll | kXmbNoToAll,
         {{6, "&Yes"}, {19, "Y&es to All"}, {7, "&No"}, {20, "N&o to All"}, {2, "Cancel"}},
         2},
        {kXmbYesNo | kXmbNoToAll, {{6, "&Yes"}, {7, "&No"}, {20, "N&o to All"}}, 0},
        {kXmbRetryCancel, {{4, "&Retry"}, {2, "Cancel"}}, 2},
        {kXmbCancelTryContinue, {{2, "Cancel"}, {10, "&Try Again"}, {11, "&Continue"}}, 2},
        {kXmbContinueAbort, {{11, "&Continue"}, {3, "&Abort"}}, 0},
        {kXmbSkipSkipAllCancel, {{14, "&Skip"}, {15, "S&kip All"}, {2, "Cancel"}}, 2},
        {kXmbIgnoreIgnoreAllCancel, {{5, "&Ignore"}, {16, "I&gnore All"}, {2, "Cancel"}}, 2},
        {kXmbOkCancel | kXmbYesToAll, {{1, "OK"}, {2, "Cancel"}}, 2},
        {12, {{1, "OK"}}, 0},
        {kXmbOkCancel | kXmbHelp, {{1, "OK"}, {2, "Cancel"}, {300, "&Help"}}, 2},
    };
    for (const Case& c : cases) {
        for (bool closeBox : {false, true}) {
            SCOPED_TRACE(testing::Message() << "style " << c.style << (closeBox ? " close" : ""));
            bool stayed = false;
            std::vector<std::pair<int, QString>> seen;
            int result = Run(c.style, nullptr, [&](QDialog* box) {
                seen = Buttons(box);
                if (closeBox)
                    box->close();
                else
                    QTest::keyClick(box, Qt::Key_Escape);
                if (!box->isVisible()) return;
                stayed = true;
                Control(box, seen.back().first)->click();
            });
            EXPECT_EQ(seen, c.buttons);
            if (c.escape == 0) {
                EXPECT_TRUE(stayed);
                EXPECT_EQ(result, c.buttons.back().first);
            } else {
                EXPECT_EQ(result, c.escape);
            }
        }
    }
}

TEST_F(XMessageBoxTest, CustomHelpAndReportButtonsDoNotEndTheBox) {
    static std::u16string reported;
    static int reportedData = 0;
    reported.clear();
    XMessageBoxParams p;
    p.customButtons = u"One\nTwo\nThree\nFour\nFive";
    p.reportFunction = [](const char16_t* message, int data) {
        reported = message;
        reportedData = data;
    };
    p.reportData = 42;
    p.reportCaption = u"Send";
    std::vector<std::pair<int, QString>> seen;
    bool stayed = false;
    int result = Run(kXmbYesNoCancel | kXmbHelp, &p, [&](QDialog* box) {
        seen = Buttons(box);
        QTest::keyClick(box, Qt::Key_Escape);
        Control(box, 301)->click();
        Control(box, 300)->click();
        stayed = box->isVisible();
        Control(box, 24)->click();
    });
    std::vector<std::pair<int, QString>> expected = {{23, "One"},  {24, "Two"},    {25, "Three"},
                                                     {26, "Four"}, {300, "&Help"}, {301, "Send"}};
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(result, 24);
    EXPECT_EQ(reported, u"Go on with the next step?");
    EXPECT_EQ(reportedData, 42);
}

TEST_F(XMessageBoxTest, CheckBoxAddsItsBitUnlessCancelled) {
    struct Case {
        uint32_t style;
        bool tick;
        int press;
        QString caption;
        uint32_t result;
    };
    const Case cases[] = {
        {kXmbOkCancel | kXmbDontShowAgain, true, 1, "Don't show again", 0x04000001},
        {kXmbOkCancel | kXmbDontShowAgain, false, 1, "Don't show again", 1},
        {kXmbOkCancel | kXmbDontShowAgain, true, 2, "Don't show again", 2},
        {kXmbYesNo | kXmbDontTellAgain, true, 7, "Don't tell me again", 0x02000007},
        // The first of the three bits decides the box.
        {kXmbYesNo | kXmbDontAskAgain | kXmbDontShowAgain, true, 6, "Don't ask me again",
         0x01000006},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        QString caption;
        int result = Run(c.style, nullptr, [&](QDialog* box) {
            auto* check = box->findChild<QCheckBox*>(QStringLiteral("ctrl5555"));
            ASSERT_NE(check, nullptr);
            caption = check->text();
            EXPECT_FALSE(check->isChecked());
            // The box sits below the buttons, inside the dialog.
            EXPECT_GT(check->y(), Control(box, c.press)->geometry().bottom());
            EXPECT_LE(check->geometry().right(), box->width());
            EXPECT_LE(check->geometry().bottom(), box->height());
            if (c.tick) QTest::mouseClick(check, Qt::LeftButton);
            Control(box, c.press)->click();
        });
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(static_cast<uint32_t>(result), c.result);
    }
}

TEST_F(XMessageBoxTest, RememberedAnswerReturnsWithoutShowingTheBox) {
    XMessageBoxParams p;
    p.keyText = u"gps_commands.cpp";
    p.keyNumber = 412;
    p.ownCaptions[kXmbCapDontShowAgain] = u"Do not ask";
    p.useOwnCaptions = 1;
    const uint32_t style = kXmbOkCancel | kXmbDontShowAgain;
    // Nothing remembered from an earlier run of this test in the same process (--gtest_repeat).
    XMessageBox_WriteSaved(p.company.c_str(), XMessageBox_ValueName(p.keyText, p.keyNumber).c_str(),
                           0);
    auto tickAnd = [](int id) {
        return [id](QDialog* box) {
            box->findChild<QCheckBox*>(QStringLiteral("ctrl5555"))->setChecked(true);
            Control(box, id)->click();
        };
    };
    // Cancel is never remembered, ticked or not; an unticked OK neither.
    EXPECT_EQ(Run(style, &p, tickAnd(2)), 2);
    EXPECT_EQ(Run(style, &p, [](QDialog* box) { Control(box, 1)->click(); }), 1);
    EXPECT_EQ(static_cast<uint32_t>(Run(style, &p, tickAnd(1))), 0x04000001u);

    bool shown = false;
    auto mustNotShow = [&](QDialog* box) {
        shown = true;
        box->reject();
    };
    EXPECT_EQ(static_cast<uint32_t>(Run(style, &p, mustNotShow)), 0x04000001u);
    EXPECT_FALSE(shown);
    testsupport::ServeEvents(200);  // nor later
    EXPECT_FALSE(shown);
    EXPECT_EQ(ShownBox(), nullptr);

    // Another line of the same file, another company, or no check box in the style: asked.
    struct Case {
        const char16_t* company;
        int line;
        uint32_t style;
    };
    for (const Case& c :
         {Case{u"", 413, style}, Case{u"Maker", 412, style}, Case{u"", 412, kXmbOkCancel}}) {
        XMessageBoxParams other = p;
        other.company = c.company;
        other.keyNumber = c.line;
        shown = false;
        EXPECT_EQ(Run(c.style, &other, mustNotShow), 2);
        EXPECT_TRUE(shown);
    }
    // Without a key text nothing is read or stored.
    XMessageBoxParams noKey;
    EXPECT_EQ(static_cast<uint32_t>(Run(style, &noKey, tickAnd(1))), 0x04000001u);
    shown = false;
    Run(style, &noKey, mustNotShow);
    EXPECT_TRUE(shown);
}

// In real time: the box ends itself after the count and one more second.
TEST_F(XMessageBoxTest, CountdownPressesTheDefaultButton) {
    XMessageBoxParams p;
    p.countdown = 2;
    // Started before the box is made, so a machine that holds the test up can only make the
    // time longer.
    QElapsedTimer clock;
    clock.start();
    int result = Run(kXmbOkCancel | kXmbDefButton2 | kXmbDontShowAgain, &p, [](QDialog* box) {
        // Ticked from the keyboard: a click would stop the countdown.
        box->findChild<QCheckBox*>(QStringLiteral("ctrl5555"))->setChecked(true);
    });
    // Three ticks of a coarse 1 s timer (each may come up to 5% early).
    qint64 took = clock.elapsed();
    EXPECT_EQ(static_cast<uint32_t>(result), kXmbTimedOut | kXmbDontShowAgain | kXmbIdCancel);
    EXPECT_GE(took, 2800);
    EXPECT_LT(took, 15000);
}

// Second by second: the default button shows the seconds left, and the box ends on the second
// after the last count.
TEST_F(XMessageBoxTest, TheDefaultButtonCountsTheSecondsDown) {
    StepClock seconds;
    XMessageBoxParams p;
    p.countdown = 2;
    QStringList captions;
    bool openAfterTwo = false;
    int result = Run(kXmbOkCancel | kXmbDefButton2 | kXmbDontShowAgain, &p, [&](QDialog* box) {
        box->findChild<QCheckBox*>(QStringLiteral("ctrl5555"))->setChecked(true);
        captions << Control(box, 2)->text();
        for (int second = 0; second < 2; ++second) {
            seconds.Tick();
            captions << Control(box, 2)->text();
        }
        openAfterTwo = box->isVisible();
        seconds.Tick();
    });
    EXPECT_EQ(captions, QStringList({"Cancel", "Cancel = 2", "Cancel = 1"}));
    EXPECT_TRUE(openAfterTwo);
    EXPECT_EQ(static_cast<uint32_t>(result), kXmbTimedOut | kXmbDontShowAgain | kXmbIdCancel);
    EXPECT_FALSE(seconds.Counting());
}

TEST_F(XMessageBoxTest, ClickingTheBoxStopsTheCountdown) {
    for (int countdown : {1500, 3}) {
        SCOPED_TRACE(countdown);
        StepClock seconds;
        XMessageBoxParams p;
        p.countdown = countdown;
        QString before, during, after;
        bool open = false;
        int result = Run(kXmbOkCancel, &p, [&](QDialog* box) {
            before = Control(box, 1)->text();
            seconds.Tick();
            during = Control(box, 1)->text();
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(3, 3));
            after = Control(box, 1)->text();
            // Past the seconds the countdown would have ended the box in.
            for (int second = 0; second < 12; ++second) seconds.Tick();
            open = box->isVisible();
            Control(box, 2)->click();
        });
        EXPECT_EQ(before, "OK");
        // Counts of 1000 seconds or more count as 10.
        EXPECT_EQ(during, countdown == 1500 ? "OK = 10" : "OK = 3");
        EXPECT_EQ(after, "OK");
        EXPECT_TRUE(open);
        EXPECT_EQ(result, 2);
    }
}

TEST_F(XMessageBoxTest, ButtonsStartDisabledForTheDisabledTime) {
    XMessageBoxParams p;
    p.disabledTime = 1;
    bool enabledAtStart = true, escapeEnded = true;
    qint64 enabledAfter = -1;
    QTimer look;
    // Started before the box is made, so a machine that holds the test up can only make the
    // time longer.
    QElapsedTimer clock;
    clock.start();
    int result = Run(kXmbOkCancel | kXmbHelp, &p, [&](QDialog* box) {
        enabledAtStart = Control(box, 1)->isEnabled() || Control(box, 2)->isEnabled();
        EXPECT_TRUE(Control(box, 300)->isEnabled());
        QTest::keyClick(box, Qt::Key_Escape);
        escapeEnded = !box->isVisible();
        QObject::connect(&look, &QTimer::timeout, [&, box] {
            if (!Control(box, 1)->isEnabled()) return;
            enabledAfter = clock.elapsed();
            look.stop();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        look.start(10);
    });
    EXPECT_FALSE(enabledAtStart);
    EXPECT_FALSE(escapeEnded);
    // A second by a coarse timer (which may fire up to 5% early).
    EXPECT_GE(enabledAfter, 950);
    EXPECT_EQ(result, 2);
}

// Second by second: the buttons come on with the last second of the disabled time, and the box
// counts no more.
TEST_F(XMessageBoxTest, TheButtonsComeOnAfterTheirSeconds) {
    StepClock seconds;
    XMessageBoxParams p;
    p.disabledTime = 2;
    std::vector<bool> enabled;
    int result = Run(kXmbOkCancel, &p, [&](QDialog* box) {
        enabled.push_back(Control(box, 2)->isEnabled());
        for (int second = 0; second < 2; ++second) {
            seconds.Tick();
            enabled.push_back(Control(box, 2)->isEnabled());
        }
        EXPECT_FALSE(seconds.Counting());
        QTest::keyClick(box, Qt::Key_Escape);
    });
    EXPECT_EQ(enabled, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(result, 2);
}

TEST_F(XMessageBoxTest, DefaultButtonAnswersEnter) {
    struct Case {
        uint32_t style;
        int result;
    };
    const Case cases[] = {
        {kXmbYesNoCancel | kXmbDefButton2, 7},
        {kXmbYesNoCancel | kXmbDefButton3, 2},
        {kXmbOkCancel | kXmbDefButton3, 1},  // no third button: the first
        {kXmbOkCancel | 0x700, 1},           // not a default-button value: the first
        {kXmbOkCancel | kXmbHelp | kXmbDefButton3, kXmbIdHelp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        int defaults = 0;
        int result = Run(c.style, nullptr, [&](QDialog* box) {
            for (QPushButton* b : box->findChildren<QPushButton*>()) defaults += b->isDefault();
            if (c.result == kXmbIdHelp) {
                // Help is the default but does not end the box.
                EXPECT_TRUE(static_cast<QPushButton*>(Control(box, kXmbIdHelp))->isDefault());
                QTest::keyClick(box, Qt::Key_Return);
                EXPECT_TRUE(box->isVisible());
                Control(box, 1)->click();
                return;
            }
            QTest::keyClick(box, Qt::Key_Return);
        });
        EXPECT_EQ(defaults, 1);
        EXPECT_EQ(result, c.result == kXmbIdHelp ? 1 : c.result);
    }
}

const char16_t* TestStrings(unsigned id) {
    switch (id) {
        case 9001:
            return u"Okay";
        case 9002:
            return u"";  // an empty resource counts as missing
        case 77:
            return u"Message from the table";
        case 78:
            return u"Caption from the table";
        default:
            return nullptr;
    }
}

TEST_F(XMessageBoxTest, CaptionsComeFromResourcesAndOwnTexts) {
    struct Case {
        bool noResource;
        bool own;
        QString ok, cancel;
    };
    const Case cases[] = {
        {false, false, "Okay", "Cancel"},
        {true, false, "OK", "Cancel"},
        {false, true, "Okay", "Stop"},
    };
    for (const Case& c : cases) {
        XMessageBoxParams p;
        p.stringsModule = TestStrings;
        p.useOwnCaptions = c.own;
        p.ownCaptions[kXmbCapCancel] = u"Stop";
        std::vector<std::pair<int, QString>> seen;
        QString message, title;
        Run(
            kXmbOkCancel | (c.noResource ? uint32_t{kXmbNoResource} : 0u), &p,
            [&](QDialog* box) {
                seen = Buttons(box);
                message = box->findChild<QLabel*>(QStringLiteral("ctrl1001"))->text();
                title = box->windowTitle();
                box->reject();
            },
            XMessageBoxResource(77), XMessageBoxResource(78));
        std::vector<std::pair<int, QString>> expected = {{1, c.ok}, {2, c.cancel}};
        EXPECT_EQ(seen, expected);
        EXPECT_EQ(message, "Message from the table");
        EXPECT_EQ(title, "Caption from the table");
    }
    QString title;
    Run(
        kXmbOk, nullptr,
        [&](QDialog* box) {
            title = box->windowTitle();
            box->reject();
        },
        u"text", u"");
    EXPECT_EQ(title, "Error");
}

TEST_F(XMessageBoxTest, LayoutKeepsEverythingInsideTheBox) {
    for (int options : {0, 1}) {
        SCOPED_TRACE(options);
        XMessageBoxParams p;
        p.options = options;
        QString longText = QString("word ").repeated(400);
        std::u16string message = longText.toStdU16String();
        Run(
            kXmbYesNoCancel | kXmbIconQuestion | kXmbDontShowAgain, &p,
            [&](QDialog* box) {
                auto* text = box->findChild<QLabel*>(QStringLiteral("ctrl1001"));
                auto* icon = box->findChild<QLabel*>(QStringLiteral("ctrl1000"));
                ASSERT_NE(icon, nullptr);
                EXPECT_FALSE(icon->pixmap().isNull());
                EXPECT_GT(text->x(), icon->geometry().right());
                EXPECT_LE(text->width(), box->screen()->geometry().width() / 2 + 80);
                auto buttons = Buttons(box);
                QRect last = Control(box, buttons.back().first)->geometry();
                QRect first = Control(box, buttons.front().first)->geometry();
                EXPECT_GT(first.top(), text->geometry().bottom());
                if (options == 1) {
                    EXPECT_EQ(box->width() - (last.right() + 1), 6);
                } else {
                    EXPECT_NEAR(first.left(), box->width() - (last.right() + 1), 1);
                }
                box->reject();
            },
            message.c_str());
    }
}

// A message of more lines than the screen has room for (a report of seventy files read) scrolls
// in its place: the box stays on the screen with its buttons and its check box, and every line of
// the message can be scrolled to.
TEST_F(XMessageBoxTest, AMessageTallerThanTheScreenScrollsAndTheButtonsStayOnIt) {
    QStringList lines;
    for (int i = 1; i <= 140; ++i)
        lines << QStringLiteral("/media/watch/GARMIN/Activities/ride-%1.fit: an activity.").arg(i);
    const std::u16string message = lines.join(QLatin1Char('\n')).toStdU16String();
    for (uint32_t checkBox : {0u, uint32_t{kXmbDontShowAgain}}) {
        SCOPED_TRACE(checkBox);
        bool looked = false;
        const int answer = Run(
            kXmbOk | kXmbIconAsterisk | checkBox, nullptr,
            [&](QDialog* box) {
                looked = true;
                const QRect screen = box->screen()->availableGeometry();
                // The window with its frame and title on the screen.
                EXPECT_LE(box->height() + 40, screen.height());
                auto* text = box->findChild<QLabel*>(QStringLiteral("ctrl1001"));
                ASSERT_NE(text, nullptr);
                EXPECT_EQ(text->text(), QString::fromStdU16String(message));
                auto* scroll = box->findChild<QScrollArea*>();
                ASSERT_NE(scroll, nullptr);
                EXPECT_LE(scroll->geometry().bottom(), box->height());
                // The lines run past the place and scroll: the last one can be brought into it.
                EXPECT_GT(text->height(), scroll->viewport()->height());
                scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
                EXPECT_EQ(text->y() + text->height(), scroll->viewport()->height());
                QAbstractButton* ok = Control(box, kXmbIdOk);
                ASSERT_NE(ok, nullptr);
                EXPECT_TRUE(ok->isVisible());
                EXPECT_TRUE(box->rect().contains(ok->geometry()));
                EXPECT_GT(ok->geometry().top(), scroll->geometry().bottom());
                if (checkBox) {
                    QAbstractButton* tick = Control(box, kXmbIdCheckBox);
                    ASSERT_NE(tick, nullptr);
                    EXPECT_TRUE(box->rect().contains(tick->geometry()));
                    EXPECT_GT(tick->geometry().top(), ok->geometry().bottom());
                }
                QTest::mouseClick(ok, Qt::LeftButton);
            },
            message.c_str());
        EXPECT_TRUE(looked);
        EXPECT_EQ(answer & 0xFF, kXmbIdOk);
    }
}

TEST_F(XMessageBoxTest, SystemModalErrorUsesThePlatformBox) {
    bool platformBox = false;
    bool hasCheckBox = true;
    int result = Run(kXmbYesNo | kXmbIconHand | kXmbSystemModal | kXmbDontShowAgain, nullptr,
                     [&](QDialog* box) {
                         auto* mb = qobject_cast<QMessageBox*>(box);
                         platformBox = mb != nullptr;
                         hasCheckBox = box->findChild<QCheckBox*>() != nullptr;
                         if (mb) mb->buttons().at(1)->click();
                     });
    EXPECT_TRUE(platformBox);
    EXPECT_FALSE(hasCheckBox);
    EXPECT_EQ(result, kXmbIdNo);
}

}  // namespace
