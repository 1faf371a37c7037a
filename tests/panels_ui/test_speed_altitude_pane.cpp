// The speed and altitude pane under the offscreen platform, over tracks of an open project made
// in the test: the chart following the program bus, the series entries, the layout, the axis
// switch, the header's units, a click on the curve and the saved pictures.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/localized_strings.h"
#include "app/photo_events.h"
#include "app/program_resources.h"
#include "areamap/graph_series.h"
#include "areamap/ui/sorvel_graph_wnd.h"
#include "panels/ui/speed_altitude_view_dlg.h"
#include "store/objects/line.h"
#include "store/objects/waypoint.h"
#include "store/projects/project_manager.h"
#include "store/terrain/terrain_heights.h"
#include "store/values/track_profile.h"
#include "store/values/unit_formatter.h"
#include "tests/app_ui/scripted_prompts.h"
#include "tests/store/export_fixture.h"
#include "tests/store/srtm_test_util.h"
#include "tests/support/qt_app.h"
#include "tests/support/test_files.h"
#include "tests/webmap_ui/trip_project.h"

namespace {

// Drives the pane from outside, through events on the program bus and its own widgets, and checks
// the chart's model, the widgets and the events that come back. The tests add their lines first,
// show the pane, then fire an event that gives the chart a line. The chart rebuilds lazily, so
// samples and screen points are read after Paint(). The active project, the unit formatter and the
// string tables are shared by the program, which is why the fixture puts them back after every
// test.
constexpr int kWaitMs = 20000;
constexpr int kWidth = 640, kHeight = 480;

// What the chart tells the other panes: "code|sender" and the points and positions it names.
struct BusLog {
    // The number before the bar is fixed by the handler: 9 for a chosen track, 10 for a point, 14
    // for a position. The sender follows, so a test can tell that an event went out under the
    // chart's own key.
    std::vector<std::string> events;
    std::vector<wivObject_C*> selected;
    std::vector<wivWayPoint_C*> points;
    std::vector<EvtPositionChange> positions;

