// The planner's graph pane over a real plan, fed through the program bus as the other panes
// feed it: what it plots, its caption, the unit it follows and when it empties; and the About
// box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "planner/plan_project.h"
#include "planner/plan_route.h"
#include "planner/planner_events.h"
#include "planner/ui/about_dlg.h"
#include "planner/ui/graph_dlg.h"
#include "planner/ui/planner_graph_wnd.h"
#include "platform/settings_files.h"
#include "store/objects/waypoint.h"
#include "store/values/unit_formatter.h"
#include "tests/planner/planner_fixture.h"
#include "tests/store/dted_test_util.h"
#include "tests/support/qt_app.h"

namespace plannertest {
namespace {

class GraphPane : public PlannerTest {
  protected:
    void SetUp() override {
        testsupport::QtApp();
        platform::UseSettingsFiles(tmp.File("settings.db"), "");
        PlannerTest::SetUp();
        plan = NewPlan("Trip");
        // The route runs 3 km straight; the road it follows, 6 km in 7 vertices.
        road = plan->AddNewRoute(true);
        road->SetName(u"Coast");
        AddVertices(road->GetLine(), {{0, 0}, {0, 3}});
        AddEquatorVertices(road->GetActiveLine(), 6);
        pane = std::make_unique<CGraphDlg>();
        pane->resize(600, 300);
    }
    void TearDown() override {
        pane.reset();
        GetUnitFormatter().m_nDistanceUnit = CUnitFormatter::kKilometres;
        PlannerTest::TearDown();
        platform::UseSettingsFiles("", "");
    }

    // The samples as the next paint builds them.
    const std::vector<GraphSample_S>& Painted() {
        pane->Chart()->grab();
        return pane->Chart()->Model().Samples();
    }
    template <typename Event>
    static void Fire(const Event& event) {
        CEventTrigger::Instance().Fire(kAnonymousSender, event);
    }

    CPlanProject* plan = nullptr;
    CPlanRoute* road = nullptr;
    std::unique_ptr<CGraphDlg> pane;
};

TEST_F(GraphPane, PlotsTheRoadARouteFollowsInTheChosenUnit) {
    CPlannerGraphWnd* chart = pane->Chart();
    EXPECT_EQ(pane->findChild<QPushButton*>("1273")->text(), "Zoom In ");
    EXPECT_EQ(pane->findChild<QPushButton*>("1351")->text(), "Zoom Out");
    EXPECT_TRUE(Painted().empty());  // nothing until a line is selected

    Fire(EvtTrackSelect{road->GetLine(), true});
    EXPECT_EQ(chart->GetRoute(), road);
    EXPECT_EQ(chart->Model().Line(), road->GetActiveLine());
    const std::vector<GraphSample_S>& samples = Painted();
    ASSERT_EQ(samples.size(), 7u);
    EXPECT_EQ(samples.front().distance, 0);
    EXPECT_NEAR(samples[3].distance, 3000, 1);
    EXPECT_NEAR(samples.back().distance, 6000, 1);  // thousandths of a km
    EXPECT_EQ(chart->Model().AxisSeries(0), kSeriesGroundElevation);
    EXPECT_TRUE(chart->TitleText().startsWith("Coast (6")) << chart->TitleText().toStdString();
    EXPECT_TRUE(chart->TitleText().endsWith(" km)"));

    // Miles from the Options dialog: axis and caption at the next paint.
    Fire(EvtUnitChange{1});
    EXPECT_EQ(GetUnitFormatter().m_nDistanceUnit, 1);
    EXPECT_NEAR(Painted().back().distance, 6000 / 1.609344, 1);
    EXPECT_TRUE(chart->TitleText().startsWith("Coast (3.7")) << chart->TitleText().toStdString();
    EXPECT_TRUE(chart->TitleText().endsWith(" mi)"));
}

// The caption stands between the axis titles in the top corners, centred, whatever the pane's
// width: a long one is cut short rather than drawn over them.
TEST_F(GraphPane, TheCaptionKeepsClearOfTheAxisTitles) {
    CPlannerGraphWnd* chart = pane->Chart();
    road->SetName(u"A route with a name far longer than the pane is wide, along the coast");
    Fire(EvtTrackSelect{road->GetLine(), true});
    Painted();
    const QFontMetrics metrics(chart->font());
    const int axisTitle =
        metrics.horizontalAdvance(QString::fromStdU16String(chart->Model().AxisTitle(0)));
    ASSERT_GT(axisTitle, 0);
    for (const int width : {1024, 500, 300}) {
        SCOPED_TRACE(width);
        const QRect area(0, 0, width, 150);
        const QRect box = chart->TitleBox(area);
        ASSERT_FALSE(box.isEmpty());
        EXPECT_GE(box.left(), area.left() + 5 + axisTitle);
        EXPECT_LE(box.right(), area.right() - 5 - axisTitle);
        EXPECT_EQ(box.left() - area.left(), area.right() - box.right());
        EXPECT_LT(box.bottom(), 35) << "above the plot";
    }
    // No room between the corners: no caption.
    EXPECT_TRUE(chart->TitleBox(QRect(0, 0, 2 * axisTitle, 150)).isEmpty());
}

TEST_F(GraphPane, EmptiesWhenTheRouteGoesOrSomethingElseIsSelected) {
    CPlanRoute* plain = plan->AddNewRoute(false);
    plain->SetName(u"Ridge");
    AddEquatorVertices(plain->GetLine(), 2);
    wivLine_C* stray = wivLine_Create(DB(), u"Stray", PlanModel_GetRouteType(), nullptr, nullptr);
    AddEquatorVertices(stray, 2);

    const struct {
        const char* what;
        std::function<void()> fire;
    } cases[] = {
        {"a line of no route",
         [&] {
             Fire(EvtTrackSelect{reinterpret_cast<wivObject_C*>(stray), true});
         }},
        {"a placemark",
         [&] {
             Fire(EvtObjectSelect{nullptr, true});
         }},
        {"another plan", [&] { Fire(EvtActivePlanChange{}); }},
        {"a removed line",
         [&] {
             plan->RemoveRoute(road);
             Fire(EvtDBModified{kDBModLineRemoved, nullptr});
         }},
    };
    for (const auto& c : cases) {
        Fire(EvtTrackSelect{plain->GetLine(), true});
        ASSERT_EQ(Painted().size(), 3u) << c.what;  // a plain route plots its own line
        c.fire();
        EXPECT_EQ(pane->Chart()->GetRoute(), nullptr) << c.what;
        EXPECT_TRUE(Painted().empty()) << c.what;
        EXPECT_TRUE(pane->Chart()->TitleText().isEmpty()) << c.what;
    }
}

// What the map hears when a point of the profile is chosen.
class CursorLog {
  public:
    std::vector<std::pair<int, int32_t>> events;  // code, sender
    std::vector<wivWayPoint_C*> points;
    std::vector<EvtPositionChange> positions;

