// The main window's commands at rest: the tool bar's buttons take their state on the events that
// change what they show, never by polling, and a window that nothing happens to does nothing.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <QToolBar>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/options_store.h"
#include "app/photo_cmd_object.h"
#include "app/photo_library_link.h"
#include "app/resource_ids.h"
#include "app/ui/tab_page_wnds.h"
#include "photo/photo_manager.h"
#include "platform/utf16.h"
#include "tests/program/in_process_tracker.h"
#include "tests/support/qt_app.h"
#include "tests/support/test_files.h"
#include "tests/webmap_ui/browser_test_util.h"
#include "webmap/ui/google_map_pane.h"
#include "webmap/ui/google_map_view.h"

namespace {

using apptest::InProcessTrackerTest;

struct ButtonState {
    bool enabled = false;
    bool checked = false;
    bool operator==(const ButtonState& o) const {
        return enabled == o.enabled && checked == o.checked;
    }
};

std::ostream& operator<<(std::ostream& out, const ButtonState& s) {
    return out << (s.enabled ? "enabled" : "disabled") << (s.checked ? " checked" : "");
}

// Counts what happens to a window and everything in it while it lives: the timer events its
// objects get, the paints of its widgets and the changes of its actions.
class Happenings : public QObject {
  public:
    explicit Happenings(QWidget& window) : m_window(window) {
        for (QAction* action : window.findChildren<QAction*>()) {
            connect(action, &QAction::changed, this,
                    [this, action] { ++changes[action->objectName().toStdString()]; });
        }
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~Happenings() override { QCoreApplication::instance()->removeEventFilter(this); }

    void Clear() {
        timers.clear();
        paints.clear();
        changes.clear();
    }
    bool None() const { return timers.empty() && paints.empty() && changes.empty(); }

    std::map<std::string, int> timers;   // by the class of the object the timer event went to
    std::map<std::string, int> paints;   // by the class of the widget painted
    std::map<std::string, int> changes;  // by the action's name (its command id)

  protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if ((event->type() == QEvent::Timer || event->type() == QEvent::Paint) && Inside(object)) {
            std::string name = object->metaObject()->className();
            if (!object->objectName().isEmpty()) name += " " + object->objectName().toStdString();
            ++(event->type() == QEvent::Timer ? timers : paints)[name];
        }
        return false;
    }

  private:
    bool Inside(const QObject* object) const {
        for (; object; object = object->parent()) {
            if (object == &m_window) return true;
        }
        return false;
    }
    QWidget& m_window;
};

class MainWindowAtRestTest : public InProcessTrackerTest {
  protected:
    // The states the command buttons of the main tool bar show, once what the last change posted
    // was delivered: no time passes, so no timer could have brought them there.
    std::map<int, ButtonState> Shown() {
        QCoreApplication::processEvents();
        std::map<int, ButtonState> shown;
        for (QAction* action : Frame().MainToolBar()->actions()) {
            bool isNumber = false;
            const int id = action->objectName().toInt(&isNumber);
            if (!isNumber || action->isSeparator() || Frame().Actions(id).empty()) continue;
            shown[id] = {action->isEnabled(), action->isChecked()};
        }
        return shown;
    }
    // The states their update handlers decide now.
    std::map<int, ButtonState> Decided() {
        std::map<int, ButtonState> decided;
        for (const auto& [id, state] : Shown()) {
            const CmdState now = Frame().QueryCommand(id);
            decided[id] = {now.enabled, now.checked};
        }
        return decided;
    }
};

}  // namespace