    void OnTrackSelect(const EvtTrackSelect& e, int32_t sender) {
        events.push_back("9|" + std::to_string(sender));
        selected.push_back(e.object);
    }
    void OnPoint(const EvtTrackPointSelect& e, int32_t sender) {
        events.push_back("10|" + std::to_string(sender));
        points.push_back(e.wayPoint);
    }
    void OnPosition(const EvtPositionChange& e, int32_t sender) {
        events.push_back("14|" + std::to_string(sender));
        positions.push_back(e);
    }
    // Stands after the vectors it fills: members are built in order and destroyed in reverse, so
    // the vectors exist for as long as the listener does.
    CEventListener<&BusLog::OnTrackSelect, &BusLog::OnPoint, &BusLog::OnPosition> m_events{this};
};

template <class Widget>
Widget* Child(QWidget& pane, int id) {
    // The controls carry their numeric ids as object names, so id 1232 is looked up as "1232". The
    // result is null when no child of that name has the type asked for.
    return pane.findChild<Widget*>(QString::number(id));
}

// Holds the temporary project and the pane. Lines belong to the project database, so the pointers
// AddLine returns are good only until TearDown closes it.
class SpeedAltitudePane : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::QtApp();
        // GTS_SOURCE_DIR has to be set, as the string is built straight from it. The folder is set
        // before the tables are reloaded, because the tests compare English texts.
        SetProgramResourceFolder(std::string(std::getenv("GTS_SOURCE_DIR")) + "/resources/");
        ReloadStringTables();
        // Kept for TearDown: the formatter outlives the test, and a unit change fired on the bus
        // writes to it as well.
        unit_ = GetUnitFormatter().m_nDistanceUnit;
        GetUnitFormatter().m_nDistanceUnit = 0;
        const webmaptest::TripProject trip = webmaptest::MakeTripProject(tmp);
        // A fatal failure here makes gtest skip the test body, while TearDown still runs.
        ASSERT_NE(trip.db, nullptr);
        db = trip.db;
        lineType = trip.lineType;
    }
    void TearDown() override {
        // The pane goes before the project closes, because its chart holds a pointer to one of the
        // project's lines.
        pane.reset();
        CProjectMgr::g_PrjMgr().CloseActiveProject();
        GetUnitFormatter().m_nDistanceUnit = unit_;
        SetProgramResourceFolder("");
        ReloadStringTables();
    }

    // n points 1 km north of each other, 60 s apart (or at the seconds given), at speeds 20, 23,
    // ... km/h and heights 100, 110, ... m, with the barometric height given.
    wivLine_C* AddLine(const char16_t* name, int n, double baro,
                       const std::vector<int64_t>& seconds = {}) {
        wivLine_C* line = wivLine_Create(db, name, lineType, nullptr, nullptr);
        const int64_t start = 130000000000000000;
        wivWayPoint_C* after = nullptr;
        for (int i = 0; i < n; ++i) {
            // A list of seconds must have at least n entries, since it is indexed without a check.
            const int64_t at = seconds.empty() ? 60 * i : seconds[i];
            // Seconds become ticks, and the sum is split into the two 32-bit halves the log values
            // hold. Without a list, point 2 lies 120 s after start; an entry of -3600 puts its
            // point an hour before it.
            const uint64_t t = static_cast<uint64_t>(start + at * kTicksPerSecond);
            wivLogValues log;
            log.timeHigh = static_cast<uint32_t>(t >> 32);
            log.timeLow = static_cast<uint32_t>(t);
            log.speed = 20 + 3 * i;
            // A degree of latitude is about 111.2 km, so i / 111.2 degrees is i km north. Five
            // points run from 47 to about 47.036 degrees, all inside the N47E008 terrain tile.
            wivNewWayPoint wp{line, exporttest::NoMapPos(),
                              exporttest::Pos(8.5, 47 + i / 111.2, 100 + 10 * i)};
            wp.values.mbarAlti = baro;
            wp.order = i;
            // The point just made is handed to the next call, so the chain has the order of i even
            // where the times given do not rise.
            after = wivWayPoint_CreateWithLog(db, wp, after, log);
        }
        // The line's start is the fixed start time and not the time of its earliest point, which
        // is how a test can log a point before it.
        wivLine_SetStartTime(line, static_cast<uint32_t>(uint64_t(start) >> 32),
                             static_cast<uint32_t>(start));
        // Done once all points are in the line.
        wivLine_ComputeLevels(line);
        return line;
    }

    // A failed assertion leaves only this helper, not the test that called it. Tests that need a
    // line on the chart fire an event afterwards.
    void ShowPane() {
        pane = std::make_unique<CSpeedAltitudeViewDlg>();
        pane->resize(kWidth, kHeight);
        pane->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
    }
    // Usable only after ShowPane(), as it goes through the pane.
    CSorvelGraphWnd& Chart() { return *pane->Chart(); }
    // Paints the chart, which rebuilds it when due.
    QImage Paint() { return Chart().grab().toImage(); }
    QComboBox& Series() { return *Child<QComboBox>(*pane, 1232); }
    QComboBox& Tracks() { return *Child<QComboBox>(*pane, 1318); }
    template <class Event>
    void Fire(const Event& event) {
        // Sent under the anonymous key, so the chart sees the event as coming from elsewhere and
        // not as its own.
        CEventTrigger::Instance().Fire(kAnonymousSender, event);
    }

    // Declared first and so destroyed last, after the pane and after TearDown has closed the
    // project stored in it.
    testsupport::TempFolder tmp;
    wivProjectDB* db = nullptr;
    wivType_C* lineType = nullptr;
    std::unique_ptr<CSpeedAltitudeViewDlg> pane;
    int unit_ = 0;
};

