// The track report dialog with its real maps and grid, driven through its buttons, the file
// choice and the messages answered by the test; every report read back by the strict reader.
// Also the route report dialog as the sport log's report opener runs it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <filesystem>
#include <memory>
#include <string>

#include "app/localized_strings.h"
#include "app/options_store.h"
#include "app/program_resources.h"
#include "app/resource_ids.h"
#include "app/ui/localized_text.h"
#include "app/ui/tab_page_wnds.h"
#include "areamap/ui/main_area_map_wnd.h"
#include "panels/ui/track_texts.h"
#include "platform/image/qt_image_kit.h"
#include "platform/settings_files.h"
#include "sport/log/sport_db.h"
#include "sport/ui/export_route_report_dlg.h"
#include "sport/ui/export_track_report_dlg.h"
#include "sport/ui/sport_report_dialogs.h"
#include "store/objects/line_laps.h"
#include "store/projects/project_manager.h"
#include "tests/app_ui/scripted_prompts.h"
#include "tests/fakes/sport_log_fake.h"
#include "tests/panels/track_fixture.h"
#include "tests/sport/rtf_reader.h"
#include "tests/support/qt_app.h"
#include "tests/webmap_ui/browser_test_util.h"
#include "tests/webmap_ui/trip_project.h"
#include "webmap/ui/google_map_html_ctrl.h"

namespace {

namespace fs = std::filesystem;
using tracktest::kSecond;

std::u16string U16(const std::string& path) {
    return QString::fromStdString(path).toStdU16String();
}

constexpr int kWaitMs = 30000;

// 2009-03-08 07:00:00 UTC.
constexpr int64_t kStart = 128809692000000000;

class TrackReportDlgTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::QtApp();
        platform::InstallQtImageKit();
        platform::UseSettingsFiles(tmp.File("settings.db"), "");
        SetProgramResourceFolder(std::string(std::getenv("GTS_BINARY_DIR")) + "/resources");
        ReloadStringTables();
        Opt_SetMapTileUrl(u"");
        Opt_SetDistanceUnit(0);
        SetSportLogLink(&sportLog);
        const webmaptest::TripProject trip = webmaptest::MakeTripProject(tmp);
        ASSERT_NE(trip.db, nullptr);
        db = trip.db;
        fs::create_directories(tmp.File("out"));
    }
    void TearDown() override {
        dialog.reset();
        CProjectMgr::g_PrjMgr().CloseActiveProject();
        SetSportLogLink(nullptr);
        platform::UseSettingsFiles("", "");
        SetProgramResourceFolder("");
        ReloadStringTables();
        platform::SetImageKit(nullptr);
    }

    // An hour's ride of a point a minute.
    wivLine_C* Ride(const char16_t* name = u"Ride") {
        return tracktest::AddTrack(db, name, kStart, 61, 60);
    }

    CExportTrackReportDlg& Open(wivLine_C* line) {
        dialog = std::make_unique<CExportTrackReportDlg>(line, nullptr);
        dialog->resize(700, 640);
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return *dialog;
    }

    // Chooses the path for the report and waits for the timer's work.
    void Export(const std::string& path) {
        prompts.savePaths.push_back(QString::fromStdString(path));
        dialog->ExportButton()->click();
        ASSERT_TRUE(dialog->Timer()->isActive());
        EXPECT_EQ(dialog->Timer()->interval(), 1000);
        ASSERT_TRUE(testsupport::WaitFor([&] { return !dialog->Timer()->isActive(); }, kWaitMs));
    }

    // The map page of the track is loaded and its scripts are ready for the program's calls.
    void WaitForWebMap() {
        ASSERT_TRUE(testsupport::WaitFor(
            [&] {
                QWebEnginePage* page = dialog->WebMap()->GetDocument();
                return page->url().isLocalFile() && !page->isLoading() &&
                       browsertest::Eval(*dialog->WebMap(),
                                         QStringLiteral("document.readyState == 'complete' && "
                                                        "typeof appReloadData == 'function'"))
                           .toBool();
            },
            kWaitMs));
    }

    // The report's picture decoded.
    static QImage PictureOf(const rtftest::Document& doc) {
        if (doc.pictures.size() != 1) return {};
        const std::string& bytes = doc.pictures[0].bytes;
        return QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()),
                                static_cast<int>(bytes.size()), "PNG");
    }

    static rtftest::Document ReadReport(const std::string& path) {
        return rtftest::Read(testsupport::ReadBytes(path));
    }

    testsupport::TempFolder tmp;
    SportLogFake sportLog{true};
    ScriptedPrompts prompts;
    wivProjectDB* db = nullptr;
    std::unique_ptr<CExportTrackReportDlg> dialog;
};

