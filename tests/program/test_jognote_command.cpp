// The JogNote upload command in the tracker started in the test's process: its enable rule, the
// missing service settings, the wizard it opens and the "Complete" it reports.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <functional>

#include "app/options_jognote.h"
#include "app/options_store.h"
#include "app/resource_ids.h"
#include "platform/secret_store.h"
#include "tests/app/fake_secret_store.h"
#include "tests/program/in_process_tracker.h"
#include "tests/support/fake_http_server.h"
#include "tests/support/test_certificates.h"
#include "upload/ui/jognote_upload_wizard.h"

namespace {

using apptest::AddTrack;
using apptest::InProcessTrackerTest;
using testsupport::WhenModal;

// Runs one long scenario through the upload command, with a local HTTPS server in place of the
// service and a fake secret store. State builds up from step to step, so the order counts: the
// enable rule is read before and after the first track, then the command runs without settings,
// with a cancelled wizard and with a finished one. Each run is judged by what it added to the
// collected messages and to the server's requests.
class JogNoteCommandTest : public InProcessTrackerTest {
  protected:
    bool Enabled() { return Frame().QueryCommand(kCmdUploadToJogNote).enabled; }
    // Whether any menu of the menu bar, at any depth, shows the command once opened as the user
    // opens it.
    bool InMenus() {
        // A named std::function, because the lambda calls itself for submenus and an auto variable
        // cannot be used in its own initializer.
        std::function<bool(QMenu*)> holds = [&](QMenu* menu) {
            // Handlers that fill or update a menu as it opens run here, so the actions are read
            // only after them.
            emit menu->aboutToShow();
            for (QAction* action : menu->actions()) {
                if (action->objectName() == QString::number(kCmdUploadToJogNote)) return true;
                if (action->menu() && holds(action->menu())) return true;
            }
            return false;
        };
        for (QAction* top : Frame().menuBar()->actions())
            if (top->menu() && holds(top->menu())) return true;
        return false;
    }
};

TEST_F(JogNoteCommandTest, OpensTheWizardWhileTheProjectHasLines) {
    Start();
    FakeSecretStore secrets;
    platform::SetSecretStore(&secrets);
    Commands().NewProject(u"Jog", false);
    EXPECT_FALSE(Enabled());
    AddTrack(CProjectMgr::g_PrjMgr().GetActiveDB(), u"One", 8.5);
    EXPECT_TRUE(Enabled());
    EXPECT_FALSE(InMenus());

    // Without the service's settings nothing is sent.
    Command(kCmdUploadToJogNote);
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_TRUE(prompts_.messages[0].startsWith("JogNote is not set up"))
        << prompts_.messages[0].toStdString();

    testsupport::TestCertificates certs;
    ASSERT_TRUE(certs.ok());
    Opt_SetHttpCaFile(platform::FromUtf8(certs.CaFile()));
    testsupport::FakeHttpOptions https;
    https.certFile = certs.Good().certFile;
    https.keyFile = certs.Good().keyFile;
    testsupport::FakeHttpServer server(
        [](const std::string& path) {
            // Paths other than the token's get an empty JSON object, which the upload takes as
            // accepted: the finished run below ends with "Complete".
            return testsupport::HttpReply(
                "200 OK", path == "/app_tokens.json" ? R"({"app_token":{"token":"t"}})" : "{}");
        },
        https);
    // Set only now, since the first run's message depends on these settings being absent.
    Opt_SetJogNoteService({platform::FromUtf8(server.Address()), u"c0de", u"0123456789abcdef"});

    // Cancel: no request, no "Complete".
    QString title;
    int rows = 0;
    WhenModal<CUploadJogNoteWizard>([&](CUploadJogNoteWizard& wizard) {
        title = wizard.windowTitle();
        rows = wizard.TrackPage()->Grid()->RowCount();
        wizard.reject();
    });
    Command(kCmdUploadToJogNote);
    EXPECT_EQ(title, "Upload tracks to JogNote......");
    EXPECT_EQ(rows, 1);
    // Messages pile up over the whole test: the one counted here is still the first run's.
    EXPECT_EQ(prompts_.messages.size(), 1u);
    EXPECT_TRUE(server.Requests().empty());

    // Every track accepted: "Complete".
    WhenModal<CUploadJogNoteWizard>([&](CUploadJogNoteWizard& wizard) {
        wizard.next();
        wizard.next();
        wizard.AccountPage()->Mail()->setText("me@example.org");
        wizard.AccountPage()->Password()->setText("secret");
        wizard.button(QWizard::FinishButton)->click();
    });
    Command(kCmdUploadToJogNote);
    ASSERT_EQ(prompts_.messages.size(), 2u);
    EXPECT_EQ(prompts_.messages[1], "Complete");
    // The cancelled run sent nothing and the project has one track, so the list is exactly one
    // token request followed by one upload.
    EXPECT_EQ(server.Paths(), (std::vector<std::string>{"/app_tokens.json", "/aerobics.json"}));
    // The store is a local of this test, so the process-wide pointer to it is cleared before it
    // goes out of scope.
    platform::SetSecretStore(nullptr);
}

}  // namespace
