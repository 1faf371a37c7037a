// The Analysis view in the tracker's main window: the activity page shows the activity of the
// opened project's track, selecting it there selects the track, and a rename in its tree lasts
// through a normal quit and the next start.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <map>

#include "app/sport_events.h"
#include "app/ui/tab_page_wnds.h"
#include "areamap/graph_model.h"
#include "sport/log/sport_db.h"
#include "sport/ui/sport_graph_wnd.h"
#include "sportviews/ui/activity_calendar.h"
#include "sportviews/ui/activity_map_dlg.h"
#include "sportviews/ui/activity_page_dlg.h"
#include "sportviews/ui/activity_summary_dlg.h"
#include "sportviews/ui/activity_tree_ctrl.h"
#include "tests/program/in_process_tracker.h"
#include "tests/support/qt_app.h"
#include "tests/webmap_ui/browser_test_util.h"
#include "webmap/ui/google_map_html_ctrl.h"

namespace apptest {
namespace {

// The tracks the program bus selects.
struct TrackSelections {
    void OnTrackSelect(const EvtTrackSelect& select) { lines.push_back(select.object); }
    std::vector<wivObject_C*> lines;
    CEventListener<&TrackSelections::OnTrackSelect> listener{this};
};

class AnalysisViewTest : public InProcessTrackerTest {
  protected:
    CActivityPageDlg* Page() {
        return dynamic_cast<CActivityPageDlg*>(Frame().Pane(FramePaneKind::kActivityPage));
    }
    static wivLine_C* Line(const char16_t* name) {
        wivObjList lines;
        wivProjectDB_ListLines(CProjectMgr::g_PrjMgr().GetActiveDB(), lines, name, true);
        auto* pos = lines.GetHeadPosition();
        return pos ? static_cast<wivLine_C*>(lines.GetNext(pos)) : nullptr;
    }
    static QStringList Labels(const QTreeWidget& tree) {
        QStringList labels;
        for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(&tree)); *it; ++it)
            labels << (*it)->text(0);
        return labels;
    }
    std::string SportNames() {
        std::string out;
        EXPECT_EQ(testsupport::RunTool({"sqlite3", Workspace() + "_SportProjIndex_/ulvouser.poi",
                                        "SELECT fName FROM Line WHERE fZero = 0;"},
                                       &out),
                  0);
        return out;
    }
};

TEST_F(AnalysisViewTest, ShowsTheOpenedTracksActivitySelectsItsTrackAndKeepsARename) {
    const std::string file = MakeProjectFile(tmp_, u"Trip");
    Start({file});
    CActivityPageDlg* page = Page();
    ASSERT_NE(page, nullptr);
    CActivityTreeCtrl& tree = *page->Tree();
    wivLine_C* ridge = Line(u"Ridge");
    ASSERT_NE(ridge, nullptr);
    CSportTrack* activity = CSportDB::Instance().GetSportTrackOfLine(ridge);
    ASSERT_NE(activity, nullptr);
    EXPECT_EQ(Labels(tree), (QStringList{"FyndelDaze", "Other", "2009/3", "Ridge"}));
    EXPECT_EQ(tree.GetSelectedActivity(), activity);
    EXPECT_EQ(page->Calendar()->selectedDate(), QDate(2009, 3, 4));
    ASSERT_NE(page->TabContainer(), nullptr);
    EXPECT_EQ(page->TabContainer()->tabText(0), "Summary");

    TrackSelections selections;
    tree.setCurrentItem(tree.topLevelItem(0));
    EXPECT_TRUE(selections.lines.empty());
    tree.setCurrentItem(tree.ItemOf(activity));
    EXPECT_EQ(selections.lines, std::vector<wivObject_C*>{ridge});
    // The summary tab shows the selected activity: its pages, its graph and its track on the map.
    CActivitySummaryDlg* summary = page->SummaryPage();
    EXPECT_EQ(summary->SummaryWnd()->GetCurrentActivity(), activity);
    EXPECT_EQ(summary->GraphWnd()->Model().Line(), ridge);
    EXPECT_TRUE(
        testsupport::WaitFor([&] { return !summary->MapCtrl()->GetLastUrl().isEmpty(); }, 10000))
        << summary->MapCtrl()->GetLastUrl().toStdString();

    Frame().show();
    tree.editItem(tree.ItemOf(activity));
    auto* editor = tree.findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("Ridge at dawn"));
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(testsupport::WaitFor(
        [&] { return CSportDB::Instance().GetName(activity) == u"Ridge at dawn"; }, 10000));
    EXPECT_EQ(ToUtf8(wivLine_GetName(ridge)), "Ridge at dawn");
    EXPECT_EQ(SportNames(), "Ridge at dawn\n");

    // A normal quit: the project is saved into its file when asked.
    prompts_.answers = {kXmbIdYes};
    Frame().close();
    ASSERT_EQ(prompts_.messages.size(), 1u);
    Stop();
    EXPECT_NE(DumpOfProject(Workspace(), "Trip").find("'Ridge at dawn'"), std::string::npos);

    Start({file});
    ASSERT_NE(Line(u"Ridge at dawn"), nullptr);
    EXPECT_EQ(Labels(*Page()->Tree()),
              (QStringList{"FyndelDaze", "Other", "2009/3", "Ridge at dawn"}));
    EXPECT_EQ(SportNames(), "Ridge at dawn\n");
}

