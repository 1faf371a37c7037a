// The track list page in the tracker's main window, started in the test's process: rows and
// check states across reloads, the header check box, widths, colours and renames written to
// the project, the track report with its activity's effort, and deleting tracks with its events,
// record and undo.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <functional>

#include "app/sport_events.h"
#include "app/sport_log_link.h"
#include "app/track_cmd_object.h"
#include "app/undo_manager.h"
#include "app/view_events.h"
#include "base/x_message_box_params.h"
#include "panels/ui/rename_dlg.h"
#include "panels/ui/track_grids.h"
#include "panels/ui/track_list_dlg.h"
#include "sport/figures/athlete_thresholds.h"
#include "sport/log/sport_db.h"
#include "sport/log/sport_track.h"
#include "sport/log/sport_user.h"
#include "sport/ui/export_track_report_dlg.h"
#include "store/objects/poi.h"
#include "store/objects/view_point.h"
#include "store/objects/visual_style.h"
#include "store/projects/log_poi.h"
#include "tests/panels/track_fixture.h"
#include "tests/program/in_process_tracker.h"
#include "tests/sport/rtf_reader.h"
#include "tests/store/store_test_util.h"
#include "tests/support/test_files.h"

namespace {

using apptest::InProcessTrackerTest;
using testsupport::WhenModal;
using TrackListSessionTest = InProcessTrackerTest;

// The track events on both buses while it lives, as "code|operation".
class TrackEvents {
  public:
    std::vector<std::string> events;
    int toggles = 0;

  private:
    void OnSelect(const EvtTrackSelect& e) { events.push_back(e.object ? "9" : "9|none"); }
    void OnToggle(const EvtTrackDisplayToggle&) { ++toggles; }
    void OnDBModified(const EvtDBModified& e) {
        events.push_back("12|" + std::to_string(e.operation));
    }
    void OnActivity(const SportEvtActivityChange& e) {
        events.push_back("1002|" + std::to_string(e.operation));
    }
    CEventListener<&TrackEvents::OnSelect, &TrackEvents::OnToggle, &TrackEvents::OnDBModified>
        m_events{this};
    CEventListener<&TrackEvents::OnActivity> m_sport{this, GetSportEventTrigger()};
};

class TrackListWindowTest : public InProcessTrackerTest {
  protected:
    void SetUp() override {
        InProcessTrackerTest::SetUp();
        Start();
        Commands().NewProject(u"Tracks", false);
        tracktest::AddTrack(Db(), u"Way", 0, 3, 1, 8.4, {}, true);
        beta = tracktest::AddTrack(Db(), u"Beta", tracktest::At(2009, 3, 4, 12, 0, 0), 3, 10);
        alpha = tracktest::AddTrack(Db(), u"Alpha", tracktest::At(2009, 3, 5, 12, 0, 0), 3, 10);
        // Tracks read from a logger become activities of the sport log; these were written
        // straight into the project.
        GetSportLogLink()->AddActivitiesFromTracks({beta, alpha}, {}, {});
        LogChange();
        pane = Frame().findChild<CTrackListDlg*>();
        ASSERT_NE(pane, nullptr);
        grid = pane->GetGrid();
    }

