// The Statistics view in the tracker's own main window: the fourteen periods of the page, the
// work area's filter over the chart and the table, the language change, and the removal of
// activities judged by sqlite3 and by the Analysis view's tree; today's date is the test's.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "app/localized_strings.h"
#include "app/sport_events.h"
#include "app/sport_log_link.h"
#include "app/ui/tab_page_wnds.h"
#include "sport/log/sport_db.h"
#include "sport/ui/chart_wnd.h"
#include "sport/ui/sport_stat_table_wnd.h"
#include "sportviews/ui/activity_page_dlg.h"
#include "sportviews/ui/activity_tree_ctrl.h"
#include "sportviews/ui/stat_export_filed_dlg.h"
#include "sportviews/ui/statistics_page_dlg.h"
#include "sportviews/ui/statistics_work_area_dlg.h"
#include "sportviews/ui/xw_radio_button.h"
#include "tests/program/in_process_tracker.h"

namespace apptest {
namespace {

// What the buses carry while the object lives.
class BusEvents {
  public:
    void OnActivityChange(const SportEvtActivityChange&) { ++activityChanges; }
    void OnDBModified(const EvtDBModified&) { ++dbModified; }
    int activityChanges = 0;
    int dbModified = 0;
    CEventListener<&BusEvents::OnActivityChange> sport{this, GetSportEventTrigger()};
    CEventListener<&BusEvents::OnDBModified> program{this};
};

class StatisticsViewTest : public InProcessTrackerTest {
  protected:
    void SetUp() override {
        InProcessTrackerTest::SetUp();
        Start();
        page = Frame().findChild<CStatisticsPageDlg*>();
        ASSERT_NE(page, nullptr);
        page->SetToday([] { return CSportDate{2009, 3, 20}; });
        area = page->WorkArea();
        ASSERT_NE(area, nullptr);
        // Two tracks of the open project become activities: 4 and 5 March 2009.
        wivProjectDB* db = CProjectMgr::g_PrjMgr().GetActiveDB();
        GetSportLogLink()->AddActivitiesFromTracks(
            {AddTrack(db, u"Ridge", 8.5),
             AddTrack(db, u"Valley", 8.6, writertest::FileTimeUtc(2009, 3, 5, 12, 0, 0))},
            {}, {});
    }

    template <class T>
    T* Control(const char* id) const {
        return area->findChild<T*>(id);
    }
    QDate Date(const char* id) const { return Control<QDateEdit>(id)->date(); }
    QString Grouping() const {
        for (const char* id : {"1057", "1056", "1055", "1091"}) {
            if (Control<QRadioButton>(id)->isChecked()) return Control<QRadioButton>(id)->text();
        }
        return {};
    }
    void ShowStatistics() {
        Frame().show();
        Frame().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame(), 30000));
        Frame().ViewTabs()->setCurrentIndex(2);
        QApplication::processEvents();
    }
    int TableRows() const { return area->Table()->model()->rowCount(); }

    CStatisticsPageDlg* page = nullptr;
    CStatisticsWorkAreaDlg* area = nullptr;
};

TEST_F(StatisticsViewTest, TheFirstFocusShowsThePastThreeMonthsByWeek) {
    // Before: today alone, by day.
    EXPECT_EQ(Grouping(), "Day");
    ShowStatistics();
    EXPECT_TRUE(page->PeriodButton(kSportPeriodPast3Months)->isChecked());
    EXPECT_EQ(Date("1014"), QDate(2008, 12, 20));
    EXPECT_EQ(Date("1018"), QDate(2009, 3, 20));
    EXPECT_EQ(Grouping(), "Week");
    // The week of 1 March holds both activities.
    ASSERT_EQ(TableRows(), 1);
    EXPECT_EQ(ToUtf8(area->Table()->GetRowLabel(0)), "2009/3/1 ~ 2009/3/7");
    EXPECT_EQ(area->Chart()->Data().GetCount(), 14);
    // A later focus keeps the user's choice.
    page->PeriodButton(kSportPeriodThisYear)->click();
    Frame().ViewTabs()->setCurrentIndex(0);
    Frame().ViewTabs()->setCurrentIndex(2);
    EXPECT_EQ(Date("1014"), QDate(2009, 1, 1));
    EXPECT_EQ(Grouping(), "Month");
}

// A user whose activities are all older than the past three months starts on "All": from the
// first activity's day to today, by month, every activity in view.
TEST_F(StatisticsViewTest, AUserOfOldFilesStartsOnAllOfThem) {
    page->SetToday([] { return CSportDate{2025, 6, 1}; });
    ShowStatistics();
    EXPECT_FALSE(page->PeriodButton(kSportPeriodPast3Months)->isChecked());
    EXPECT_TRUE(page->PeriodButton(CStatisticsPageDlg::kAllPeriods)->isChecked());
    EXPECT_EQ(Date("1014"), QDate(2009, 3, 4));
    EXPECT_EQ(Date("1018"), QDate(2025, 6, 1));
    EXPECT_EQ(Grouping(), "Month");
    ASSERT_EQ(TableRows(), 1);
    EXPECT_EQ(ToUtf8(area->Table()->GetRowLabel(0)), "2009/Mar");
}

