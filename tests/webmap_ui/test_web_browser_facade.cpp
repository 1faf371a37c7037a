/*
 * Drives an ulvoWebBrowser through a small subclass, Owner, with real pages in both engine kinds.
 * A page's script calls jsCmd.Call, the text reaches Owner's OnPageCommand, and the command table
 * runs a handler that appends to seen; finished navigations are appended to completed. Pages load
 * and call back asynchronously, so the tests serve events with WaitFor until those lists fill and
 * only then compare them. The cases cover creation, page files with awkward names, dropped
 * commands and pages that cannot be written.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QUrl>
#include <QWebEnginePage>
#include <QWidget>
#include <memory>

#include "base/json_value.h"
#include "tests/support/qt_app.h"
#include "tests/support/test_files.h"
#include "tests/webmap_ui/browser_test_util.h"
#include "webmap/page_command_table.h"
#include "webmap/ui/web_browser.h"
#include "webmap/ui/web_browser_facade.h"

namespace {

using browsertest::kWaitMs;
using testsupport::WaitFor;

// An owner as the upload pages are: a table of commands with JSON tails.
class Owner : public ulvoWebBrowser {
  public:
    Owner() {
        // The handler records the parsed tail written back as text, not the raw command, so a test
        // sees what the JSON reader made of it.
        m_table.AddJson(u"save", [this](const quvoJsonValue_C& v) {
            seen << QString::fromStdU16String(v.ToString(u"", true)).trimmed();
            return true;
        });
        m_table.AddJson(u"end", [this](const quvoJsonValue_C&) {
            seen << QStringLiteral("end");
            return true;
        });
    }

    bool OnPageCommand(const QString& text, bool* cancel) override {
        return m_table.Dispatch(reinterpret_cast<const char16_t*>(text.utf16()),
                                static_cast<int>(text.size()), cancel);
    }
    bool ReloadPage() override {
        seen << QStringLiteral("reload");
        return true;
    }
    void OnNavigateComplete(const QString& url) override { completed << url; }

    // Entries stand in order of arrival, so comparing the whole list also proves that nothing else
    // came in.
    QStringList seen;
    QStringList completed;

  private:
    PageCommandTable m_table;
};

class WebBrowserFacade : public ::testing::Test {
  protected:
    void SetUp() override {
        window.resize(400, 300);
        window.show();
    }

    std::u16string Path(const std::string& name) {
        return QString::fromStdString(folder.File(name)).toStdU16String();
    }

    // First, so that the application exists before the widgets.
    QApplication* app = testsupport::QtApp();
    // Declared before the window and so destroyed after it, since members go in reverse order.
    testsupport::TempFolder folder;
    QWidget window;
};

TEST_F(WebBrowserFacade, BothEngineKindsOpenTheBrowser) {
    for (int kind : {0, 1}) {
        Owner owner;
        QWidget* control = owner.Create(kind, &window);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->parentWidget(), &window);
        EXPECT_EQ(owner.GetControl(), control);
        EXPECT_EQ(owner.GetEngineKind(), kind);
    }
    // Kind 2 is no engine kind: Create returns null and the owner stays without a control.
    Owner none;
    EXPECT_EQ(none.Create(2, &window), nullptr);
    EXPECT_EQ(none.GetControl(), nullptr);
    // Without a browser, navigations, pages and calls go nowhere.
    none.Navigate(QStringLiteral("about:blank"));
    none.CallScript(QStringLiteral("f"), {});
}

TEST_F(WebBrowserFacade, ShowsItsPageAtARealFileAddress) {
    for (int kind : {0, 1}) {
        Owner owner;
        owner.Create(kind, &window);
        // The space, "#" and "%" each have a meaning in an address, so they must be encoded for
        // the file to be found; a bare "#" would begin a fragment. The kind gives each round its
        // own file, such as "my page #0 100%.htm".
        const std::u16string path = Path("my page #" + std::to_string(kind) + " 100%.htm");
        ASSERT_TRUE(
            owner.ShowHtml(u"<html><body><p id='p'>\u00e9t\u00e9</p><script>"
                           u"jsCmd.Call('cmd:save:{\"x\":\"a:b\"}');</script></body></html>",
                           path.c_str()));
        // Both kinds report the completed navigation.
        ASSERT_TRUE(WaitFor([&] { return !owner.completed.isEmpty(); }, kWaitMs)) << kind;
        EXPECT_EQ(QUrl(owner.completed.at(0)).toLocalFile(), QString::fromStdU16String(path));
        ASSERT_TRUE(WaitFor([&] { return !owner.seen.isEmpty(); }, kWaitMs)) << kind;
        // The colon inside the value must not end the command's tail. The expected text is the
        // writer's spaced form of the object, trimmed.
        EXPECT_EQ(owner.seen, QStringList{R"({ "x" : "a:b" })"});
        EXPECT_EQ(browsertest::Eval(*owner.GetControl(), "document.getElementById('p').textContent")
                      .toString(),
                  QString::fromUtf16(u"\u00e9t\u00e9"));
    }
}

TEST_F(WebBrowserFacade, OversizedCutAndBrokenCommandsAreDropped) {
    Owner owner;
    owner.Create(0, &window);
    const std::u16string path = Path("drops.htm");
    ASSERT_TRUE(
        owner.ShowHtml(u"<html><body><script>"
                       u"jsCmd.Call('cmd:save:\"' + 'x'.repeat(1024 * 1024) + '\"');"
                       u"jsCmd.Call('cmd:save:[' + '\"a:b\",'.repeat(5000) + '1]');"
                       u"jsCmd.Call('cmd:save:{\"a\":');"
                       u"jsCmd.Call('CMD:ReloadPage');"
                       u"jsCmd.Call('cmd:end');"
                       u"</script></body></html>",
                       path.c_str()));
    // The page sends "end" last, so once it is seen the three saves before it have had their turn,
    // and their absence means they were dropped.
    ASSERT_TRUE(WaitFor([&] { return owner.seen.contains("end"); }, kWaitMs));
    EXPECT_EQ(owner.seen, (QStringList{"reload", "end"}));
}

TEST_F(WebBrowserFacade, APageThatCannotBeWrittenIsReported) {
    Owner owner;
    owner.Create(1, &window);
    struct Case {
        const char16_t* text;
        std::u16string path;
    };
    const Case cases[] = {
        {u"", Path("empty.htm")},
        {u"<html></html>", Path("no such folder/page.htm")},
    };
    for (const Case& c : cases) {
        QString message;
        // The answer has to be prepared first, because the box appears while ShowHtml is still
        // running.
        testsupport::AnswerNextBox(1, &message);
        EXPECT_FALSE(owner.ShowHtml(c.text, c.path.c_str()));
        EXPECT_EQ(message,
                  "Failed to write out the html file: " + QString::fromStdU16String(c.path));
    }
    // A navigation started in spite of the failure would finish later, so events are served for a
    // while before completed is checked.
    testsupport::ServeEvents(200);
    EXPECT_TRUE(owner.completed.isEmpty());
    EXPECT_EQ(owner.GetControl()->GetDocument()->url(), QUrl());
}

}  // namespace