TEST_F(SpeedAltitudePane, TheChartFollowsTheBusAndItsOwnChoiceDoesNotComeBack) {
    wivLine_C* first = AddLine(u"First", 5, 0);
    wivLine_C* second = AddLine(u"Second", 3, 0);
    ShowPane();
    // No track has been chosen yet: the project change alone makes the chart take the first line
    // and fills the combo with both.
    Fire(EvtProjectChange{});
    EXPECT_EQ(Chart().Model().Line(), first);
    ASSERT_EQ(Tracks().count(), 2);
    EXPECT_EQ(Tracks().currentText(), "First");
    Paint();
    EXPECT_EQ(Chart().Model().Samples().size(), 5u);

    // Another pane's choice switches the chart and the combo.
    Fire(EvtTrackSelect{second, true});
    EXPECT_EQ(Chart().Model().Line(), second);
    EXPECT_EQ(Tracks().currentText(), "Second");

    // The combo's own choice goes out once under the chart's key; the combo is not refilled.
    BusLog log;
    // Setting the index in code does not emit activated, which Qt keeps for the user's choice, so
    // it is emitted by hand. The spy is made after the index is set, so it would count only
    // changes the pane makes in answer.
    Tracks().setCurrentIndex(0);
    QSignalSpy refills(&Tracks(), &QComboBox::currentIndexChanged);
    emit Tracks().activated(0);
    // Comparing the whole list also proves that no second track event and no point or position
    // event went out.
    EXPECT_EQ(log.events, std::vector<std::string>{"9|" + std::to_string(Chart().ListenerKey())});
    EXPECT_EQ(log.selected, std::vector<wivObject_C*>{first});
    EXPECT_EQ(Chart().Model().Line(), first);
    EXPECT_EQ(refills.count(), 0);

    // A photo change rebuilds at the next paint, not before.
    Paint();
    ASSERT_FALSE(Chart().Model().IsDirty());
    Fire(EvtPhotoChange{kPhotosAdded});
    EXPECT_TRUE(Chart().Model().IsDirty());
    Paint();
    EXPECT_FALSE(Chart().Model().IsDirty());

    // A unit change shows the whole range again in the new unit.
    Chart().ZoomIn();
    // Without a zoomed range the comparison after the unit change would hold even if nothing had
    // been reset.
    ASSERT_LT(Chart().Model().XRange().Span(), Chart().Model().XRange().Total());
    // The event carries the new unit, and both the shared formatter and the chart's model take it
    // over.
    Fire(EvtUnitChange{1});
    EXPECT_EQ(GetUnitFormatter().m_nDistanceUnit, 1);
    EXPECT_EQ(Chart().Model().DistanceUnit(), 1);
    EXPECT_EQ(Chart().Model().XRange().Span(), Chart().Model().XRange().Total());

    // Other changes only mark it dirty; a removed line clears it.
    Paint();
    Fire(EvtDBModified{kDBModEdited, nullptr});
    EXPECT_EQ(Chart().Model().Line(), first);
    EXPECT_TRUE(Chart().Model().IsDirty());
    // The line named is the second one while the chart shows the first, and the chart still lets
    // go of its line. Only the event is fired; the project keeps both lines.
    Fire(EvtDBModified{kDBModLineRemoved, second});
    EXPECT_EQ(Chart().Model().Line(), nullptr);
    Paint();
    EXPECT_TRUE(Chart().Model().Samples().empty());

    // The project's closing leaves no line behind.
    Fire(EvtTrackSelect{first, true});
    Fire(EvtProjectClose{});
    EXPECT_EQ(Chart().Model().Line(), nullptr);
}