// A year typed into From or To, where the user clicks into the year, takes once the typing
// ends, as the arrows' changes do.
TEST_F(StatisticsViewTest, TheDatesTakeTyping) {
    ShowStatistics();
    page->PeriodButton(kSportPeriodLastYear)->click();  // 2008, by month
    ASSERT_EQ(TableRows(), 0);
    for (const auto& [id, date] :
         {std::pair{"1018", QDate(2009, 12, 31)}, std::pair{"1014", QDate(2009, 1, 1)}}) {
        SCOPED_TRACE(id);
        auto* picker = Control<QDateEdit>(id);
        QLineEdit* text = picker->findChild<QLineEdit*>();
        const QPoint year(text->fontMetrics().horizontalAdvance(QStringLiteral("20")),
                          text->height() / 2);
        QTest::mouseClick(text, Qt::LeftButton, {}, year);
        QTest::keyClicks(picker, QStringLiteral("2009"));
        QTest::keyClick(picker, Qt::Key_Return);
        EXPECT_EQ(picker->date().toString(Qt::ISODate), date.toString(Qt::ISODate));
        EXPECT_EQ(Date(id).toString(Qt::ISODate), date.toString(Qt::ISODate));
    }
    // March 2009, which holds both activities.
    EXPECT_EQ(TableRows(), 1);
}

TEST_F(StatisticsViewTest, EveryPeriodButtonSetsItsSpanAndGrouping) {
    const struct {
        const char* id;
        const char* caption;
        QDate from, to;
        const char* grouping;
    } cases[] = {
        {"1006", "This Week", {2009, 3, 15}, {2009, 3, 21}, "Activity"},
        {"1007", "Last Week", {2009, 3, 8}, {2009, 3, 14}, "Activity"},
        {"1008", "This Month", {2009, 3, 1}, {2009, 3, 31}, "Activity"},
        {"1009", "Last Month", {2009, 2, 1}, {2009, 2, 28}, "Activity"},
        {"1010", "This Year", {2009, 1, 1}, {2009, 12, 31}, "Month"},
        {"1011", "Last Year", {2008, 1, 1}, {2008, 12, 31}, "Month"},
        {"1012", "Past Month", {2009, 2, 20}, {2009, 3, 20}, "Activity"},
        {"1013", "Past 3 Months", {2008, 12, 20}, {2009, 3, 20}, "Week"},
        {"1014", "Past 6 Months", {2008, 9, 20}, {2009, 3, 20}, "Week"},
        {"1015", "Past Year", {2008, 3, 20}, {2009, 3, 20}, "Month"},
        {"1017", "Past 30 Days", {2009, 2, 18}, {2009, 3, 20}, "Day"},
        {"1016", "Past 60 Days", {2009, 1, 19}, {2009, 3, 20}, "Week"},
        {"1018", "Past 90 Days", {2008, 12, 20}, {2009, 3, 20}, "Week"},
        {"1019", "All", {2009, 3, 4}, {2009, 3, 20}, "Month"},
    };
    for (const auto& c : cases) {
        auto* button = page->findChild<CXWRadioButton*>(c.id);
        ASSERT_NE(button, nullptr) << c.id;
        EXPECT_EQ(button->text(), c.caption);
        button->click();
        EXPECT_TRUE(button->isChecked()) << c.id;
        EXPECT_EQ(Date("1014"), c.from) << c.id;
        EXPECT_EQ(Date("1018"), c.to) << c.id;
        EXPECT_EQ(Grouping(), c.grouping) << c.id;
    }
}

TEST_F(StatisticsViewTest, TheFilterDrivesBothViews) {
    page->PeriodButton(kSportPeriodThisMonth)->click();
    EXPECT_EQ(TableRows(), 2);  // one a row by activity
    EXPECT_EQ(area->Chart()->Data().GetCount(), 2);
    // "Week" regroups the same span.
    Control<QRadioButton>("1056")->click();
    EXPECT_EQ(Date("1014"), QDate(2009, 3, 1));
    EXPECT_EQ(Date("1018"), QDate(2009, 3, 31));
    EXPECT_EQ(TableRows(), 1);
    EXPECT_EQ(area->Chart()->Data().GetCount(), 5);
    // By day, then a To date in the picker: both views at once.
    Control<QRadioButton>("1057")->click();
    EXPECT_EQ(TableRows(), 2);
    EXPECT_EQ(area->Chart()->Data().GetCount(), 31);
    Control<QDateEdit>("1018")->setDate(QDate(2009, 3, 3));
    EXPECT_EQ(TableRows(), 0);
    EXPECT_EQ(area->Chart()->Data().GetCount(), 3);
    // The table page takes the quantity away and offers the removal; the chart page back.
    auto* tabs = Control<QTabWidget>("1011");
    tabs->setCurrentIndex(1);
    EXPECT_FALSE(Control<QComboBox>("1020")->isEnabled());
    EXPECT_FALSE(Control<QLabel>("1022")->isEnabled());
    EXPECT_TRUE(Control<QPushButton>("1266")->isEnabled());
    tabs->setCurrentIndex(0);
    EXPECT_TRUE(Control<QComboBox>("1020")->isEnabled());
    EXPECT_FALSE(Control<QPushButton>("1266")->isEnabled());
    // The export asks for its fields; cancelled, nothing is written.
    bool asked = false;
    testsupport::WhenModal<CStatExportFiledDlg>([&](CStatExportFiledDlg& dialog) {
        asked = true;
        dialog.reject();
    });
    Control<QPushButton>("1265")->click();
    EXPECT_TRUE(asked);
}

