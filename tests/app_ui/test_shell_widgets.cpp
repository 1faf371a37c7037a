/*
 * Tests the widgets around the main window on live Qt objects: splash window, tab pages, status
 * bar and project error prompts. The shared fixture brings up the Qt application and points the
 * program at its resource folder before a test body builds its widgets. The tests then drive the
 * widgets through their public calls and read back state, grabbed pixels, focus events or the
 * texts caught by scripted prompts. Timing matters in two places: focus is checked once the window
 * is active, and the refused close is checked again after events have run.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStyleFactory>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/program_resources.h"
#include "app/ui/prj_mgr_error.h"
#include "app/ui/splash_window.h"
#include "app/ui/status_bar.h"
#include "app/ui/tab_page_wnds.h"
#include "tests/app_ui/scripted_prompts.h"
#include "tests/support/qt_app.h"
#include "tests/support/tab_title_room.h"

namespace {

class ShellWidgetsTest : public testing::Test {
  protected:
    void SetUp() override {
        // Qt needs its application object before a QWidget is constructed, so this comes first.
        testsupport::QtApp();
        // GTS_SOURCE_DIR must be set in the environment of the test run.
        SetProgramResourceFolder(std::string(std::getenv("GTS_SOURCE_DIR")) + "/resources");
    }
    // The folder is set through a free function and outlives the fixture object; gtest runs this
    // even after a failed ASSERT has left the test body.
    void TearDown() override { SetProgramResourceFolder(""); }
};

// A start-up that creates the splash and then fails part way.
bool FailingStartUp(QWidget* frame, QPointer<CInitSplashScreenWnd>* seen) {
    // The unique_ptr destroys the splash on return although frame is its parent; a deleted child
    // leaves its parent's list, so frame won't delete it again. The caller's QPointer turns null
    // at that moment.
    auto splash = std::make_unique<CInitSplashScreenWnd>(frame, 309);
    *seen = splash.get();
    splash->SetText(u"");
    return false;
}

TEST_F(ShellWidgetsTest, SplashCannotBeClosedAndIsGoneWhenStartUpEnds) {
    QWidget frame;
    frame.show();
    QPointer<CInitSplashScreenWnd> splash = new CInitSplashScreenWnd(&frame, 309);
    ASSERT_TRUE(splash->IsCreated());
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(splash->size(), QSize(480, 300));
    EXPECT_EQ(splash->Text(), "Initializing ...");

    // The status line draws over the picture; an empty one leaves only the picture.
    const QImage withText = splash->grab().toImage();
    splash->SetText(nullptr);
    EXPECT_EQ(splash->Text(), "");
    const QImage plain = splash->grab().toImage();
    EXPECT_NE(withText, plain);
    // QImage compares images of different formats as unequal, hence the conversion to the format
    // of the grab.
    EXPECT_EQ(
        plain,
        QImage(QString::fromStdString(BitmapResourcePath(309))).convertToFormat(plain.format()));

    // QWidget::close returns false when the close event is refused. Serving events afterwards
    // gives a postponed hide or delete the chance to show itself.
    EXPECT_FALSE(splash->close());
    testsupport::ServeEvents(20);
    EXPECT_TRUE(splash->isVisible());
    delete splash;

    QPointer<CInitSplashScreenWnd> failed;
    EXPECT_FALSE(FailingStartUp(&frame, &failed));
    EXPECT_TRUE(failed.isNull());

    // A picture that is not there: no window, and start-up goes on.
    CInitSplashScreenWnd missing(&frame, 99999);
    EXPECT_FALSE(missing.IsCreated());
    EXPECT_FALSE(missing.isVisible());
}

// Records which widgets receive the focus, in order.
class FocusLog : public QObject {
  public:
    void Watch(QWidget* w) { w->installEventFilter(this); }
    // Returning false passes the event on, so the watched widget still gets its focus normally.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) order.push_back(watched->objectName());
        return false;
    }
    std::vector<QString> order;
};

TEST_F(ShellWidgetsTest, APageChangeFocusesThePageThenItsListedWindowsInOrder) {
    QWidget window;
    auto* tabs = new CTabPageWnds(&window);
    std::vector<QLineEdit*> pages;
    for (const char* name : {"page0", "page1", "page2"}) {
        auto* page = new QLineEdit;
        page->setObjectName(name);
        tabs->addTab(page, name);
        pages.push_back(page);
    }
    auto* first = new QLineEdit(&window);
    first->setObjectName("first");
    auto* second = new QLineEdit(&window);
    second->setObjectName("second");
    first->move(0, 100);
    second->move(0, 130);
    // Page 1 lists second before first, the reverse of their creation and their position, so the
    // expected order can come from the list alone.
    tabs->AddTabWnd(1, second);
    tabs->AddTabWnd(1, first);
    tabs->AddTabWnd(2, second);
    window.resize(400, 200);
    window.show();
    window.activateWindow();
    // Qt delivers focus events to widgets of the active window, so the log starts after
    // activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    FocusLog log;
    for (QWidget* w : {static_cast<QWidget*>(pages[1]), static_cast<QWidget*>(pages[2]),
                       static_cast<QWidget*>(first), static_cast<QWidget*>(second)})
        log.Watch(w);
    tabs->setCurrentIndex(1);
    EXPECT_EQ(log.order, (std::vector<QString>{"page1", "second", "first"}));
    // Each listed window takes the focus from the one before, which leaves it on the last: page1,
    // second, then first.
    EXPECT_EQ(QApplication::focusWidget(), first);

    // A page with no listed windows focuses its own.
    tabs->setCurrentIndex(0);
    EXPECT_EQ(QApplication::focusWidget(), pages[0]);
    // page0 isn't watched; this drops the three entries of the first change.
    log.order.clear();
    tabs->setCurrentIndex(2);
    EXPECT_EQ(log.order, (std::vector<QString>{"page2", "second"}));
}

TEST_F(ShellWidgetsTest, TabTitlesFitTheRoomTheStyleDrawsThemIn) {
    // Under every style the program may run with, the narrower tabs still hold their whole
    // titles where the style draws them, and stay narrower than the style's own.
    for (const QString& styleName : QStyleFactory::keys()) {
        // QWidget::setStyle takes no ownership. Declared before the window, the style is destroyed
        // after it.
        std::unique_ptr<QStyle> style(QStyleFactory::create(styleName));
        QWidget window;
        window.setStyle(style.get());
        auto* tabs = new CTabPageWnds(&window);
        QTabWidget plain(&window);
        for (const char* title : {"Track List", "Speed/Altitude View", "W", "Destinations"}) {
            tabs->addTab(new QWidget, title);
            plain.addTab(new QWidget, title);
        }
        window.resize(900, 200);
        window.show();
        QTabBar* bar = tabs->tabBar();
        for (int i = 0; i < bar->count(); ++i) {
            EXPECT_TRUE(testsupport::TabTitleIsWhole(bar, i))
                << styleName.toStdString() << ": " << bar->tabText(i).toStdString();
            EXPECT_LE(bar->tabRect(i).width(), plain.tabBar()->tabRect(i).width())
                << styleName.toStdString() << ": " << bar->tabText(i).toStdString();
        }
    }
}

TEST_F(ShellWidgetsTest, StatusBarHasItsLocationPaneAndHeight) {
    QWidget frame;
    auto* bar = new CMyStatusBar(&frame);
    auto* animation = new CExtStatusBarAnimateCtrl(bar);
    EXPECT_EQ(bar->objectName(), "59393");
    EXPECT_EQ(animation->objectName(), "5005");
    EXPECT_GE(bar->minimumHeight(), 25);
    EXPECT_EQ(bar->PaneText(1), "    Location Info     ");
    bar->SetPaneText(1, "N 48.1 E 11.5");
    bar->SetPaneText(0, "Ready");
    EXPECT_EQ(bar->PaneText(1), "N 48.1 E 11.5");
    EXPECT_EQ(bar->PaneText(0), "Ready");
}

TEST_F(ShellWidgetsTest, ProjectErrorsShowTheirTextsWithTheNameWhereTheyHaveOne) {
    ScriptedPrompts prompts;
    const struct {
        int code;
        const char* expected;  // null: nothing shown
    } cases[] = {
        {0, nullptr},
        {5, "Failed to delete file - 50%s odd.png!"},
        {9, "Name exists or is invalid. Please give another new name."},
        {12, "Failed to load rapi.dll!"},
        {16, "Project exists!"},
        {20, "Failed to save project - 50%s odd.png."},
        {22, "Template project 50%s odd.png exists.\nReplace it with the current project?"},
        {24, "No data in device."},
        {25, nullptr},
        {-1, nullptr},
    };
    for (const auto& c : cases) {
        prompts.messages.clear();
        // The name contains "%s", so a text that used it as a format string would come out
        // different.
        ShowPrjMgrError(c.code, u"50%s odd.png");
        if (!c.expected) {
            EXPECT_TRUE(prompts.messages.empty()) << c.code;
            continue;
        }
        // ASSERT rather than EXPECT, because the next line indexes the first message.
        ASSERT_EQ(prompts.messages.size(), 1u) << c.code;
        EXPECT_EQ(prompts.messages[0], c.expected);
        EXPECT_EQ(prompts.styles[0], kXmbOk | kXmbIconHand);
    }
}

}  // namespace
