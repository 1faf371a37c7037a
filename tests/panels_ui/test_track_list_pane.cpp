// The track list pane on its own (no tab container, so it never waits): the slider's time
// read-out and announcements, playback ticked by the test, the slide show's pauses on photos,
// the globe view, and drift correction.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/localized_strings.h"
#include "app/program_resources.h"
#include "app/ui/localized_text.h"
#include "panels/ui/track_grids.h"
#include "panels/ui/track_list_dlg.h"
#include "photo/ui/img_viewer.h"
#include "store/objects/line.h"
#include "store/objects/line_segment.h"
#include "store/objects/waypoint.h"
#include "store/terrain/srtm_tiles.h"
#include "store/terrain/terrain_heights.h"
#include "tests/app_ui/scripted_prompts.h"
#include "tests/fakes/sport_log_fake.h"
#include "tests/panels/track_fixture.h"
#include "tests/photo/library_fixture.h"
#include "tests/store/srtm_test_util.h"
#include "tests/support/qt_app.h"
#include "tests/support/test_files.h"

namespace {

using tracktest::kSecond;

// The program bus's events of the track panes while it lives, as "code" or "code|detail".
class PaneEvents {
  public:
    std::vector<std::string> events;
    std::vector<wivWayPoint_C*> points;
    std::vector<CPhoto*> photos;

  private:
    void OnPoint(const EvtTrackPointSelect& e) {
        events.push_back("10");
        points.push_back(e.wayPoint);
    }
    void OnPosition(const EvtPositionChange&) { events.push_back("14"); }
    void OnPhoto(const EvtPhotoSelect& e) {
        events.push_back("5");
        photos.push_back(e.photo);
    }
    void OnDBModified(const EvtDBModified& e) {
        events.push_back("12|" + std::to_string(e.operation));
    }
    CEventListener<&PaneEvents::OnPoint, &PaneEvents::OnPosition, &PaneEvents::OnPhoto,
                   &PaneEvents::OnDBModified>
        m_events{this};
};

// A sport log that has track reports, and notes the lines whose report it opened.
class ReportingSportLog : public SportLogFake {
  public:
    ReportingSportLog() : SportLogFake(true) {}
    bool HasTrackReport() override { return true; }
    void OpenLineReport(wivLine_C* line) override { opened.push_back(line); }
    std::vector<wivLine_C*> opened;
};

class TrackListPaneTest : public phototest::LibraryTest {
  protected:
    void SetUp() override {
        testsupport::QtApp();
        SetProgramResourceFolder(std::string(std::getenv("GTS_SOURCE_DIR")) + "/resources/");
        ReloadStringTables();
        phototest::LibraryTest::SetUp();
    }
    void TearDown() override {
        pane.reset();
        phototest::LibraryTest::TearDown();
        SetProgramResourceFolder("");
        ReloadStringTables();
    }

    // A one-hour track of points a minute apart from the tests' clock's start.
    wivLine_C* HourTrack(const std::set<int>& untimed = {}) {
        return tracktest::AddTrack(DB(), u"Hour", static_cast<int64_t>(phototest::At(0)), 61, 60,
                                   8.5, untimed);
    }
    CTrackListDlg& Pane(wivLine_C* line) {
        pane = std::make_unique<CTrackListDlg>(*library);
        pane->Refresh(true);
        pane->SelectTrack(line);
        return *pane;
    }
    // Starts playback and takes the clock over from the timer.
    void Play() {
        pane->GetPlayButton()->click();
        ASSERT_TRUE(pane->GetPlayTimer().isActive());
        EXPECT_EQ(pane->GetPlayTimer().interval(), 200);
        pane->GetPlayTimer().stop();
    }
    // Ticks n times; the slider's position after each.
    std::vector<int> Tick(int n) {
        std::vector<int> positions;
        for (int i = 0; i < n; ++i) {
            pane->OnPlayTick();
            positions.push_back(pane->GetSlider()->value());
        }
        return positions;
    }

    ScriptedPrompts prompts;
    std::unique_ptr<CTrackListDlg> pane;
};

}  // namespace

// Half of a one-hour track reads half an hour, announced with its point; a track whose start
// and end are equal maps everything to the start.
TEST_F(TrackListPaneTest, SliderReadsElapsedTimeAndAnnouncesThePoint) {
    wivLine_C* line = HourTrack();
    CTrackListDlg& dlg = Pane(line);
    PaneEvents events;
    dlg.GetSlider()->setValue(500);
    dlg.NotifyPlayPosition();
    EXPECT_EQ(dlg.GetTimeLabel()->text(), "0hr 30min 00sec");
    ASSERT_EQ(events.events, (std::vector<std::string>{"10", "14"}));
    int64_t time = 0;
    ASSERT_TRUE(WayPointTime(events.points[0], &time));
    EXPECT_EQ(time, static_cast<int64_t>(phototest::At(30)));

    wivLine_C* instant =
        tracktest::AddTrack(DB(), u"Instant", static_cast<int64_t>(phototest::At(0)), 3, 0);
    dlg.SelectTrack(instant);
    EXPECT_EQ(dlg.GetSlider()->TimeToPosition(static_cast<int64_t>(phototest::At(5))), 0);
    dlg.GetSlider()->setValue(700);
    EXPECT_EQ(dlg.GetSlider()->FindPointAtPosition(), wivLine_GetFirstWayPoint(instant));
}