// The table follows the sport bus: new activities show at once, and stay when the users are
// loaded again.
TEST_F(StatisticsViewTest, NewActivitiesShowAtOnceAndWhenTheUsersAreLoadedAgain) {
    page->PeriodButton(kSportPeriodThisMonth)->click();
    ASSERT_EQ(TableRows(), 2);
    GetSportLogLink()->AddActivitiesFromTracks(
        {AddTrack(CProjectMgr::g_PrjMgr().GetActiveDB(), u"Summit", 8.7,
                  writertest::FileTimeUtc(2009, 3, 6, 12, 0, 0))},
        {}, {});
    EXPECT_EQ(TableRows(), 3);
    GetSportEventTrigger().Fire(
        kAnonymousSender,
        SportEvtUsersReloaded{kSportUserMadeActive, CSportDB::Instance().GetActiveUser()});
    EXPECT_EQ(TableRows(), 3);
    EXPECT_EQ(Grouping(), "Activity");
}

TEST_F(StatisticsViewTest, ChoicesSurviveALanguageChange) {
    Control<QComboBox>("1020")->setCurrentIndex(7);  // "Number of Activities"
    Control<QComboBox>("1075")->setCurrentIndex(1);  // "Running"
    EXPECT_EQ(area->Chart()->Data().GetQuantity(), kSportChartCount);
    GetSportEventTrigger().Fire(kAnonymousSender, SportEvtLanguageChange{});
    EXPECT_EQ(Control<QComboBox>("1020")->currentText(), "Number of Activities");
    EXPECT_EQ(Control<QComboBox>("1075")->currentText(), "Running");
    EXPECT_EQ(area->GetShowChoice(), kSportChartCount);
    EXPECT_EQ(area->GetSportTypeChoice(), 1);
    EXPECT_EQ(Control<QTabWidget>("1011")->tabText(1), "Table View");
    EXPECT_EQ(page->PeriodButton(kSportPeriodPast30Days)->objectName(), "1017");
    EXPECT_EQ(page->PeriodButton(kSportPeriodPast30Days)->text(), "Past 30 Days");
}

TEST_F(StatisticsViewTest, RemovingRowsDeletesTheirActivities) {
    // The Analysis view lists both activities.
    CActivityTreeCtrl* tree = Frame().findChild<CActivityPageDlg*>()->Tree();
    CSportUser* user = CSportDB::Instance().GetActiveUser();
    GetSportEventTrigger().Fire(kAnonymousSender,
                                SportEvtUsersReloaded{kSportUserMadeActive, user});
    const std::vector<CSportTrack*> both = user->GetActivities();
    ASSERT_EQ(both.size(), 2u);
    EXPECT_NE(tree->ItemOf(both[0]), nullptr);
    page->PeriodButton(kSportPeriodThisMonth)->click();
    Control<QTabWidget>("1011")->setCurrentIndex(1);
    ASSERT_EQ(TableRows(), 2);
    BusEvents events;
    // With no row chosen: the store is saved and the change announced all the same.
    Control<QPushButton>("1266")->click();
    EXPECT_GE(events.activityChanges, 1);
    EXPECT_EQ(events.dbModified, 1);
    EXPECT_FALSE(CSportDB::Instance().IsChanged());
    EXPECT_EQ(TableRows(), 2);
    area->Table()->selectRow(0);
    Control<QPushButton>("1266")->click();
    EXPECT_EQ(TableRows(), 1);
    EXPECT_EQ(events.dbModified, 2);
    std::string out;
    ASSERT_EQ(testsupport::RunTool({"sqlite3", Workspace() + "_SportProjIndex_/ulvouser.poi",
                                    "SELECT fName FROM Line WHERE fName <> '' ORDER BY 1"},
                                   &out),
              0);
    EXPECT_EQ(out, "Valley\n");
    EXPECT_EQ(tree->ItemOf(both[0]), nullptr);
    EXPECT_NE(tree->ItemOf(both[1]), nullptr);
}

}  // namespace
}  // namespace apptest
