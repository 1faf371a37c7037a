#include "app/ui/main_frame.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <cstdlib>
#include <memory>
#include <set>

#include "app/app_profile.h"
#include "app/options_store.h"
#include "app/program_resources.h"
#include "app/resource_ids.h"
#include "app/ui/splitter_wnd.h"
#include "app/ui/tab_page_wnds.h"
#include "platform/time_zone/qt_time_zones.h"
#include "tests/support/qt_app.h"

namespace {

QStringList Titles(const QTabWidget* tabs) {
    QStringList titles;
    for (int i = 0; i < tabs->count(); ++i) titles << tabs->tabText(i);
    return titles;
}

// Opens every menu level, as the user does, so that the frame prepares each; the ids of the
// items shown, sub-menus' included.
std::set<int> ShownIds(QMenu* menu) {
    emit menu->aboutToShow();
    std::set<int> ids;
    for (QAction* action : menu->actions()) {
        if (action->menu()) {
            const std::set<int> inner = ShownIds(action->menu());
            ids.insert(inner.begin(), inner.end());
        } else if (!action->isSeparator()) {
            ids.insert(action->objectName().toInt());
        }
    }
    return ids;
}

class MainFrameTest : public testing::Test {
  protected:
    void SetUp() override {
        testsupport::QtApp();
        SetProgramResourceFolder(std::string(std::getenv("GTS_SOURCE_DIR")) + "/resources");
        platform::SetTimeZoneSource(&zones_);
    }
    void TearDown() override {
        frame_.reset();
        platform::SetTimeZoneSource(nullptr);
        SetProgramResourceFolder("");
    }

    CMainFrame& Create(int width = 1000) {
        frame_ = std::make_unique<CMainFrame>(FramePaneFactories());
        EXPECT_TRUE(frame_->Create(QRect(0, 0, width, 700)));
        return *frame_;
    }

    platform::QtTimeZones zones_;
    std::unique_ptr<CMainFrame> frame_;
};

}  // namespace

// The three views, the map tabs and the panel tabs with their titles in order; Reset moves the
// area map into the map tabs once, however often it runs.
TEST_F(MainFrameTest, ViewsAndPanesInTheirOrder) {
    CMainFrame& frame = Create();
    EXPECT_EQ(Titles(frame.ViewTabs()), QStringList({"Tour", "Analysis", "Statistics"}));
    EXPECT_EQ(Titles(frame.MapTabs()), QStringList({"Google Map"}));
    EXPECT_EQ(Titles(frame.PanelTabs()),
              QStringList({"Track List", "Speed/Altitude View", "Photo View", "Photo List",
                           "Media List", "Destinations", "Finder List", "POI List", "Route List"}));
    frame.Reset();
    frame.Reset();
    EXPECT_EQ(Titles(frame.MapTabs()), QStringList({"Google Map", "Track Editor"}));
    EXPECT_EQ(frame.MapTabs()->widget(1), frame.Pane(FramePaneKind::kAreaMap)->Widget());

    // Only the outer view tabs could show a strip, and they show none unless the option says.
    EXPECT_FALSE(frame.ViewTabs()->tabBar()->isVisibleTo(&frame));
    for (CExtSplitterWnd* splitter :
         {frame.TourSplitter(), frame.AnalysisSplitter(), frame.StatisticsSplitter()}) {
        auto* page = qobject_cast<QTabWidget*>(splitter->parentWidget()->parentWidget());
        ASSERT_NE(page, nullptr);
        EXPECT_FALSE(page->tabBar()->isVisibleTo(&frame));
    }
    EXPECT_EQ(frame.AnalysisSplitter()->IdealWidth(0), 250);
    EXPECT_EQ(frame.AnalysisSplitter()->IdealWidth(1), 650);

    frame.OnUpdateFrameTitle("Untitled");
    EXPECT_EQ(frame.windowTitle(), "Untitled - Pellamoor Dravensor daze");
}

