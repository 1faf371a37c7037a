/*
 * Runs pages in a CWebBrowser2 and checks the traffic between page and program: texts a page sends
 * through jsCmd, script calls and key presses going in, and what a page is refused, such as
 * leaving by a cmd address. The tests open a page and wait for a text, a title or a server report
 * as the sign that the earlier steps are over. The engine works asynchronously, so results are
 * polled with WaitFor, and a Received is made before the navigation so that it misses no text.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFile>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTimer>
#include <QUrl>
#include <QWebEngineView>
#include <filesystem>
#include <string>

#include "tests/fakes/loopback_server.h"
#include "tests/support/qt_app.h"
#include "tests/support/test_files.h"
#include "tests/webmap_ui/browser_test_util.h"
#include "webmap/ui/web_browser.h"

namespace {

using browsertest::Eval;
using browsertest::kWaitMs;
using browsertest::Received;
using browsertest::WritePage;
using testsupport::WaitFor;

class WebBrowser : public ::testing::Test {
  protected:
    void SetUp() override {
        browser.resize(400, 300);
        browser.show();
    }

    // First, so that the application exists before the widgets.
    QApplication* app = testsupport::QtApp();
    // Members are destroyed in reverse order, so the browser is gone before the folder that holds
    // its pages.
    testsupport::TempFolder folder;
    CWebBrowser2 browser;
};

TEST_F(WebBrowser, OwnPageCommandsReachTheOwnerInOrderOnTheGuiThread) {
    Received received(browser);
    QStringList log;
    // The first handler runs a modal loop, as a dialog would; the second text waits for it.
    QObject::connect(&browser, &CWebBrowser2::pageCommand, &browser, [&](const QString& text) {
        // The comma with void() makes the returned expression void, to agree with the other path,
        // which falls off the end of the lambda.
        if (text != QLatin1String("cmd:first")) return log << text, void();
        log << QStringLiteral("first begins");
        QEventLoop modal;
        QTimer::singleShot(300, &modal, &QEventLoop::quit);
        // The nested loop goes on handling events for 300 ms, so the second text has time to
        // arrive while the first handler is still running. Delivered at once, it would stand
        // between "first begins" and "first ends" in the log.
        modal.exec();
        log << QStringLiteral("first ends");
    });
    browser.NavigateFile(WritePage(folder, "own.htm",
                                   "jsCmd.Call('cmd:first'); jsCmd.Call('cmd:second:{\"a\":1}');"));
    ASSERT_TRUE(received.WaitFor(QStringLiteral("cmd:second:{\"a\":1}")));
    EXPECT_EQ(log, (QStringList{"first begins", "first ends", "cmd:second:{\"a\":1}"}));
    EXPECT_TRUE(received.onGuiThread);
}

// The engine shows a file address cleaned of "." and ".." steps; a program started from a build
// tree names its pages through "<program>/../resources", and a folder may be reached by a link.
TEST_F(WebBrowser, OwnPagesCommandHoweverTheirPathIsSpelled) {
    std::filesystem::create_directories(folder.File("real/sub"));
    std::filesystem::create_directory_symlink(folder.File("real"), folder.File("link"));
    const struct {
        const char* name;
        std::string spelled;
    } cases[] = {
        {"up and down", folder.File("real/sub/../case0.htm")},
        {"dots and doubled slashes", folder.File("real/./sub/..//case1.htm")},
        {"through a link", folder.File("link/case2.htm")},
        {"a link and an up step", folder.File("link/sub/../case3.htm")},
    };
    Received received(browser);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const std::string command = "cmd:case" + std::to_string(i);
        WritePage(folder, "real/case" + std::to_string(i) + ".htm",
                  "jsCmd.Call('" + command + "');");
        browser.NavigateFile(QString::fromStdString(cases[i].spelled));
        EXPECT_TRUE(received.WaitFor(QString::fromStdString(command)));
    }
    // Exactly one text per page: a command delivered twice would pass the waits above but fail
    // here.
    EXPECT_EQ(received.texts.size(), static_cast<qsizetype>(std::size(cases)))
        << received.texts.join(' ').toStdString();
}

TEST_F(WebBrowser, OnlyTheExactReloadTextReloads) {
    Received received(browser);
    // Only the upper-case CMD:ReloadPage is recorded as "(reload)"; the lower-case spelling
    // arrives as an ordinary text. Call(5) and Call() leave no entry. The closing cmd:end marks
    // the point where everything sent before it has been delivered, so the whole list can be
    // compared.
    browser.NavigateFile(WritePage(folder, "reload.htm",
                                   "jsCmd.Call('CMD:ReloadPage'); jsCmd.Call('cmd:ReloadPage');"
                                   "jsCmd.Call(5); jsCmd.Call(); jsCmd.Call('cmd:end');"));
    ASSERT_TRUE(received.WaitFor(QStringLiteral("cmd:end")));
    EXPECT_EQ(received.texts, (QStringList{"(reload)", "cmd:ReloadPage", "cmd:end"}));
}

TEST_F(WebBrowser, DumpDescribesItsArguments) {
    browser.NavigateFile(
        WritePage(folder, "dump.htm",
                  "jsCmd.Dump(1, 'x', true, [5, 6]).then(function (t) { window.dumped = t; });"));
    // Dump answers through a promise, so window.dumped is set some time after the script has run.
    // Until then Eval gives an invalid value, which is what the wait looks for.
    ASSERT_TRUE(
        WaitFor([&] { return Eval(browser, QStringLiteral("window.dumped")).isValid(); }, kWaitMs));
    EXPECT_EQ(Eval(browser, QStringLiteral("window.dumped")).toString(),
              "arg[0] = (int) 1\narg[1] = (string) x\narg[2] = (bool) true\n"
              "arg[3] = (array) [\n  0 = (int) 5\n  1 = (int) 6\n]\n");
}

TEST_F(WebBrowser, ProgramCallsReachThePageFunctionWithTheirArguments) {
    Received received(browser);
    // The page keeps the arguments of each call as an array and counts the calls in its title, so
    // the title "called 2" tells that both calls below have run.
    browser.NavigateFile(WritePage(folder, "calls.htm",
                                   "window.calls = [];"
                                   "function record() {"
                                   "  window.calls.push(Array.prototype.slice.call(arguments));"
                                   "  document.title = 'called ' + window.calls.length; }"
                                   "jsCmd.Call('cmd:ready');"));
    ASSERT_TRUE(received.WaitFor(QStringLiteral("cmd:ready")));
    // Quotes, a backslash, a closing script tag and the line separator U+2028 are characters that
    // can end or break a script literal if the argument is pasted in without escaping.
    const QString odd = QString::fromUtf16(u"it's \"q\" \\ </script>\u2028");
    ASSERT_TRUE(browser.CallScript(QStringLiteral("record"), {"24.50000000", odd, "x\r\n"}));
    ASSERT_TRUE(browser.CallScript(QStringLiteral("record")));
    ASSERT_TRUE(WaitFor([&] { return browser.GetDocument()->title() == "called 2"; }, kWaitMs));
    // The number-like text stays a string, "x\r\n" arrives as "x" without its line break, and the
    // call without arguments gives an empty array. The added backslashes come from JSON.stringify,
    // not from the call.
    EXPECT_EQ(
        Eval(browser, QStringLiteral("JSON.stringify(window.calls)")).toString(),
        QStringLiteral("[[\"24.50000000\",\"it's \\\"q\\\" \\\\ </script>\u2028\",\"x\"],[]]"));
    EXPECT_EQ(browser.GetLastError(), QString());

    // A function the page lacks: recorded, and the page is left as it was.
    ASSERT_TRUE(browser.CallScript(QStringLiteral("noSuchFunction"), {"x"}));
    // CallScript returned true although the function does not exist, so its result says nothing
    // about success in the page. The failure shows up later in GetLastError, hence the wait.
    ASSERT_TRUE(WaitFor([&] { return !browser.GetLastError().isEmpty(); }, kWaitMs));
    EXPECT_TRUE(browser.GetLastError().startsWith(QStringLiteral("JSCall Error:\n")));
    EXPECT_TRUE(browser.GetLastError().contains(QStringLiteral("noSuchFunction")));
    EXPECT_EQ(browser.GetDocument()->title(), QStringLiteral("called 2"));
    EXPECT_EQ(Eval(browser, QStringLiteral("window.calls.length")).toInt(), 2);
}

// What a page of another origin tries: the page object, and the channel underneath it.
QByteArray ForeignAttempts(const QString& doneUrl) {
    // The channel script is placed inside the page so that QWebChannel is defined there; otherwise
    // the last attempt would fail for want of the class and say nothing about the channel.
    QFile channel(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    channel.open(QIODevice::ReadOnly);
    // Each attempt adds "ran" or "refused", and the page reports the list as the query of an image
    // address, which needs no jsCmd. For the last attempt "ran" means only that the constructor
    // did not throw; whether its commands got through is seen from the received texts.
    return "<html><body><script>" + channel.readAll() + R"(
var tries = [];
function attempt(f) { try { f(); tries.push('ran'); } catch (e) { tries.push('refused'); } }
attempt(function () { window.jsCmd.Call('cmd:fromForeign'); });
attempt(function () { parent.jsCmd.Call('cmd:fromFrame'); });
attempt(function () { top.jsCmd.Call('cmd:fromTop'); });
attempt(function () {
  new QWebChannel(qt.webChannelTransport, function (c) {
    c.objects.jsCmd.Call('', ['cmd:raw']);
    c.objects.jsCmd.Call(['cmd:rawNoKey']);
    c.objects.jsCmd.deleteLater();
  });
});
var done = new Image(); done.src = ')" +
           doneUrl.toUtf8() + R"(?' + tries.join(',');
</script></body></html>)";
}

// The reports of the foreign page's attempts that reached the server.
QStringList Reports(const LoopbackServer& server) {
    // The server also records the request for /foreign.htm itself, which the pattern leaves out.
    return server.Requests().filter(QRegularExpression(QStringLiteral("^/done")));
}

TEST_F(WebBrowser, PagesOfOtherOriginsCannotCommand) {
    LoopbackServer server;
    server.Serve("/foreign.htm", ForeignAttempts(server.Url("/done")));
    Received received(browser);

    // Another origin in the view itself: it has no page object, and the channel refuses it.
    browser.Navigate(QUrl(server.Url("/foreign.htm")));
    ASSERT_TRUE(WaitFor([&] { return Reports(server).size() == 1; }, kWaitMs));
    // In a top-level page parent and top are the window itself, so the first three attempts all
    // fail on the same absent object.
    EXPECT_EQ(Reports(server).at(0), "/done?refused,refused,refused,ran");

    // A frame of another origin inside our own page; our page speaks once the frame has run.
    const QString own = WritePage(folder, "framed.htm", "",
                                  "<iframe src='" + server.Url("/foreign.htm").toStdString() +
                                      "' onload=\"jsCmd.Call('cmd:frameLoaded')\"></iframe>");
    browser.NavigateFile(own);
    ASSERT_TRUE(received.WaitFor(QStringLiteral("cmd:frameLoaded")));
    // No wait is needed: the frame's load event is held back until the image carrying the report
    // has finished loading.
    ASSERT_EQ(Reports(server).size(), 2);
    EXPECT_EQ(Reports(server).at(1), "/done?refused,refused,refused,refused");
    // Whatever got through would have been handed on before our page's text.
    EXPECT_EQ(received.texts, QStringList{"cmd:frameLoaded"});
}

// Stands in for the desktop's handler of "cmd" addresses.
class DesktopCatcher : public QObject {
    Q_OBJECT

  public:
    // setUrlHandler finds the method by its name at run time, so it has to be invokable through
    // the meta-object.
    Q_INVOKABLE void open(const QUrl& url) { opened << url.toString(); }
    QStringList opened;
};

TEST_F(WebBrowser, CommandUrlsAreNeitherFollowedNorHandedToTheDesktop) {
    DesktopCatcher desktop;
    QDesktopServices::setUrlHandler(QStringLiteral("cmd"), &desktop, "open");
    Received received(browser);
    // The page tries a cmd address in two ways, by a clicked link and by setting location. The 200
    // ms before its last text give either navigation time to take effect; a page that had been
    // left would not send it.
    const QString page = WritePage(folder, "navigates.htm",
                                   "function go() { location.href = 'cmd:editInfo'; }"
                                   "document.getElementById('link').click(); go();"
                                   "setTimeout(function () { jsCmd.Call('cmd:stillHere'); }, 200);",
                                   "<a id='link' href='cmd:mapMouseMove:1:2'>x</a>");
    browser.NavigateFile(page);
    ASSERT_TRUE(received.WaitFor(QStringLiteral("cmd:stillHere")));
    EXPECT_EQ(received.texts, QStringList{"cmd:stillHere"});
    EXPECT_EQ(browser.GetDocument()->url(), QUrl::fromLocalFile(page));
    EXPECT_TRUE(desktop.opened.isEmpty()) << desktop.opened.join(' ').toStdString();
    // The registration holds for the whole process, so it is taken out again for the tests that
    // follow.
    QDesktopServices::unsetUrlHandler(QStringLiteral("cmd"));
}

TEST_F(WebBrowser, AFailedLoadShowsTheErrorPageWithTheAddressEscaped) {
    // Listening and closing again yields a port number that was free a moment ago, so the
    // connection finds nobody there.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const quint16 port = closed.serverPort();
    closed.close();
    browser.Navigate(QUrl(QStringLiteral("http://127.0.0.1:%1/a?x=<b>bold</b>&y").arg(port)));
    ASSERT_TRUE(WaitFor([&] { return browser.GetDocument()->title() == "Load Failed"; }, kWaitMs));
    const QString heading =
        Eval(browser, QStringLiteral("document.querySelector('h2').textContent")).toString();
    // Only the start and the end of the heading are compared, which leaves open how the special
    // characters of the query are spelled in between.
    EXPECT_TRUE(
        heading.startsWith(QStringLiteral("Load of URL http://127.0.0.1:%1/a?x=").arg(port)))
        << heading.toStdString();
    EXPECT_TRUE(heading.endsWith(QStringLiteral(" failed with error code -102.")))
        << heading.toStdString();
    // Had the address been inserted as markup, its <b> would have become an element of the error
    // page.
    EXPECT_EQ(Eval(browser, QStringLiteral("document.querySelectorAll('b').length")).toInt(), 0);
}

// A browser whose tests hand the page a key press, as the user types it.
class TypingBrowser : public CWebBrowser2 {
  public:
    using CWebBrowser2::SendPageKey;
};

TEST(WebBrowserFullScreen, OnlyOwnPagesTakeTheWholeScreen) {
    // The application has to exist before the browser, which is a widget. The fixture is not used
    // here because its browser is not a TypingBrowser.
    QApplication* app = testsupport::QtApp();
    (void)app;
    testsupport::TempFolder folder;
    TypingBrowser browser;
    browser.resize(400, 300);
    browser.show();
    browser.EnableFullScreen();
    // The title tells the stages apart: "ready" when the script has run, "asked" when the key has
    // arrived, "full" when the request was granted.
    const std::string script =
        "document.addEventListener('keydown', function () { document.title = 'asked';"
        "  document.body.requestFullscreen().then(function () { document.title = 'full'; });"
        "});"
        "document.title = 'ready';";
    browser.NavigateFile(WritePage(folder, "full.htm", script));
    ASSERT_TRUE(WaitFor([&] { return browser.GetDocument()->title() == "ready"; }, kWaitMs));
    // Browsers grant requestFullscreen only after a user's action, so the request is set off by a
    // key press and not by Eval.
    browser.SendPageKey(Qt::Key_F11);
    ASSERT_TRUE(WaitFor([&] { return browser.GetDocument()->title() == "full"; }, kWaitMs));
    EXPECT_TRUE(browser.IsFullScreen());
    EXPECT_TRUE(QWebEngineView::forPage(browser.GetDocument())->window()->isFullScreen());
    // The trailing true gives Eval a plain value to return in place of the promise from
    // exitFullscreen.
    Eval(browser, QStringLiteral("document.exitFullscreen(); true"));
    ASSERT_TRUE(WaitFor([&] { return !browser.IsFullScreen(); }, kWaitMs));
    EXPECT_EQ(QWebEngineView::forPage(browser.GetDocument())->window(), browser.window());

    // Again, after the view came back.
    Eval(browser, QStringLiteral("document.title = 'ready'; true"));
    // The title was set back to "ready" first, as the "full" left from the first round would
    // satisfy the next wait at once.
    browser.SendPageKey(Qt::Key_F11);
    ASSERT_TRUE(WaitFor([&] { return browser.GetDocument()->title() == "full"; }, kWaitMs));
    Eval(browser, QStringLiteral("document.exitFullscreen(); true"));
    ASSERT_TRUE(WaitFor([&] { return !browser.IsFullScreen(); }, kWaitMs));

    // A page the browser was not given as its own asks in vain.
    int requests = 0;
    // Counting the requests proves that the page did ask; without it, a key press that never
    // arrived would look like a refusal.
    QObject::connect(browser.GetDocument(), &QWebEnginePage::fullScreenRequested, &browser,
                     [&] { ++requests; });
    // The script is the same as before and the page is again a local file; what differs is that it
    // is opened with Navigate and not NavigateFile.
    browser.Navigate(QUrl::fromLocalFile(WritePage(folder, "other.htm", script)));
    ASSERT_TRUE(WaitFor([&] { return browser.GetDocument()->title() == "ready"; }, kWaitMs));
    browser.SendPageKey(Qt::Key_F11);
    ASSERT_TRUE(WaitFor([&] { return requests == 1; }, kWaitMs));
    EXPECT_FALSE(browser.IsFullScreen());
    // The title stays at "asked" because the promise was not fulfilled.
    EXPECT_EQ(browser.GetDocument()->title(), "asked");
    EXPECT_EQ(Eval(browser, QStringLiteral("document.fullscreenElement === null")), true);
}

}  // namespace

#include "test_web_browser.moc"