// Every button of the tool bar shows what its update handler decides after each event that
// changes it: the project closed and a new one made, photos added and removed, another view
// chosen on its tab and by a button.
TEST_F(MainWindowAtRestTest, ToolBarButtonsFollowTheEventsThatChangeThem) {
    Start();
    const std::string photo = tmp_.File("shown.jpg");
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    ASSERT_TRUE(image.save(QString::fromStdString(photo), "JPEG"));
    const ButtonState on{true, false}, off{false, false}, ticked{true, true};
    const struct {
        const char* event;
        std::function<void()> happen;
        std::map<int, ButtonState> expected;
    } steps[] = {
        {"start-up",
         [] {},
         {{kCmdAddMediaFromFolderButton, on},
          {kCmdExportAsKmzButton, on},
          {kCmdWriteGpsInfoIntoPhotosButton, off},
          {kCmdUploadPhotosToFlickr, off},
          {kCmdReadDeviceLogButton, on},
          {kCmdTour, ticked},
          {kCmdAnalysis, on}}},
        {"project closed",
         [] { CProjectMgr::g_PrjMgr().CloseActiveProject(); },
         {{kCmdAddMediaFromFolderButton, off},
          {kCmdAddMediaFromFilesButton, off},
          {kCmdViewInGoogleEarthButton, off},
          {kCmdExportAsKmzButton, off},
          {kCmdReadDeviceLogButton, on}}},
        {"new project",
         [this] { Commands().NewProject(u"Buttons", false); },
         {{kCmdAddMediaFromFilesButton, on}, {kCmdViewInGoogleEarthButton, on}}},
        {"photo added",
         [&photo] { photoCmdObj_C::Instance()->AddPhotoFromFiles({platform::FromUtf8(photo)}); },
         {{kCmdWriteGpsInfoIntoPhotosButton, on},
          {kCmdShiftPhotoTimeButton, on},
          {kCmdUploadPhotosToFlickr, on},
          {kCmdUploadPhotosToLocr, on}}},
        {"photo removed",
         [&photo] { photoCmdObj_C::Instance()->RemovePhoto(platform::FromUtf8(photo)); },
         {{kCmdWriteGpsInfoIntoPhotosButton, off}, {kCmdUploadPhotosToLocr, off}}},
        {"view tab chosen",
         [this] { Frame().ViewTabs()->setCurrentIndex(2); },
         {{kCmdTour, on}, {kCmdStatistics, ticked}}},
        {"view button pressed",
         [this] {
             for (QAction* action : Frame().Actions(kCmdAnalysis)) {
                 if (action->parent() == Frame().MainToolBar()) action->trigger();
             }
         },
         {{kCmdAnalysis, ticked}, {kCmdStatistics, on}}},
    };
    for (const auto& step : steps) {
        step.happen();
        const std::map<int, ButtonState> shown = Shown();
        EXPECT_EQ(shown, Decided()) << step.event;
        for (const auto& [id, state] : step.expected)
            EXPECT_EQ(shown.at(id), state) << step.event << " " << id;
    }
}

// A window that nothing happens to, with its web map drawn, does nothing: no timer of it ticks,
// no widget of it paints, no action of it changes.
TEST_F(MainWindowAtRestTest, AnIdleWindowDoesNothing) {
    Opt_SetMapTileUrl(u"");  // nothing leaves the machine
    Start({}, true);
    Frame().resize(1000, 700);
    Frame().show();
    ASSERT_TRUE(testsupport::WaitFor([this] { return Frame().isVisible(); }, 10000));
    // The web map's page loaded and its map made: on a busy machine the engine can be silent
    // for a while between the start of a page and its first frame, which is no rest.
    auto* pane = dynamic_cast<CGoogleMapPane*>(Frame().Pane(FramePaneKind::kWebMap));
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(testsupport::WaitFor([pane] { return browsertest::MapPageMade(*pane->View()); },
                                     browsertest::kWaitMs));
    Happenings happenings(Frame());
    // Its start-up done and its web map drawn: half a second without anything happening.
    QElapsedTimer waited;
    waited.start();
    do {
        happenings.Clear();
        testsupport::ServeEvents(500);
    } while (!happenings.None() && waited.elapsed() < 30000);
    ASSERT_TRUE(happenings.None()) << "the window never came to rest";
    // Long enough for an update of the tool bar every 300 ms, or of the on-map buttons every
    // 500 ms, to come several times: not a measure of speed, nothing may happen at all.
    testsupport::ServeEvents(2000);
    const std::map<std::string, int> none;
    EXPECT_EQ(happenings.timers, none);
    EXPECT_EQ(happenings.paints, none);
    EXPECT_EQ(happenings.changes, none);
}