TEST_F(MainFrameTest, ViewTabsShowWhenTheOptionSaysSo) {
    Opt_SetShowViewTab(1);
    EXPECT_TRUE(Create().ViewTabs()->tabBar()->isVisibleTo(frame_.get()));
}

// The map column is 600 pixels wide in a window of up to 1000 pixels, 850 in a wider one; it
// keeps that width when the window grows, and gives way to the panels' tabs when it is narrow.
TEST_F(MainFrameTest, MapColumnFollowsTheWidthAtCreation) {
    const struct {
        int width;
        int column;
    } cases[] = {{1000, 600}, {1001, 850}};
    for (const auto& c : cases) {
        CMainFrame& frame = Create(c.width);
        EXPECT_EQ(frame.TourSplitter()->IdealWidth(0), c.column);
        // Wide enough for the map column and every panel tab beside it.
        frame.resize(2000, 800);
        frame.show();
        ASSERT_TRUE(
            testsupport::WaitFor([&] { return frame.TourSplitter()->width() > 1000; }, 60000));
        EXPECT_EQ(frame.TourSplitter()->sizes()[0], c.column) << c.width;
        frame.resize(2200, 800);
        testsupport::ServeEvents(20);
        EXPECT_EQ(frame.TourSplitter()->sizes()[0], c.column) << c.width;
    }
    // In a narrow window the panels keep room for all their tabs; the map takes the rest, up
    // to its width.
    CMainFrame& narrow = Create(1000);
    narrow.show();
    ASSERT_TRUE(testsupport::WaitFor([&] { return narrow.TourSplitter()->width() > 0; }, 60000));
    EXPECT_LE(narrow.TourSplitter()->sizes()[0], 600);
    EXPECT_GE(narrow.TourSplitter()->sizes()[1], narrow.PanelTabs()->tabBar()->sizeHint().width());
    EXPECT_EQ(narrow.TourSplitter()->sizes()[0] + narrow.TourSplitter()->sizes()[1] +
                  narrow.TourSplitter()->handleWidth(),
              narrow.TourSplitter()->width());
}

// Items the frame takes out before a menu opens never show, wherever they are; the About item
// names the program. The docked tool bar lacks its four pruned buttons and ends with the
// time-zone controls.
TEST_F(MainFrameTest, PrunedItemsAndButtonsAreAbsent) {
    CMainFrame& frame = Create();
    std::set<int> shown;
    QString about;
    for (QAction* top : frame.menuBar()->actions()) {
        const std::set<int> ids = ShownIds(top->menu());
        shown.insert(ids.begin(), ids.end());
        for (QAction* action : top->menu()->actions())
            if (action->objectName() == QString::number(kCmdAbout)) about = action->text();
    }
    for (int pruned :
         {kCmdDownloadAgps, kCmdBrescovanPlanner, kCmdImportDestinationFile,
          kCmdExportDestinationFile, kCmdUsersManual, kCmdExportAsHtml, kCmdUploadToFacebook,
          kCmdManageUploadedProjects, kCmdUploadToJogNote, kCmdImportPoi, kCmdImportPoiLine}) {
        EXPECT_EQ(shown.count(pruned), 0u) << pruned;
    }
    for (int kept :
         {kCmdReadDeviceLog, kCmdClearDeviceLog, kCmdConfigGps, kCmdNewProject, kCmdExportTracks,
          kCmdExit, kCmdShowViewTabs, kCmdAddMediaFromFolder, kCmdAddMediaFromFiles, kCmdSplitTrack,
          kCmdUploadPhotosToFlickr, kCmdUploadPhotosToLocr, kCmdOptions, kCmdPlanner,
          kCmdOnlineSupport, kCmdSoftwareUpdate, kCmdAbout}) {
        EXPECT_EQ(shown.count(kept), 1u) << kept;
    }
    EXPECT_EQ(about, "About Pellamoor Dravensor daze");

    QStringList buttons;
    for (QAction* action : frame.MainToolBar()->actions())
        buttons << (action->isSeparator() ? "-" : action->objectName());
    EXPECT_EQ(buttons, QStringList({"32998", "32997", "-",     "33039", "33040", "33041", "-",
                                    "33043", "-",     "32999", "33000", "-",     "33006", "33001",
                                    "33008", "33033", "-",     "-",     "-",     "33003", "33004",
                                    "-",     "1127",  "1128",  "1129"}));
    EXPECT_TRUE(frame.ThemeBar()->isHidden());
}

