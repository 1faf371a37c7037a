/*
 * Drives the JogNote upload wizard from its track page through the settings and account pages to
 * the upload run, against a fake server that answers from a lambda. Each test adds tracks to a
 * temporary project, opens a wizard over them and steps through it with next() and back(); the
 * upload list is filled by the time the second page shows. A test then either presses Finish,
 * which uses the account typed on the page, or assigns Account() and calls UploadAll() directly.
 * Messages end up in prompts, where they are read after the call. The secret store, sport log link
 * and resource folder are process-wide, so the fixture installs them before a test and takes them
 * back afterwards.
 */
#include "upload/ui/jognote_upload_wizard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

#include "app/localized_strings.h"
#include "app/options_accounts.h"
#include "app/options_jognote.h"
#include "app/options_store.h"
#include "app/program_resources.h"
#include "app/sport_log_link.h"
#include "base/ui/progress_dialog.h"
#include "platform/secret_store.h"
#include "store/objects/line.h"
#include "store/objects/waypoint.h"
#include "store/projects/project_db.h"
#include "tests/app/fake_secret_store.h"
#include "tests/app_ui/scripted_prompts.h"
#include "tests/fakes/sport_log_fake.h"
#include "tests/store/line_test_util.h"
#include "tests/support/qt_app.h"
#include "tests/upload/jognote_test_server.h"
#include "tests/upload_ui/lingering_progress.h"
#include "tests/webmap_ui/trip_project.h"

