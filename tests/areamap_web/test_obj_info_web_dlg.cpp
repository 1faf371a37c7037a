// The info browser among the panels, with its real browser: Home goes to the address of the
// settings and is disabled without one, Backward and Forward follow the browser's history.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QUrl>
#include <QWebEnginePage>
#include <cstdlib>
#include <string>

#include "app/options_store.h"
#include "app/program_resources.h"
#include "panels/ui/obj_info_web_dlg.h"
#include "platform/utf16.h"
#include "tests/support/qt_app.h"
#include "tests/support/test_files.h"
#include "webmap/ui/html_edit_ctrl.h"

namespace {

// The file is closed, and so flushed, when it goes out of scope, which puts the whole page on disk
// before the browser is sent to it. ASSERT_TRUE needs a function returning void and ends only this
// helper, not the calling test.
void WritePage(const std::string& path, const char* body) {
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(body);
}

TEST(ObjInfoWebDlg, HomeFromTheSettingsAndTheHistoryOnTheToolBar) {
    testsupport::QtApp();
    // The texts of the tool bar come from the program's string tables.
    SetProgramResourceFolder(std::string(std::getenv("GTS_SOURCE_DIR")) + "/resources/");
    testsupport::TempFolder tmp;
    // Emptied before the dialog is built, because the first checks expect a blank page and a
    // disabled Home.
    Opt_SetInfoHomeUrl(u"");
    CObjInfoWebDlg dlg(nullptr);
    dlg.resize(400, 300);
    dlg.show();
    QWebEnginePage* page = dlg.Browser()->GetDocument();
    ASSERT_TRUE(testsupport::WaitFor([&] { return page->url() == QUrl("about:blank"); }, 30000));
    EXPECT_FALSE(dlg.HomeAction()->isEnabled());
    EXPECT_FALSE(dlg.BackwardAction()->isEnabled());
    EXPECT_FALSE(dlg.ForwardAction()->isEnabled());

    const std::string home = tmp.File("home.htm");
    const std::string next = tmp.File("next.htm");
    WritePage(home, "<html><body>home</body></html>");
    WritePage(next, "<html><body>next</body></html>");
    const QUrl homeUrl = QUrl::fromLocalFile(QString::fromStdString(home));
    const QUrl nextUrl = QUrl::fromLocalFile(QString::fromStdString(next));
    Opt_SetInfoHomeUrl(homeUrl.toString().toStdU16String());
    // Home is expected to follow the new address only once the dialog has been shown again.
    dlg.hide();
    dlg.show();
    EXPECT_TRUE(dlg.HomeAction()->isEnabled());
    dlg.HomeAction()->trigger();
    ASSERT_TRUE(testsupport::WaitFor([&] { return page->url() == homeUrl; }, 30000));
    // The blank page is now behind home in the history. The button is waited for apart from the
    // address, since it may change later.
    ASSERT_TRUE(testsupport::WaitFor([&] { return dlg.BackwardAction()->isEnabled(); }, 30000));

    // The history becomes blank, home, next, so Backward must stop at home and leave next ahead
    // for Forward.
    dlg.Browser()->Navigate(nextUrl);
    ASSERT_TRUE(testsupport::WaitFor([&] { return page->url() == nextUrl; }, 30000));
    dlg.BackwardAction()->trigger();
    ASSERT_TRUE(testsupport::WaitFor([&] { return page->url() == homeUrl; }, 30000));
    // Triggering a disabled action does nothing, so the button has to be enabled first.
    ASSERT_TRUE(testsupport::WaitFor([&] { return dlg.ForwardAction()->isEnabled(); }, 30000));
    dlg.ForwardAction()->trigger();
    EXPECT_TRUE(testsupport::WaitFor([&] { return page->url() == nextUrl; }, 30000));
    EXPECT_EQ(dlg.BackwardAction()->text(), QStringLiteral("Backward"));
    // Address and resource folder are program-wide settings, reset for the tests that follow in
    // the same process.
    Opt_SetInfoHomeUrl(u"");
    SetProgramResourceFolder("");
}

}  // namespace
