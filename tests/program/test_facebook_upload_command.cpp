// The "Upload to Facebook..." and "Manage uploaded projects..." commands in the tracker started
// in the test's process: reached by their ids only, they say when the sharing is not set up and
// otherwise open the wizard and the manager.
#include <gtest/gtest.h>

#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <filesystem>
#include <functional>

#include "app/localized_strings.h"
#include "app/program_resources.h"
#include "app/resource_ids.h"
#include "tests/program/in_process_tracker.h"
#include "upload/facebook_settings.h"
#include "upload/ui/facebook_upload_wizard.h"
#include "upload/ui/manage_facebook_prj_dlg.h"

namespace {

using apptest::InProcessTrackerTest;
using testsupport::WhenModal;

class FacebookUploadCommandTest : public InProcessTrackerTest {
  protected:
    // Whether a menu of the menu bar, at any depth, or a tool bar shows the command.
    bool Offered(int id) {
        const QString name = QString::number(id);
        std::function<bool(QMenu*)> holds = [&](QMenu* menu) {
            emit menu->aboutToShow();
            for (QAction* action : menu->actions()) {
                if (action->objectName() == name) return true;
                if (action->menu() && holds(action->menu())) return true;
            }
            return false;
        };
        for (QAction* top : Frame().menuBar()->actions())
            if (top->menu() && holds(top->menu())) return true;
        for (QToolBar* bar : Frame().findChildren<QToolBar*>())
            for (QAction* action : bar->actions())
                if (action->objectName() == name) return true;
        return false;
    }
};

TEST_F(FacebookUploadCommandTest, ByItsIdItOpensTheWizard) {
    Start();
    EXPECT_TRUE(Frame().QueryCommand(kCmdUploadToFacebook).enabled);
    EXPECT_FALSE(Offered(kCmdUploadToFacebook));

    // Without the maker's web server nothing opens.
    Command(kCmdUploadToFacebook);
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_TRUE(prompts_.messages[0].startsWith("Sharing on Facebook is not set up"))
        << prompts_.messages[0].toStdString();

    FacebookService service = Opt_GetFacebookService();
    service.makerAddress = u"http://127.0.0.1:1";
    Opt_SetFacebookService(service);
    Command(kCmdUploadToFacebook);
    ASSERT_EQ(prompts_.messages.size(), 2u);
    service.makerAddress = u"https://127.0.0.1:1";
    Opt_SetFacebookService(service);
    bool shown = false;
    WhenModal<CUpload2FacebookWizard>([&](CUpload2FacebookWizard& wizard) {
        shown = true;
        EXPECT_TRUE(wizard.windowTitle().isEmpty());
        EXPECT_EQ(wizard.currentId(), CUpload2FacebookWizard::kSelectionPage);
        EXPECT_EQ(wizard.parentWidget(), nullptr);
        wizard.reject();
    });
    Command(kCmdUploadToFacebook);
    EXPECT_TRUE(shown);
    EXPECT_EQ(prompts_.messages.size(), 2u);
}

TEST_F(FacebookUploadCommandTest, ByItsIdItOpensTheManager) {
    Start();
    EXPECT_TRUE(Frame().QueryCommand(kCmdManageUploadedProjects).enabled);
    EXPECT_FALSE(Offered(kCmdManageUploadedProjects));
    Command(kCmdManageUploadedProjects);
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_TRUE(prompts_.messages[0].startsWith("Sharing on Facebook is not set up"));

    FacebookService service = Opt_GetFacebookService();
    service.makerAddress = u"https://127.0.0.1:1";
    // Nothing answers the login: the dialog waits on its page until it is closed.
    service.graphAddress = u"https://127.0.0.1:1";
    Opt_SetFacebookService(service);
    bool shown = false;
    WhenModal<CManageFacebookPrjDlg>([&](CManageFacebookPrjDlg& dialog) {
        shown = true;
        EXPECT_EQ(dialog.windowTitle(), "Manage Uploaded Projects");
        EXPECT_EQ(dialog.parentWidget(), nullptr);
        EXPECT_FALSE(dialog.Web().HasToken());
        dialog.findChild<QPushButton*>("1")->click();
    });
    Command(kCmdManageUploadedProjects);
    EXPECT_TRUE(shown);
    EXPECT_EQ(prompts_.messages.size(), 1u);
}

}  // namespace

namespace {

// The "not set up" word of both commands is the string table's, so it follows the language.
TEST_F(FacebookUploadCommandTest, TheNotSetUpWordFollowsTheLanguage) {
    Start();
    testsupport::TempFolder resources;
    std::filesystem::create_directories(resources.File("strings"));
    std::filesystem::copy_file(ProgramResourceFolder() + "strings/1033.txt",
                               resources.File("strings/1033.txt"));
    ASSERT_TRUE(testsupport::WriteBytes(resources.File("strings/1031.txt"),
                                        "891\tFacebook ist nicht eingerichtet.\n"));
    const std::string folder = ProgramResourceFolder();
    SetProgramResourceFolder(resources.File(""));
    ReloadStringTables();
    SetDesiredUILanguage(0x0407);
    Command(kCmdUploadToFacebook);
    Command(kCmdManageUploadedProjects);
    SetDesiredUILanguage(kNeutralUILanguage);
    SetProgramResourceFolder(folder);
    ReloadStringTables();
    EXPECT_EQ(prompts_.messages, (std::vector<QString>{"Facebook ist nicht eingerichtet.",
                                                       "Facebook ist nicht eingerichtet."}));
}

}  // namespace