TEST_F(SpeedAltitudePane, SeriesEntriesFollowTheBarometerAndSetTheAxes) {
    // Heights within the barometer's noise of 0 are none, as the chart and the statistics read
    // them.
    wivLine_C* gps = AddLine(u"Gps", 4, 0.05);
    wivLine_C* baro = AddLine(u"Baro", 4, 612);
    ShowPane();
    Fire(EvtProjectChange{});
    // Reads the texts anew on each call, since the pane renames the entries when the track
    // changes.
    auto entries = [&] {
        QStringList texts;
        for (int i = 0; i < Series().count(); ++i) texts << Series().itemText(i);
        return texts;
    };
    EXPECT_EQ(entries(),
              (QStringList{"Speed/GPS Altitude", "Speed", "GPS Altitude", "GPS Altitude/Terrain"}));
    EXPECT_EQ(Chart().Model().AxisSeries(0), kSeriesSpeed);
    EXPECT_EQ(Chart().Model().AxisSeries(1), kSeriesAltitude);

    // The same four entries stay in place; only the kind of altitude in their texts and on the
    // right axis changes.
    Fire(EvtTrackSelect{baro, true});
    EXPECT_EQ(entries(),
              (QStringList{"Speed/BAR Altitude", "Speed", "BAR Altitude", "BAR Altitude/Terrain"}));
    EXPECT_EQ(Chart().Model().AxisSeries(1), kSeriesBaroAltitude);

    struct Case {
        // The entry's index in the combo, then the series expected on axis 0 (left) and axis 1
        // (right).
        int entry;
        int left, right;
    };
    // Entry 0 was in force from the start, so it comes last: by then the other entries have
    // changed the axes, and it has to set the right one again.
    const Case cases[] = {{2, kSeriesNone, kSeriesBaroAltitude},
                          {3, kSeriesGroundElevation, kSeriesBaroAltitude},
                          {1, kSeriesSpeed, kSeriesNone},
                          {0, kSeriesSpeed, kSeriesBaroAltitude}};
    for (const Case& c : cases) {
        Series().setCurrentIndex(c.entry);
        emit Series().activated(c.entry);
        EXPECT_EQ(Chart().Model().AxisSeries(0), c.left) << c.entry;
        EXPECT_EQ(Chart().Model().AxisSeries(1), c.right) << c.entry;
        Paint();  // every choice draws
    }
    // Back to a track without a barometer: the entry chosen stays, with GPS heights.
    Series().setCurrentIndex(2);
    emit Series().activated(2);
    // The entry is kept by its position, not by its text: index 2 was "BAR Altitude" and now means
    // the GPS altitude.
    Fire(EvtTrackSelect{gps, true});
    EXPECT_EQ(Series().currentIndex(), 2);
    EXPECT_EQ(Chart().Model().AxisSeries(0), kSeriesNone);
    EXPECT_EQ(Chart().Model().AxisSeries(1), kSeriesAltitude);
}

// The last entry draws the terrain under the track beside its recorded heights, both on one
// scale; an edit of the heights (Heights from Terrain, its undo) shows at once, without waiting
// for something else to paint the chart.
TEST_F(SpeedAltitudePane, TheTerrainLiesBesideTheRecordedHeightsAndEditsShowAtOnce) {
    testsupport::TempFolder srtm;
    // Heights rising northwards: 3 m a sample row, from 500 m at 48 degrees.
    ASSERT_TRUE(testsupport::WriteBytes(
        srtm.File("N47E008.hgt"),
        testsupport::HgtBytes(kSrtmSide3, [](int row, int) { return 500 + 3 * row; })));
    // The terrain heights are one instance for the whole program, so the test empties the folder
    // again at its end.
    TerrainHeights::Instance().SetSrtmFolder(srtm.path());
    wivLine_C* line = AddLine(u"Climb", 5, 0);
    ShowPane();
    Fire(EvtTrackSelect{line, true});
    // Entry 3 puts the ground elevation on axis 0 and the recorded altitude on axis 1, which are
    // the indexes of value and missing below.
    Series().setCurrentIndex(3);
    emit Series().activated(3);
    Paint();
    const std::vector<GraphSample_S>& samples = Chart().Model().Samples();
    ASSERT_EQ(samples.size(), 5u);
    for (size_t i = 0; i < samples.size(); ++i) {
        const wivGeoPos pos = wivWayPoint_GetGeoPos(samples[i].waypoint);
        // The model holds whole metres, so the expected height is cut and not rounded: 512.7 would
        // be 512. The recorded heights are 100, 110 and so on up to 140.
        EXPECT_EQ(samples[i].value[0], static_cast<int64_t>(TerrainHeightAt(pos.lat, pos.lon)));
        EXPECT_EQ(samples[i].missing[0], 0);
        EXPECT_EQ(samples[i].value[1], static_cast<int64_t>(100 + 10 * i));
    }
    // Equal limits on both axes are what makes the two curves comparable by eye, though their
    // heights lie hundreds of metres apart.
    EXPECT_EQ(Chart().Model().AxisMinimum(0), Chart().Model().AxisMinimum(1));
    EXPECT_EQ(Chart().Model().AxisMaximum(0), Chart().Model().AxisMaximum(1));

    wivWayPoint_C* first = wivLine_GetFirstWayPoint(line);
    // Keeps the place and changes only the height, from 100 to 777. The store is changed directly,
    // so the chart learns of it from the event on the next line.
    wivWayPoint_SetGeoPos(first, exporttest::Pos(first->fLongitude, first->fLatitude, 777));
    CEventTrigger::Instance().Fire(kUndoSender, EvtDBModified{kDBModEdited, nullptr});
    // No Paint() stands between the event and this check, so the chart has to repaint by itself.
    // The samples are fetched on every turn, as a rebuild may leave them empty for a while.
    EXPECT_TRUE(testsupport::WaitFor(
        [&] {
            return !Chart().Model().Samples().empty() &&
                   Chart().Model().Samples()[0].value[1] == 777;
        },
        kWaitMs));
    TerrainHeights::Instance().SetSrtmFolder("");
}