    wivProjectDB* Db() { return CProjectMgr::g_PrjMgr().GetActiveDB(); }
    static void LogChange() { CEventTrigger::Instance().Fire(kAnonymousSender, EvtLogChange{}); }
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (int row = 0; row < grid->GetModel()->rowCount(); ++row)
            names.push_back(grid->GetModel()->index(row, 1).data().toString().toStdString());
        return names;
    }
    int Row(const wivLine_C* line) { return grid->GetModel()->RowOf(line); }
    QPoint Center(int row, int column) {
        return grid->visualRect(grid->GetModel()->index(row, column)).center();
    }
    std::string Sql(const std::string& query) {
        EXPECT_TRUE(wivProjectDB_Commit(Db()));
        return storetest::Sqlite3Tool(
            platform::ToUtf8(CProjectMgr::g_PrjMgr().GetActiveProjectPath()) + "ulvouser.poi",
            query);
    }
    // "red|green|blue|alpha|width" of the line's style as stored.
    std::string StoredStyle(const wivLine_C* line) {
        const wivVStyle_C* style = wivLine_GetVStyle(line);
        if (!style) return "none";
        std::string row =
            Sql("SELECT fVSFColor & 255, fVSFColor >> 8 & 255, fVSFColor >> 16 & 255, "
                "fVSFColor >> 24 & 255, fVSWidth FROM VStyle WHERE fID = " +
                std::to_string(wivObj_GetId(style)));
        while (!row.empty() && row.back() == '\n') row.pop_back();
        return row;
    }
    // The report the row's report cell opens, exported to the file and read back.
    rtftest::Document Report(wivLine_C* line, const std::string& file) {
        const std::string report = tmp_.File(file);
        QString shownName;
        WhenModal<CExportTrackReportDlg>([&](CExportTrackReportDlg& dialog) {
            shownName = dialog.Grid()->GetValue(CExportTrackPropGridWnd::kName);
            prompts_.savePaths.push_back(QString::fromStdString(report));
            dialog.WithMapBox()->click();
            dialog.ExportButton()->click();
        });
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          Center(Row(line), TrackGridModel::kReport));
        EXPECT_EQ(shownName.toStdU16String(), wivLine_GetName(line));
        EXPECT_FALSE(prompts_.messages.empty());
        if (!prompts_.messages.empty()) {
            EXPECT_EQ(prompts_.messages.back(), "Successfully export track report.");
        }
        return rtftest::Read(testsupport::ReadBytes(report));
    }
    // The paragraphs outside the tables, "*" before a bold one.
    static std::vector<std::u16string> Paragraphs(const rtftest::Document& doc) {
        std::vector<std::u16string> texts;
        for (const rtftest::Paragraph& p : doc.paragraphs)
            texts.push_back((p.bold ? u"*" : u"") + p.text);
        return texts;
    }

    wivLine_C* alpha = nullptr;
    wivLine_C* beta = nullptr;
    CTrackListDlg* pane = nullptr;
    CTrackObjGridListWnd* grid = nullptr;
};

}  // namespace

// Routes are left out and rows go by name; an unchecked track stays so across a reload, a new
// track comes checked; the header's box sets every row and is announced on press and release.
TEST_F(TrackListWindowTest, RowsKeepTheirCheckStatesAndTheHeaderSetsThemAll) {
    EXPECT_EQ(Names(), (std::vector<std::string>{"Alpha", "Beta"}));
    TrackEvents events;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, Center(Row(alpha), 0));
    EXPECT_EQ(events.toggles, 2);
    EXPECT_FALSE(grid->GetModel()->IsChecked(Row(alpha)));
    tracktest::AddTrack(Db(), u"Gamma", tracktest::At(2009, 3, 6, 12, 0, 0), 3, 10);
    LogChange();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
    EXPECT_FALSE(grid->GetModel()->IsChecked(0));
    EXPECT_TRUE(grid->GetModel()->IsChecked(1));
    EXPECT_TRUE(grid->GetModel()->IsChecked(2));

    events.toggles = 0;
    TrackGridHeader* header = grid->GetHeader();
    const QPoint box(header->sectionViewportPosition(0) + header->sectionSize(0) / 2,
                     header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, box);
    EXPECT_EQ(events.toggles, 2);
    EXPECT_FALSE(header->IsChecked());
    for (int row = 0; row < 3; ++row) EXPECT_FALSE(grid->GetModel()->IsChecked(row)) << row;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, box);
    for (int row = 0; row < 3; ++row) EXPECT_TRUE(grid->GetModel()->IsChecked(row)) << row;
}