// A time that falls between two leaves of the track (their shared point has no log data)
// finds no point and announces nothing; a point outside the span leaves the slider where it is.
TEST_F(TrackListPaneTest, GapsAndPointsOutsideTheSpanChangeNothing) {
    // The shared point of the first two leaves, found on a track of the same length.
    wivLine_C* probe = tracktest::AddTrack(DB(), u"Probe", 0, 700, 1);
    const int shared = wivLine_GetFirstSegment(probe)->m_wpCount - 1;
    ASSERT_GT(shared, 0);
    const int64_t start = static_cast<int64_t>(phototest::At(0));
    wivLine_C* line = tracktest::AddTrack(DB(), u"Gap", start, 700, 10, 8.5, {shared});
    CTrackListDlg& dlg = Pane(line);
    const int inGap = dlg.GetSlider()->TimeToPosition(start + shared * 10 * kSecond);
    dlg.GetSlider()->setValue(inGap);
    PaneEvents events;
    dlg.NotifyPlayPosition();
    EXPECT_TRUE(events.events.empty());
    dlg.GetSlider()->setValue(inGap - 5);
    EXPECT_NE(dlg.GetSlider()->FindPointAtPosition(), nullptr);

    // Another sender's chosen point: one before the start is outside, the last one is inside.
    wivLine_C* before = tracktest::AddTrack(DB(), u"Before", start - kSecond, 1, 1);
    dlg.GetSlider()->setValue(300);
    CEventTrigger::Instance().Fire(kAnonymousSender,
                                   EvtTrackPointSelect{wivLine_GetFirstWayPoint(before)});
    EXPECT_EQ(dlg.GetSlider()->value(), 300);
    CEventTrigger::Instance().Fire(kAnonymousSender,
                                   EvtTrackPointSelect{wivLine_GetLastWayPoint(line)});
    EXPECT_EQ(dlg.GetSlider()->value(), 1000);
}

// "Normal" steps 8 but stops exactly on a photo; a photo holds playback for 12 ticks and two
// photos of one time 12 each; from 995 playback reaches 1000, then goes back to 0 and stops.
TEST_F(TrackListPaneTest, PlaybackStopsOnPhotosAndEndsAtTheEnd) {
    CPhoto* first = AddPhoto(PhotoFile("a.jpg", phototest::At(6)));
    CPhoto* second = AddPhoto(PhotoFile("b.jpg", phototest::At(6)));
    ASSERT_TRUE(first && second);
    CTrackListDlg& dlg = Pane(HourTrack());
    EXPECT_EQ(dlg.GetSpeedList()->currentText(), "Normal");
    dlg.GetSlideShowBox()->setChecked(true);
    PaneEvents events;
    Play();
    EXPECT_EQ(dlg.GetPlayButton()->text(), "Stop");
    const std::vector<int> positions = Tick(38);
    EXPECT_EQ(positions[11], 96);
    EXPECT_EQ(positions[12], 100);
    EXPECT_EQ(positions[36], 100);  // 12 ticks a photo
    EXPECT_EQ(positions[37], 108);
    ASSERT_EQ(events.photos.size(), 2u);
    EXPECT_NE(events.photos[0], events.photos[1]);
    EXPECT_FALSE(dlg.GetViewer()->isHidden());

    dlg.GetSlider()->setValue(995);
    EXPECT_EQ(Tick(2), (std::vector<int>{1000, 0}));
    EXPECT_FALSE(dlg.IsPlaying());
    EXPECT_EQ(dlg.GetPlayButton()->text(), "Play");
    EXPECT_EQ(dlg.GetTimeLabel()->text(), "0hr 00min 00sec");
    EXPECT_TRUE(dlg.GetViewer()->isHidden());
}

// A photo shot before the track's start pauses playback at the first tick.
TEST_F(TrackListPaneTest, APhotoBeforeTheStartPausesAtOnce) {
    ASSERT_NE(AddPhoto(PhotoFile("early.jpg", phototest::At(-30))), nullptr);
    CTrackListDlg& dlg = Pane(HourTrack());
    dlg.GetSlideShowBox()->setChecked(true);
    PaneEvents events;
    Play();
    EXPECT_EQ(Tick(12), std::vector<int>(12, 0));
    EXPECT_EQ(events.photos.size(), 1u);
    EXPECT_EQ(Tick(1), std::vector<int>{8});
}

