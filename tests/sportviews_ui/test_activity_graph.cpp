// The graph tab through its real widgets: the slider announcing the activity's samples, playback
// driven tick by tick, the series lists, the globe view of a map turning the play controls off,
// the language while playing, and the map pane writing its page only when its tab is shown.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <filesystem>
#include <functional>
#include <set>

#include "app/localized_strings.h"
#include "app/options_store.h"
#include "app/photo_library_link.h"
#include "app/program_resources.h"
#include "app/resource_ids.h"
#include "app/ui/control_id.h"
#include "app/ui/tab_page_wnds.h"
#include "areamap/graph_model.h"
#include "areamap/graph_series.h"
#include "sport/log/sport_track.h"
#include "sport/ui/sport_graph_wnd.h"
#include "sportviews/ui/activity_graph_dlg.h"
#include "sportviews/ui/activity_map_dlg.h"
#include "sportviews/ui/activity_page_dlg.h"
#include "sportviews/ui/markers_info_web.h"
#include "sportviews/ui/sport_track_slider.h"
#include "sportviews/ui/track_play_prop_web.h"
#include "sportviews/ui/xw_radio_button.h"
#include "store/objects/line.h"
#include "store/objects/waypoint.h"
#include "store/values/unit_formatter.h"
#include "tests/fakes/sport_log_fake.h"
#include "tests/sportviews_ui/summary_ui_fixture.h"
#include "tests/support/test_files.h"
#include "tests/support/zone_scope.h"
#include "tests/webmap_ui/browser_test_util.h"
#include "webmap/ui/google_map_html_ctrl.h"

namespace summarytest {
namespace {

// The elapsed seconds of every sample announced on the sport bus, and the senders.
struct SampleLog {
    void OnSample(const SportEvtCursorSample& e, int32_t sender) {
        // Sample times are counted in ticks, so the division brings them to whole seconds and the
        // tests can compare plain numbers. The sample pointer is read inside the callback and not
        // kept.
        seconds.push_back(e.sample->elapsed / kTicksPerSecond);
        senders.push_back(sender);
    }
    std::vector<int64_t> seconds;
    std::vector<int32_t> senders;
    // Declared last, so the two vectors already exist when the listener joins the bus, and it
    // leaves the bus before they are destroyed. It holds this object's address, so a log has to
    // stay where it was created.
    CEventListener<&SampleLog::OnSample> events{this, GetSportEventTrigger()};
};

// The globe viewer the program starts for the open project.
class GlobeViewer : public PhotoLibraryStandIn {
  public:
    // The object registers itself as the program's photo library link for as long as it lives and
    // clears the link when it goes. Declare it before the dialogs that may call it, so that it
    // outlives them.
    GlobeViewer() { SetPhotoLibraryLink(this); }
    ~GlobeViewer() override { SetPhotoLibraryLink(nullptr); }
    bool ViewInGoogleEarth(int32_t, std::u16string*) override {
        ++started;
        // Returning true reports a started viewer, and the error text is left untouched. The count
        // lets a test tell a start from a mere change of map type.
        return true;
    }
    int started = 0;
};

// Gives each test a graph tab of its own and one activity of 500 points, a second apart, so the
// last sample lies at 499 s. Nothing is selected at the start: a test first sees the tab without
// an activity and calls Select when it wants one.
class GraphTabTest : public SummaryUiTest {
  protected:
    void SetUp() override {
        // The base fixture comes first, because NewActivity builds on what it sets up.
        SummaryUiTest::SetUp();
        std::vector<TrackPoint> points;
        for (int i = 0; i < 500; ++i) points.push_back({i, 120, 80});
        activity = NewActivity(u"Five hundred", points);
        dlg = std::make_unique<CActivityGraphDlg>();
        // The size gives the graph a plot area to lay out when a test grabs it without ever
        // showing the dialog.
        dlg->resize(800, 400);
    }
    void TearDown() override {
        // The dialog goes before the base fixture is taken down, since it may still refer to the
        // selected activity. A test that has already reset it is fine, as resetting an empty
        // pointer does nothing.
        dlg.reset();
        SummaryUiTest::TearDown();
    }
    // Selection travels over the sport bus, not through a call on the dialog, so every listener
    // alive at that moment gets it, including a map pane the test has made. Null means that no
    // activity is selected.
    void Select(CSportTrack* a) { GetSportEventTrigger().Fire(0, SportEvtSelectActivity{a}); }

