// The Laps tab through its real widgets: its table built once the tab is shown, a pool's lengths
// under their laps, the units it follows, a chosen row selecting its stretch on the graph (now or
// at the graph's next rebuild, in either x axis, until the user moves the markers), and the
// graph's boundaries of the laps and gaps at the pauses.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/options_store.h"
#include "app/program_resources.h"
#include "app/ui/tab_page_wnds.h"
#include "areamap/graph_model.h"
#include "areamap/graph_series.h"
#include "sport/log/sport_track.h"
#include "sport/ui/sport_graph_wnd.h"
#include "sportviews/activity_lap_table.h"
#include "sportviews/ui/activity_graph_dlg.h"
#include "sportviews/ui/activity_laps_dlg.h"
#include "sportviews/ui/activity_map_dlg.h"
#include "sportviews/ui/activity_page_dlg.h"
#include "sportviews/ui/xw_radio_button.h"
#include "store/values/unit_formatter.h"
#include "tests/logger/device_files_dir.h"
#include "tests/logger/project_import.h"
#include "tests/sportviews/lap_fixture.h"
#include "tests/sportviews_ui/summary_ui_fixture.h"
#include "tests/webmap_ui/browser_test_util.h"
#include "webmap/map_marker_range.h"
#include "webmap/ui/google_map_html_ctrl.h"

namespace laptest {
namespace {

constexpr int kLapsTab = 3;
constexpr int kGraphTab = 1;

// The markers events of the sport bus.
struct MarkerLog {
    void OnMarkers(const SportEvtMarkersChanged&) { ++count; }
    int count = 0;
    CEventListener<&MarkerLog::OnMarkers> events{this, GetSportEventTrigger()};
};

class LapsTabTest : public LapFixture<summarytest::SummaryUiTest> {
  protected:
    void SetUp() override {
        LapFixture::SetUp();
        wivLapValues first = Lap(0, 300);
        first.avgHeartRate = 125;
        wivLapValues second = Lap(300, 600);
        second.timer = 240;
        std::vector<sporttest::TrackPoint> points = Minutes(12);
        // The timer stopped from 10 to 11 min.
        points[11].flags = kPointEndsPause;
        run = WithLaps(u"Run", points, {first, second, Lap(600, 721)});
        pane = std::make_unique<QWidget>();
        pane->setLayout(new QVBoxLayout);
        page_ = std::make_unique<CActivityPageDlg>();
        page_->CreateTabPages(pane.get());
        pane->resize(1100, 600);
        pane->show();
    }
    void TearDown() override {
        Opt_SetUseChinaGoogleMap(false);
        page_.reset();
        pane.reset();
        Opt_SetDistanceUnit(0);
        GetUnitFormatter().m_nDistanceUnit = 0;
        LapFixture::TearDown();
    }
    static void Select(CSportTrack* a) {
        GetSportEventTrigger().Fire(0, SportEvtSelectActivity{a});
    }
    void ShowTab(int tab) {
        Page().TabContainer()->setCurrentIndex(tab);
        testsupport::ServeEvents(20);
    }
    // Clicks the top-level row of the shown table.
    void ChooseRow(int row) {
        QTreeWidget* table = Page().LapsPage()->Table();
        const QRect rect = table->visualItemRect(table->topLevelItem(row));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rect.center());
    }
    // The visible columns' titles and a row's texts.
    QStringList Titles() const {
        QStringList titles;
        QTreeWidget* table = Page().LapsPage()->Table();
        for (int c = 0; c < table->columnCount(); ++c) {
            if (!table->isColumnHidden(c)) titles << table->headerItem()->text(c);
        }
        return titles;
    }
    QStringList Cells(QTreeWidgetItem* item) const {
        QStringList cells;
        QTreeWidget* table = Page().LapsPage()->Table();
        for (int c = 0; c < table->columnCount(); ++c) {
            if (!table->isColumnHidden(c)) cells << item->text(c);
        }
        return cells;
    }
    CSportGraphWnd* Graph() const { return Page().GraphPage()->GraphWnd(); }

