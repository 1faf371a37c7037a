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
#include <algorithm>
#include <cmath>
#include <filesystem>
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
#include "store/terrain/terrain_heights.h"
#include "store/values/unit_formatter.h"
#include "tests/planner/planner_fixture.h"
#include "tests/store/dted_test_util.h"
#include "tests/store/srtm_test_util.h"
#include "tests/support/qt_app.h"

namespace plannertest {
namespace {

// The samples of the road of the fixture: 7 vertices 1 km apart, each the 34th sample after the
// one before.
constexpr size_t kVertexStep = 34;
constexpr size_t kSamples = 6 * kVertexStep + 1;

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
    // The road's 7 vertices 1 km apart, and between each two 33 places, none 30 m from the next.
    ASSERT_EQ(samples.size(), kSamples);
    EXPECT_EQ(samples.front().distance, 0);
    EXPECT_NEAR(samples[3 * kVertexStep].distance, 3000, 1);
    EXPECT_NEAR(samples.back().distance, 6000, 1);  // thousandths of a km
    for (size_t i = 1; i < samples.size(); ++i) {
        EXPECT_LE(samples[i].distance - samples[i - 1].distance, 30) << i;
        EXPECT_EQ(samples[i].waypoint,
                  samples[(i + kVertexStep / 2 - 1) / kVertexStep * kVertexStep].waypoint)
            << "the nearer vertex's " << i;
    }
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
        // A plain route plots its own line.
        ASSERT_EQ(Painted().size(), 2 * kVertexStep + 1) << c.what;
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
    ASSERT_EQ(samples.size(), kSamples);
    for (const GraphSample_S& sample : samples) {
        EXPECT_EQ(sample.groundElevation, 250);
        EXPECT_FALSE(sample.missing[0]);
    }
    const auto& screen = chart->Model().ScreenPoints(0);
    ASSERT_EQ(screen.size(), kSamples);

    // The third vertex of the road.
    const size_t third = 2 * kVertexStep;
    const QPoint at(screen[third].x, screen[third].y);
    CursorLog log;
    QMouseEvent move(QEvent::MouseMove, at, chart->mapToGlobal(at), Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(chart, &move);
    QTest::mousePress(chart, Qt::LeftButton, {}, at);
    QTest::mouseRelease(chart, Qt::LeftButton, {}, at);
    const int32_t key = chart->ListenerKey();
    EXPECT_EQ(log.events, (std::vector<std::pair<int, int32_t>>{{10, key}, {14, key}}));
    ASSERT_EQ(log.points.size(), 1u);
    EXPECT_EQ(log.points[0], samples[third].waypoint);
    ASSERT_EQ(log.positions.size(), 1u);
    EXPECT_EQ(log.positions[0].wayPoint, samples[third].waypoint);
    EXPECT_DOUBLE_EQ(log.positions[0].longitude,
                     wivWayPoint_GetGeoPos(samples[third].waypoint).lon);
    EXPECT_DOUBLE_EQ(log.positions[0].latitude, wivWayPoint_GetGeoPos(samples[third].waypoint).lat);
}

// A road straight over a ridge, its corners only at its ends: the chart's ground climbs the
// ridge between them, looked at every 30 m.
TEST_F(GraphPane, TheGroundFollowsTheTerrainBetweenTheCorners) {
    // 50 m at the ends, 150 m on the ridge 1.5 km along the road.
    const int last = kSrtmSide3 - 1;
    std::filesystem::create_directories(tmp.File("srtm"));
    ASSERT_TRUE(testsupport::WriteBytes(
        tmp.File("srtm/N00E000.hgt"), testsupport::HgtBytes(kSrtmSide3, [=](int, int column) {
            const double km = 1.0 * column / last / kDegPerKm;
            return static_cast<int>(std::lround(std::max(50.0, 150 - std::fabs(km - 1.5) * 100)));
        })));
    TerrainHeights::Instance().SetSrtmFolder(tmp.File("srtm"));
    CPlanRoute* ridge = plan->AddNewRoute(true);
    ridge->SetName(u"Ridge");
    // 2.995 km: 100 steps of 30 m at most, the last a little shorter.
    AddVertices(ridge->GetActiveLine(), {{0, 0}, {0, 2.995}});
    Fire(EvtTrackSelect{ridge->GetLine(), true});
    const std::vector<GraphSample_S>& samples = Painted();
    TerrainHeights::Instance().SetSrtmFolder("");
    ASSERT_EQ(samples.size(), 2u + 99);
    EXPECT_NEAR(samples.front().groundElevation, 50, 0.5);
    EXPECT_NEAR(samples.back().groundElevation, 50, 1);
    double highest = 0;
    for (const GraphSample_S& sample : samples) highest = std::max(highest, sample.groundElevation);
    EXPECT_NEAR(highest, 150, 3);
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