  private:
    void OnPoint(const EvtTrackPointSelect& e, int32_t sender) {
        events.emplace_back(e.kCode, sender);
        points.push_back(e.wayPoint);
    }
    void OnPosition(const EvtPositionChange& e, int32_t sender) {
        events.emplace_back(e.kCode, sender);
        positions.push_back(e);
    }
    CEventListener<&CursorLog::OnPoint, &CursorLog::OnPosition> m_events{this};
};

TEST_F(GraphPane, PlotsTheGroundAndAClickTellsThePointAndItsPlace) {
    // The ground at 250 m under the whole road.
    testsupport::PutTileAt(tmp.File("grid"), 0, 0.02, testsupport::ConstantTile(250));
    DtedTileCache::Instance().SetWorkspacePath(tmp.File("grid"));
    CPlannerGraphWnd* chart = pane->Chart();
    Fire(EvtTrackSelect{road->GetLine(), true});
    const std::vector<GraphSample_S>& samples = Painted();
    DtedTileCache::Instance().SetWorkspacePath("");
    ASSERT_EQ(samples.size(), 7u);
    for (const GraphSample_S& sample : samples) {
        EXPECT_EQ(sample.groundElevation, 250);
        EXPECT_FALSE(sample.missing[0]);
    }
    const auto& screen = chart->Model().ScreenPoints(0);
    ASSERT_EQ(screen.size(), 7u);

    const QPoint at(screen[2].x, screen[2].y);
    CursorLog log;
    QMouseEvent move(QEvent::MouseMove, at, chart->mapToGlobal(at), Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(chart, &move);
    QTest::mousePress(chart, Qt::LeftButton, {}, at);
    QTest::mouseRelease(chart, Qt::LeftButton, {}, at);
    const int32_t key = chart->ListenerKey();
    EXPECT_EQ(log.events, (std::vector<std::pair<int, int32_t>>{{10, key}, {14, key}}));
    ASSERT_EQ(log.points.size(), 1u);
    EXPECT_EQ(log.points[0], samples[2].waypoint);
    ASSERT_EQ(log.positions.size(), 1u);
    EXPECT_EQ(log.positions[0].wayPoint, samples[2].waypoint);
    EXPECT_DOUBLE_EQ(log.positions[0].longitude, wivWayPoint_GetGeoPos(samples[2].waypoint).lon);
    EXPECT_DOUBLE_EQ(log.positions[0].latitude, wivWayPoint_GetGeoPos(samples[2].waypoint).lat);
}

TEST(PlannerAbout, NamesTheVersionAndTheBuildDate) {
    testsupport::QtApp();
    planner::CAboutDlg about;
    EXPECT_EQ(about.windowTitle(), "Pellamoor Planner");
    EXPECT_EQ(about.findChild<QLabel*>("1007")->text(), "Pellamoor Planner V1.4.1");
    const QString build = about.findChild<QLabel*>("1010")->text();
    EXPECT_TRUE(
        QRegularExpression(R"(^Build Date:[A-Z][a-z]{2} [ 1-3]\d \d{4}$)").match(build).hasMatch())
        << build.toStdString();
    // The dialog and this test are compiled apart (a cached object may be a day older when a
    // build straddles midnight), so the date named is this test's own build date or the day before.
    const auto dateOf = [](const QString& text) {
        return QLocale(QLocale::English).toDate(text.simplified(), QStringLiteral("MMM d yyyy"));
    };
    const QDate named = dateOf(build.mid(QStringLiteral("Build Date:").size()));
    const QDate ours = dateOf(QLatin1String(__DATE__));
    ASSERT_TRUE(named.isValid()) << build.toStdString();
    EXPECT_TRUE(named == ours || named == ours.addDays(-1)) << build.toStdString();
    about.findChild<QPushButton*>("1")->click();
    EXPECT_EQ(about.result(), QDialog::Accepted);
}

}  // namespace
}  // namespace plannertest