    CSportTrack* activity = nullptr;
    std::unique_ptr<CActivityGraphDlg> dlg;
};

TEST_F(GraphTabTest, TheSliderAnnouncesTheSampleAtItsPlace) {
    CSportTrackSlider* slider = dlg->Slider();
    SampleLog log;
    slider->setValue(300);
    EXPECT_TRUE(log.seconds.empty());  // no activity yet
    EXPECT_FALSE(slider->isEnabled());
    Select(activity);
    EXPECT_TRUE(slider->isEnabled());
    EXPECT_TRUE(dlg->PlayButton()->isEnabled());
    // The slider runs from 0 to 1000 whatever the activity's length. Over 499 s, position 500
    // falls at 249.5 s and announces the sample at 250, while 1000 gives the last one. The earlier
    // 300 makes the step to 0 a real change, which a Qt slider needs before it reports a value.
    for (int position : {0, 500, 1000}) slider->setValue(position);
    // Exactly three entries also show that selecting the activity announced no sample by itself.
    EXPECT_EQ(log.seconds, (std::vector<int64_t>{0, 250, 499}));
    // The sender is the slider's own listener key, which lets a receiver tell its announcements
    // from those of others.
    EXPECT_EQ(log.senders.back(), slider->ListenerKey());
    // The graph's cursor line followed.
    const GraphModel& model = dlg->GraphWnd()->Model();
    EXPECT_TRUE(model.CursorSet());
    // With the time axis chosen the cursor's place is in seconds, so it can be compared with the
    // last sample's 499.
    dlg->TimeRadio()->click();
    EXPECT_EQ(model.CursorX(), 499);
}

TEST_F(GraphTabTest, PlaybackWalksToTheEndInTicksThenRewindsAndStops) {
    Select(activity);
    CSportTrackSlider* slider = dlg->Slider();
    SampleLog log;
    // From the end: the first tick rewinds, announces sample 0 and stops.
    slider->setValue(1000);
    // The move to the end announced a sample of its own. Dropping it leaves just what playback
    // announces.
    log.seconds.clear();
    dlg->PlayButton()->click();
    EXPECT_TRUE(dlg->IsPlaying());
    // The interval is in milliseconds, so five ticks make a second. The test calls OnPlayTick
    // itself and runs no event loop meanwhile, so the timer cannot slip in ticks of its own and
    // the counts below stay exact.
    EXPECT_EQ(dlg->PlayTimer()->interval(), 200);
    EXPECT_EQ(dlg->PlayButton()->text(), "Stop");
    dlg->OnPlayTick();
    EXPECT_EQ(slider->value(), 0);
    EXPECT_EQ(log.seconds, (std::vector<int64_t>{0}));
    EXPECT_FALSE(dlg->IsPlaying());
    EXPECT_EQ(dlg->PlayButton()->text(), "Play");

    // From the start: 167 ticks reach the end, one sample each; the next rewinds and stops.
    log.seconds.clear();
    dlg->PlayButton()->click();
    // A steady whole step fits 167 ticks only if it is 6: 166 ticks reach 996, and the next would
    // be 1002 but ends at the slider's maximum of 1000. At 200 ms a tick the full run takes about
    // 33 seconds.
    for (int tick = 0; tick < 167; ++tick) dlg->OnPlayTick();
    EXPECT_EQ(slider->value(), 1000);
    EXPECT_EQ(log.seconds.size(), 167u);
    EXPECT_EQ(log.seconds.back(), 499);
    // Reaching the end does not stop playback by itself. The last sample stays for one more
    // interval, and the tick after it rewinds and stops.
    EXPECT_TRUE(dlg->IsPlaying());
    dlg->OnPlayTick();
    EXPECT_EQ(slider->value(), 0);
    EXPECT_FALSE(dlg->IsPlaying());
}

TEST_F(GraphTabTest, TheStopTextFollowsTheLanguageWhilePlaying) {
    testsupport::TempFolder resources;
    std::filesystem::create_directories(resources.File("strings"));
    // A temporary resource folder gets the real English table and a small German one. The files
    // are named by the decimal language id: 1033 for English, 1031 for German.
    std::filesystem::copy_file(ProgramResourceFolder() + "/strings/1033.txt",
                               resources.File("strings/1033.txt"));
    // Each line is a string id, a tab and the text. Two entries are enough here: 349 is the
    // button's text at rest and 350 its text while playing.
    testsupport::WriteBytes(resources.File("strings/1031.txt"), "349\tAbspielen\n350\tAnhalten\n");
    const std::string folder = ProgramResourceFolder();
    SetProgramResourceFolder(resources.File(""));
    // The reload has to follow the change of folder, so that the tables come from the files just
    // written.
    ReloadStringTables();
    Select(activity);
    dlg->PlayButton()->click();
    // 0x0407 is 1031 in decimal, the German table above. Setting the language does not tell the
    // widgets; the event fired next does.
    SetDesiredUILanguage(0x0407);
    GetSportEventTrigger().Fire(0, SportEvtLanguageChange{});
    // The text is copied while German is in force. Language, folder and string tables are shared
    // by the whole process, so they are put back before the results are checked and later tests
    // find them as they were.
    const QString text = dlg->PlayButton()->text();
    SetDesiredUILanguage(kNeutralUILanguage);
    SetProgramResourceFolder(folder);
    ReloadStringTables();
    EXPECT_TRUE(dlg->IsPlaying());
    EXPECT_EQ(text, "Anhalten");
}

TEST_F(GraphTabTest, TheSeriesListsChooseTheCurves) {
    QComboBox* right = dlg->RightList();
    EXPECT_EQ(dlg->LeftList()->currentData().toInt(), kSeriesSpeed);
    EXPECT_EQ(right->currentData().toInt(), kSeriesBaroAltitude);
    EXPECT_EQ(right->count(), 13);
    const struct {
        const char* text;
        int series;
    } cases[] = {{"Heart Rate", kSeriesHeartRate}, {" ", kSeriesNone}, {"Cadence", kSeriesCadence}};
    for (const auto& c : cases) {
        const int index = right->findText(QString::fromLatin1(c.text));
        ASSERT_GE(index, 0) << c.text;
        right->setCurrentIndex(index);
        // QComboBox emits activated for a user's choice but not for setCurrentIndex, so the test
        // emits it to stand in for the click.
        emit right->activated(index);
        // Axis 1 is the one the right-hand list controls. The entry whose text is a single blank
        // leaves it without a curve.
        EXPECT_EQ(dlg->GraphWnd()->Model().AxisSeries(1), c.series) << c.text;
    }
}

// Power is offered while the selected activity has it; a point without power is a gap in its
// curve, never a drop to 0 W. An activity without power takes the entry away and leaves its
// axis empty.
TEST_F(GraphTabTest, PowerIsACurveOfTheActivitiesThatHaveIt) {
    std::vector<TrackPoint> points;
    for (int i = 0; i < 6; ++i) points.push_back({i, 120, 80});
    CSportTrack* ride = NewActivity(u"Ride", points);
    std::vector<wivWayPoint_C*> waypoints;
    for (wivWayPoint_C* wp = wivLine_GetFirstWayPoint(ride->GetLine()); wp;
         wp = wivWayPoint_GetNext(wp, -1))
        waypoints.push_back(wp);
    // The loop below indexes this vector with 0 to 5, so a wrong count has to end the test here.
    ASSERT_EQ(waypoints.size(), 6u);
    // The zeros at places 0 and 2 are stored readings of 0 W, and they have to come out as gaps.
    const double watts[] = {0, 210, 0, 260, 300, 240};
    for (size_t i = 0; i < 6; ++i)
        wivWayPoint_SetSensor(waypoints[i], kSensorPower, watts[i], false);
    ride->ComputeStatistics();
    QComboBox* right = dlg->RightList();
    Select(activity);
    // The fixture's activity carries no power, so the list keeps its 13 entries. The ride adds a
    // fourteenth at the end, index 13.
    EXPECT_EQ(right->findText(QStringLiteral("Power")), -1);
    Select(ride);
    EXPECT_EQ(right->count(), 14);
    const int index = right->findText(QStringLiteral("Power"));
    ASSERT_EQ(index, 13);
    right->setCurrentIndex(index);
    emit right->activated(index);
    const GraphModel& model = dlg->GraphWnd()->Model();
    ASSERT_EQ(model.AxisSeries(1), kSeriesPower);
    dlg->GraphWnd()->grab();  // the curves are laid out when painted
    std::vector<int> missing;
    for (const GraphSample_S& s : model.Samples()) missing.push_back(s.missing[1]);
    // A flag of 1 marks a sample without a value on axis 1. The flags match the zeros in the
    // readings: places 0 and 2 are missing, the other four are drawn.
    EXPECT_EQ(missing, (std::vector<int>{1, 0, 1, 0, 0, 0}));
    EXPECT_EQ(model.AxisTitle(1), u"Power(W)");
    Select(activity);
    EXPECT_EQ(right->findText(QStringLiteral("Power")), -1);
    // Removing the chosen entry must not let the list slide to a neighbouring series. Both the
    // list and the model fall back to none.
    EXPECT_EQ(right->currentData().toInt(), kSeriesNone);
    EXPECT_EQ(model.AxisSeries(1), kSeriesNone);
}

// A click on a zoom button is one step of the chart's: the window halves, and doubles again.
TEST_F(GraphTabTest, AClickOnAZoomButtonIsOneStep) {
    Select(activity);
    // The range gets its length when the graph is painted; the two checks below make sure of it,
    // because halving an empty range would prove nothing.
    dlg->GraphWnd()->grab();
    // A reference to the chart's live range, so it shows each click's effect. The copy made from
    // it below is stepped by hand and serves as the expected result.
    const GraphXRange& x = dlg->GraphWnd()->Model().XRange();
    ASSERT_GT(x.Total(), 0);
    ASSERT_EQ(x.Span(), x.Total());
    GraphXRange once = x;
    once.ZoomIn();
    auto* zoomIn = dlg->findChild<QPushButton*>(IdName(kCtlActivityGraphZoomIn));
    auto* zoomOut = dlg->findChild<QPushButton*>(IdName(kCtlActivityGraphZoomOut));
    ASSERT_TRUE(zoomIn && zoomOut);
    QTest::mouseClick(zoomIn, Qt::LeftButton);
    EXPECT_EQ(x.Span(), once.Span());
    EXPECT_EQ(x.Start(), once.Start());
    // QTest clicks on a disabled button have no effect, so the zoom-out check below depends on
    // this.
    EXPECT_TRUE(zoomOut->isEnabled());
    once.ZoomOut();
    QTest::mouseClick(zoomOut, Qt::LeftButton);
    EXPECT_EQ(x.Span(), once.Span());
    EXPECT_EQ(x.Start(), once.Start());
}

TEST_F(GraphTabTest, AMapShowingTheGlobeTurnsThePlayControlsOff) {
    GlobeViewer viewer;
    // The map pane and the graph tab are separate objects here, and the test never connects them.
    // What the map's page reports has to reach the play controls through the program's own events.
    CActivityMapDlg map;
    Select(activity);
    // The command is handed over as if the map's page had sent it, so no page has to be loaded
    // first.
    ASSERT_TRUE(
        map.MapCtrl()->DispatchPageCmd(QStringLiteral("cmd:mapTypeChanged:Earth"), nullptr));
    EXPECT_EQ(viewer.started, 1);
    EXPECT_FALSE(dlg->PlayButton()->isEnabled());
    EXPECT_FALSE(dlg->Slider()->isEnabled());
    ASSERT_TRUE(
        map.MapCtrl()->DispatchPageCmd(QStringLiteral("cmd:mapTypeChanged:NormalMap"), nullptr));
    // Still 1: going back to the normal map starts no viewer, it just gives the play controls
    // back.
    EXPECT_EQ(viewer.started, 1);
    EXPECT_TRUE(dlg->PlayButton()->isEnabled());
    EXPECT_TRUE(dlg->Slider()->isEnabled());
    // Without an activity the controls stay off whatever the map shows.
    Select(nullptr);
    EXPECT_FALSE(dlg->PlayButton()->isEnabled());
}

TEST_F(GraphTabTest, SelectionsWhileTheSummaryIsShownReachTheGraphTabOnceItIsShown) {
    // The page below makes its own graph tab. Dropping the fixture's leaves one graph tab
    // listening, and dlg must not be used in the rest of this test.
    dlg.reset();
    QWidget pane;
    pane.setLayout(new QVBoxLayout);
    CActivityPageDlg page;
    page.CreateTabPages(&pane);
    pane.resize(1000, 600);
    pane.show();
    CActivityMapDlg* map = page.MapPage();
    CActivityGraphDlg* graph = page.GraphPage();
    CSportTrack* others[] = {NewActivity(u"One", {{0, 100, 0}, {60, 100, 0}}),
                             NewActivity(u"Two", {{0, 100, 0}, {60, 100, 0}})};
    testsupport::ServeEvents(50);
    const QString before = map->MapCtrl()->GetLastUrl();
    // Three selections in a row while the tab is hidden. Only the last one may count once the tab
    // is shown.
    for (CSportTrack* a : {others[0], others[1], activity}) Select(a);
    EXPECT_TRUE(map->RefreshPending());
    EXPECT_TRUE(graph->RefreshPending());
    // The graph model takes a new line even while hidden. What waits is the refresh of the two
    // panes, and the unchanged address below shows that the map wrote no page for any of the
    // three.
    EXPECT_EQ(graph->GraphWnd()->Model().Line(), activity->GetLine());  // the graph by itself
    EXPECT_EQ(map->MapCtrl()->GetLastUrl(), before);

    page.TabContainer()->setCurrentIndex(1);
    testsupport::ServeEvents(50);
    // Grabbing paints both panes, so work left until they are shown or painted is done before the
    // flags are checked.
    map->grab();
    graph->grab();
    EXPECT_FALSE(map->RefreshPending());
    EXPECT_FALSE(graph->RefreshPending());
    EXPECT_EQ(map->CurrentActivity(), activity);
    EXPECT_TRUE(graph->PlayButton()->isEnabled());
    // The graph tab's map page starts with map type 3.
    ASSERT_TRUE(testsupport::WaitFor([&] { return map->MapCtrl()->GetLastUrl() != before; },
                                     browsertest::kWaitMs));
    const std::string text =
        testsupport::ReadBytes(QUrl(map->MapCtrl()->GetLastUrl()).toLocalFile().toStdString());
    EXPECT_NE(text.find("\"mapType\" : 3 "), std::string::npos);
}

}  // namespace
}  // namespace summarytest