// Widths outside 1 to 8 show no item; the list's "3" and the colour chosen are stored and
// announced; renaming to the same name changes nothing but is announced.
TEST_F(TrackListWindowTest, EditsAreStoredAndAnnounced) {
    wivVStyle_C* style = wivObj_EnsureOwnVStyle(Db()->GetStore(), alpha);
    for (int width : {0, 9}) {
        wivVStyle_SetWidth(style, width);
        LogChange();
        EXPECT_EQ(grid->GetModel()->index(Row(alpha), 3).data().toString(), "") << width;
    }
    const std::string before = apptest::DumpOfActiveProject();
    const std::string beforeSport = apptest::DumpOfSportLog();
    TrackEvents events;
    const QModelIndex cell = grid->GetModel()->index(Row(alpha), 3);
    grid->setCurrentIndex(cell);
    grid->edit(cell);
    auto* list = grid->viewport()->findChild<QComboBox*>();
    ASSERT_NE(list, nullptr);
    list->setCurrentIndex(list->findText("3"));
    QTest::keyClick(list, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(StoredStyle(alpha), "0|0|0|0|3");
    EXPECT_EQ(std::count(events.events.begin(), events.events.end(), "12|0"), 1);

    WhenModal<QColorDialog>([](QColorDialog& dialog) {
        dialog.setCurrentColor(QColor(255, 0, 0));
        dialog.accept();
    });
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, Center(Row(alpha), 2));
    EXPECT_EQ(StoredStyle(alpha), "255|0|0|255|3");

    events.events.clear();
    WhenModal<CRenameDlg>([](CRenameDlg& dialog) {
        dialog.GetEdit()->setText("Alpine");
        dialog.findChild<QPushButton*>("1")->click();
    });
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->RenameButtonRect(Row(alpha)).center());
    EXPECT_EQ(std::string(platform::ToUtf8(wivLine_GetName(alpha))), "Alpine");
    // The track is announced edited once, and its activity on the sport bus.
    EXPECT_EQ(std::count(events.events.begin(), events.events.end(), "12|0"), 1);
    EXPECT_EQ(events.events.front(), "1002|0");

    // Each edit of the list is a step of the history: undone, the rows are as they were.
    const std::string after = apptest::DumpOfActiveProject();
    const std::string afterSport = apptest::DumpOfSportLog();
    ASSERT_EQ(UndoMgr_C::Instance().CountSteps(true), 3);
    for (int step = 0; step < 3; ++step) UndoMgr_Undo();
    EXPECT_EQ(apptest::DumpOfActiveProject(), before);
    EXPECT_EQ(apptest::DumpOfSportLog(), beforeSport);
    EXPECT_EQ(std::string(platform::ToUtf8(wivLine_GetName(alpha))), "Alpha");
    for (int step = 0; step < 3; ++step) UndoMgr_Redo();
    EXPECT_EQ(apptest::DumpOfActiveProject(), after);
    EXPECT_EQ(apptest::DumpOfSportLog(), afterSport);
}

// A row's report cell opens the track report of that row's track, whose "Export..." writes the
// report: the map and the six values; an activity without power or heart rate has no effort to
// tell.
TEST_F(TrackListWindowTest, TheReportCellOpensTheTracksReport) {
    const rtftest::Document doc = Report(alpha, "alpha.rtf");
    ASSERT_EQ(doc.error, "");
    ASSERT_EQ(doc.rows.size(), 7u);
    EXPECT_EQ(doc.rows[1].cells[1].text, u"Alpha");
    EXPECT_EQ(doc.pictures.size(), 1u);
    EXPECT_EQ(Paragraphs(doc), std::vector<std::u16string>{u"*Track Report"});
}