// Each activity chosen in the tree is the one the Summary tab shows: on its page and in its
// graph's samples.
TEST_F(AnalysisViewTest, TheSummaryShowsEachActivityChosenInTheTree) {
    Start({MakeProjectFile(tmp_, u"Trip", {u"Ridge", u"Valley"})}, true);
    Frame().show();
    Command(kCmdAnalysis);
    CActivityPageDlg* page = Page();
    ASSERT_NE(page, nullptr);
    CActivityTreeCtrl& tree = *page->Tree();
    CActivitySummaryDlg* summary = page->SummaryPage();
    ASSERT_NE(summary, nullptr);
    for (const char16_t* name : {u"Valley", u"Ridge", u"Valley"}) {
        SCOPED_TRACE(ToUtf8(name));
        wivLine_C* line = Line(name);
        ASSERT_NE(line, nullptr);
        CSportTrack* activity = CSportDB::Instance().GetSportTrackOfLine(line);
        ASSERT_NE(activity, nullptr);
        QTreeWidgetItem* item = tree.ItemOf(activity);
        tree.scrollToItem(item);
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(item).center());
        EXPECT_EQ(summary->CurrentActivity(), activity);
        EXPECT_EQ(summary->SummaryWnd()->GetCurrentActivity(), activity);
        const QString shown = QString::fromStdU16String(name);
        EXPECT_TRUE(testsupport::WaitFor(
            [&] {
                return browsertest::Eval(*summary->SummaryWnd(), "document.body.innerText")
                    .toString()
                    .contains(shown);
            },
            browsertest::kWaitMs));
        summary->GraphWnd()->grab();
        ASSERT_FALSE(summary->GraphWnd()->Model().Samples().empty());
        EXPECT_EQ(wivWayPoint_GetLine(summary->GraphWnd()->Model().Samples()[0].waypoint), line);
    }
}

// The Summary tab's map of every activity shows its track whole, from the first activity shown
// on: tracks read while another view is shown make the map's page of the activity chosen among
// them while its tab is hidden, and it is fitted to the track once it has its size, not left as
// it began in a window of another size.
TEST_F(AnalysisViewTest, EveryActivitysMapIsFittedToItsTrackWhenFirstShown) {
    Start({}, true);
    Frame().resize(1280, 800);
    Frame().show();
    Command(kCmdTour);
    CActivityPageDlg* page = Page();
    ASSERT_NE(page, nullptr);
    CActivitySummaryDlg* summary = page->SummaryPage();
    wivProjectDB* db = CProjectMgr::g_PrjMgr().GetActiveDB();
    std::map<CSportTrack*, double> west;
    // Tracks of 0.4 degrees east and 0.2 north.
    const wivTime noon = writertest::FileTimeUtc(2009, 3, 4, 12, 0, 0);
    const std::vector<wivLine_C*> lines = {AddTrack(db, u"Ridge", 8.5, noon, 0.2),
                                           AddTrack(db, u"Valley", 10.5, noon, 0.2)};
    GetSportLogLink()->AddActivitiesFromTracks(lines, {}, {});
    west[CSportDB::Instance().GetSportTrackOfLine(lines[0])] = 8.5;
    west[CSportDB::Instance().GetSportTrackOfLine(lines[1])] = 10.5;
    CSportTrack* first = page->Tree()->GetSelectedActivity();
    ASSERT_EQ(west.count(first), 1u);
    ASSERT_TRUE(testsupport::WaitFor(
        [&] {
            return browsertest::Eval(*summary->MapCtrl(),
                                     "!!(window.gvoMapView &&"
                                     " window.gvoMapView.map())")
                .toBool();
        },
        browsertest::kWaitMs));
    // Whether the map shows the box of the activity's points whole.
    CGoogleMapHtmlCtrl* map = summary->MapCtrl();
    const auto shows = [&](CSportTrack* activity) {
        const QVariantList view =
            browsertest::Eval(*map,
                              "(function () { var v = window.gvoMapView; var m = v && v.map();"
                              " if (!m || m.getSize().x < 50) return [];"
                              " var b = m.getBounds(); return [m.getZoom(), b.getWest(),"
                              " b.getSouth(), b.getEast(), b.getNorth()]; })()")
                .toList();
        if (view.size() != 5) return false;
        return view[0].toInt() >= 5 && view[1].toDouble() <= west[activity] &&
               view[2].toDouble() <= 47.0 && view[3].toDouble() >= west[activity] + 0.4 &&
               view[4].toDouble() >= 47.2;
    };
    Command(kCmdAnalysis);
    EXPECT_TRUE(testsupport::WaitFor([&] { return shows(first); }, browsertest::kWaitMs));
    for (const auto& [activity, where] : west) {
        page->Tree()->SelectActivity(activity);
        EXPECT_TRUE(testsupport::WaitFor([&] { return shows(activity); }, browsertest::kWaitMs))
            << where;
    }
    // The Graph tab's map, made when its tab is first shown.
    page->Tree()->SelectActivity(first);
    page->TabContainer()->setCurrentIndex(1);
    map = page->MapPage()->MapCtrl();
    EXPECT_TRUE(testsupport::WaitFor([&] { return shows(first); }, browsertest::kWaitMs));
}

}  // namespace
}  // namespace apptest