// The whole report: the English title, the white picture cell as wide as the map at 50 %, and
// six rows of silver labels and white values as the grid shows them.
TEST_F(TrackReportDlgTest, TheReportHoldsTheMapAndTheSixValues) {
    wivLine_C* line = Ride();
    CExportTrackReportDlg& dlg = Open(line);
    EXPECT_EQ(dlg.windowTitle(), "Export track report");
    EXPECT_TRUE(dlg.WithMapBox()->isChecked());
    EXPECT_EQ(dlg.MapPages()->currentIndex(), CExportTrackReportDlg::kWebMapPage);
    const QString start = TrackTimeText(kStart, DisplayTimeBias());
    const QString end = TrackTimeText(kStart + 3600 * kSecond, DisplayTimeBias());
    ASSERT_FALSE(start.isEmpty());
    const QString values[] = {"Ride", start, end, "1hr 00min 00sec", TrackLengthText(line), "61"};
    for (int row = 0; row < CExportTrackPropGridWnd::kRowCount; ++row) {
        EXPECT_EQ(dlg.Grid()->GetValue(row), values[row]) << row;
    }
    WaitForWebMap();

    const std::string report = tmp.File("out/ride.rtf");
    Export(report);
    EXPECT_EQ(prompts.lastFilter, "RTF (*.rtf)|*.rtf||");
    EXPECT_EQ(prompts.lastExtension, "rtf");
    EXPECT_EQ(prompts.lastFileName, "TrackReport");
    EXPECT_EQ(prompts.messages, std::vector<QString>{"Successfully export track report."});
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(fs::is_regular_file(tmp.File("out/MapCapture.bmp")));

    const rtftest::Document doc = ReadReport(report);
    ASSERT_EQ(doc.error, "");
    EXPECT_EQ(doc.fonts, (std::vector<std::string>{"Times New Roman", "Arial"}));
    EXPECT_EQ(doc.colours, (std::vector<uint32_t>{0x000000, 0xFF0000, 0xC0C0C0, 0xFFFFFF}));
    ASSERT_EQ(doc.paragraphs.size(), 1u);
    EXPECT_EQ(doc.paragraphs[0].text, u"Track Report");
    EXPECT_TRUE(doc.paragraphs[0].bold);
    EXPECT_EQ(doc.paragraphs[0].spaceAfter, 360);
    ASSERT_EQ(doc.rows.size(), 7u);
    ASSERT_EQ(doc.rows[0].cells.size(), 1u);
    const int width = dlg.MapPages()->width();
    EXPECT_EQ(doc.rows[0].cells[0].edge, width * 133 / 10);
    EXPECT_EQ(doc.rows[0].cells[0].background, 3);
    EXPECT_EQ(doc.rows[0].cells[0].pictures, 1);
    ASSERT_EQ(doc.pictures.size(), 1u);
    EXPECT_EQ(doc.pictures[0].format, "pngblip");
    EXPECT_EQ(doc.pictures[0].scaleX, 50);
    EXPECT_EQ(doc.pictures[0].scaleY, 50);
    const QImage picture = PictureOf(doc);
    const QRect shown = dlg.MapPages()->contentsRect();
    EXPECT_EQ(picture.size(), shown.size());
    EXPECT_EQ(doc.pictures[0].width, shown.width());
    EXPECT_EQ(doc.pictures[0].widthGoal, shown.width() * 15);
    const uint32_t labels[] = {kStrTrackName,      kStrStartTime,     kStrEndTime,
                               kStrReportDuration, kStrTotalDistance, kStrTotalWayPoint};
    for (int row = 0; row < 6; ++row) {
        const rtftest::Row& r = doc.rows[row + 1];
        ASSERT_EQ(r.cells.size(), 2u);
        EXPECT_EQ(r.cells[0].edge, 2000);
        EXPECT_EQ(r.cells[0].background, 2);
        EXPECT_EQ(r.cells[0].text, LocalizedText(labels[row]).toStdU16String());
        EXPECT_EQ(r.cells[1].edge, 6000);
        EXPECT_EQ(r.cells[1].background, 3);
        EXPECT_EQ(r.cells[1].text, values[row].toStdU16String()) << row;
    }
}

