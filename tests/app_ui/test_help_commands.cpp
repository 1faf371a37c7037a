// The Help menu's commands and the About box, with the installation's values from a file of the
// test's own and the desktop opener a fake on PATH.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/cmd_registry.h"
#include "app/help_cmd_object.h"
#include "app/options_store.h"
#include "app/program_resources.h"
#include "app/ui/about_dlg.h"
#include "app/ui/main_frame.h"
#include "platform/settings_files.h"
#include "platform/utf16.h"
#include "tests/support/fake_opener.h"
#include "tests/support/qt_app.h"
#include "tests/support/test_files.h"

namespace {

using Calls = std::vector<std::vector<std::string>>;

// The UTF-16LE bytes of an ASCII text, with the byte-order mark.
std::string Utf16File(const std::string& text) {
    std::string bytes = "\xFF\xFE";
    for (char c : text) bytes += std::string{c, '\0'};
    return bytes;
}

const char kInstallation[] =
    "[Software\\Vantoro-Ruve Applications\\FyndelDaze\\Bundle]\n"
    "UsersManual_EN=/usr/share/doc/manual-en.pdf\n"
    "UsersManual_SC=/usr/share/doc/manual-sc.pdf\n"
    "OnlineSupport=https://support.example/help?topic=gps&lang=en\n"
    "CompanyURL=https://maker.example/\n";

class HelpCommandsTest : public testing::Test {
  protected:
    void SetUp() override {
        testsupport::QtApp();
        resources_ = std::string(std::getenv("GTS_SOURCE_DIR")) + "/resources/";
        SetProgramResourceFolder(resources_);
        ASSERT_TRUE(testsupport::WriteBytes(tmp_.File("installation.ini"), kInstallation));
        platform::UseSettingsFiles("", tmp_.File("installation.ini"));
    }
    void TearDown() override {
        platform::UseSettingsFiles("", "");
        SetProgramResourceFolder("");
    }

    testsupport::TempFolder tmp_;
    std::string resources_;
};

}  // namespace

// The manual of the UI language; a language whose own manual is not named gets the one in the
// program's folder, not the English one.
TEST_F(HelpCommandsTest, TheManualFollowsTheDisplayLanguage) {
    const struct {
        uint16_t language;
        const char16_t* manual;
    } cases[] = {
        {1031, u"/prog/users_manual.pdf"},       {0, u"/usr/share/doc/manual-en.pdf"},
        {1033, u"/usr/share/doc/manual-en.pdf"}, {2052, u"/usr/share/doc/manual-sc.pdf"},
        {3082, u"/prog/users_manual.pdf"},
    };
    for (const auto& c : cases) {
        Opt_SetDisplayLanguage(c.language);
        EXPECT_EQ(helpCmdObj_C::GetUserManualPath(u"/prog/"), c.manual) << c.language;
    }
}

// The manual and the addresses go to the desktop's opener as one argument each; the commands
// are recorded without arguments and succeed whatever the opener answers.
TEST_F(HelpCommandsTest, ManualAndAddressesOpenOnTheDesktop) {
    const std::string record = tmp_.File("record.cmd");
    cmdRegistry_C::Instance().OpenLogFiles(platform::FromUtf8(record).c_str(), nullptr);
    testsupport::FakeOpener opener;
    Opt_SetDisplayLanguage(1031);
    helpCmdObj_C& help = *helpCmdObj_C::Instance();
    EXPECT_EQ(help.ShowUserManual()->status, kCmdSuccess);
    EXPECT_EQ(help.ShowOnlineSupport()->status, kCmdSuccess);
    opener.SetAnswer(4);
    EXPECT_EQ(help.ShowSoftwareUpdate()->status, kCmdSuccess);
    const Calls calls = opener.Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], std::vector<std::string>{resources_ + "users_manual.pdf"});
    EXPECT_EQ(calls[1], std::vector<std::string>{"https://support.example/help?topic=gps&lang=en"});
    ASSERT_EQ(calls[2].size(), 1u);
    EXPECT_EQ(calls[2][0].rfind("https://", 0), 0u);
    EXPECT_EQ(testsupport::ReadBytes(record),
              Utf16File("showUserManual();\r\r\nshowOnlineSupport();\r\r\n"
                        "showSoftwareUpdate();\r\r\n"));
}

// Lines the installation leaves empty take no room: no logo, no company name; the company
// address shows as a link.
TEST_F(HelpCommandsTest, TheAboutBoxHidesWhatTheInstallationLeavesEmpty) {
    CAboutDlg dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle(), "About");
    const auto label = [&](int id) {
        return dialog.findChild<QLabel*>(QString::number(id), Qt::FindDirectChildrenOnly);
    };
    ASSERT_NE(label(CAboutDlg::kLogoId), nullptr);
    ASSERT_NE(label(CAboutDlg::kCompanyNameId), nullptr);
    EXPECT_FALSE(label(CAboutDlg::kLogoId)->isVisibleTo(&dialog));
    EXPECT_FALSE(label(CAboutDlg::kCompanyNameId)->isVisibleTo(&dialog));
    EXPECT_EQ(label(CAboutDlg::kProductId)->text(),
              CMainFrame::AppName() + " v" + CAboutDlg::kVersion);
    EXPECT_TRUE(label(CAboutDlg::kBuildId)->text().startsWith("Build Date: "));
    const auto* address = dialog.findChild<QPushButton*>(QString::number(CAboutDlg::kCompanyUrlId));
    ASSERT_NE(address, nullptr);
    EXPECT_TRUE(address->isVisibleTo(&dialog));
    EXPECT_TRUE(address->isEnabled());
    EXPECT_EQ(address->text(), "https://maker.example/");
    const auto* ok = dialog.findChild<QPushButton*>(QString::number(CAboutDlg::kOkId));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), "OK");
}