// A command without a handler cannot be chosen; a handler enables it and runs, and an update
// handler sets its state. Exit closes the window, which keeps its bar state in the profile for
// the time of the run.
TEST_F(MainFrameTest, CommandsRunTheirHandlers) {
    CMainFrame& frame = Create();
    ASSERT_EQ(frame.Actions(kCmdTour).size(), 2u);  // the menu item and the button
    for (QAction* action : frame.Actions(kCmdTour)) EXPECT_FALSE(action->isEnabled());

    int runs = 0;
    frame.SetCommandHandler(kCmdTour, [&] { ++runs; });
    frame.SetUpdateHandler(kCmdTour, [](CCmdUI& state) { state.SetRadio(true); });
    frame.UpdateCommandUI();
    for (QAction* action : frame.Actions(kCmdTour)) {
        EXPECT_TRUE(action->isEnabled());
        EXPECT_TRUE(action->isChecked());
    }
    frame.Actions(kCmdTour).back()->trigger();
    EXPECT_EQ(runs, 1);

    QSignalSpy closed(&frame, &CMainFrame::Closed);
    frame.show();
    frame.Actions(kCmdExit).front()->trigger();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(frame.isVisible());
    EXPECT_FALSE(ReadAppProfileBytes(u"BarState", u"State").empty());
    DeleteAppProfile();
    EXPECT_TRUE(ReadAppProfileBytes(u"BarState", u"State").empty());
}

// The time-zone box lists every zone in text order with the display zone of the options
// chosen; the box is ticked by the daylight-saving option.
TEST_F(MainFrameTest, TimeZoneControlsShowTheOptions) {
    Opt_SetDispTimeZone(u"Asia/Tokyo");
    Opt_SetDaylightSaving(1);
    CMainFrame& frame = Create();
    QComboBox* zones = frame.TimeZoneCombo();
    ASSERT_EQ(zones->count(), static_cast<int>(frame.TimeZones().Records().size()));
    for (int i = 1; i < zones->count(); ++i)
        EXPECT_LE(QString::compare(zones->itemText(i - 1), zones->itemText(i)), 0);
    EXPECT_EQ(zones->currentData().toString(), "Asia/Tokyo");
    EXPECT_TRUE(frame.DaylightSavingBox()->isChecked());

    Opt_SetDispTimeZone(u"Nowhere/Land");
    Opt_SetDaylightSaving(0);
    CMainFrame& other = Create();
    EXPECT_EQ(other.TimeZoneCombo()->currentIndex(), -1);
    EXPECT_FALSE(other.DaylightSavingBox()->isChecked());
}

// Commands bring a page of the panel tabs to the front by its number; a number of no page
// changes nothing. Their progress dialogs come from the frame.
TEST_F(MainFrameTest, CommandsChoosePanelPagesAndGetProgressDialogs) {
    CMainFrame& frame = Create();
    MainWndLink_A& link = frame;
    link.SelectPanelTab(kPanelMediaList);
    EXPECT_EQ(frame.PanelTabs()->currentIndex(), 4);
    link.SelectPanelTab(kPanelPhotoList);
    EXPECT_EQ(frame.PanelTabs()->tabText(frame.PanelTabs()->currentIndex()), "Photo List");
    link.SelectPanelTab(frame.PanelTabs()->count());
    link.SelectPanelTab(-1);
    EXPECT_EQ(frame.PanelTabs()->currentIndex(), 3);
    std::unique_ptr<ProgressRunner_A> progress = link.CreateProgress();
    ASSERT_NE(progress, nullptr);
    progress->SetTitle(u"Add Photos...");
    progress->Start();
    EXPECT_FALSE(progress->IsCancelled());
    progress->Close();
}