// The report of a ride with power tells its effort after the six values: its figures under the
// heading "Power", its best efforts and its time in the power zones of the day's threshold.
TEST_F(TrackListWindowTest, TheReportTellsTheEffortOfAnActivityWithPower) {
    CSportUser* user = CSportDB::Instance().GetActiveUser();
    ASSERT_NE(user, nullptr);
    CAthleteThresholds thresholds;
    thresholds.Set(ThresholdKind::Power, {2009, 1, 1}, 250);
    user->SetThresholds(thresholds);
    // Ten minutes at 200 W, a point a second.
    wivLine_C* ride = tracktest::AddTrack(Db(), u"Ride", tracktest::At(2009, 3, 6, 12, 0, 0), 601,
                                          1, 8.4, {}, false, 200);
    GetSportLogLink()->AddActivitiesFromTracks({ride}, {}, {});
    LogChange();
    const rtftest::Document doc = Report(ride, "ride.rtf");
    ASSERT_EQ(doc.error, "");
    EXPECT_EQ(Paragraphs(doc),
              (std::vector<std::u16string>{u"*Track Report", u"*Power", u"*Best Efforts",
                                           u"*Time in Power Zones (% of threshold power)"}));
    // The figures follow the map and the six values, a row each of name and value.
    ASSERT_GT(doc.rows.size(), 7u + 3u);
    EXPECT_EQ(doc.rows[1].cells[1].text, u"Ride");
    const auto figure = [&doc](size_t row) {
        const rtftest::Row& r = doc.rows[7 + row];
        return r.cells.size() == 2 ? r.cells[0].text + u" = " + r.cells[1].text : u"?";
    };
    EXPECT_EQ(figure(0), u"Weighted Power = 200 W");
    EXPECT_EQ(figure(1), u"Average Power = 200 W");
    EXPECT_EQ(figure(2), u"Intensity (weighted / threshold power) = 0.80");
    // The third of the seven zones (75 to 90 % of 250 W) holds the whole ride.
    const rtftest::Row& third = doc.rows[doc.rows.size() - 7 + 2];
    ASSERT_EQ(third.cells.size(), 4u);
    EXPECT_EQ(third.cells[1].text, u"188 - 225 W");
    EXPECT_EQ(third.cells[3].text, u"100.0 %");
}

// Deleting two tracks announces the selection's end once, then per track its activity and the
// line; the removal is undone as one step.
TEST_F(TrackListWindowTest, DeletingTracksIsAnnouncedAndUndone) {
    grid->selectAll();
    EXPECT_TRUE(pane->GetDeleteButton()->isEnabled());
    prompts_.answers = {kXmbIdYes};
    TrackEvents events;
    pane->GetDeleteButton()->click();
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0], "Are you sure you want to delete selection(s)?");
    EXPECT_EQ(events.events,
              (std::vector<std::string>{"9|none", "1002|2", "12|2", "1002|2", "12|2"}));
    EXPECT_EQ(grid->GetModel()->rowCount(), 0);
    wivObjList left;
    EXPECT_EQ(wivProjectDB_ListLines(Db(), left, nullptr, true), 1);
    UndoMgr_Undo();
    wivObjList back;
    EXPECT_EQ(wivProjectDB_ListLines(Db(), back, nullptr, true), 3);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Alpha", "Beta"}));
}

namespace {

// Every value the user can give an activity, and a placemark shown on its track.
void GiveActivityValues(wivProjectDB* db, wivLine_C* line, const char16_t* hutName) {
    auto* activity = static_cast<CSportTrack*>(GetSportLogLink()->GetSportTrackOfLine(line));
    ASSERT_NE(activity, nullptr);
    activity->SetNote(u"windy at the pass");
    activity->SetStartPlace(u"Bern");
    activity->SetEndPlace(u"Thun");
    activity->SetSportType(2);
    activity->SetAttendee(u"Ann, Bo");
    activity->SetWeather(u"rain");
    activity->SetCalories(512.5);
    activity->SetField(u"FieldTrackEquipmentList", u"3,7");
    activity->SetTimeZone(-60, true, u"Central European Time");
    wivType_C* type = FindOrCreatePlaceMarkTypeIn(db);
    wivPOI_C* hut = wivPOI_Create(db, hutName, type, exporttest::NoMapPos(),
                                  exporttest::Pos(8.5, 47.0, 500), nullptr, 0);
    ASSERT_NE(wivVP_CreateAtWayPoint(db->GetStore(), hutName, type, line, hut,
                                     wivLine_GetLastWayPoint(line)),
              nullptr);
    // The panes look at the track and its new placemark, as they will when an undo brings them
    // back, and make the field definitions they read them by.
    CEventTrigger::Instance().Fire(kAnonymousSender, EvtDBModified{kDBModLineAdded, line});
}

// "name: note, places, type, attendee, weather, calories, equipment" of the line's activity.
std::string ActivityValues(const wivLine_C* line) {
    auto* activity = static_cast<CSportTrack*>(GetSportLogLink()->GetSportTrackOfLine(line));
    if (!activity) return "none";
    return platform::ToUtf8(activity->GetName() + u": " + activity->GetNote() + u", " +
                            activity->GetStartPlace() + u"-" + activity->GetEndPlace() + u", " +
                            activity->GetAttendee() + u", " + activity->GetWeather() + u", " +
                            activity->GetField(u"FieldTrackEquipmentList")) +
           ", " + std::to_string(activity->GetSportType()) + ", " +
           std::to_string(activity->GetCalories());
}

// The active project and the sport log as sqlite3 dumps them.
struct Dumps {
    std::string project = apptest::DumpOfActiveProject();
    std::string sport = apptest::DumpOfSportLog();
};

// Undo and redo the edit twice: undo gives back the dumps from before the edit (and passes
// back), redo those from after it (and passes again).
void ExpectUndoAndRedo(const Dumps& before, const Dumps& after, const std::function<void()>& back,
                       const std::function<void()>& again) {
    EXPECT_NE(after.project, before.project);
    EXPECT_NE(after.sport, before.sport);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        UndoMgr_Undo();
        const Dumps undone;
        EXPECT_EQ(undone.project, before.project);
        EXPECT_EQ(undone.sport, before.sport);
        back();
        UndoMgr_Redo();
        const Dumps redone;
        EXPECT_EQ(redone.project, after.project);
        EXPECT_EQ(redone.sport, after.sport);
        again();
    }
}

}  // namespace