namespace {

using testsupport::FakeHttpServer;
using testsupport::HttpReply;
using testsupport::N;
using testsupport::U;

class JogNoteWizardTest : public UploadHttpTest {
  protected:
    // The base class goes first. GTS_SOURCE_DIR must be set in the environment, because getenv()
    // returns null otherwise and a std::string cannot be built from that.
    void SetUp() override {
        UploadHttpTest::SetUp();
        testsupport::QtApp();
        SetProgramResourceFolder(std::string(std::getenv("GTS_SOURCE_DIR")) + "/resources/");
        // The tables are read again after the folder changes, since the tests compare message
        // texts word for word.
        ReloadStringTables();
        platform::SetSecretStore(&secrets);
        SetSportLogLink(&sportLog);
        trip = webmaptest::MakeTripProject(tmp_);
        // A fatal failure here makes GoogleTest skip the test body, so AddLine() does not run with
        // a null database. TearDown() still runs.
        ASSERT_NE(trip.db, nullptr);
        // Static, so it holds for every wizard opened from here on. The cases with a 502 reply are
        // the ones that send a request again.
        CUploadJogNoteWizard::RetryDelayMs = 10;
    }
    // Takes back what SetUp() installed while the fixture's members still exist: secrets and
    // sportLog are registered by address and are destroyed only after TearDown(). The base class
    // goes last, mirroring SetUp().
    void TearDown() override {
        EndLingeringProgress();
        CProjectMgr::g_PrjMgr().CloseActiveProject();
        SetSportLogLink(nullptr);
        platform::SetSecretStore(nullptr);
        SetProgramResourceFolder("");
        ReloadStringTables();
        UploadHttpTest::TearDown();
    }
    // Creates a track with three points that have a time and a position, enough for the grid to
    // show an end time and a length. Names need not be unique; the cancel test adds six tracks
    // with the same one.
    wivLine_C* AddLine(const char16_t* name) {
        wivLine_C* line = wivLine_Create(trip.db, name, trip.lineType, nullptr, nullptr);
        wivWayPoint_C* after = nullptr;
        for (int i = 0; i < 3; ++i) {
            wivLogValues log;
            log.timeHigh = 30000000;
            // Gives 0, 600000000 and 1200000000 for the three points, so time rises along the
            // track. The cast keeps the product unsigned, and the largest value fits in 32 bits.
            log.timeLow = 600000000u * uint32_t(i);
            wivNewWayPoint wp(line, linetest::Px(i, i), linetest::Pos(8.5 + i * 0.01, 47.3));
            wp.order = i;
            // Each new point is handed in as the predecessor of the next; the first one has null
            // there. Together with wp.order this keeps the points in the sequence 0, 1, 2.
            after = wivWayPoint_CreateWithLog(trip.db, wp, after, log);
        }
        // Runs once all points exist, since it works on the finished line.
        wivLine_ComputeLevels(line);
        return line;
    }
    std::unique_ptr<CUploadJogNoteWizard> Open() {
        auto wizard = std::make_unique<CUploadJogNoteWizard>(QStringLiteral("Up"), nullptr);
        wizard->AddPages();
        wizard->show();
        return wizard;
    }
    // The settings file's bytes.
    std::string SettingsFile() {
        // Binary mode keeps the bytes as they are on disk, so that a search for UTF-8 text is
        // exact.
        std::ifstream in(tmp_.File("settings.db"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Registered by address in SetUp(), so it has to live until TearDown() has unhooked it.
    FakeSecretStore secrets;
    SportLogFake sportLog;
    webmaptest::TripProject trip;
    ScriptedPrompts prompts;
};

TEST_F(JogNoteWizardTest, TheTrackPageTicksEveryTrackAndNeedsOne) {
    AddLine(u"Morning");
    AddLine(u"Evening");
    auto wizard = Open();
    CSelTrackGridListWnd* grid = wizard->TrackPage()->Grid();
    ASSERT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(grid->CheckedRows(), (std::vector<int>{0, 1}));
    EXPECT_EQ(grid->Text(0, 1), "Morning");
    // End time and length; this track has no start time of its own.
    EXPECT_FALSE(grid->Text(0, 3).isEmpty());
    EXPECT_FALSE(grid->Text(0, 4).isEmpty());

    TrackGridHeader* header = grid->GetHeader();
    // The middle of the first header section, where the box for all rows sits. One click there
    // clears the ticks of both rows, the next one sets them again.
    const QPoint box(header->sectionSize(0) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, box);
    EXPECT_TRUE(grid->CheckedRows().empty());
    // With no row ticked the page refuses to be left: the id stays 0 and one message is recorded.
    wizard->next();
    EXPECT_EQ(wizard->currentId(), 0);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0], "Please select track");

    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, box);
    EXPECT_EQ(grid->CheckedRows().size(), 2u);
    wizard->next();
    EXPECT_EQ(wizard->currentId(), 1);
    EXPECT_EQ(wizard->UploadList().size(), 2u);
}

TEST_F(JogNoteWizardTest, SportTypesDefaultFromTheSportLogOnEachVisit) {
    wivLine_C* ride = AddLine(u"Ride");
    wivLine_C* hike = AddLine(u"Hike");
    wivLine_C* run = AddLine(u"Run");
    AddLine(u"Plain");
    // Links three of the four tracks to activities with the type numbers 0, 2 and 1, which the
    // page shows as bike, walk and jog. "Plain" gets no activity and so shows the fallback, jog.
    sportLog.AddActivitiesFromTracks({ride, hike, run}, {{ride, 0}, {hike, 2}, {run, 1}}, {});
    auto wizard = Open();
    wizard->next();
    CJogNoteUploadSettingDlg* page = wizard->SettingsPage();
    ASSERT_EQ(page->Tracks()->count(), 4);
    // Keyed by track name, so the loop does not depend on the order of the list. An unknown name
    // makes at() throw, which fails the test.
    const std::map<QString, QRadioButton*> expected = {{"Ride", page->Bike()},
                                                       {"Hike", page->Walk()},
                                                       {"Run", page->Jog()},
                                                       {"Plain", page->Jog()}};
    for (int i = 0; i < 4; ++i) {
        page->Tracks()->setCurrentIndex(i);
        EXPECT_TRUE(expected.at(page->Tracks()->itemText(i))->isChecked())
            << page->Tracks()->itemText(i).toStdString();
    }
    page->Tracks()->setCurrentIndex(0);
    page->Walk()->click();
    // The click alone changes the entry; the page need not be left first.
    EXPECT_EQ(wizard->UploadList()[0].sportType, u"walk");
    wizard->next();
    wizard->back();
    // Coming back to the page works out the defaults again, so the "walk" chosen by hand gives way
    // to the "bike" of the sport log.
    EXPECT_EQ(wizard->UploadList()[0].sportType, u"bike");
    EXPECT_TRUE(page->Bike()->isChecked());
}

// Finish with a diary just typed: it reaches its workout; with "Remember me" off nothing of the
// account is kept, and the settings file never holds it.
TEST_F(JogNoteWizardTest, FinishSendsTheDiaryAndKeepsTheAccountOnlyWhenAsked) {
    AddLine(u"Morning");
    FakeHttpServer server(
        [](const std::string& path) {
            return HttpReply("200 OK",
                             path == "/app_tokens.json" ? R"({"app_token":{"token":"t"}})" : "{}");
        },
        Https());
    Opt_SetJogNoteService(jognotetest::Service(server));
    // The order matters: the pass with true stores an account, and the pass with false then has to
    // remove it. Run the other way round, the second half would only show that nothing was added.
    for (const bool remember : {true, false}) {
        SCOPED_TRACE(remember);
        auto wizard = Open();
        wizard->next();
        QTest::keyClicks(wizard->SettingsPage()->Diary(), "Windy");
        wizard->next();
        CJogNoteAccountSettingDlg* account = wizard->AccountPage();
        account->Mail()->setText("me@example.org");
        account->Password()->setText(QString::fromUtf8("p\xc3\xa4ss"));
        account->Remember()->setChecked(remember);
        wizard->button(QWizard::FinishButton)->click();
        EXPECT_TRUE(wizard->Result());
        EXPECT_FALSE(wizard->isVisible());
        // There is one track, so the last request of the run is its workout.
        const auto fields = jognotetest::FieldsOf(server.Requests().back());
        EXPECT_EQ(jognotetest::ValueOf(fields, "diary[text]"), "Windy");
        std::u16string mail, password;
        Opt_GetJogNoteAccount(mail, password);
        EXPECT_EQ(mail, remember ? u"me@example.org" : u"");
        EXPECT_EQ(password, remember ? u"p\u00e4ss" : u"");
        EXPECT_EQ(Opt_GetJogNoteKeepAccount(), remember);
        const std::string file = SettingsFile();
        EXPECT_EQ(file.find("me@example.org"), std::string::npos);
        EXPECT_EQ(file.find("p\xc3\xa4ss"), std::string::npos);
    }
    // An empty field keeps the wizard open without a request.
    const size_t sent = server.Requests().size();
    auto wizard = Open();
    wizard->next();
    wizard->next();
    // Emptied explicitly, so the check does not depend on what the page was filled with.
    wizard->AccountPage()->Password()->clear();
    wizard->button(QWizard::FinishButton)->click();
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_EQ(prompts.messages.back(), "Account email or password can not be empty.");
    EXPECT_EQ(server.Requests().size(), sent);
}

// A remembered account fills the page when it is first shown; what the user types then stays
// across Back and Next.
TEST_F(JogNoteWizardTest, TheAccountPageReadsTheRememberedAccountOnce) {
    AddLine(u"Morning");
    Opt_SetJogNoteAccount(u"ann@example.org", u"pw");
    Opt_SetJogNoteKeepAccount(true);
    auto wizard = Open();
    wizard->next();
    wizard->next();
    CJogNoteAccountSettingDlg* account = wizard->AccountPage();
    EXPECT_EQ(account->Mail()->text(), "ann@example.org");
    EXPECT_EQ(account->Password()->text(), "pw");
    EXPECT_TRUE(account->Remember()->isChecked());
    EXPECT_EQ(account->Password()->echoMode(), QLineEdit::Password);
    // The page's picture heads it.
    auto* picture = account->findChild<QLabel*>(QStringLiteral("1011"));
    // Fatal, because the next line dereferences the pointer.
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->pixmap().size(), QSize(200, 48));
    account->Mail()->setText("bob@example.org");
    wizard->back();
    wizard->next();
    EXPECT_EQ(account->Mail()->text(), "bob@example.org");
}