namespace summarytest {
namespace {

TEST_F(GraphTabTest, OnePointActivitiesAndNoneAnnounceWhatTheyHave) {
    CSportTrack* single = NewActivity(u"Single", {{0, 100, 0}});
    CSportTrackSlider* slider = dlg->Slider();
    SampleLog log;
    Select(single);
    // One point leaves the slider nowhere to go, so each position announces that point at 0 s. The
    // order makes each value differ from the one before, since a Qt slider stays quiet when its
    // value does not change.
    for (int position : {500, 0, 1000}) slider->setValue(position);
    EXPECT_EQ(log.seconds, (std::vector<int64_t>(3, 0)));
    dlg->GraphWnd()->grab();
    EXPECT_EQ(dlg->GraphWnd()->Model().Samples().size(), 1u);
    // Both markers share the single place there is, so even the second one stands at 0.
    EXPECT_EQ(dlg->GraphWnd()->Model().Marker(1), 0);

    log.seconds.clear();
    Select(nullptr);
    slider->setValue(300);
    dlg->PlayButton()->click();  // off without an activity
    EXPECT_FALSE(dlg->IsPlaying());
    EXPECT_TRUE(log.seconds.empty());
}

}  // namespace
}  // namespace summarytest

namespace summarytest {
namespace {

// Adds what the tests of the two information pages need: sample values read back as JSON, and
// units returned to their defaults afterwards.
class TrackPlayPageTest : public GraphTabTest {
  protected:
    void TearDown() override {
        Opt_SetDistanceUnit(0);
        Opt_SetLatLongUnit(0);
        // The formatter keeps a distance unit of its own beside the stored option, so resetting
        // the option alone could leave a later test with miles.
        GetUnitFormatter().m_nDistanceUnit = 0;
        GraphTabTest::TearDown();
    }
    // The values the page gets for a sample of the activity's first point.
    QJsonObject Values(CSportSample sample) {
        CSportSample first;
        activity->GetSample(first, 0);
        // A sample has to carry a point of an activity, or ValuesJson returns an empty text. The
        // sample came by value, so the caller's copy keeps its own point.
        sample.point = first.point;
        return QJsonDocument::fromJson(CTrackPlayPropWeb::ValuesJson(&sample).toUtf8()).object();
    }
};

TEST_F(TrackPlayPageTest, TheFiguresOfASample) {
    constexpr int64_t kMinute = kTicksPerMinute;
    const struct {
        int unit;
        int64_t pace;
        int64_t elapsed;
        const char* paceText;
        const char* elapsedText;
        const char* paceLabel;
    } cases[] = {
        {0, 65 * kMinute + 30 * kTicksPerSecond, 0, "05:30", "00:00:00", "Pace  /km"},
        {0, 0, 100 * 60 * kMinute, "00:00", "100:00:00", "Pace  /km"},
        {1, 10 * kMinute, 90 * kTicksPerSecond, "16:05", "00:01:30", "Pace  /mi"},
    };
    for (const auto& c : cases) {
        Opt_SetDistanceUnit(c.unit);
        CSportSample sample;
        sample.pace = c.pace;
        sample.elapsed = c.elapsed;
        const QJsonObject values = Values(sample);
        EXPECT_EQ(values["PaceData"].toString(), c.paceText) << c.unit;
        EXPECT_EQ(values["TimePeriodData"].toString(), c.elapsedText) << c.unit;
        EXPECT_EQ(values["Pace"].toString(), c.paceLabel) << c.unit;
    }
}

TEST_F(TrackPlayPageTest, TimeOfDayInTheActivitysZoneAndThePosition) {
    CSportSample sample;
    sample.time = kStart;  // 07:00 UTC
    sample.latitude = -33.5;
    sample.longitude = 8.25;
    // The offset is in minutes to be taken away from UTC, so zones to the east are negative: 07:00
    // less -480 minutes is 15:00. The second argument turns summer time on, which adds the hour
    // seen below.
    activity->SetTimeZone(-480, false, u"Zone");
    EXPECT_EQ(Values(sample)["TimeOfDayData"].toString(), "15:00:00");
    activity->SetTimeZone(-480, true, u"Zone");
    const QJsonObject values = Values(sample);
    EXPECT_EQ(values["TimeOfDayData"].toString(), "16:00:00");
    // The literal is split after the degree sign because a hex escape takes in every hex digit
    // that follows, and the 30 would become part of it. The hemisphere letter stands in for the
    // minus sign here; the decimal form below keeps the sign.
    EXPECT_EQ(values["LatitudeData"].toString(), QString::fromUtf8("33\xc2\xb0"
                                                                   "30'0\"S"));
    Opt_SetLatLongUnit(1);
    EXPECT_EQ(Values(sample)["LatitudeData"].toString(), QString::fromUtf8("-33.500000\xc2\xb0"));
    // No sample: the placeholders; a point of no activity: nothing at all.
    EXPECT_EQ(QJsonDocument::fromJson(CTrackPlayPropWeb::ValuesJson(nullptr).toUtf8())
                  .object()["PaceData"]
                  .toString(),
              "--:--");
    CSportSample orphan;
    EXPECT_TRUE(CTrackPlayPropWeb::ValuesJson(&orphan).isEmpty());
}

TEST_F(TrackPlayPageTest, CursorSamplesChangeTheCellsInPlaceAndWriteNoFile) {
    Select(activity);
    CTrackPlayPropWeb* page = dlg->PlayPage();
    dlg->show();
    const QUrl shown = QUrl::fromLocalFile(QString::fromStdU16String(page->GetPagePath()));
    QUrl loaded;
    QObject::connect(page, &CWebBrowser2::navigateComplete, [&](const QUrl& url) { loaded = url; });
    // Either sign will do: the signal may have come already, or the document may show the address
    // first.
    ASSERT_TRUE(
        testsupport::WaitFor([&] { return loaded == shown || page->GetDocument()->url() == shown; },
                             browsertest::kWaitMs));
    const auto cell = [&](const char* id) {
        return browsertest::Eval(*page, QStringLiteral("document.getElementById('%1').textContent")
                                            .arg(QLatin1String(id)))
            .toString();
    };
    // The placeholders have to be in the cells before the slider moves, so that the later text can
    // only come from an update of the loaded page.
    ASSERT_TRUE(
        testsupport::WaitFor([&] { return cell("PaceData") == "--:--"; }, browsertest::kWaitMs));
    const auto files = [&] {
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(
                 std::filesystem::path(page->GetPagePath()).parent_path()))
            count += entry.path().extension() == ".htm";
        return count;
    };
    const int before = files();
    dlg->Slider()->setValue(1000);
    // Position 1000 is the last sample, 499 s, which is 8 min 19 s.
    ASSERT_TRUE(testsupport::WaitFor([&] { return cell("TimePeriodData") == "00:08:19"; },
                                     browsertest::kWaitMs));
    // The same address and the same number of .htm files mean that the cells were changed by
    // script, not by writing and loading a new page.
    EXPECT_EQ(page->GetDocument()->url(), shown);
    EXPECT_EQ(files(), before);
}

}  // namespace
}  // namespace summarytest