// The box chooses the map of the picture: unchecked the area map, checked again the web map.
TEST_F(TrackReportDlgTest, TheBoxChoosesTheMapOfThePicture) {
    wivLine_C* line = Ride();
    CExportTrackReportDlg& dlg = Open(line);
    WaitForWebMap();
    const QRgb area = AreaMapWnd_V::kBackground & 0xFFFFFF;
    for (const bool withMap : {false, true}) {
        dlg.WithMapBox()->click();
        ASSERT_EQ(dlg.WithMapBox()->isChecked(), withMap);
        EXPECT_EQ(dlg.MapPages()->currentIndex(), withMap ? 0 : 1);
        if (!withMap) {
            // The area map shows the whole track.
            for (wivWayPoint_C* wp :
                 {wivLine_GetFirstWayPoint(line), wivLine_GetLastWayPoint(line)}) {
                EXPECT_TRUE(dlg.AreaMap()->rect().contains(
                    dlg.AreaMap()->GeoToScreen(wivWayPoint_GetGeoPos(wp))));
            }
        }
        ASSERT_TRUE(testsupport::WaitFor(
            [&] { return dlg.MapPages()->currentWidget()->isVisible(); }, kWaitMs));
        const std::string report = tmp.File(withMap ? "out/web.rtf" : "out/area.rtf");
        prompts.messages.clear();
        Export(report);
        ASSERT_EQ(prompts.messages.size(), 1u);
        const QImage picture = PictureOf(ReadReport(report));
        ASSERT_FALSE(picture.isNull());
        const QRgb corner = picture.pixel(2, 2) & 0xFFFFFF;
        if (withMap) {
            EXPECT_NE(corner, area);
        } else {
            EXPECT_EQ(corner, area);
        }
        // The dialog closed after the first report; the box still works on it.
        dlg.show();
    }
}

// Cancel before the timer fires ends the dialog and nothing is written.
TEST_F(TrackReportDlgTest, CancelWithinTheSecondWritesNothing) {
    CExportTrackReportDlg& dlg = Open(Ride());
    prompts.savePaths.push_back(QString::fromStdString(tmp.File("out/never.rtf")));
    dlg.ExportButton()->click();
    ASSERT_TRUE(dlg.Timer()->isActive());
    // Due after the dialog's timer would have been: once it went off, so would that one have.
    bool past = false;
    QTimer::singleShot(dlg.Timer()->interval() + 100, Qt::PreciseTimer, [&] { past = true; });
    dlg.CancelButton()->click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_FALSE(dlg.Timer()->isActive());
    ASSERT_TRUE(testsupport::WaitFor([&] { return past; }, kWaitMs));
    EXPECT_TRUE(fs::is_empty(tmp.File("out")));
    EXPECT_TRUE(prompts.messages.empty());
    // A cancelled file choice arms nothing.
    Open(Ride(u"Other"));
    dialog->ExportButton()->click();
    EXPECT_FALSE(dialog->Timer()->isActive());
}

// A one-point track without times: empty time cells, a grid duration of 0 and an empty one in
// the report; a name of RTF syntax, CJK and emoji comes back whole.
TEST_F(TrackReportDlgTest, ATrackWithoutTimesHasEmptyCells) {
    const char16_t* name = u"{\\par} \u4e2d \U0001F6B4";
    wivLine_C* line = tracktest::AddTrack(db, name, kStart, 1, 60, 8.5, {0});
    CExportTrackReportDlg& dlg = Open(line);
    EXPECT_EQ(dlg.Grid()->GetValue(CExportTrackPropGridWnd::kStart), "");
    EXPECT_EQ(dlg.Grid()->GetValue(CExportTrackPropGridWnd::kEnd), "");
    EXPECT_EQ(dlg.Grid()->GetValue(CExportTrackPropGridWnd::kDuration), "0hr 00min 00sec");
    dlg.WithMapBox()->click();
    const std::string report = tmp.File("out/point.rtf");
    Export(report);
    const rtftest::Document doc = ReadReport(report);
    ASSERT_EQ(doc.error, "");
    ASSERT_EQ(doc.rows.size(), 7u);
    EXPECT_EQ(doc.rows[1].cells[1].text, name);
    for (int row : {2, 3, 4}) EXPECT_EQ(doc.rows[row].cells[1].text, u"") << row;
    EXPECT_EQ(doc.rows[6].cells[1].text, u"1");

    // A map 600 pixels wide whose picture could not be captured: its cell reaches to 7980 twips
    // and stays empty.
    const std::string blank = tmp.File("out/blank.rtf");
    ASSERT_TRUE(dlg.Grid()->WriteReport(U16(blank), U16(tmp.File("out/none.bmp")), 600));
    const rtftest::Document noPicture = ReadReport(blank);
    ASSERT_EQ(noPicture.error, "");
    ASSERT_EQ(noPicture.rows.size(), 7u);
    EXPECT_EQ(noPicture.rows[0].cells[0].edge, 7980);
    EXPECT_EQ(noPicture.rows[0].cells[0].text, u"");
    EXPECT_TRUE(noPicture.pictures.empty());
}