// Undo of a deletion on the page gives the project and the sport log back as sqlite3 reads
// them, the activity with every value the user gave it and the placemark shown on the track;
// redo deletes again what the first deletion deleted.
TEST_F(TrackListWindowTest, UndoingADeletionGivesBackTheTrackWithItsActivity) {
    GiveActivityValues(Db(), alpha, u"Hut");
    const std::string values = ActivityValues(alpha);
    const Dumps before;
    grid->clearSelection();
    grid->selectRow(Row(alpha));
    prompts_.answers = {kXmbIdYes};
    pane->GetDeleteButton()->click();
    ASSERT_EQ(Names(), (std::vector<std::string>{"Beta"}));
    ExpectUndoAndRedo(
        before, Dumps(),
        [&] {
            EXPECT_EQ(ActivityValues(alpha), values);
            EXPECT_EQ(Names(), (std::vector<std::string>{"Alpha", "Beta"}));
        },
        [&] { EXPECT_EQ(Names(), (std::vector<std::string>{"Beta"})); });
}

// A track hanging from a view point of a deleted track goes with it, and so does its activity:
// the active user keeps no activity of a deleted line. Undo gives the project and the sport log
// back as sqlite3 reads them, both activities with their values; redo deletes both again.
TEST_F(TrackListWindowTest, UndoingADeletionGivesBackTheTracksHangingFromIt) {
    GiveActivityValues(Db(), alpha, u"Hut");
    wivViewPoint_C* hut = wivLine_GetLastVP(alpha);
    ASSERT_NE(hut, nullptr);
    wivLine_C* branch =
        tracktest::AddTrack(Db(), u"Branch", tracktest::At(2009, 3, 6, 12, 0, 0), 3, 10, 8.6);
    ASSERT_TRUE(wivObj_SetField(branch, &wivLine_C::fVPID, wivObj_GetId(hut), true));
    GetSportLogLink()->AddActivitiesFromTracks({branch}, {}, {});
    GiveActivityValues(Db(), branch, u"Mill");
    const std::string values = ActivityValues(branch);
    ASSERT_NE(values, "none");
    const auto activities = [] {
        std::vector<std::string> names;
        for (CSportTrack* activity : GetSportLogLink()->GetActiveUser()->GetActivities()) {
            const wivLine_C* line = GetSportLogLink()->GetLine(activity);
            names.push_back(platform::ToUtf8(activity->GetName()) +
                            (line && !line->m_deleted ? "" : " without its line"));
        }
        std::sort(names.begin(), names.end());
        return names;
    };
    ASSERT_EQ(activities(), (std::vector<std::string>{"Alpha", "Beta", "Branch"}));
    const Dumps before;
    grid->clearSelection();
    grid->selectRow(Row(alpha));
    prompts_.answers = {kXmbIdYes};
    pane->GetDeleteButton()->click();
    EXPECT_EQ(activities(), std::vector<std::string>{"Beta"});
    ExpectUndoAndRedo(
        before, Dumps(),
        [&] {
            EXPECT_EQ(activities(), (std::vector<std::string>{"Alpha", "Beta", "Branch"}));
            EXPECT_EQ(ActivityValues(branch), values);
        },
        [&] { EXPECT_EQ(activities(), std::vector<std::string>{"Beta"}); });
}