namespace summarytest {
namespace {

QJsonObject MarkerValues(const MarkerRangeInfo_S& range, bool valid) {
    return QJsonDocument::fromJson(CMarkersInfoWeb::ValuesJson(range, valid).toUtf8()).object();
}

TEST_F(TrackPlayPageTest, TheFiguresBetweenTheMarkers) {
    const struct {
        int64_t seconds;
        double km, climb;
        // A null text chooses another check: a vertical speed without a text has to begin with 0,
        // and a distance without one is not checked.
        const char *elapsed, *vertical, *grade, *distance;
    } cases[] = {
        {90, 0.5, 12, "0hr 01min 30sec", "12.0 m/min", "2.4 %", "500 m"},
        {40, 0.5, 12, "0hr 00min 40sec", nullptr, "2.4 %", "500 m"},
        {90, 0, 12, "0hr 01min 30sec", "12.0 m/min", "0.0 %", nullptr},
    };
    for (const auto& c : cases) {
        MarkerRangeInfo_S range;
        range.elapsed = c.seconds * kTicksPerSecond;
        range.distance2 = range.distanceDiff = c.km;
        range.altitude2 = range.altitudeDiff = c.climb;
        // Kilometres become metres before the percentage is taken: 12 * 100 / (0.5 * 1000) is 2.4.
        // Without a distance the grade is 0, which also avoids dividing by zero.
        range.grade = c.km > 0 ? c.climb * 100 / (c.km * 1000) : 0;
        // The division of the seconds is a whole-number one: 90 s count as one minute, so a climb
        // of 12 m gives 12 m/min and not 8. Below 60 s the divisor would be 0, hence the plain 0.
        range.verticalSpeed = c.seconds >= 60 ? c.climb / (c.seconds / 60) : 0;
        const QJsonObject values = MarkerValues(range, true);
        EXPECT_EQ(values["TimeDataDiff"].toString(), c.elapsed);
        if (c.vertical)
            EXPECT_EQ(values["VerticalSpeedData"].toString(), c.vertical);
        else
            EXPECT_TRUE(values["VerticalSpeedData"].toString().startsWith("0")) << c.seconds;
        EXPECT_EQ(values["GradeData"].toString(), c.grade);
        if (c.distance) {
            EXPECT_EQ(values["DistanceDataDiff"].toString(), c.distance);
        }
    }
    // A failed query: placeholders only.
    const QJsonObject none = MarkerValues(MarkerRangeInfo_S(), false);
    EXPECT_EQ(none["TimeData1"].toString(), "--:--:--");
    EXPECT_EQ(none["GradeData"].toString(), "-- %");
    EXPECT_EQ(none["SpeedData1"].toString(), "-- ");
    EXPECT_EQ(none["MarkerInfo"].toString(), "Marker Info");
}

TEST_F(TrackPlayPageTest, MarkerChangesFillTheCellsInPlaceAndWriteNoFile) {
    CActivityMapDlg map;
    map.resize(900, 400);
    map.show();
    Select(activity);
    CMarkersInfoWeb* page = map.MarkersPage();
    const QUrl shown = QUrl::fromLocalFile(QString::fromStdU16String(page->GetPagePath()));
    const auto cell = [&](const char* id) {
        return browsertest::Eval(*page, QStringLiteral("document.getElementById('%1').textContent")
                                            .arg(QLatin1String(id)))
            .toString();
    };
    // The page is loaded and holds placeholders from here on, so the file count that follows
    // already includes its own file.
    ASSERT_TRUE(testsupport::WaitFor([&] { return cell("TimeDataDiff") == "--:--:--"; },
                                     browsertest::kWaitMs));
    const int before = static_cast<int>(
        std::distance(std::filesystem::directory_iterator(
                          std::filesystem::path(page->GetPagePath()).parent_path()),
                      std::filesystem::directory_iterator()));
    // The graph tab's graph rebuilds: its markers at both ends of the activity reach the page.
    dlg->GraphWnd()->grab();
    ASSERT_TRUE(testsupport::WaitFor([&] { return cell("TimeDataDiff") == "0hr 08min 19sec"; },
                                     browsertest::kWaitMs));
    // A text that is not JSON runs nothing.
    page->CallScript(QStringLiteral("UpdateTableValue"), {QStringLiteral("document.title='x'")});
    // Leaves time for the script to run, since the check is that something did not happen. Had the
    // text been evaluated as code, the title would now be x.
    testsupport::ServeEvents(200);
    EXPECT_NE(browsertest::Eval(*page, QStringLiteral("document.title")).toString(), "x");
    EXPECT_EQ(page->GetDocument()->url(), shown);
    EXPECT_EQ(static_cast<int>(
                  std::distance(std::filesystem::directory_iterator(
                                    std::filesystem::path(page->GetPagePath()).parent_path()),
                                std::filesystem::directory_iterator())),
              before);
}

}  // namespace
}  // namespace summarytest