namespace {

// A pane that notes the cursor positions it is told of, and is drawing until told otherwise.
class TestPane : public QWidget, public FramePane_A {
  public:
    using QWidget::QWidget;
    QWidget* Widget() override { return this; }
    void ShowCursorPosition(double longitude, double latitude) override {
        positions.emplace_back(longitude, latitude);
    }
    bool IsDrawing() const override { return drawing; }
    std::vector<std::pair<double, double>> positions;
    bool drawing = true;
};

// A frame whose pane of the kind is a TestPane, put in pane.
std::unique_ptr<CMainFrame> FrameWithTestPane(FramePaneKind kind, TestPane*& pane) {
    FramePaneFactories factories;
    factories[kind] = [&pane](CTabPageWnds*, QWidget* parent) {
        pane = new TestPane(parent);
        return pane;
    };
    auto frame = std::make_unique<CMainFrame>(factories);
    EXPECT_TRUE(frame->Create(QRect(0, 0, 1000, 700)));
    return frame;
}

}  // namespace

// The web map's cursor goes to the track list page; the stored grid and datums are handed out.
TEST_F(MainFrameTest, CursorPositionAndDefinedCoordinates) {
    TestPane* pane = nullptr;
    frame_ = FrameWithTestPane(FramePaneKind::kTrackList, pane);
    ASSERT_NE(pane, nullptr);
    frame_->ShowCursorPosition(121.25, 24.5);
    EXPECT_EQ(pane->positions, (std::vector<std::pair<double, double>>{{121.25, 24.5}}));

    Opt_SetDefinedCoorFormat(121, 0, 250000, 0, 0.9999);
    CProjectMgr::CoorDatumData datums[3] = {
        {1, 2, 3, 4, 5}, {6378245, 298.3, 15, -154, -82}, {7, 8, 9, 10, 11}};
    Opt_SetDefinedCoorDatum(datums);
    double grid[5] = {};
    double datum[5] = {-1, -1, -1, -1, -1};
    frame_->GetDefinedCoordParams(grid, datum, -1);
    EXPECT_EQ(std::vector<double>(grid, grid + 5),
              (std::vector<double>{121, 0, 250000, 0, 0.9999}));
    EXPECT_EQ(datum[0], -1);
    frame_->GetDefinedCoordParams(grid, datum, 1);
    EXPECT_EQ(std::vector<double>(datum, datum + 5),
              (std::vector<double>{6378245, 298.3, 15, -154, -82}));
}

// The wait for the views to draw waits for a pane on display, and not for one behind another
// view: with the Analysis view in front, the map draws only when the Tour view is shown again.
TEST_F(MainFrameTest, TheWaitForDrawingLooksOnlyAtPanesOnDisplay) {
    TestPane* map = nullptr;
    frame_ = FrameWithTestPane(FramePaneKind::kWebMap, map);
    ASSERT_NE(map, nullptr);
    frame_->show();
    MainWndLink_A& link = *frame_;
    constexpr int32_t kLongMs = 60000;

    frame_->ViewTabs()->setCurrentIndex(1);
    ASSERT_FALSE(map->isVisible());
    QElapsedTimer waited;
    waited.start();
    link.WaitUntilDrawn(kLongMs);
    EXPECT_LT(waited.elapsed(), kLongMs / 4);
    EXPECT_TRUE(map->drawing);

    frame_->ViewTabs()->setCurrentIndex(0);
    ASSERT_TRUE(map->isVisible());
    QTimer::singleShot(50, map, [map] { map->drawing = false; });
    link.WaitUntilDrawn(kLongMs);
    EXPECT_FALSE(map->drawing);
}