TEST_F(SpeedAltitudePane, ControlsTakeTheirPlacesAndStayBelowAHundredPixels) {
    ShowPane();
    pane->resize(600, 400);
    struct Place {
        int id;
        QRect rect;  // left, top, width, height
    };
    // At 600 by 400 the bottom strip is 18 high and starts at 382, which leaves 382 - 49 = 333 for
    // the chart. Gaps and side margins are 3: the right-hand controls end at 597, as 444 + 153 and
    // 517 + 80 both give.
    const Place places[] = {
        {1318, QRect(3, 3, 441, 20)},   {1232, QRect(444, 3, 153, 20)},
        {1273, QRect(3, 26, 20, 20)},   {1340, QRect(26, 26, 20, 20)},
        {1365, QRect(49, 26, 120, 20)}, {1267, QRect(434, 26, 80, 20)},
        {1337, QRect(517, 26, 80, 20)}, {157, QRect(0, 49, 600, 333)},
        {1341, QRect(0, 382, 600, 18)},
    };
    for (const Place& p : places) {
        QWidget* control = Child<QWidget>(*pane, p.id);
        ASSERT_NE(control, nullptr) << p.id;
        EXPECT_EQ(control->geometry(), p.rect) << p.id;
    }
    // At a height of 99 nothing is laid out again: the places of the 600 by 400 pane remain
    // although the width was halved.
    pane->resize(300, 99);
    for (const Place& p : places)
        EXPECT_EQ(Child<QWidget>(*pane, p.id)->geometry(), p.rect) << p.id;
    // 100 is the first height that gets a layout, with the bottom strip at 100 - 18 = 82 and the
    // new width of 300.
    pane->resize(300, 100);
    EXPECT_EQ(Child<QWidget>(*pane, 1341)->geometry(), QRect(0, 82, 300, 18));
}

TEST_F(SpeedAltitudePane, TheAxisRadioButtonsSwitchTimeAndDistance) {
    AddLine(u"Ride", 5, 0);
    ShowPane();
    Fire(EvtProjectChange{});
    auto* time = Child<QRadioButton>(*pane, 1267);
    auto* distance = Child<QRadioButton>(*pane, 1337);
    EXPECT_EQ(time->text(), "Time");
    EXPECT_EQ(distance->text(), "Distance");
    EXPECT_TRUE(distance->isChecked());
    EXPECT_FALSE(Chart().Model().TimeMode());
    struct Step {
        QRadioButton* click;
        bool timeMode;
    };
    // Begins with a click on the button already checked and clicks time twice, since a repeated
    // click must not toggle the axis.
    const Step steps[] = {{distance, false}, {time, true}, {time, true}, {distance, false}};
    for (const Step& s : steps) {
        QTest::mouseClick(s.click, Qt::LeftButton);
        EXPECT_EQ(Chart().Model().TimeMode(), s.timeMode);
        EXPECT_EQ(time->isChecked(), s.timeMode);
        EXPECT_EQ(distance->isChecked(), !s.timeMode);
    }
}