// The laps of the track's activity under their heading in small print: a header row, then a row
// a lap of our figures over its points and a row of its device's under it.
TEST_F(TrackReportDlgTest, TheReportCarriesTheLapsOfTheTracksActivity) {
    wivLine_C* line = Ride();
    for (int i = 0; i < 2; ++i) {
        wivLapValues lap;
        lap.order = i + 1;
        lap.start = static_cast<uint64_t>(kStart + i * 1800 * kSecond);
        lap.end = static_cast<uint64_t>(kStart + (i + 1) * 1800 * kSecond);
        lap.elapsed = 1800;
        lap.timer = i ? 1790 : 1800;
        lap.avgHeartRate = 140 + i;
        ASSERT_NE(wivLine_AddLap(line, lap), nullptr);
    }
    CSportDB& sport = CSportDB::Instance();
    ASSERT_EQ(sport.OpenWorkspace(U16(tmp.File("sport"))), kSportOpenOk);
    sport.CreateUser(u"Ann", true);
    sport.AddActivitiesFromTracks({line}, {}, {});
    ASSERT_NE(sport.GetSportTrackOfLine(line), nullptr);
    CExportTrackReportDlg& dlg = Open(line);
    const std::string report = tmp.File("out/laps.rtf");
    ASSERT_TRUE(dlg.Grid()->WriteReport(U16(report), u"", 600));
    sport.Close();
    const rtftest::Document doc = ReadReport(report);
    ASSERT_EQ(doc.error, "");
    ASSERT_EQ(doc.paragraphs.size(), 2u);
    EXPECT_EQ(doc.paragraphs[1].text, u"Laps");
    EXPECT_TRUE(doc.paragraphs[1].bold);
    ASSERT_EQ(doc.rows.size(), 7u + 1u + 4u);
    const auto texts = [&doc](size_t row) {
        std::vector<std::u16string> cells;
        for (const rtftest::Cell& cell : doc.rows[row].cells) cells.push_back(cell.text);
        return cells;
    };
    const std::vector<std::u16string> header = texts(7);
    ASSERT_EQ(header.size(), 12u);
    EXPECT_EQ(header[0], u"Lap");
    EXPECT_EQ(header[1], u"Start Time");
    EXPECT_EQ(header[2], u"Elapsed Time");
    EXPECT_EQ(header[3], u"Timer Time");
    EXPECT_EQ(header[6], u"Average Heart Rate");
    EXPECT_EQ(doc.rows[7].cells.back().edge, 9600);
    // Ours: the first lap's half hour and 30 steps of the track; the device's as it gave them.
    const std::vector<std::u16string> first = texts(8);
    EXPECT_EQ(first[0], u"1");
    EXPECT_EQ(first[2], u"30:00");
    EXPECT_EQ(first[3], u"30:00");
    EXPECT_FALSE(first[4].empty());
    const std::vector<std::u16string> device = texts(9);
    EXPECT_EQ(device[0], u"1 (device)");
    EXPECT_EQ(device[1], u"");
    EXPECT_EQ(device[2], u"30:00");
    EXPECT_EQ(device[4], u"");
    EXPECT_EQ(device[6], u"140 bpm");
    EXPECT_EQ(texts(10)[0], u"2");
    EXPECT_EQ(texts(11)[3], u"29:50");
}

// The labels are in the UI language (English where its table lacks a text), the title is
// English in every language.
TEST_F(TrackReportDlgTest, LabelsFollowTheLanguageAndTheTitleStaysEnglish) {
    CExportTrackReportDlg& dlg = Open(Ride());
    dlg.WithMapBox()->click();
    testsupport::TempFolder resources;
    fs::create_directories(resources.File("strings"));
    fs::copy(std::string(std::getenv("GTS_SOURCE_DIR")) + "/resources/strings/1033.txt",
             resources.File("strings/1033.txt"));
    testsupport::WriteBytes(resources.File("strings/1031.txt"),
                            "232\tStreckenname\n599\tWegpunkte\n");
    SetProgramResourceFolder(resources.path() + "/");
    SetDesiredUILanguage(0x0407);
    ReloadStringTables();
    const std::string report = tmp.File("out/german.rtf");
    Export(report);
    SetDesiredUILanguage(kNeutralUILanguage);
    const rtftest::Document doc = ReadReport(report);
    ASSERT_EQ(doc.error, "");
    ASSERT_EQ(doc.paragraphs.size(), 1u);
    EXPECT_EQ(doc.paragraphs[0].text, u"Track Report");
    ASSERT_EQ(doc.rows.size(), 7u);
    EXPECT_EQ(doc.rows[1].cells[0].text, u"Streckenname");
    EXPECT_EQ(doc.rows[2].cells[0].text, u"Start Time");
    EXPECT_EQ(doc.rows[6].cells[0].text, u"Wegpunkte");
}