// Playback shows only with a focused track and while the web map does not show the globe.
TEST_F(TrackListPaneTest, TheGlobeViewHidesPlayback) {
    wivLine_C* line = HourTrack();
    CTrackListDlg& dlg = Pane(nullptr);
    EXPECT_TRUE(dlg.GetPlayButton()->isHidden());
    dlg.SelectTrack(line);
    EXPECT_FALSE(dlg.GetPlayButton()->isHidden());
    dlg.SetGlobeView(true);
    for (QWidget* control :
         {static_cast<QWidget*>(dlg.GetPlayButton()), static_cast<QWidget*>(dlg.GetSlider()),
          static_cast<QWidget*>(dlg.GetSpeedList()), static_cast<QWidget*>(dlg.GetTimeLabel()),
          static_cast<QWidget*>(dlg.GetSlideShowBox())})
        EXPECT_TRUE(control->isHidden());
    dlg.SetGlobeView(false);
    EXPECT_FALSE(dlg.GetSlider()->isHidden());
}

// Drift correction of the selected track thins its stop to a placemark, tells how many points
// went and announces the track and the placemark; with no track selected it does nothing.
TEST_F(TrackListPaneTest, DriftCorrectionReportsAndAnnounces) {
    wivLine_C* line = tracktest::AddSampledTrack(DB(), u"Drive", tracktest::ParkedTrack(124));
    const int before = wivLine_CountWayPoints(line);
    CTrackListDlg& dlg = Pane(nullptr);
    EXPECT_FALSE(dlg.GetDriftButton()->isEnabled());
    PaneEvents events;
    dlg.OnCorrectDrift();
    EXPECT_TRUE(prompts.messages.empty());
    dlg.SelectTrack(line);
    ASSERT_TRUE(dlg.GetDriftButton()->isEnabled());
    EXPECT_FALSE(dlg.GetDriftButton()->isHidden());
    dlg.GetDriftButton()->click();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0], "124 drift points corrected");
    EXPECT_EQ(wivLine_CountWayPoints(line), before - 124);
    EXPECT_EQ(events.events, (std::vector<std::string>{"12|5", "12|3"}));
}

// "Heights from Terrain" of the selected track asks whether its points without a height take the
// terrain's too, and says how many points took it; without a track selected it is disabled.
TEST_F(TrackListPaneTest, HeightsFromTerrainAsksForPointsWithoutHeightAndSaysWhatItDid) {
    testsupport::TempFolder srtm;
    ASSERT_TRUE(testsupport::WriteBytes(srtm.File("N47E008.hgt"), testsupport::FlatHgt(1234)));
    TerrainHeights::Instance().SetSrtmFolder(srtm.path());
    tracktest::Track track;
    track.At(0, 0, 0, 20, kGeoNoValue).At(1, 0, 60, 20, 300).At(2, 0, 120, 20, 310);
    wivLine_C* line = tracktest::AddSampledTrack(DB(), u"Walk", track);
    const auto heights = [line] {
        std::vector<double> h;
        for (wivWayPoint_C* wp = wivLine_GetFirstWayPoint(line); wp;
             wp = wivWayPoint_GetNext(wp, kLevelNone))
            h.push_back(wp->fAltitude);
        return h;
    };
    CTrackListDlg& dlg = Pane(nullptr);
    EXPECT_FALSE(dlg.GetTerrainButton()->isEnabled());
    dlg.SelectTrack(line);
    ASSERT_TRUE(dlg.GetTerrainButton()->isEnabled());
    EXPECT_EQ(dlg.GetTerrainButton()->text(), "Heights from Terrain");
    const QString question = "Some points have no height. Give them the terrain's height too?";

    // Cancel does nothing; No leaves the point without a height as it is; Yes gives it one.
    const struct {
        int answer;
        std::vector<QString> said;
        std::vector<double> heights;
    } rounds[] = {
        {kXmbIdCancel, {question}, {kGeoNoValue, 300, 310}},
        {kXmbIdNo, {question, "2 points took the terrain's height."}, {kGeoNoValue, 1234, 1234}},
        {kXmbIdYes, {question, "1 points took the terrain's height."}, {1234, 1234, 1234}},
    };
    for (const auto& round : rounds) {
        prompts.messages.clear();
        prompts.answers = {round.answer};
        dlg.GetTerrainButton()->click();
        EXPECT_EQ(prompts.messages, round.said) << round.answer;
        EXPECT_EQ(heights(), round.heights) << round.answer;
    }
    TerrainHeights::Instance().SetSrtmFolder("");
}

// The report button of a row opens the report of the row's track, and only while the sport log
// has reports.
TEST_F(TrackListPaneTest, TheReportButtonOpensTheTracksReport) {
    wivLine_C* line = HourTrack();
    CTrackListDlg& dlg = Pane(line);
    dlg.resize(800, 600);
    CTrackObjGridListWnd* grid = dlg.GetGrid();
    SportLogFake plain(true);
    SetSportLogLink(&plain);
    EXPECT_FALSE(grid->OpenReport(0));
    ReportingSportLog sportLog;
    SetSportLogLink(&sportLog);
    const QPoint button =
        grid->visualRect(grid->GetModel()->index(0, TrackGridModel::kReport)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, button);
    SetSportLogLink(nullptr);
    EXPECT_EQ(sportLog.opened, std::vector<wivLine_C*>{line});
}
