// The start of a walk-through that reads a watch's files as a user does: the tracker started at
// the walk's screen size, then File > Read Device Log... answered with the log only, every file
// of the drive ticked and OK.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QMenuBar>
#include <QPushButton>
#include <QStringList>
#include <string>

#include "logger/ui/check_list_grid.h"
#include "logger/ui/dlg_read_log_and_photo.h"
#include "logger/ui/dlg_read_log_from_file.h"
#include "tests/program/in_process_tracker.h"
#include "tests/support/walk_through.h"

namespace apptest {

class WalkDeviceLogTest : public InProcessTrackerTest {
  protected:
    // Chooses the item of the main menu the path reads, as a user opens its menu and clicks it.
    void Choose(const QStringList& path) {
        std::string why;
        QAction* item = testsupport::MenuItem(Frame().menuBar(), path, &why);
        ASSERT_NE(item, nullptr) << path.join(" > ").toStdString() << ": " << why;
        item->trigger();
    }

    // Starts the tracker at the walk's screen size and reads every file of the drives the
    // environment names (GTS_REMOVABLE_DRIVES) through File > Read Device Log....
    void StartAndReadEveryFileOfTheWatch() {
        Start();
        CMainFrame& frame = Frame();
        frame.showNormal();
        frame.resize(testsupport::kWalkScreen);
        frame.show();
        testsupport::WhenModal<CDlgReadLogAndPhoto>(
            [](CDlgReadLogAndPhoto& dialog) { dialog.findChild<QPushButton*>("1")->click(); });
        testsupport::WhenModal<CDlgReadLogFromFile>([](CDlgReadLogFromFile& dialog) {
            ASSERT_TRUE(testsupport::WaitFor([&] { return dialog.IsDated(); }, 60000));
            dialog.Grid()->SetAllChecked(true);
            dialog.findChild<QPushButton*>("1")->click();
        });
        Choose({"File", "Read Device Log..."});
    }
};

}  // namespace apptest