// Merging tracks joins them into the earliest through the line merge: the placemarks shown on
// the later track stay linked to its points. Undo gives the project and the sport log back as
// sqlite3 reads them; redo merges again into what the first merge made.
TEST_F(TrackListWindowTest, UndoingAMergeGivesBackTheTracksAndTheirActivities) {
    GiveActivityValues(Db(), alpha, u"Hut");
    GiveActivityValues(Db(), beta, u"Mill");
    const std::string values = ActivityValues(alpha);
    wivViewPoint_C* atHut = wivLine_GetLastVP(alpha);
    ASSERT_NE(atHut, nullptr);
    wivWayPoint_C* hutPoint = wivVP_GetWayPoint(atHut);
    const Dumps before;
    ASSERT_EQ(trackCmdObj_C::Instance()->MergeTrack({alpha, beta})->status, kCmdSuccess);
    EXPECT_EQ(wivVP_GetLine(atHut), beta) << "Beta starts first and takes Alpha's points";
    EXPECT_EQ(wivVP_GetWayPoint(atHut), hutPoint);
    EXPECT_EQ(std::string(platform::ToUtf8(wivObj_GetName(wivVP_GetPOI(atHut)))), "Hut");
    EXPECT_EQ(wivLine_CountWayPoints(beta), 6);
    ExpectUndoAndRedo(
        before, Dumps(),
        [&] {
            EXPECT_EQ(ActivityValues(alpha), values);
            EXPECT_EQ(wivVP_GetLine(atHut), alpha);
        },
        [&] { EXPECT_EQ(wivVP_GetLine(atHut), beta); });
}

// Deleting tracks on the page is the recorded removal: the session played by the tracker on a
// fresh home ends in the same project as sqlite3 reads it.
TEST_F(TrackListSessionTest, ADeletionOnThePageReplaysToTheSameProject) {
    const std::string trip =
        apptest::MakeProjectFile(tmp_, u"Trip", {u"Ridge", u"Valley", u"Summit"});
    const std::string record = tmp_.File("session.cmd");
    Start({"-log:" + record});
    ASSERT_EQ(Commands().OpenProject(platform::FromUtf8(trip))->status, kCmdSuccess);
    auto* pane = Frame().findChild<CTrackListDlg*>();
    ASSERT_NE(pane, nullptr);
    CTrackObjGridListWnd* grid = pane->GetGrid();
    TrackGridModel* model = grid->GetModel();
    ASSERT_EQ(model->rowCount(), 3);
    grid->clearSelection();
    for (int row = 0; row < model->rowCount(); ++row) {
        const std::u16string name = wivLine_GetName(model->GetTrack(row));
        if (name != u"Valley")
            grid->selectionModel()->select(model->index(row, 1),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    prompts_.answers = {kXmbIdYes};
    pane->GetDeleteButton()->click();
    ASSERT_EQ(model->rowCount(), 1);
    ASSERT_EQ(Commands().SaveProject()->status, kCmdSuccess);
    Stop();
    const std::string saved = apptest::DumpOfProject(apptest::Workspace(), "Trip");
    EXPECT_EQ(saved.find("Ridge"), std::string::npos);
    EXPECT_NE(saved.find("Valley"), std::string::npos);

    const apptest::FreshHome fresh(tmp_.File("replay-home"));
    std::string out;
    EXPECT_EQ(testsupport::RunTool({testsupport::BuildFile(TRACKER_HOST), "-play:" + record}, &out),
              0)
        << out;
    EXPECT_EQ(apptest::DumpOfProject(apptest::Workspace(), "Trip"), saved);
}