// Cancel in the progress dialog ends the run between two requests, without a message.
TEST_F(JogNoteWizardTest, CancelStopsTheRunBetweenTracks) {
    // Six tracks make seven requests in a full run: one sign-in and six workouts. Fewer than seven
    // at the end therefore means the run stopped early.
    for (int i = 0; i < 6; ++i) AddLine(u"Track");
    // Slow replies, so the progress dialog comes up during the run.
    FakeHttpServer server(
        [](const std::string& path) {
            return HttpReply("200 OK",
                             path == "/app_tokens.json" ? R"({"app_token":{"token":"t"}})" : "{}");
        },
        Https(certs_->Good(), 4));
    Opt_SetJogNoteService(jognotetest::Service(server));
    auto wizard = Open();
    wizard->next();
    // Stands in for the account page, which is not visited when UploadAll() is called directly.
    wizard->Account() = {u"me@example.org", u"s3cret"};
    QTimer look;
    // The test is blocked inside UploadAll() while the dialog is up, so Cancel has to be pressed
    // from a timer that fires during the run.
    QObject::connect(&look, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<CPDlg*>(w); dialog && dialog->isVisible()) {
                // Stopped before the click, so Cancel is pressed once. It also lets the test see
                // afterwards, through isActive(), that the dialog was found.
                look.stop();
                QTest::mouseClick(dialog->m_cancelButton, Qt::LeftButton);
            }
        }
    });
    look.start(10);
    EXPECT_FALSE(wizard->UploadAll());
    EXPECT_FALSE(look.isActive());
    EXPECT_LT(server.Paths().size(), 7u);
    EXPECT_TRUE(prompts.messages.empty());
}

