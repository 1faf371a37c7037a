// The manager of the trips shared on Facebook: its login in a real browser page against fake
// login pages, its page file, and the deletion its page asks for, against a fake Facebook and
// fake maker's services on 127.0.0.1.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QUrl>
#include <filesystem>
#include <memory>
#include <string>

#include "app/ui/tab_page_wnds.h"
#include "base/x_message_box_params.h"
#include "tests/support/qt_app.h"
#include "tests/upload/jognote_test_server.h"
#include "tests/upload_web/fake_facebook.h"
#include "upload/ui/manage_facebook_prj_dlg.h"

namespace {

using fbtest::FacebookWebTest;
using fbtest::FakeFacebook;
using fbtest::kWaitMs;
using jognotetest::FieldsOf;
using jognotetest::ValueOf;
using testsupport::HttpReply;

// Fixture whose tests open the dialog, bring its web view past the login, then look at three
// results: the page file named by PagePath, the prompts shown, and the requests the fake server
// recorded. The login either runs in the browser, when a test only calls Open and waits, or is fed
// in directly with LogIn. Open must come first, since LogIn, Page, PageNumber and Command use the
// dialog unchecked.
class ManageFacebookPrjTest : public FacebookWebTest {
  protected:
    void SetUp() override {
        FacebookWebTest::SetUp();
        // The usual user id. A test that needs another reply sets it again before Open, because
        // opening starts the login.
        fake.Set("/graph/me?", FakeFacebook::Json(R"({"id":"U7"})"));
    }
    void TearDown() override {
        // The dialog goes before the base class takes down its part. Left to the fixture's
        // destructor, it would outlive that.
        dialog.reset();
        FacebookWebTest::TearDown();
    }
    CManageFacebookPrjDlg& Open() {
        // On a second call the new dialog is built before the assignment destroys the old one. A
        // reference returned by an earlier Open is then dead.
        dialog = std::make_unique<CManageFacebookPrjDlg>();
        dialog->show();
        dialog->OnInitDialog();
        return *dialog;
    }
    // Logs in as the login's answer does, without waiting for the browser.
    void LogIn(const std::string& answer) {
        // The answer is handled within this call, so callers read PagePath right after it without
        // serving events.
        dialog->Web().OnNavigateComplete(QString::fromStdString(answer));
    }
    // The number of the page file shown last.
    int PageNumber() {
        const std::u16string& path = dialog->Web().PagePath();
        const size_t at = path.rfind(u"TempFile");
        // "TempFile" has 8 characters, so at + 8 is the digit behind it: "TempFile3" gives 3. One
        // digit is enough, as the numbers stay below 5. A path without the name, such as the empty
        // one before the login, gives -1.
        return at == std::u16string::npos ? -1 : path[at + 8] - u'0';
    }
    std::string Page() { return testsupport::ReadBytes(testsupport::N(dialog->Web().PagePath())); }
    bool Command(const std::string& text, bool* cancel) {
        return dialog->Web().OnPageCommand(QString::fromStdString(text), cancel);
    }
    // The token stands in the address's fragment, with a second parameter behind it that must not
    // become part of the token.
    std::string Token() { return successPage + "#access_token=T0K3N&expires_in=5"; }