TEST_F(SpeedAltitudePane, TheHeaderSpeaksTheUnitOfTheProgram) {
    AddLine(u"Ride", 5, 0);
    ShowPane();
    Fire(EvtProjectChange{});
    Paint();
    // Indexed by the unit number the event carries.
    const char16_t* units[] = {u"km", u"mi", u"NM"};
    for (int unit = 0; unit < 3; ++unit) {
        Fire(EvtUnitChange{unit});
        Paint();
        const GraphHeaderTexts header = Chart().Model().HeaderTexts();
        const std::u16string& distance = header.rows[0][1];
        EXPECT_NE(distance.find(units[unit]), std::u16string::npos)
            << QString::fromStdU16String(distance).toStdString();
        // rfind with position 0 matches only at the very start, so this checks the beginning of
        // the text and leaves the value after it open.
        EXPECT_EQ(header.rows[3][0].rfind(u"Total Ascent(+)", 0), 0u);
        EXPECT_EQ(Chart().Model().XAxisCaption(),
                  std::u16string(u"Distance (") + units[unit] + u")");
    }
}

TEST_F(SpeedAltitudePane, AClickOnTheCurveTellsThePointAndItsPosition) {
    wivLine_C* line = AddLine(u"Ride", 5, 0);
    ShowPane();
    Fire(EvtProjectChange{});
    Paint();
    // Filled by the Paint() above; the coordinates are in the chart widget's pixels and can be
    // used for mouse events as they are.
    const auto& screen = Chart().Model().ScreenPoints(0);
    ASSERT_EQ(screen.size(), 5u);
    const QPoint at(screen[2].x, screen[2].y);
    BusLog log;
    // QTest's press sends no move of its own, so a move without a button goes first, as when a
    // real pointer reaches the point.
    QMouseEvent move(QEvent::MouseMove, at, Chart().mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     {});
    QApplication::sendEvent(&Chart(), &move);
    QTest::mousePress(&Chart(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(&Chart(), Qt::LeftButton, {}, at);
    const std::string key = std::to_string(Chart().ListenerKey());
    // The point is announced before its position, each once and both under the chart's key.
    EXPECT_EQ(log.events, (std::vector<std::string>{"10|" + key, "14|" + key}));
    // Two steps from the first point give the one at index 2, the same as screen[2].
    wivWayPoint_C* third = wivWayPoint_GetNext(
        wivWayPoint_GetNext(wivLine_GetFirstWayPoint(line), kLevelNone), kLevelNone);
    ASSERT_EQ(log.points.size(), 1u);
    EXPECT_EQ(log.points[0], third);
    ASSERT_EQ(log.positions.size(), 1u);
    EXPECT_EQ(log.positions[0].wayPoint, third);
    EXPECT_DOUBLE_EQ(log.positions[0].longitude, wivWayPoint_GetGeoPos(third).lon);
    EXPECT_DOUBLE_EQ(log.positions[0].latitude, wivWayPoint_GetGeoPos(third).lat);
}

TEST_F(SpeedAltitudePane, SavedPicturesTakeTheFormatOfTheirExtensionWhateverItsCase) {
    AddLine(u"Ride", 6, 0);
    ShowPane();
    Fire(EvtProjectChange{});
    ScriptedPrompts prompts;
    auto* save = Child<QPushButton>(*pane, 1365);
    EXPECT_EQ(save->text(), "Screen Capture...");
    struct Case {
        const char* name;
        const char* format;
    };
    const Case cases[] = {{"c.bmp", "bmp"}, {"c.jpg", "jpeg"}, {"C.JPG", "jpeg"}};
    for (const Case& c : cases) {
        const QString path = QString::fromStdString(tmp.File(std::string("shots/") + c.name));
        QDir().mkpath(QFileInfo(path).path());
        // The next save dialog answers with this path.
        prompts.savePaths = {path};
        QTest::mouseClick(save, Qt::LeftButton);
        // The picture is not there when the click returns, so the file has to be waited for.
        ASSERT_TRUE(testsupport::WaitFor([&] { return QFile::exists(path); }, kWaitMs)) << c.name;
        EXPECT_EQ(prompts.lastFilter, "BMP (*.bmp)|*.bmp|JPEG (*.jpg)|*.jpg||");
        EXPECT_EQ(prompts.lastExtension, "bmp");
        EXPECT_EQ(prompts.lastFileName, "ScreenCapture");
        QImageReader reader(path);
        // Makes the reader ignore the extension, so the format reported is what was really
        // written, for "C.JPG" as well.
        reader.setDecideFormatFromContent(true);
        EXPECT_EQ(reader.format(), c.format) << c.name;
        // Both pictures are brought to one pixel format, or the comparison could fail on the
        // format alone.
        const QImage read = reader.read().convertToFormat(QImage::Format_RGB32);
        const QImage shown = Paint().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(read.size(), shown.size()) << c.name;
        if (std::string(c.format) == "bmp") {
            EXPECT_EQ(read, shown);
        } else {
            // JPEG keeps the picture within a few levels on the flat background.
            const QRgb a = read.pixel(5, shown.height() - 5),
                       b = shown.pixel(5, shown.height() - 5);
            // The limit of 12 is for the sum over red, green and blue, about 4 levels a channel.
            EXPECT_LE(std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                          std::abs(qBlue(a) - qBlue(b)),
                      12)
                << c.name;
        }
        // Where file names ignore case, "c.jpg" and "C.JPG" are one file, and a picture left from
        // the round before would end the wait at once.
        QFile::remove(path);
    }
    // One file each, at the chosen path: nothing beside them.
    EXPECT_TRUE(QDir(QString::fromStdString(tmp.File("shots"))).entryList(QDir::Files).isEmpty());

    // A cancelled dialog starts nothing; an unwritable folder is reported with the path.
    prompts.savePaths.clear();
    QTest::mouseClick(save, Qt::LeftButton);
    // The folder "missing" is never made, unlike "shots", so writing there fails.
    const std::string bad = tmp.File("missing/c.bmp");
    prompts.savePaths = {QString::fromStdString(bad)};
    // The box comes with the capture, a second after the dialog: answered once it is there.
    QString message;
    // Set up before the click, so that it is ready when the box appears; the text lands in
    // message, which the wait below watches.
    testsupport::AnswerNextBox(1, &message);
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_TRUE(testsupport::WaitFor([&] { return !message.isEmpty(); }, kWaitMs));
    EXPECT_EQ(message, QString::fromStdString("Unable to write to file: \n" + bad));
}

TEST_F(SpeedAltitudePane, OddTracksLeaveThePaneWorking) {
    wivLine_C* bare = wivLine_Create(db, u"Bare", lineType, nullptr, nullptr);
    wivNewWayPoint wp{bare, exporttest::NoMapPos(), exporttest::Pos(8.5, 47, 400)};
    // Made without log values, and the line gets no start time, so there is neither a time nor a
    // speed to draw.
    wivWayPoint_Create(db, wp, nullptr);
    // A single point has no length and no duration, so the range of either axis is empty.
    wivLine_C* one = AddLine(u"One", 1, 0);
    // Points logged decades apart and before the line's start.
    const int64_t decades = int64_t{40} * 365 * 24 * 3600;
    wivLine_C* odd = AddLine(u"Odd", 3, 0, {0, -3600, decades});
    ShowPane();
    // Each line is zoomed and painted in both axis modes. The odd one comes last, so the three
    // samples checked at the end are its own.
    for (wivLine_C* line : {bare, one, odd}) {
        Fire(EvtTrackSelect{line, true});
        Paint();
        Chart().ZoomIn();
        QTest::mouseClick(Child<QRadioButton>(*pane, 1267), Qt::LeftButton);
        Paint();
        QTest::mouseClick(Child<QRadioButton>(*pane, 1337), Qt::LeftButton);
        Paint();
    }
    EXPECT_TRUE(Chart().Model().Samples().size() == 3u);
}

}  // namespace
