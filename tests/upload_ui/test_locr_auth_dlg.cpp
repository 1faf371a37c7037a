/*
 * Tests the dialog that asks for a Locr account, checks it with the server and stores it. A test
 * scripts two replies, one for the signature and one for the account check, types into the fields
 * and clicks OK without running the dialog modally, so the whole check is over when click()
 * returns. What happened is then read from the recorded messages, the dialog's result, the
 * requests the server took and the stored account list. The secret store is a fake installed for
 * the length of a test, which lets the tests look for passwords that leaked into the settings
 * file.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>
#include <cstdlib>

#include "app/localized_strings.h"
#include "app/options_accounts.h"
#include "app/program_resources.h"
#include "base/x_message_box_params.h"
#include "tests/app/fake_secret_store.h"
#include "tests/app_ui/scripted_prompts.h"
#include "tests/support/qt_app.h"
#include "tests/support/run_tool.h"
#include "tests/upload/locr_fake.h"
#include "tests/upload/upload_test_server.h"
#include "upload/locr_settings.h"
#include "upload/ui/locr_auth_dlg.h"

namespace {

using testsupport::FakeHttpServer;
using testsupport::HttpReply;
using testsupport::U;

class LocrAuthDlgTest : public UploadHttpTest {
  protected:
    // Needs GTS_SOURCE_DIR in the environment, as getenv() returns null without it. The string
    // tables are loaded after the resource folder is set, because the tests compare the dialog's
    // texts literally.
    void SetUp() override {
        UploadHttpTest::SetUp();
        testsupport::QtApp();
        SetProgramResourceFolder(std::string(std::getenv("GTS_SOURCE_DIR")) + "/resources/");
        ReloadStringTables();
        platform::SetSecretStore(&secrets_);
    }
    void TearDown() override {
        // Unhooked while secrets_ still exists; the member is destroyed after TearDown().
        platform::SetSecretStore(nullptr);
        UploadHttpTest::TearDown();
    }
    // A Locr whose signature script and account check answer as given.
    std::unique_ptr<FakeHttpServer> Serve(std::string signature, std::string account) {
        // The replies are set before the server starts, and the API address after it, since the
        // address is asked of the running server. The caller owns the server and must keep it for
        // as long as the dialog may send requests.
        fake_.signature = std::move(signature);
        fake_.account = std::move(account);
        auto server = std::make_unique<FakeHttpServer>(fake_.Replier(), Https());
        Opt_SetLocrApiAddress(U(server->Address()));
        return server;
    }
    static void Type(CLocrAuthDlg& dialog, const QString& name, const QString& password) {
        dialog.NameEdit()->setText(name);
        dialog.PasswordEdit()->setText(password);
    }
    // The settings file as sqlite3 dumps it.
    std::string SettingsDump() {
        std::string out;
        // Needs the sqlite3 command-line tool on the machine; a non-zero exit code fails the test.
        EXPECT_EQ(testsupport::RunTool({"sqlite3", tmp_.File("settings.db"), ".dump"}, &out), 0);
        return out;
    }

    FakeSecretStore secrets_;
    ScriptedPrompts prompts_;
    LocrFake fake_;
};

TEST_F(LocrAuthDlgTest, ShowsItsTexts) {
    CLocrAuthDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), "Please input Locr account name and password");
    QStringList labels;
    for (QLabel* label : dialog.findChildren<QLabel*>()) labels << label->text();
    // Compares the complete list in child order, so an added, missing or reordered label fails
    // here.
    EXPECT_EQ(labels, QStringList({"Name", "Password"}));
    EXPECT_EQ(dialog.PasswordEdit()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dialog.OkButton()->text(), "OK");
    EXPECT_EQ(dialog.CancelButton()->text(), "Cancel");
    dialog.CancelButton()->click();
    EXPECT_EQ(dialog.result(), CLocrAuthDlg::kIdCancel);
}

TEST_F(LocrAuthDlgTest, AnEmptyFieldSendsNothing) {
    auto server = Serve(HttpReply("200 OK", "sig"), LocrStatus("ok"));
    // One pass for each field left empty while the other is filled.
    for (const auto& [name, password] : {std::pair{"", "secret"}, std::pair{"ann", ""}}) {
        SCOPED_TRACE(name);
        prompts_.messages.clear();
        CLocrAuthDlg dialog;
        Type(dialog, name, password);
        dialog.OkButton()->click();
        ASSERT_EQ(prompts_.messages.size(), 1u);
        EXPECT_EQ(prompts_.messages[0], "Account name or password can not be empty.");
        EXPECT_EQ(prompts_.styles[0], kXmbOk);
        // Zero is what a QDialog holds before it is finished, so OK has not closed it.
        EXPECT_EQ(dialog.result(), 0);
    }
    EXPECT_TRUE(server->Requests().empty());
}

// A failed check says why, keeps the dialog open with what was typed and stores nothing.
TEST_F(LocrAuthDlgTest, AFailedCheckKeepsTheTypedTexts) {
    // Each case breaks one step and leaves the other reply good. With an empty signature the
    // account check would have said "ok", so the "ERROR" can only come from the signature. A reply
    // that is not XML and no reply at all give the same message.
    const struct {
        const char* name;
        std::string signature, account;
        QString message;
    } cases[] = {
        {"refused", HttpReply("200 OK", "sig"), LocrStatus("fail"), "Invalid Account"},
        {"empty signature", HttpReply("200 OK", ""), LocrStatus("ok"), "ERROR"},
        {"not XML", HttpReply("200 OK", "sig"), HttpReply("200 OK", "ok"), "SERVER NO RESPONSE"},
        {"no reply", HttpReply("200 OK", "sig"), "", "SERVER NO RESPONSE"},
    };
    const QString password = QString(2000, QChar('q'));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompts_.messages.clear();
        prompts_.styles.clear();
        auto server = Serve(c.signature, c.account);
        CLocrAuthDlg dialog;
        Type(dialog, "ann", password);
        dialog.OkButton()->click();
        ASSERT_EQ(prompts_.messages.size(), 1u);
        EXPECT_EQ(prompts_.messages[0], c.message);
        EXPECT_EQ(prompts_.styles[0], kXmbOk | kXmbIconHand);
        EXPECT_EQ(dialog.result(), 0);
        EXPECT_EQ(dialog.NameEdit()->text(), "ann");
        EXPECT_EQ(dialog.PasswordEdit()->text(), password);
        std::u16string active;
        // No account was stored beforehand, so an empty list shows that the refused one was not
        // added.
        EXPECT_TRUE(Opt_GetLocrAccounts(active).empty());
        // The typed password must not appear as plain text in a request, even when the check
        // fails.
        for (const std::string& request : server->Requests())
            EXPECT_EQ(request.find(password.toStdString()), std::string::npos);
    }
}

TEST_F(LocrAuthDlgTest, AnAcceptedAccountIsStoredWithoutItsPasswordInTheSettingsFile) {
    // An account that exists already, to show that the new one is appended behind it and becomes
    // the active one.
    Opt_SetLocrAccounts({{u"bob", u"pw-bob"}}, u"bob");
    auto server = Serve(HttpReply("200 OK", "sig"), LocrStatus("ok"));
    CLocrAuthDlg dialog;
    Type(dialog, "J\u00fcrgen", "p\u00e4sswort-9");
    dialog.OkButton()->click();
    EXPECT_TRUE(prompts_.messages.empty());
    EXPECT_EQ(dialog.result(), CLocrAuthDlg::kIdOk);
    // One request for the signature and one for the account check.
    EXPECT_EQ(server->Paths().size(), 2u);
    std::u16string active;
    const CLocrAuthList accounts = Opt_GetLocrAccounts(active);
    ASSERT_EQ(accounts.size(), 2u);
    EXPECT_EQ(accounts[1].username, u"J\u00fcrgen");
    EXPECT_EQ(accounts[1].password, u"p\u00e4sswort-9");
    EXPECT_EQ(active, u"J\u00fcrgen");
    const std::string dump = SettingsDump();
    // Shows that the dump does contain the account records, without which the searches below would
    // find nothing for the wrong reason.
    EXPECT_NE(dump.find("LocrAccount_username"), std::string::npos);
    for (const char16_t* secret : {u"p\u00e4sswort-9", u"pw-bob"}) {
        const std::u16string text(secret);
        EXPECT_EQ(dump.find(testsupport::N(text)), std::string::npos);
        // Nor as UTF-16 in a value of bytes.
        std::string hex;
        for (char16_t unit : text) {
            char pair[5];
            snprintf(pair, sizeof pair, "%02X%02X", unit & 0xFF, unit >> 8);
            hex += pair;
        }
        EXPECT_EQ(dump.find(hex), std::string::npos);
    }
}

// A name stored already keeps its place and gets the new password: one name, one password.
TEST_F(LocrAuthDlgTest, AddingAStoredNameReplacesItsRecord) {
    Opt_SetLocrAccounts({{u"ann", u"old"}, {u"bob", u"pw-bob"}}, u"bob");
    auto server = Serve(HttpReply("200 OK", "sig"), LocrStatus("ok"));
    CLocrAuthDlg dialog;
    Type(dialog, "ann", "new");
    dialog.OkButton()->click();
    std::u16string active;
    const CLocrAuthList accounts = Opt_GetLocrAccounts(active);
    // Still two records: "ann" stays in first place with the new password, and only the active
    // name moves, from "bob" to "ann".
    ASSERT_EQ(accounts.size(), 2u);
    EXPECT_EQ(accounts[0].username, u"ann");
    EXPECT_EQ(accounts[0].password, u"new");
    EXPECT_EQ(accounts[1].username, u"bob");
    EXPECT_EQ(active, u"ann");
}

}  // namespace