    std::unique_ptr<CManageFacebookPrjDlg> dialog;
};

TEST_F(ManageFacebookPrjTest, TheLoginInTheBrowserShowsTheManagerPage) {
    Open();
    EXPECT_EQ(dialog->windowTitle(), "Manage Uploaded Projects");
    EXPECT_EQ(dialog->parentWidget(), nullptr);
    EXPECT_EQ(dialog->Tabs()->tabText(0), "Web");
    ASSERT_TRUE(testsupport::WaitFor([&] { return !dialog->Web().PagePath().empty(); }, kWaitMs));
    // The token is cut at the next "&".
    EXPECT_NE(RequestTo("/graph/me").find("GET /graph/me?access_token=T0K3N HTTP"),
              std::string::npos);
    EXPECT_NE(RequestTo("/graph/oauth/authorize").find("client_id=456&redirect_uri="),
              std::string::npos);
    EXPECT_EQ(dialog->Web().UserId(), u"U7");
    EXPECT_TRUE(prompts.messages.empty());

    const std::string maker = server->Address() + "/maker";
    const std::string ext = maker + "/webApp/extJS/ext-3.2.1";
    const std::string web = maker + "/webApp/sorvel/V3.0";
    const std::string page = Page();
    const std::string expected =
        "\xEF\xBB\xBF"
        "<!DOCTYPE html PUBLIC '-//W3C//DTD XHTML 1.0 Strict//EN' "
        "'http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd'>\r\n"
        "<html xmlns='http://www.w3.org/1999/xhtml' xmlns:fb='http://www.facebook.com/2008/fbml'>"
        "\r\n<head>\r\n"
        "<link rel='stylesheet' type='text/css' href='" +
        ext +
        "/resources/css/ext-all.css' />\r\n"
        "<link rel='stylesheet' type='text/css' href='" +
        web +
        "/js/facebook/manageFacebookPrjUI.css' />\r\n"
        "<script type='text/javascript' src='" +
        ext +
        "/adapter/ext/ext-base.js'></script>\r\n"
        "<script type='text/javascript' src='" +
        ext +
        "/ext-all.js'></script>\r\n"
        "<script type='text/javascript' src='" +
        ext +
        "/examples/ux/DataView-more.js'></script>\r\n"
        "<script type='text/javascript' src='" +
        web +
        "/js/facebook/historyView.js'></script>\r\n"
        "<script type='text/javascript' src='" +
        web +
        "/js/facebook/manageFacebookPrjUI.js'></script>\r\n"
        "<script type='text/javascript'>\r\n//<![CDATA[\r\n"
        "var gvoProdPath = '";
    ASSERT_EQ(page.substr(0, expected.size()), expected);
    // The value of gvoProdPath is not compared. The search starts behind the part already checked
    // and picks up at the quote that closes this value.
    const std::string rest = page.substr(page.find("'; \r\n", expected.size()));
    EXPECT_EQ(rest,
              "'; \r\nvar gvoExtJSPath = '" + ext + "';\r\n" + "var gWebServerPath = '" + maker +
                  "';var gUserID = 'U7';\r\nvar strCapDelete = 'Delete';\r\n"
                  "gBrowserEngine = 'IE'; \r\n//]]>\r\n</script>\r\n</head>\r\n<body>\r\n"
                  "<script type='text/javascript'>document.oncontextmenu=showContextMenu;"
                  "</script>\r\n<div style='visibility: hidden; width: 0px; height: 0px'>"
                  "<form id='appCmdForm' name='appCmdForm' method='POST' enctype='text/plain' "
                  "action='' accept-charset='UTF-8'><div id='appData'></div></form></div>\r\n"
                  "</body>\r\n</html>\r\n");
    // The page gets the user id but never the access token.
    EXPECT_EQ(page.find("T0K3N"), std::string::npos);
}

// The numbers go round from 0 to 4 and carry on from one dialog to the next. If the first is 2,
// the openings after it give 3, 4, 0, 1 and 2, and the page written after the deletion gets (2 +
// 6) % 5 = 3.
TEST_F(ManageFacebookPrjTest, SixOpeningsUseFiveNamesAndADeletionTheNext) {
    Open();
    LogIn(Token());
    // The start is read, not taken as 0, because the tests that ran before in this process may
    // have moved the number on.
    const int first = PageNumber();
    ASSERT_GE(first, 0);
    for (int i = 1; i < 6; ++i) {
        Open();
        LogIn(Token());
        EXPECT_EQ(PageNumber(), (first + i) % 5) << i;
    }
    // The answer has to be queued before the command, which asks its question and finishes within
    // the call.
    prompts.answers.push_back(kXmbIdYes);
    bool cancel = false;
    EXPECT_TRUE(Command(R"(cmd:userDeletePrj:{"prjID":"12:34"})", &cancel));
    EXPECT_EQ(PageNumber(), (first + 6) % 5);
    EXPECT_TRUE(std::filesystem::exists(testsupport::N(dialog->Web().PagePath())));
}

TEST_F(ManageFacebookPrjTest, AUserIdCannotEndThePagesScript) {
    fake.Set("/graph/me?", FakeFacebook::Json(R"({"id":"U</script>'7"})"));
    Open();
    LogIn(Token());
    // The "<" is written as \x3C, so the HTML parser sees no closing script tag, and the quote as
    // \', so the string does not end early. JavaScript reads both back as the original id.
    EXPECT_NE(Page().find(R"(var gUserID = 'U\x3C/script>\'7';)"), std::string::npos) << Page();
}

TEST_F(ManageFacebookPrjTest, ADeletionAsksFirstAndSaysWhenItFailed) {
    Open();
    LogIn(Token());
    const std::u16string shown = dialog->Web().PagePath();
    bool cancel = false;

    // No: nothing is sent.
    prompts.answers.push_back(kXmbIdNo);
    EXPECT_TRUE(Command(R"(cmd:userDeletePrj:{"prjID":"12:34"})", &cancel));
    // cancel is set although the answer was No: it depends on the text being a command, not on
    // what the user chose.
    EXPECT_TRUE(cancel);
    EXPECT_EQ(Messages(), QStringList{"Are you sure you want to delete this trip?"});
    EXPECT_EQ(prompts.styles.back(), uint32_t(kXmbYesNo | kXmbIconQuestion));
    EXPECT_TRUE(RequestTo("deleteProject.php").empty());
    EXPECT_EQ(dialog->Web().PagePath(), shown);

    // Yes: the trip goes, with the whole id, and a fresh page is shown.
    prompts.answers.push_back(kXmbIdYes);
    EXPECT_TRUE(Command(R"(cmd:userDeletePrj:{"prjID":"12:34"})", &cancel));
    const auto fields = FieldsOf(RequestTo("deleteProject.php"));
    // The id holds a colon, the same character that separates the parts of the command, so the
    // text must not be split at every colon.
    EXPECT_EQ(ValueOf(fields, "projectID"), "12:34");
    EXPECT_EQ(ValueOf(fields, "userID"), "U7");
    EXPECT_NE(dialog->Web().PagePath(), shown);

    // An id with quotes goes as it is; a number is taken as its text.
    prompts.answers.push_back(kXmbIdYes);
    EXPECT_TRUE(Command(R"(cmd:userDeletePrj:{"prjID":"a'b\"c"})", &cancel));
    // Requests stay recorded for the whole test, so index 1 is the second deletion sent and index
    // 2 below the third.
    EXPECT_EQ(ValueOf(FieldsOf(RequestTo("deleteProject.php", 1)), "projectID"), "a'b\"c");
    prompts.answers.push_back(kXmbIdYes);
    EXPECT_TRUE(Command(R"(cmd:userDeletePrj:{"prjID":77})", &cancel));
    EXPECT_EQ(ValueOf(FieldsOf(RequestTo("deleteProject.php", 2)), "projectID"), "77");

    // No id: said, nothing asked or sent.
    prompts.messages.clear();
    // An empty, a missing and a null id are treated alike. The command still counts as taken,
    // hence the true result, and no answer is queued because no question may come.
    EXPECT_TRUE(Command(R"(cmd:userDeletePrj:{"prjID":""})", &cancel));
    EXPECT_TRUE(Command(R"(cmd:userDeletePrj:{})", &cancel));
    EXPECT_TRUE(Command(R"(cmd:userDeletePrj:{"prjID":null})", &cancel));
    EXPECT_EQ(Messages(),
              (QStringList{"Empty project ID!", "Empty project ID!", "Empty project ID!"}));

    // A failed transfer: said, and the page stays.
    fake.Set("/maker/facebookApp/api_v3/deleteProject.php", FakeFacebook::kDrop);
    const std::u16string before = dialog->Web().PagePath();
    prompts.messages.clear();
    prompts.answers.push_back(kXmbIdYes);
    EXPECT_TRUE(Command(R"(cmd:userDeletePrj:{"prjID":"9"})", &cancel));
    EXPECT_EQ(Messages(), (QStringList{"Are you sure you want to delete this trip?",
                                       "Failed to delete project!"}));
    EXPECT_EQ(dialog->Web().PagePath(), before);
}

TEST_F(ManageFacebookPrjTest, OnlyTheTwoCommandsOfTheTableAreTaken) {
    Open();
    LogIn(Token());
    // Counted after the login, so that the comparison at the end covers the commands alone.
    const size_t requests = server->Requests().size();
    bool cancel = false;
    EXPECT_FALSE(Command(R"(CMD:userDeletePrj:{"prjID":"1"})", &cancel));
    // With "CMD:" the text is not seen as a command at all, so cancel stays false. The next text
    // has the right prefix and only an unknown name: it is refused too, but cancel is set.
    EXPECT_FALSE(cancel);
    EXPECT_FALSE(Command(R"(cmd:UserDeletePrj:{"prjID":"1"})", &cancel));
    EXPECT_TRUE(cancel);
    EXPECT_FALSE(Command("cmd:deleteEverything:{}", &cancel));
    // This command is taken but neither prompts nor sends anything, as the last two checks show.
    EXPECT_TRUE(Command("cmd:onInitWeb:{}", &cancel));
    // An id of a megabyte is no command.
    EXPECT_FALSE(
        Command("cmd:userDeletePrj:{\"prjID\":\"" + std::string(1 << 20, '7') + "\"}", &cancel));
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(server->Requests().size(), requests);
}

TEST_F(ManageFacebookPrjTest, AUserIdThatCannotBeReadIsToldOnceAndTheLoginStops) {
    struct Case {
        const char* what;
        std::string reply;
        QStringList messages;
    };
    // Only the error status has its body shown as the message; the others give the fixed text. The
    // megabyte reply is well-formed JSON with status 200, so its size is what makes it fail.
    const Case cases[] = {
        {"no answer", FakeFacebook::kDrop, {"Failed to read your Facebook user id!"}},
        {"a page", HttpReply("500 Error", "<html>down</html>"), {"<html>down</html>"}},
        {"a megabyte",
         HttpReply("200 OK", "{\"id\":\"" + std::string(1 << 20, '1') + "\"}"),
         {"Failed to read your Facebook user id!"}},
        {"no id",
         HttpReply("200 OK", "{\"name\":\"x\"}"),
         {"Failed to read your Facebook user id!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake.Set("/graph/me?", c.reply);
        prompts.messages.clear();
        Open();
        ASSERT_TRUE(testsupport::WaitFor([&] { return !RequestTo("/graph/me").empty(); }, kWaitMs));
        // The request has only arrived at this point. The extra second lets the message come, and
        // also a second one, which the exact comparison below would catch.
        testsupport::ServeEvents(1000);
        EXPECT_EQ(Messages(), c.messages);
        EXPECT_TRUE(dialog->Web().PagePath().empty());
        dialog.reset();
        // The next opening logs in anew.
        const auto requests = server->Requests();
        int logins = 0;
        for (const std::string& r : requests)
            logins += r.find("/graph/oauth/authorize") != std::string::npos;
        EXPECT_EQ(logins, 1);
        // Each round expects exactly one login and waits for a first /graph/me request, so
        // requests of the round before must not be carried over.
        Point(fake);
    }
}

TEST_F(ManageFacebookPrjTest, ALoginWithoutATokenAndAPageElsewhereDoNothing) {
    // The refusal comes back to the success address with a query and no token.
    fake.SetLoginAnswer(successPage + "?error_reason=user_denied");
    fake.Set("/evil", HttpReply("200 OK",
                                "<html><body><script>if (window.jsCmd) jsCmd.Call("
                                "'cmd:userDeletePrj:{\"prjID\":\"1\"}');</script></body></html>"));
    Open();
    ASSERT_TRUE(WaitForPath("/connect/"));
    testsupport::ServeEvents(1000);
    EXPECT_TRUE(Endpoints().empty());
    EXPECT_TRUE(prompts.messages.empty());

    // A page of another origin cannot ask for a deletion.
    LogIn(Token());
    // The user must be logged in and the manager page shown first; otherwise a missing user id
    // could be what stops the deletion.
    ASSERT_FALSE(dialog->Web().PagePath().empty());
    dialog->Web().Navigate(QString::fromStdString(server->Address() + "/evil"));
    ASSERT_TRUE(WaitForPath("/evil"));
    // WaitForPath shows only that the page was requested. Its script needs time to run before the
    // absence of a question and of a request means anything.
    testsupport::ServeEvents(1500);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_TRUE(RequestTo("deleteProject.php").empty());
}

}  // namespace