namespace summarytest {
namespace {

TEST_F(TrackPlayPageTest, TheMarkersTimesOfDayAreInTheLocalZone) {
    // 07:00 UTC at both markers, eight hours east; the second zone keeps summer time in March.
    const struct {
        const char* zone;
        // POSIX zone strings count hours west of UTC as positive, so -8 lies to the east. The
        // second zone's summer time runs from the first Sunday of October to the first Sunday of
        // April and so covers March, one hour ahead of the first.
        const char* time;
    } cases[] = {{"XST-8", "15:00:00"}, {"XST-8XDT,M10.1.0,M4.1.0/3", "16:00:00"}};
    MarkerRangeInfo_S range;
    // The range holds each marker's time as two 32-bit halves, so the 64-bit start time is split:
    // the shift gives the upper half and the cast keeps the lower.
    range.time1High = range.time2High = static_cast<uint32_t>(kStart >> 32);
    range.time1Low = range.time2Low = static_cast<uint32_t>(kStart);
    for (const auto& c : cases) {
        // The zone holds for one pass of the loop and has to be set before the values are made,
        // because the conversion to local time happens there.
        const testsupport::ZoneScope zone(c.zone);
        const QJsonObject values = MarkerValues(range, true);
        EXPECT_EQ(values["TimeData1"].toString(), c.time) << c.zone;
        EXPECT_EQ(values["TimeData2"].toString(), c.time) << c.zone;
    }
}

// A marker dragged on the graph reaches the markers pane beside the map, which grows until the
// figures' tables show whole (their captions were cut off at the pane's first width); marker
// 2's time there is the one the map's box shows.
TEST_F(TrackPlayPageTest, AMarkerDraggedOnTheGraphReachesTheMarkersPage) {
    const testsupport::ZoneScope zone("XST-8");
    // The map page needs the map library, which the build's resources hold.
    SetProgramResourceFolder(std::string(std::getenv("GTS_BINARY_DIR")) + "/resources/");
    CActivityMapDlg map;
    map.resize(900, 400);
    map.show();
    dlg->show();
    Select(activity);
    CMarkersInfoWeb* page = map.MarkersPage();
    const auto cell = [&](const char* id) {
        return browsertest::Eval(*page, QStringLiteral("document.getElementById('%1').textContent")
                                            .arg(QLatin1String(id)))
            .toString();
    };
    const auto boxTime2 = [&] {
        // The box's last row: the label, then marker 1's and marker 2's times.
        return browsertest::Eval(*map.MapCtrl(),
                                 QStringLiteral("(function () {"
                                                "  var rows = document.querySelectorAll("
                                                "    '.gmv-range tr');"
                                                "  if (!rows.length) return '';"
                                                "  var cells = rows[rows.length - 1].cells;"
                                                "  return cells[cells.length - 1].textContent;"
                                                "})()"))
            .toString();
    };
    CSportGraphWnd* graph = dlg->GraphWnd();
    graph->grab();  // the rebuild puts the markers at both ends and places their handles
    ASSERT_TRUE(testsupport::WaitFor([&] { return cell("TimeDataDiff") == "0hr 08min 19sec"; },
                                     browsertest::kWaitMs));
    EXPECT_EQ(cell("TimeData1"), "15:00:00");
    // 499 s after 15:00:00, the same 8 min 19 s that the difference shows.
    EXPECT_EQ(cell("TimeData2"), "15:08:19");
    EXPECT_TRUE(
        testsupport::WaitFor([&] { return boxTime2() == "15:08:19"; }, browsertest::kWaitMs))
        << boxTime2().toStdString();

    // Every cell of the tables lies inside the page's view, none cut off at its right.
    const auto hidden = [&] {
        return browsertest::Eval(
                   *page,
                   QStringLiteral("(function () {"
                                  "  var width = document.documentElement.clientWidth, n = 0;"
                                  "  var cells = document.querySelectorAll('.data_table td');"
                                  "  for (var i = 0; i < cells.length; ++i)"
                                  "    if (cells[i].getBoundingClientRect().right > width) ++n;"
                                  "  return n;"
                                  "})()"))
            .toInt();
    };
    EXPECT_TRUE(testsupport::WaitFor([&] { return hidden() == 0; }, browsertest::kWaitMs))
        << hidden() << " cells cut off";

    // Marker 2's handle dragged with the mouse from the right end to the middle of the plot.
    const GraphModel& model = graph->Model();
    const GraphRect plot = model.PlotRect();
    const int64_t end = model.Marker(1);
    int64_t px = 0;
    // PixelOf counts from the plot's left edge, so the plot's own offset is added below to get a
    // place in the widget. It has to succeed, or there is no handle to press.
    ASSERT_TRUE(model.XRange().PixelOf(end, plot.Width(), &px));
    // The handles sit just under the plot, so the press goes 8 pixels below its bottom edge, and
    // the drag keeps that height.
    const QPoint handle(plot.left + static_cast<int>(px), plot.bottom + 8);
    const QPoint middle((plot.left + plot.right) / 2, handle.y());
    QTest::mousePress(graph, Qt::LeftButton, {}, handle);
    QTest::mouseMove(graph, middle);
    QTest::mouseRelease(graph, Qt::LeftButton, {}, middle);
    ASSERT_LT(model.Marker(1), end);
    // Half of 499 s is about 4 min 9 s. The exact second depends on how pixels map to time, so
    // only the minute is compared.
    ASSERT_TRUE(testsupport::WaitFor([&] { return cell("TimeData2").startsWith("15:04:"); },
                                     browsertest::kWaitMs))
        << cell("TimeData2").toStdString();
    EXPECT_TRUE(cell("TimeDataDiff").startsWith("0hr 04min "))
        << cell("TimeDataDiff").toStdString();
    EXPECT_EQ(cell("TimeData1"), "15:00:00");
    // The map's box belongs to another page, which updates in its own time, so it gets a wait of
    // its own until both show the same time.
    EXPECT_TRUE(
        testsupport::WaitFor([&] { return boxTime2() == cell("TimeData2"); }, browsertest::kWaitMs))
        << boxTime2().toStdString() << " / " << cell("TimeData2").toStdString();
}

TEST_F(TrackPlayPageTest, SixResetsCycleFiveFilesOfEachPage) {
    CTrackPlayPropWeb play;
    CMarkersInfoWeb markers;
    std::vector<std::string> names;
    for (int i = 0; i < 6; ++i) {
        play.Reset();
        markers.Reset();
        // Both file names are joined into one text, so a match of two entries means that both
        // pages came back to their earlier files.
        names.push_back(std::filesystem::path(play.GetPagePath()).filename().string() + " " +
                        std::filesystem::path(markers.GetPagePath()).filename().string());
    }
    // Whatever number each kind starts at, the sixth reset reuses the first one's file.
    EXPECT_EQ(names[5], names[0]);
    // With the sixth equal to the first, five different entries mean that the first five resets
    // all used different names.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 5u);
    EXPECT_NE(names[0].find("TrackPlayPropTempFile"), std::string::npos);
    EXPECT_NE(names[0].find("MarkersInfoTempFile"), std::string::npos);
}

TEST_F(TrackPlayPageTest, APageThatCannotBeWrittenLeavesTheShownOneAndSaysSoOnce) {
    CTrackPlayPropWeb play;
    CMarkersInfoWeb markers;
    const struct {
        CWebBrowser2* page;
        // Reset and the page's path are wrapped in functions so that one loop can drive two page
        // classes through their common browser base.
        std::function<void()> reset;
        std::function<std::u16string()> path;
        const char* kind;
    } cases[] = {
        {&play, [&] { play.Reset(); }, [&] { return play.GetPagePath(); }, "TrackPlayPropTempFile"},
        {&markers, [&] { markers.Reset(); }, [&] { return markers.GetPagePath(); },
         "MarkersInfoTempFile"},
    };
    // A plain file stands where the folder should be, so creating a page below that path fails.
    testsupport::WriteBytes(tmp_.File("not-a-folder"), "x");
    FolderSportLog broken;
    broken.folder = U(tmp_.File("not-a-folder") + "/");
    for (const auto& c : cases) {
        prompts.messages.clear();
        c.reset();
        const std::u16string good = c.path();
        ASSERT_FALSE(good.empty()) << c.kind;
        const QUrl shown = QUrl::fromLocalFile(QString::fromStdU16String(good));
        ASSERT_TRUE(testsupport::WaitFor([&] { return c.page->GetDocument()->url() == shown; },
                                         browsertest::kWaitMs))
            << c.kind;

        // Two failed writes: the page stays, and the user hears of it once.
        SetSportLogLink(&broken);
        c.reset();
        c.reset();
        // Gives a wrong navigation or a second message time to turn up before the checks.
        testsupport::ServeEvents(300);
        SetSportLogLink(store.get());
        ASSERT_EQ(prompts.messages.size(), 1u) << c.kind;
        EXPECT_TRUE(prompts.messages[0].startsWith("Failed to create file - "))
            << prompts.messages[0].toStdString();
        EXPECT_TRUE(prompts.messages[0].contains(c.kind)) << prompts.messages[0].toStdString();
        // The stored path must still name the page on show, so a failed write may change neither
        // the path nor the loaded document.
        EXPECT_EQ(c.path(), good) << c.kind;
        EXPECT_EQ(c.page->GetDocument()->url(), shown) << c.kind;

        // A page written again rearms the message for the next failure.
        c.reset();
        // A new path shows that this write succeeded. The failure after it brings the messages to
        // two: one for the earlier pair of failures, one for this.
        EXPECT_NE(c.path(), good) << c.kind;
        SetSportLogLink(&broken);
        c.reset();
        SetSportLogLink(store.get());
        EXPECT_EQ(prompts.messages.size(), 2u) << c.kind;
    }
}

}  // namespace
}  // namespace summarytest