// A server that never answers: the progress dialog comes up while the sign-in waits, and its
// Cancel ends the run at once, long before the stall time-out, without a message and without a
// workout sent.
TEST_F(JogNoteWizardTest, AStalledServerShowsProgressAndCancelEndsTheRunAtOnce) {
    AddLine(u"Morning");
    // Far above the five seconds allowed below, so a run that ended by time-out could not pass for
    // one ended by Cancel.
    Opt_SetHttpStallTimeout(120);
    FakeHttpServer server([](const std::string&) { return std::string(); },
                          Https(certs_->Good(), 0, true));
    Opt_SetJogNoteService(jognotetest::Service(server));
    auto wizard = Open();
    wizard->next();
    wizard->Account() = {u"me@example.org", u"s3cret"};
    QString line;
    std::chrono::steady_clock::time_point clicked;
    // Cancel is pressed once the sign-in has reached the server and waits there.
    testsupport::PollDuringTest([&] {
        auto* dialog = qobject_cast<CPDlg*>(QApplication::activeModalWidget());
        // Both conditions are needed: the dialog can be up before the request has arrived, and a
        // Cancel at that moment would leave Paths() without the sign-in expected at the end.
        if (!dialog || server.Paths().empty()) return false;
        line = dialog->m_line1->text();
        clicked = std::chrono::steady_clock::now();
        dialog->m_cancelButton->click();
        return true;
    });
    EXPECT_FALSE(wizard->UploadAll());
    const auto took = std::chrono::steady_clock::now() - clicked;
    EXPECT_EQ(line, "Preparing to upload, please wait...");
    // Within a second on an idle machine; the bound leaves room for a loaded one.
    EXPECT_LT(took, std::chrono::seconds(5));
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(server.Paths(), std::vector<std::string>{"/app_tokens.json"});
}

TEST_F(JogNoteWizardTest, TheRunTellsEachOutcome) {
    // Each case scripts the status of the sign-in and of the workout requests in order of arrival,
    // for three tracks. A 502 is tried once more: "502 then 200" needs 3 + 1 = 4 requests and
    // succeeds, while "502 twice" loses the first track, goes on with the other two and also makes
    // 4. A 500 or 418 ends the run at once, after 2 and 1 requests.
    const struct {
        const char* name;
        std::string token;
        std::vector<std::string> workouts;
        bool result;
        const char* message;
        size_t workoutRequests;
    } cases[] = {
        {"token 404", "404 Not Found", {}, false, "Invalid email or password.", 0},
        {"token 500", "500 Internal Server Error", {}, false, "500 Internal Server Error", 0},
        {"no reply", "", {}, false, "Connect to JogNote failed.", 0},
        {"502 then 200",
         "200 OK",
         {"502 Bad Gateway", "200 OK", "200 OK", "200 OK"},
         true,
         nullptr,
         4},
        {"502 twice",
         "200 OK",
         {"502 Bad Gateway", "502 Bad Gateway", "200 OK", "200 OK"},
         false,
         "1 track uploads failed, the others successfully.",
         4},
        {"502 then 500",
         "200 OK",
         {"502 Bad Gateway", "500 Internal Server Error"},
         false,
         "500 Internal Server Error",
         2},
        {"418", "200 OK", {"418 Teapot"}, false, "HTTP status code 418 error", 1},
    };
    AddLine(u"A");
    AddLine(u"B");
    AddLine(u"C");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Counts the workout requests and picks their replies. It is declared before the server,
        // whose lambda refers to it, and so outlives it.
        size_t workout = 0;
        FakeHttpServer server(
            [&](const std::string& path) -> std::string {
                if (path == "/app_tokens.json")
                    return c.token.empty() ? ""
                                           : HttpReply(c.token, R"({"app_token":{"token":"t"}})");
                // Requests beyond the scripted ones succeed, so a case lists only the replies that
                // matter to it.
                const std::string status =
                    workout < c.workouts.size() ? c.workouts[workout] : "200 OK";
                ++workout;
                return HttpReply(status, "{}");
            },
            Https());
        Opt_SetJogNoteService(jognotetest::Service(server));
        prompts.messages.clear();
        auto wizard = Open();
        wizard->next();
        wizard->Account() = {u"me@example.org", u"s3cret"};
        EXPECT_EQ(wizard->UploadAll(), c.result);
        EXPECT_EQ(workout, c.workoutRequests);
        if (c.message) {
            ASSERT_EQ(prompts.messages.size(), 1u);
            EXPECT_EQ(prompts.messages[0].toStdString(), c.message);
        } else {
            EXPECT_TRUE(prompts.messages.empty());
        }
        // The password must not show up in a message, whatever the outcome.
        for (const QString& message : prompts.messages) EXPECT_FALSE(message.contains("s3cret"));
    }
}

}  // namespace