// Two reports into one folder share the picture file; a report that cannot be put in place is
// said so, the dialog stays open and what was at the path stays.
TEST_F(TrackReportDlgTest, ReportsShareThePictureAndFailuresAreSaid) {
    wivLine_C* line = Ride();
    for (const char* name : {"out/first.rtf", "out/second.rtf"}) {
        Open(line);
        dialog->WithMapBox()->click();
        Export(tmp.File(name));
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(ReadReport(tmp.File(name)).error, "");
    }
    int files = 0;
    for (const auto& entry : fs::directory_iterator(tmp.File("out"))) {
        ++files;
        (void)entry;
    }
    EXPECT_EQ(files, 3);

    // A folder stands where the report should go.
    fs::create_directories(tmp.File("out/taken.rtf/inside"));
    prompts.messages.clear();
    CExportTrackReportDlg& dlg = Open(line);
    dlg.WithMapBox()->click();
    Export(tmp.File("out/taken.rtf"));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(prompts.messages[0].startsWith("Failed to create file - "));
    EXPECT_TRUE(prompts.messages[0].contains("taken.rtf"));
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), 0);
    EXPECT_TRUE(fs::is_directory(tmp.File("out/taken.rtf/inside")));
}

// A map capture that fails is said so and makes a report without a picture: the older
// "MapCapture.bmp" of the folder, another map's, is neither embedded nor touched.
TEST_F(TrackReportDlgTest, AFailedCaptureMakesAReportWithoutAnOldPicture) {
    QImage old(20, 10, QImage::Format_RGB32);
    old.fill(Qt::red);
    const std::string oldPath = tmp.File("out/MapCapture.bmp");
    ASSERT_TRUE(old.save(QString::fromStdString(oldPath), "BMP"));
    const std::string oldBytes = testsupport::ReadBytes(oldPath);

    CExportTrackReportDlg& dlg = Open(Ride());
    dlg.WithMapBox()->click();
    // A map with no pixels to capture.
    dlg.MapPages()->setFixedSize(0, 0);
    QString told;
    testsupport::AnswerNextBox(1, &told);
    Export(tmp.File("out/ride.rtf"));
    EXPECT_EQ(told, QString::fromStdString("Unable to write to file: \n" + oldPath));
    EXPECT_EQ(prompts.messages, std::vector<QString>{"Successfully export track report."});
    const rtftest::Document doc = ReadReport(tmp.File("out/ride.rtf"));
    ASSERT_EQ(doc.error, "");
    EXPECT_EQ(doc.pictures.size(), 0u);
    ASSERT_EQ(doc.rows.size(), 7u);
    EXPECT_EQ(doc.rows[0].cells[0].pictures, 0);
    EXPECT_EQ(testsupport::ReadBytes(oldPath), oldBytes);
}

// The sport log's opener runs the route report modally with the route on its web map.
TEST_F(TrackReportDlgTest, TheRouteReportShowsTheRoute) {
    wivLine_C* route = tracktest::AddTrack(db, u"Pass road", kStart, 5, 60, 9.0, {}, true);
    SportReportDialogs reports;
    bool seen = false;
    // Closed once its map page is loaded, or after the generous wait so that the test ends.
    QElapsedTimer waited;
    waited.start();
    testsupport::PollDuringTest([&] {
        auto* shown = qobject_cast<CExportRouteReportDlg*>(QApplication::activeModalWidget());
        if (!shown) return false;
        const bool loaded = shown->WebMap()->GetDocument()->url().isLocalFile();
        if (!loaded && waited.elapsed() < kWaitMs) return false;
        seen = loaded && shown->Route() == route && shown->windowTitle() == "Pass road";
        shown->reject();
        return true;
    });
    reports.OpenRouteReport(route);
    EXPECT_TRUE(seen);
}

}  // namespace