    CSportTrack* run = nullptr;
    // The tabs live in the pane, the page beside them.
    std::unique_ptr<QWidget> pane;
    std::unique_ptr<CActivityPageDlg> page_;
    CActivityPageDlg& Page() const { return *page_; }
};

TEST_F(LapsTabTest, TheTableIsBuiltOnceTheTabIsShown) {
    CActivityLapsDlg* laps = Page().LapsPage();
    EXPECT_EQ(Page().TabContainer()->tabText(kLapsTab), "Laps");
    Select(run);
    EXPECT_TRUE(laps->RefreshPending());
    EXPECT_EQ(laps->Table()->topLevelItemCount(), 0);
    ShowTab(kLapsTab);
    EXPECT_FALSE(laps->RefreshPending());
    QTreeWidget* table = laps->Table();
    ASSERT_EQ(table->topLevelItemCount(), 3);
    EXPECT_EQ(Titles(), (QStringList{"Lap", "Start", "Elapsed", "Timer", "Moving", "Distance (km)",
                                     "Avg Speed (km/h)", "Max Speed (km/h)", "Avg Heart Rate (bpm)",
                                     "Max Heart Rate (bpm)", "Ascent (m)"}));
    EXPECT_EQ(Cells(table->topLevelItem(0)),
              (QStringList{"1", "07:00:00", "5:00", "5:00", "5:00", "1.00", "12.0", "6.0",
                           "120 (125)", "120", "0"}));
    // The pause is neither timer nor moving time.
    EXPECT_EQ(Cells(table->topLevelItem(2)),
              (QStringList{"3", "07:10:00", "2:01", "1:01", "1:00", "0.40", "23.6", "6.0", "140",
                           "140", "0"}));
    EXPECT_EQ(laps->Note()->text(),
              "In parentheses: the device's own figure where it differs from ours.");

    // In miles once the unit changes.
    Opt_SetDistanceUnit(1);
    GetSportEventTrigger().Fire(0, SportEvtUnitChange{1});
    EXPECT_EQ(table->headerItem()->text(kLapColDistance), "Distance (mi)");
    EXPECT_EQ(table->topLevelItem(0)->text(kLapColDistance), "0.62");

    Select(nullptr);
    EXPECT_EQ(table->topLevelItemCount(), 0);
    EXPECT_TRUE(laps->Note()->text().isEmpty());
}

TEST_F(LapsTabTest, APoolsLapsOpenOntoTheirLengths) {
    wivLapValues lap = Lap(0, 300);
    lap.lengths = 2;
    lap.stroke = 2;
    wivLapValues first = Lap(0, 100, kLapLength), second = Lap(100, 200, kLapLength);
    first.stroke = second.stroke = 2;
    CSportTrack* swim = WithLaps(u"Swim", Minutes(5), {lap, first, second});
    ShowTab(kLapsTab);
    Select(swim);
    QTreeWidget* table = Page().LapsPage()->Table();
    ASSERT_EQ(table->topLevelItemCount(), 1);
    EXPECT_TRUE(table->rootIsDecorated());
    QTreeWidgetItem* item = table->topLevelItem(0);
    EXPECT_EQ(item->text(kLapColLengths), "2");
    EXPECT_EQ(item->text(kLapColStroke), "Breaststroke");
    ASSERT_EQ(item->childCount(), 2);
    EXPECT_EQ(item->child(1)->text(kLapColStart), "07:01:40");
    EXPECT_EQ(item->child(1)->text(kLapColStroke), "Breaststroke");
    // A run has no lengths to open.
    Select(run);
    EXPECT_FALSE(table->rootIsDecorated());
    EXPECT_TRUE(table->isColumnHidden(kLapColStroke));
}

TEST_F(LapsTabTest, AChosenRowSelectsItsStretchOnTheGraph) {
    Select(run);
    ShowTab(kGraphTab);
    Page().GraphPage()->TimeRadio()->click();
    const GraphModel& model = Graph()->Model();
    // Chosen while the graph waits for its rebuild: it is placed then.
    ShowTab(kLapsTab);
    ChooseRow(1);
    ShowTab(kGraphTab);
    Graph()->grab();
    EXPECT_EQ(model.Marker(0), 300);
    EXPECT_EQ(model.Marker(1), 600);
    EXPECT_EQ(model.XRange().Start(), 285);
    EXPECT_EQ(model.XRange().Span(), 330);

    // Chosen while the graph is built: at once, and the map hears of it.
    MarkerLog markers;
    ShowTab(kLapsTab);
    ChooseRow(0);
    EXPECT_EQ(model.Marker(0), 0);
    EXPECT_EQ(model.Marker(1), 300);
    EXPECT_EQ(markers.count, 1);
    // Along the distance: the stretch's ends there.
    ShowTab(kGraphTab);
    Page().GraphPage()->DistanceRadio()->click();
    Graph()->grab();
    EXPECT_EQ(model.Marker(0), 0);
    EXPECT_EQ(model.Marker(1), 1000);

    // Moved by the user, the markers stay where the user put them: a rebuild puts them at the
    // activity's ends as ever.
    const GraphRect plot = model.PlotRect();
    int64_t px = 0;
    ASSERT_TRUE(model.XRange().PixelOf(model.Marker(1), plot.Width(), &px));
    const QPoint handle(plot.left + static_cast<int>(px), plot.bottom + 8);
    QTest::mousePress(Graph(), Qt::LeftButton, {}, handle);
    QTest::mouseMove(Graph(), handle + QPoint(20, 0));
    QTest::mouseRelease(Graph(), Qt::LeftButton, {}, handle + QPoint(20, 0));
    EXPECT_GT(model.Marker(1), 1000);
    Graph()->MarkDirty();
    Graph()->grab();
    EXPECT_EQ(model.Marker(1), model.Samples().back().distance);
}

TEST_F(LapsTabTest, TheGraphShowsTheLapsAndBreaksAtThePause) {
    Select(run);
    ShowTab(kGraphTab);
    Page().GraphPage()->TimeRadio()->click();
    const QImage picture = Graph()->grab().toImage();
    const GraphModel& model = Graph()->Model();
    std::vector<std::pair<int64_t, int>> boundaries;
    for (const GraphBoundary& b : model.Boundaries()) boundaries.push_back({b.time, b.label});
    // A boundary at each lap's start, numbered, and one at the last one's end.
    EXPECT_EQ(boundaries,
              (std::vector<std::pair<int64_t, int>>{{0, 1}, {300, 2}, {600, 3}, {721, 0}}));
    // The lap boundary's dotted line is drawn across the plot.
    const GraphRect plot = model.PlotRect();
    int64_t px = 0;
    ASSERT_TRUE(model.XRange().PixelOf(300, plot.Width(), &px));
    int dots = 0;
    for (int y = plot.top; y < plot.bottom; ++y)
        dots += picture.pixelColor(plot.left + static_cast<int>(px), y) == QColor(0, 110, 190);
    EXPECT_GT(dots, plot.Height() / 4);
    // The speed's curve breaks into the point that ends the pause, and nowhere else.
    std::vector<int> gaps;
    const std::vector<GraphScreenPoint>& screen = model.ScreenPoints(0);
    const std::vector<GraphLayoutPoint_S>& layout = model.VisiblePoints(0);
    for (size_t i = 0; i < screen.size(); ++i) {
        if (screen[i].gap) gaps.push_back(layout[i].sampleIndex);
    }
    EXPECT_EQ(gaps, std::vector<int>{11});
}

// The map's marks of the laps' ends in a real page: a numbered mark at the last point of each
// lap, of each split where the device gave no laps (in the user's unit), again on a page the map
// writes anew by itself; a text that does not read changes nothing.
TEST_F(LapsTabTest, TheMapMarksTheEndsOfTheLaps) {
    // The map page needs the map library, which the build's resources hold.
    SetProgramResourceFolder(std::string(std::getenv("GTS_BINARY_DIR")) + "/resources/");
    CGoogleMapHtmlCtrl* map = Page().MapPage()->MapCtrl();
    const auto marks = [&] {
        return browsertest::Eval(*map, QStringLiteral("typeof gvoMapView === 'undefined' ? '' : "
                                                      "gvoMapView.lapEnds().map(function (m) {"
                                                      "  return m.getElement().textContent + ' ' +"
                                                      "    m.getLatLng().lat.toFixed(4) + ' ' +"
                                                      "    m.getElement().title; }).join('; ')"))
            .toString();
    };
    const auto shows = [&](const QString& expected) {
        return testsupport::WaitFor([&] { return marks() == expected; }, browsertest::kWaitMs);
    };
    Select(run);
    ShowTab(kGraphTab);
    // Points 200 m apart going north from 47.0: the last of each lap at 5, 10 and 12 minutes.
    const QString laps = "1 47.0090 End of lap 1; 2 47.0180 End of lap 2; 3 47.0216 End of lap 3";
    EXPECT_TRUE(shows(laps)) << marks().toStdString();
    const QString url = map->GetLastUrl();

    CSportTrack* walk = WithLaps(u"Walk", Minutes(10), {});
    Select(walk);
    EXPECT_TRUE(shows("1 47.0090 End of split 1; 2 47.0180 End of split 2"))
        << marks().toStdString();
    // A mile is passed between the points of 8 and 9 minutes.
    Opt_SetDistanceUnit(1);
    GetSportEventTrigger().Fire(0, SportEvtUnitChange{1});
    EXPECT_TRUE(shows("1 47.0144 End of split 1; 2 47.0180 End of split 2"))
        << marks().toStdString();

    Select(run);
    ASSERT_TRUE(shows(laps)) << marks().toStdString();
    map->CallScript(QStringLiteral("onShowLapEnds"), {QStringLiteral("<b>not a list</b>")});
    map->CallScript(QStringLiteral("onShowLapEnds"), {QStringLiteral("{\"lat\": 1}")});
    testsupport::ServeEvents(200);
    EXPECT_EQ(marks(), laps);
    // A page the map writes again by itself (as it does for a language change on the China
    // map) gets them again.
    Opt_SetUseChinaGoogleMap(true);
    map->CallAppReload();
    ASSERT_TRUE(
        testsupport::WaitFor([&] { return map->GetLastUrl() != url; }, browsertest::kWaitMs));
    EXPECT_TRUE(shows(laps)) << marks().toStdString();
}

// Real devices' files as Read Device Log brings them: a row a lap the file gives, in each sport
// of a multisport file (its 112 laps in all), a pool's lengths under their laps, a split where a
// file gives no laps, the columns of the figures the device recorded, and the device's own
// figure beside ours where it differs: the road ride's computer writes a timer time of 0 for
// every lap.
TEST_F(LapsTabTest, TheLapsOfRealDevicesFiles) {
    const std::string folder = devicefiles::DeviceFilesDir() + "/sessions/";
    ShowTab(kLapsTab);
    QTreeWidget* table = Page().LapsPage()->Table();
    const struct {
        const char* file;
        std::vector<int> rows;  // of each activity
        bool power;             // of the first
    } cases[] = {
        {"run-10k-laps.tcx", {11}, false},
        {"road-ride-laps-power.fit", {5}, true},
        {"multisport-triathlon.fit", {39, 1, 36, 1, 35}, false},
        {"pool-swim-lengths.fit", {58}, false},
        // Neither laps nor a distance: one split holds the whole ride.
        {"indoor-ride-power.fit", {1}, true},
    };
    // The projects stay open with the activities of their tracks.
    std::vector<std::unique_ptr<ProjectImport>> projects;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        projects.push_back(
            std::make_unique<ProjectImport>(folder + c.file, File(std::string(c.file) + ".ulvom")));
        const ProjectImport& imported = *projects.back();
        ASSERT_TRUE(imported.saved);
        ASSERT_EQ(static_cast<size_t>(imported.lines.GetCount()), c.rows.size());
        size_t i = 0;
        for (auto* pos = imported.lines.GetHeadPosition(); pos; ++i) {
            auto* line = static_cast<wivLine_C*>(imported.lines.GetNext(pos));
            CSportTrack* activity =
                user->AddActivity(line, u"Trips", imported.activities[i], false);
            ASSERT_NE(activity, nullptr);
            activity->ComputeStatistics();
            Select(activity);
            ASSERT_EQ(table->topLevelItemCount(), c.rows[i]) << i;
            int lengths = 0, swum = 0;
            for (int r = 0; r < table->topLevelItemCount(); ++r) {
                QTreeWidgetItem* item = table->topLevelItem(r);
                EXPECT_FALSE(item->text(kLapColElapsed).isEmpty()) << r;
                EXPECT_FALSE(item->text(kLapColDistance).isEmpty()) << r;
                lengths += item->childCount();
                for (int k = 0; k < item->childCount(); ++k)
                    swum += item->child(k)->text(kLapColNumber) != "Rest";
            }
            // A pool's 133 lengths, each under one lap: 97 swum (its 2,425 m of 25 m lengths)
            // and the rests between; the first lap's ten freestyle.
            const bool pool = std::string(c.file) == "pool-swim-lengths.fit";
            EXPECT_EQ(lengths, pool ? 133 : 0);
            EXPECT_EQ(swum, pool ? 97 : 0);
            if (pool) {
                EXPECT_EQ(table->topLevelItem(0)->text(kLapColLengths), "10");
                EXPECT_EQ(table->topLevelItem(0)->text(kLapColStroke), "Freestyle");
                EXPECT_EQ(table->topLevelItem(0)->childCount(), 10);
            }
            if (i == 0) {
                EXPECT_EQ(!table->isColumnHidden(kLapColAvgPower), c.power);
            }
        }
    }
    // The triathlon's run, shown last, agrees with its device on the timer time; the road
    // ride's computer writes 0 for every lap, which is no count and shown as none.
    for (int r = 0; r < table->topLevelItemCount(); ++r) {
        EXPECT_FALSE(table->topLevelItem(r)->text(kLapColTimer).endsWith("(0:00)")) << r;
    }
    CSportTrack* ride = nullptr;
    for (CSportTrack* a : user->GetActivities()) {
        if (a->GetLaps(kLapLap).size() == 5) ride = a;
    }
    ASSERT_NE(ride, nullptr);
    Select(ride);
    ASSERT_EQ(table->topLevelItemCount(), 5);
    for (int r = 0; r < table->topLevelItemCount(); ++r) {
        EXPECT_FALSE(table->topLevelItem(r)->text(kLapColTimer).contains("("))
            << table->topLevelItem(r)->text(kLapColTimer).toStdString();
    }
    EXPECT_EQ(table->topLevelItem(1)->text(kLapColDistance), "2.33");
}

}  // namespace
}  // namespace laptest
