// The itinerary pane in its real browser over a real plan: the page file it writes, the grid the
// page shows, edits made in the page's fields going into the schedule (read back with sqlite3),
// row selections announced once, and the pane's answers to the events of the other panes; then
// the pane beside the project tree, as the planner's window holds them, the two answering the
// events of a third pane and each other.
#include <gtest/gtest.h>

#include <QDir>
#include <QHBoxLayout>
#include <QRegularExpression>
#include <QTest>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <tuple>

#include "app/options_store.h"
#include "app/program_resources.h"
#include "base/json_value.h"
#include "planner/place_mark.h"
#include "planner/plan_route.h"
#include "planner/ui/itinerary_dlg.h"
#include "planner/ui/project_tree_ctrl.h"
#include "planner/ui/project_tree_dlg.h"
#include "platform/settings_files.h"
#include "store/objects/line.h"
#include "store/objects/poi.h"
#include "tests/app_ui/scripted_prompts.h"
#include "tests/planner/planner_fixture.h"
#include "tests/store/writer_test_util.h"
#include "tests/webmap_ui/browser_test_util.h"
#include "webmap/file_url.h"

namespace plannertest {
namespace {

using browsertest::Eval;
using browsertest::kWaitMs;

// Hears what the pane announces.
struct Heard {
    void OnObjectSelect(const EvtObjectSelect& event) { selected.push_back(event.object); }
    void OnDBModified(const EvtDBModified& event) { changes.push_back(event); }
    std::vector<wivObject_C*> selected;
    std::vector<EvtDBModified> changes;
    CEventListener<&Heard::OnObjectSelect, &Heard::OnDBModified> events{this};
};

wivObject_C* Obj(const void* object) {
    return reinterpret_cast<wivObject_C*>(const_cast<void*>(object));
}

class ItineraryPane : public PlannerTest {
  protected:
    void SetUp() override {
        testsupport::QtApp();
        platform::UseSettingsFiles(tmp.File("settings.db"), "");
        resources = std::string(getenv("GTS_BINARY_DIR")) + "/resources/";
        SetProgramResourceFolder(resources);
        Opt_SetDistanceUnit(0);
        PlannerTest::SetUp();
        plan = NewPlan("Trip");
        g_curPlan = plan;
        route = plan->AddNewRoute(false);
        route->SetName(u"Coast");
        route->SetStartDateTime({2024, 3, 5, 7, 5, 17});
        // 30 km with the hut at 10 km: 07:05 to 07:45 and on to 09:05 at 15 km/h.
        AddEquatorVertices(route->GetLine(), 30);
        hut = AddPlacemarkAt(plan, "Hut", route, {0, 10});
    }
    void TearDown() override {
        delete pane;
        g_curPlan = nullptr;
        PlannerTest::TearDown();
        platform::UseSettingsFiles("", "");
        SetProgramResourceFolder("");
    }

    // The pane shown with the route's itinerary on its grid.
    void ShowRoute() {
        pane = new CItineraryDlg();
        pane->resize(900, 400);
        pane->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pane));
        view()->WriteItineraryPage(nullptr, route);
        ASSERT_TRUE(testsupport::WaitFor([&] { return Rows() == 2; }, kWaitMs));
    }

    CItineraryWebWnd* view() { return pane->GetView(); }
    QVariant Js(const QString& script) { return Eval(*view(), script); }
    int Rows() {
        return Js(QStringLiteral("document.querySelectorAll('tr.grid-row').length")).toInt();
    }
    // The text of a cell, or the value of its field.
    QString Cell(int row, const char* column) {
        return Js(QStringLiteral("(function(){var c=document.querySelector("
                                 "'tr.grid-row[data-row=\"%1\"] td.grid-col-%2');"
                                 "if(!c)return null;var i=c.querySelector('input');"
                                 "return i?i.value:c.textContent;})()")
                      .arg(row)
                      .arg(column))
            .toString();
    }
    // Clicks into the row, as the user selects it.
    void ClickRow(int row) {
        Js(QStringLiteral("document.querySelector('tr.grid-row[data-row=\"%1\"] "
                          "td.grid-col-distance').click()")
               .arg(row));
    }
    // Types the text into a field of the page and leaves it, as the user does.
    void Type(const QString& selector, const QString& text) {
        Js(QStringLiteral("(function(){var i=document.querySelector('%1');i.value=%2;"
                          "i.dispatchEvent(new Event('change'));})()")
               .arg(selector, QString::fromStdU16String(quvoJsonQuote(text.toStdU16String()))));
    }
    QString FieldOf(int row, const char* column) {
        return QStringLiteral("tr.grid-row[data-row=\"%1\"] td.grid-col-%2 input")
            .arg(row)
            .arg(column);
    }
    // Sends a command text through the page's own bridge.
    void Send(const std::string& text) {
        Js(QStringLiteral("jsCmd.Call(%1)").arg(QString::fromStdU16String(quvoJsonQuote(U(text)))));
    }
    std::vector<std::string> PageFiles() {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(tmp.File("ws"))) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("ItineraryTemp", 0) == 0) names.push_back(name);
        }
        return names;
    }

    std::string resources;
    ScriptedPrompts prompts;
    CPlanProject* plan = nullptr;
    CPlanRoute* route = nullptr;
    CPlaceMark* hut = nullptr;
    CItineraryDlg* pane = nullptr;
};

TEST_F(ItineraryPane, ThePageFileOfEachDistanceUnit) {
    ShowRoute();
    const std::string web = N(FileUrl(U(resources)));
    for (int unit = 0; unit < 3; ++unit) {
        SCOPED_TRACE(unit);
        Opt_SetDistanceUnit(unit);
        view()->WriteItineraryPage(nullptr, route);
        const std::string bytes = testsupport::ReadBytes(N(view()->GetPagePath()));
        ASSERT_GE(bytes.size(), 2u);
        EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
        const std::string text =
            QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.data() + 2),
                               static_cast<qsizetype>((bytes.size() - 2) / 2))
                .toStdString();
        std::string golden = testsupport::ReadBytes(
            writertest::FixturePath("planner/itinerary_unit" + std::to_string(unit) + ".htm"));
        for (size_t at = golden.find("@WEB@"); at != std::string::npos;
             at = golden.find("@WEB@", at)) {
            golden.replace(at, 5, web);
        }
        EXPECT_EQ(text, golden);
    }
    // The last page, in nautical miles, shows its grid.
    ASSERT_TRUE(
        testsupport::WaitFor([&] { return Cell(0, "averageSpeed") == "8.1 knot"; }, kWaitMs));
}

TEST_F(ItineraryPane, FivePageNamesTakenInTurn) {
    ShowRoute();
    std::vector<std::u16string> paths;
    for (int i = 0; i < 6; ++i) {
        view()->WriteItineraryPage(nullptr, route);
        paths.push_back(view()->GetPagePath());
    }
    EXPECT_EQ(std::set<std::u16string>(paths.begin(), paths.begin() + 5).size(), 5u);
    EXPECT_EQ(paths[5], paths[0]);
    for (const auto& path : paths) {
        EXPECT_TRUE(
            QDir::fromNativeSeparators(QString::fromStdU16String(path))
                .contains(QRegularExpression(QStringLiteral("/ws/ItineraryTemp[0-4]\\.htm$"))))
            << N(path);
    }
}

TEST_F(ItineraryPane, APageThatCannotBeWrittenIsToldAndNoOlderPageShown) {
    ShowRoute();
    const std::u16string shown = view()->GetPagePath();
    // Folders in the place of every page name.
    for (int i = 0; i < 5; ++i) {
        const std::string name = tmp.File("ws/ItineraryTemp" + std::to_string(i) + ".htm");
        std::filesystem::remove(name);
        std::filesystem::create_directory(name);
    }
    view()->WriteItineraryPage(nullptr, route);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(
        prompts.messages[0].startsWith(QStringLiteral("Failed to write out the html file: ")))
        << prompts.messages[0].toStdString();
    EXPECT_TRUE(prompts.messages[0].contains(QStringLiteral("/ws/ItineraryTemp")));
    EXPECT_EQ(view()->GetPagePath(), shown);
    EXPECT_FALSE(view()->IsDirty());
}

TEST_F(ItineraryPane, AHiddenPaneWritesOnceWhenShown) {
    pane = new CItineraryDlg();
    auto& bus = CEventTrigger::Instance();
    CPlanRoute* other = plan->AddNewRoute(false);
    AddEquatorVertices(other->GetLine(), 2);
    bus.Fire(kAnonymousSender, EvtTrackSelect{Obj(other->GetLine()), true});
    bus.Fire(kAnonymousSender, EvtActivePlanChange{});
    bus.Fire(kAnonymousSender, EvtTrackSelect{Obj(route->GetLine()), true});
    testsupport::ServeEvents(100);
    EXPECT_TRUE(PageFiles().empty());
    EXPECT_TRUE(view()->IsDirty());
    EXPECT_EQ(view()->GetCurrentRoute(), route);

    pane->resize(900, 400);
    pane->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pane));
    ASSERT_TRUE(testsupport::WaitFor([&] { return Rows() == 2; }, kWaitMs));
    pane->setFocus();
    pane->update();
    testsupport::ServeEvents(300);
    EXPECT_EQ(PageFiles().size(), 1u);
    EXPECT_FALSE(view()->IsDirty());
    EXPECT_EQ(Js(QStringLiteral("document.querySelector('.itn-route').textContent")).toString(),
              QStringLiteral("Coast"));
}

TEST_F(ItineraryPane, TheGridShowsTheSections) {
    ShowRoute();
    EXPECT_EQ(Cell(0, "startName"), QStringLiteral("Start"));
    EXPECT_EQ(Cell(0, "endName"), QStringLiteral("Hut"));
    EXPECT_EQ(Cell(0, "startTime"), QStringLiteral("07:05"));
    EXPECT_EQ(Cell(0, "endTime"), QStringLiteral("07:45"));
    EXPECT_EQ(Cell(0, "distance"), QStringLiteral("10.000 km"));
    EXPECT_EQ(Cell(0, "totalTime"), QStringLiteral("0:40"));
    EXPECT_EQ(Cell(0, "averageSpeed"), QStringLiteral("15.0 km/h"));
    EXPECT_EQ(Cell(1, "startName"), QStringLiteral("Hut"));
    EXPECT_EQ(Cell(1, "endName"), QStringLiteral("End"));
    EXPECT_EQ(Js(QStringLiteral("document.getElementById('startDate').value")).toString(),
              QStringLiteral("2024/03/05"));

    // A start late in the evening ends after midnight: the times of the next day with it.
    route->SetStartDateTime({2024, 3, 5, 23, 30, 0});
    view()->WriteItineraryPage(nullptr, route);
    ASSERT_TRUE(
        testsupport::WaitFor([&] { return Cell(1, "endTime") == "01:30 +1 day"; }, kWaitMs));
    EXPECT_EQ(Cell(0, "endTime"), QStringLiteral("00:10 +1 day"));
    EXPECT_EQ(Cell(1, "startTime"), QStringLiteral("00:10 +1 day"));

    // A section without travel time shows speed 0.
    Js(QStringLiteral(
        "appAddItineraryContents(JSON.stringify({planRouteName:'R',startDate:'2024/03/05',"
        "startTime:'07:05',planSectionAry:[{startName:'Start',endName:'End',startTime:'07:05',"
        "endTime:'07:05',distance:'0 m',elevation:'0 m',dblDistance:0,totalTime:0,"
        "averageSpeed:0,averageSpeedUnit:'km/h',restTime:0}]}))"));
    ASSERT_TRUE(testsupport::WaitFor([&] { return Rows() == 1; }, kWaitMs));
    EXPECT_EQ(Cell(0, "averageSpeed"), QStringLiteral("0.0 km/h"));
}

TEST_F(ItineraryPane, EditsInThePageGoIntoTheSchedule) {
    ShowRoute();
    Heard heard;
    Type(FieldOf(0, "endTime"), QStringLiteral("08:05"));
    ASSERT_TRUE(testsupport::WaitFor([&] { return hut->GetArriveTime(0) == 60; }, kWaitMs));
    // The page asks for the schedule again: the next section leaves an hour later.
    ASSERT_TRUE(testsupport::WaitFor([&] { return Cell(1, "startTime") == "08:05"; }, kWaitMs));
    Type(FieldOf(0, "restTime"), QStringLiteral("15"));
    ASSERT_TRUE(testsupport::WaitFor([&] { return hut->GetRestTime(0) == 15; }, kWaitMs));
    ASSERT_TRUE(testsupport::WaitFor([&] { return Cell(1, "startTime") == "08:20"; }, kWaitMs));
    EXPECT_EQ(Field(Obj(hut->GetPOI()), "ArriveTimeField_0"), "60");
    EXPECT_EQ(Field(Obj(hut->GetPOI()), "RestTimeField_0"), "15");
    EXPECT_EQ(Field(Obj(route->GetLine()), "Session_0"), "60 0");
    // Each edit announced the route as changed, by the view.
    ASSERT_EQ(heard.changes.size(), 2u);
    for (const EvtDBModified& change : heard.changes) {
        EXPECT_EQ(change.operation, kDBModEdited);
        EXPECT_EQ(change.object, Obj(route->GetLine()));
    }

    // The start date and time.
    Type(QStringLiteral("#startDate"), QStringLiteral("2024/3/6"));
    Type(QStringLiteral("#startTime"), QStringLiteral("8:30"));
    ASSERT_TRUE(testsupport::WaitFor(
        [&] {
            return route->GetStartDateTime().hour == 8 && route->GetStartDateTime().minute == 30;
        },
        kWaitMs));
    EXPECT_EQ(Field(Obj(route->GetLine()), "StartDateTime"), "2024 3 6 8 30 17");

    // A description typed in the row's detail is the placemark's, announced as its change.
    heard.changes.clear();
    Type(QStringLiteral("tr.grid-detail textarea"), QStringLiteral("Beds <b>and</b> food"));
    ASSERT_TRUE(testsupport::WaitFor([&] { return heard.changes.size() == 2; }, kWaitMs));
    EXPECT_EQ(N(hut->GetDescription()), "Beds <b>and</b> food");
    EXPECT_EQ(heard.changes[0].object, Obj(hut->GetPOI()));
    EXPECT_EQ(heard.changes[1].object, Obj(route->GetLine()));
    // The stop's second row shows it too.
    ASSERT_TRUE(testsupport::WaitFor(
        [&] {
            return Js(QStringLiteral("document.querySelectorAll('tr.grid-detail textarea')[1]"
                                     ".value"))
                       .toString() == "Beds <b>and</b> food";
        },
        kWaitMs));
}

// The user moves the start in the page's field: every time of the grid moves with it, into the
// next day and back, and an end typed with its day is set so.
TEST_F(ItineraryPane, TheScheduleFollowsTheStartTypedInThePage) {
    ShowRoute();
    // Nothing but the grid and its head shows: the command field is no text for the user.
    EXPECT_EQ(Js(QStringLiteral("getComputedStyle(document.getElementById('appData')).display"))
                  .toString(),
              QStringLiteral("none"));
    EXPECT_FALSE(Js(QStringLiteral("document.body.innerText")).toString().contains("{}"));
    const struct {
        const char* start;
        QStringList times;  // depart and arrive of both rows
    } steps[] = {
        {"23:30", {"23:30", "00:10 +1 day", "00:10 +1 day", "01:30 +1 day"}},
        {"7:05", {"07:05", "07:45", "07:45", "09:05"}},
        {"6:00", {"06:00", "06:40", "06:40", "08:00"}},
        {"07:05", {"07:05", "07:45", "07:45", "09:05"}},
    };
    auto times = [&] {
        return QStringList{Cell(0, "startTime"), Cell(0, "endTime"), Cell(1, "startTime"),
                           Cell(1, "endTime")};
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.start);
        Type(QStringLiteral("#startTime"), QString::fromLatin1(step.start));
        EXPECT_TRUE(testsupport::WaitFor([&] { return times() == step.times; }, kWaitMs))
            << times().join(' ').toStdString();
    }
    EXPECT_EQ(Field(Obj(hut->GetPOI()), "ArriveTimeField_0"), "40");
    EXPECT_EQ(Field(Obj(route->GetLine()), "ArriveTimeField"), "120");

    // An end on the next day, typed as the grid shows such times.
    Type(FieldOf(1, "endTime"), QStringLiteral("06:00 +1 day"));
    ASSERT_TRUE(
        testsupport::WaitFor([&] { return Cell(1, "endTime") == "06:00 +1 day"; }, kWaitMs));
    EXPECT_EQ(Field(Obj(route->GetLine()), "ArriveTimeField"), "1375");
    EXPECT_EQ(Cell(0, "endTime"), QStringLiteral("07:45"));
}

TEST_F(ItineraryPane, BadValuesFromThePageKeepTheSchedule) {
    ShowRoute();
    // A clock the page's own field refuses leaves the field and the schedule as they were.
    Type(FieldOf(0, "endTime"), QStringLiteral("25:99"));
    testsupport::ServeEvents(300);
    EXPECT_EQ(Cell(0, "endTime"), QStringLiteral("07:45"));
    // The same values sent straight to the program.
    Send(R"(cmd:userUpdateItinerary:{"startDate":"2024/13/40","startTime":"25:99",)"
         R"("planSectionAry":[{"startTime":"-1:-1","endTime":"25:99","totalTime":-5,)"
         R"("restTime":9999999999},{},7,{"restTime":"x"},{"restTime":1},{"restTime":2}]})");
    Send("cmd:userUpdateItinerary:[1,2]");
    Send("cmd:userUpdateItinerary:{\"planSectionAry\":");
    Send(R"(cmd:userSelPlansection:{"nSelIdx":99})");
    Send(R"(cmd:userInitItinerary:{})");
    ASSERT_TRUE(testsupport::WaitFor([&] { return Rows() == 2; }, kWaitMs));
    testsupport::ServeEvents(300);
    EXPECT_EQ(Field(Obj(route->GetLine()), "StartDateTime"), "2024 3 5 7 5 17");
    EXPECT_EQ(Field(Obj(hut->GetPOI()), "ArriveTimeField_0"), "40");
    EXPECT_EQ(Field(Obj(hut->GetPOI()), "RestTimeField_0"), "<none>");
    EXPECT_EQ(Field(Obj(route->GetLine()), "Session_0"), "<none>");
    EXPECT_EQ(Cell(0, "endTime"), QStringLiteral("07:45"));
}

TEST_F(ItineraryPane, SelectingARowAnnouncesItsStopOnce) {
    ShowRoute();
    Heard heard;
    const std::u16string page = view()->GetPagePath();
    ClickRow(0);
    ASSERT_TRUE(testsupport::WaitFor([&] { return !heard.selected.empty(); }, kWaitMs));
    testsupport::ServeEvents(300);
    ASSERT_EQ(heard.selected.size(), 1u);
    EXPECT_EQ(heard.selected[0], Obj(hut->GetPOI()));
    // The view did not answer its own announcement.
    EXPECT_EQ(view()->GetPagePath(), page);
    EXPECT_EQ(view()->GetSelectedPlacemark(), nullptr);
}

TEST_F(ItineraryPane, NamesAndDescriptionsAreShownAsText) {
    const std::u16string name = u"</script><b>Hut</b>";
    hut->SetName(name);
    hut->SetDescription(u"<img src=x onerror=alert(1)>");
    ShowRoute();
    EXPECT_EQ(Cell(0, "endName"), QString::fromStdU16String(name));
    EXPECT_EQ(
        Js(QStringLiteral("document.querySelector('tr.grid-detail textarea').value")).toString(),
        QStringLiteral("<img src=x onerror=alert(1)>"));
    EXPECT_EQ(Js(QStringLiteral("document.querySelectorAll('#grid b, #grid img').length")).toInt(),
              0);
}

TEST_F(ItineraryPane, ARouteRemovedWhileShownChangesNothing) {
    ShowRoute();
    plan->RemoveRoute(route);
    EXPECT_EQ(view()->GetCurrentRoute(), nullptr);
    Send(R"(cmd:userUpdateItinerary:{"startDate":"2024/3/6","planSectionAry":[{"restTime":5}]})");
    Send(R"(cmd:userSelPlansection:{"nSelIdx":0})");
    Send(R"(cmd:userQuerySelPlacemark:{})");
    Send(R"(cmd:userInitItinerary:{})");
    testsupport::ServeEvents(300);
    EXPECT_EQ(hut->GetRestTime(0), 0);
    CEventTrigger::Instance().Fire(kAnonymousSender, EvtDBModified{kDBModLineRemoved, nullptr, 1});
    ASSERT_TRUE(testsupport::WaitFor(
        [&] { return Js(QStringLiteral("document.querySelector('.itn-none') !== null")).toBool(); },
        kWaitMs));
    EXPECT_EQ(Rows(), 0);
}

TEST_F(ItineraryPane, AnswersToTheEventsOfOtherPanes) {
    ShowRoute();
    CPlanRoute* ridge = plan->AddNewRoute(false);
    ridge->SetName(u"Ridge");
    AddEquatorVertices(ridge->GetLine(), 3);
    CPlaceMark* inn = AddPlacemarkAt(plan, "Inn", ridge, {0, 1});
    CPlaceMark* loose = AddPlacemarkAt(plan, "Loose", nullptr, {5, 5});
    wivObject_C* hutPoi = Obj(hut->GetPOI());
    wivObject_C* innPoi = Obj(inn->GetPOI());
    wivObject_C* coastLine = Obj(route->GetLine());
    wivObject_C* ridgeLine = Obj(ridge->GetLine());
    struct Case {
        const char* what;
        std::function<void(CEventTrigger&)> fire;
        bool rewrites;
        CPlanRoute* shows;
        CPlaceMark* selects;
    };
    const Case cases[] = {
        {"0 project", [](auto& b) { b.Fire(kAnonymousSender, EvtProjectChange{}); }, true, nullptr,
         nullptr},
        {"8 stop of the route",
         [&](auto& b) {
             b.Fire(kAnonymousSender, EvtObjectSelect{hutPoi, true});
         },
         false, route, hut},
        {"8 stop of another route",
         [&](auto& b) {
             b.Fire(kAnonymousSender, EvtObjectSelect{innPoi, true});
         },
         true, ridge, inn},
        {"8 placemark of no route",
         [&](auto& b) {
             b.Fire(kAnonymousSender, EvtObjectSelect{Obj(loose->GetPOI()), true});
         },
         true, nullptr, loose},
        {"9 the route shown",
         [&](auto& b) {
             b.Fire(kAnonymousSender, EvtTrackSelect{coastLine, true});
         },
         false, route, nullptr},
        {"9 another route",
         [&](auto& b) {
             b.Fire(kAnonymousSender, EvtTrackSelect{ridgeLine, true});
         },
         true, ridge, nullptr},
        {"12/0 placemark",
         [&](auto& b) {
             b.Fire(kAnonymousSender, EvtDBModified{kDBModEdited, innPoi});
         },
         true, ridge, nullptr},
        {"12/0 route line",
         [&](auto& b) {
             b.Fire(kAnonymousSender, EvtDBModified{kDBModEdited, coastLine});
         },
         true, route, nullptr},
        {"12/1",
         [&](auto& b) {
             b.Fire(kAnonymousSender, EvtDBModified{kDBModLineAdded, ridgeLine});
         },
         true, nullptr, nullptr},
        {"12/2",
         [](auto& b) {
             b.Fire(kAnonymousSender, EvtDBModified{kDBModLineRemoved, nullptr, 9});
         },
         true, nullptr, nullptr},
        {"12/3",
         [&](auto& b) {
             b.Fire(kAnonymousSender, EvtDBModified{kDBModPOIAdded, innPoi});
         },
         true, nullptr, nullptr},
        {"12/4",
         [](auto& b) {
             b.Fire(kAnonymousSender, EvtDBModified{kDBModPOIRemoved, nullptr, 9});
         },
         true, nullptr, nullptr},
        {"13 unit", [](auto& b) { b.Fire(kAnonymousSender, EvtUnitChange{1}); }, false, route,
         nullptr},
        {"16 language", [](auto& b) { b.Fire(kAnonymousSender, EvtLanguageChange{}); }, true, route,
         nullptr},
        {"22 active plan", [](auto& b) { b.Fire(kAnonymousSender, EvtActivePlanChange{}); }, true,
         nullptr, nullptr},
        {"sent by the view",
         [&](auto& b) {
             b.Fire(view()->GetListenerId(), EvtTrackSelect{ridgeLine, true});
         },
         false, route, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view()->WriteItineraryPage(nullptr, route);
        const std::u16string before = view()->GetPagePath();
        c.fire(CEventTrigger::Instance());
        EXPECT_EQ(view()->GetPagePath() != before, c.rewrites);
        EXPECT_EQ(view()->GetCurrentRoute(), c.shows);
        EXPECT_EQ(view()->GetSelectedPlacemark(), c.selects);
    }
    // A selected stop of the shown route has its row selected without a new page.
    view()->WriteItineraryPage(nullptr, ridge);
    ASSERT_TRUE(testsupport::WaitFor([&] { return Cell(0, "endName") == "Inn"; }, kWaitMs));
    const std::u16string page = view()->GetPagePath();
    CEventTrigger::Instance().Fire(kAnonymousSender, EvtObjectSelect{innPoi, true});
    ASSERT_TRUE(testsupport::WaitFor(
        [&] {
            return Js(QStringLiteral("document.querySelector('tr.grid-row-selected') ? "
                                     "document.querySelector('tr.grid-row-selected')"
                                     ".getAttribute('data-row') : ''"))
                       .toString() == "0";
        },
        kWaitMs));
    EXPECT_EQ(view()->GetPagePath(), page);
}

// Takes every free place of the program bus, so that the listeners made afterwards hear in the
// reverse order of their making, as in a program just started. The bus hands out the places of
// gone listeners first, newest first, so their keys fall one after the other; a new place gets a
// key above all.
class FreshBusPlaces {
  public:
    FreshBusPlaces() {
        do {
            m_keys.push_back(std::make_unique<CEventKey>());
        } while (m_keys.size() < 2 || m_keys.back()->Get() < m_keys[m_keys.size() - 2]->Get());
    }

  private:
    std::vector<std::unique_ptr<CEventKey>> m_keys;
};

// What the tree and the itinerary announce, in the order announced.
struct PaneEvents {
    using Fired = std::tuple<std::string, int, const void*>;  // pane, code, store object
    void On0(const EvtProjectChange&, int32_t sender) { Add(sender, 0, nullptr); }
    void On8(const EvtObjectSelect& e, int32_t sender) { Add(sender, 8, e.object); }
    void On9(const EvtTrackSelect& e, int32_t sender) { Add(sender, 9, e.object); }
    void On12(const EvtDBModified& e, int32_t sender) { Add(sender, 12, e.object); }
    void On16(const EvtLanguageChange&, int32_t sender) { Add(sender, 16, nullptr); }
    void On22(const EvtActivePlanChange&, int32_t sender) { Add(sender, 22, nullptr); }
    void Add(int32_t sender, int code, const void* object) {
        if (sender == tree) fired.emplace_back("tree", code, object);
        if (sender == itinerary) fired.emplace_back("itinerary", code, object);
    }
    int32_t tree = 0;
    int32_t itinerary = 0;
    std::vector<Fired> fired;
    CEventListener<&PaneEvents::On0, &PaneEvents::On8, &PaneEvents::On9, &PaneEvents::On12,
                   &PaneEvents::On16, &PaneEvents::On22>
        events{this};
};

// The itinerary beside the project tree over the program's plans, made in the order of the
// planner's window (the itinerary first, so the tree hears first: parameter true) or the other
// way round. The plan holds the routes Coast (the hut at 10 km) and Ridge (the inn at 1 km) and
// the placemark Loose on no route.
class TreeBesideItinerary : public ItineraryPane, public testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        ItineraryPane::SetUp();
        g_planList = std::move(plans);
        plans.clear();
        ridge = plan->AddNewRoute(false);
        ridge->SetName(u"Ridge");
        AddEquatorVertices(ridge->GetLine(), 3);
        inn = AddPlacemarkAt(plan, "Inn", ridge, {0, 1});
        loose = AddPlacemarkAt(plan, "Loose", nullptr, {5, 5});
        places = std::make_unique<FreshBusPlaces>();
        window = new QWidget();
        auto* layout = new QHBoxLayout(window);
        const bool treeHearsFirst = GetParam();
        if (treeHearsFirst) pane = new CItineraryDlg();
        treePane = new CPrjTreeDlg();
        if (!treeHearsFirst) pane = new CItineraryDlg();
        layout->addWidget(treePane);
        layout->addWidget(pane, 1);
        tree = treePane->GetTree();
        // The newer listener hears first.
        ASSERT_EQ(tree->GetListenerId() > view()->GetListenerId(), treeHearsFirst);
        heard = std::make_unique<PaneEvents>();
        heard->tree = tree->GetListenerId();
        heard->itinerary = view()->GetListenerId();
        window->resize(1200, 500);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    void TearDown() override {
        heard.reset();
        delete window;
        pane = nullptr;
        places.reset();
        g_planList.clear();
        ItineraryPane::TearDown();
    }

    std::unique_ptr<FreshBusPlaces> places;
    QWidget* window = nullptr;
    CPrjTreeDlg* treePane = nullptr;
    CPrjTreeCtrl* tree = nullptr;
    std::unique_ptr<PaneEvents> heard;
    CPlanRoute* ridge = nullptr;
    CPlaceMark* inn = nullptr;
    CPlaceMark* loose = nullptr;
};

// The event fired by another pane (the map).
template <class Event>
std::function<void()> Fires(Event event) {
    return [event] { CEventTrigger::Instance().Fire(kAnonymousSender, event); };
}

// Another pane announces; the tree follows and announces its new selection in turn, which the
// itinerary hears inside the first announcement, before or after the announcement itself: the
// itinerary ends up following the tree's selection either way.
TEST_P(TreeBesideItinerary, BothPanesAnswerTheEventsOfAThirdPane) {
    CPlanRoute* added = plan->AddNewRoute(false);
    added->SetName(u"Added");
    AddEquatorVertices(added->GetLine(), 2);
    CPlaceMark* spring = AddPlacemarkAt(plan, "Spring", route, {0, 20});
    wivObject_C* hutPoi = Obj(hut->GetPOI());
    wivObject_C* innPoi = Obj(inn->GetPOI());
    wivObject_C* loosePoi = Obj(loose->GetPOI());
    wivObject_C* springPoi = Obj(spring->GetPOI());
    wivObject_C* coastLine = Obj(route->GetLine());
    wivObject_C* ridgeLine = Obj(ridge->GetLine());
    wivObject_C* addedLine = Obj(added->GetLine());
    const uint32_t springId = wivObj_GetId(springPoi);
    const uint32_t ridgeId = wivObj_GetId(ridgeLine);
    using Fired = std::vector<PaneEvents::Fired>;
    const Fired quiet;
    auto Tree = [](int code, const void* object) { return Fired{{"tree", code, object}}; };
    struct Case {
        const char* what;
        std::function<void()> before;  // unheard
        std::function<void()> fire;
        const void* treeSelects;
        Fired fired;
        bool rewrites;
        CPlanRoute* shows;
        CPlaceMark* selects;
    };
    const Case cases[] = {
        {"0 reload", nullptr, Fires(EvtProjectChange{}), plan, quiet, true, nullptr, nullptr},
        {"8 stop of the shown route", nullptr, Fires(EvtObjectSelect{hutPoi, true}), hut,
         Tree(8, hutPoi), false, route, hut},
        {"8 stop of another route", nullptr, Fires(EvtObjectSelect{innPoi, true}), inn,
         Tree(8, innPoi), true, ridge, inn},
        {"8 placemark of no route", nullptr, Fires(EvtObjectSelect{loosePoi, true}), loose,
         Tree(8, loosePoi), true, nullptr, loose},
        {"9 the shown route", nullptr, Fires(EvtTrackSelect{coastLine, true}), route,
         Tree(9, coastLine), false, route, nullptr},
        {"9 another route", nullptr, Fires(EvtTrackSelect{ridgeLine, true}), ridge,
         Tree(9, ridgeLine), true, ridge, nullptr},
        // The tree answers a change with its selection; the itinerary shows it, with the
        // sections as the change left them.
        {"12/0 placemark", nullptr, Fires(EvtDBModified{kDBModEdited, innPoi}), inn,
         Tree(8, innPoi), true, ridge, inn},
        {"12/0 route line", nullptr, Fires(EvtDBModified{kDBModEdited, coastLine}), route,
         Tree(9, coastLine), true, route, nullptr},
        {"12/1", nullptr, Fires(EvtDBModified{kDBModLineAdded, addedLine}), added,
         Tree(9, addedLine), true, added, nullptr},
        {"12/3", nullptr, Fires(EvtDBModified{kDBModPOIAdded, springPoi}), spring,
         Tree(8, springPoi), true, route, spring},
        {"12/4 of a stop selected in the tree",
         [&] {
             tree->setCurrentItem(tree->ItemOfObject(spring));
             plan->RemovePlacemark(spring);
         },
         Fires(EvtDBModified{kDBModPOIRemoved, nullptr, springId}), route, Tree(9, coastLine), true,
         route, nullptr},
        // A removed route leaves the plan selected in the tree and the itinerary empty.
        {"12/2", [&] { plan->RemoveRoute(ridge); },
         Fires(EvtDBModified{kDBModLineRemoved, nullptr, ridgeId}), plan, quiet, true, nullptr,
         nullptr},
        {"16 language", nullptr, Fires(EvtLanguageChange{}), plan, quiet, true, route, nullptr},
        {"22 from elsewhere", nullptr, Fires(EvtActivePlanChange{}), plan, quiet, true, nullptr,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tree->setCurrentItem(tree->ItemOfObject(plan));
        view()->WriteItineraryPage(nullptr, route);
        if (c.before) c.before();
        heard->fired.clear();
        const std::u16string before = view()->GetPagePath();
        c.fire();
        EXPECT_EQ(tree->SelectedObject(), c.treeSelects);
        EXPECT_EQ(heard->fired, c.fired);
        EXPECT_EQ(view()->GetPagePath() != before, c.rewrites);
        EXPECT_EQ(view()->GetCurrentRoute(), c.shows);
        EXPECT_EQ(view()->GetSelectedPlacemark(), c.selects);
    }
}

TEST_P(TreeBesideItinerary, SelectingARowMovesTheTreeAndLeavesThePage) {
    // The user picks the route in the tree; the itinerary shows it.
    QTreeWidgetItem* coast = tree->ItemOfObject(route);
    tree->scrollToItem(coast);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(coast).center());
    wivObject_C* coastLine = Obj(route->GetLine());
    ASSERT_EQ(heard->fired, (std::vector<PaneEvents::Fired>{{"tree", 9, coastLine}}));
    ASSERT_TRUE(testsupport::WaitFor([&] { return Cell(0, "endName") == "Hut"; }, kWaitMs));
    heard->fired.clear();
    const std::u16string page = view()->GetPagePath();

    ClickRow(0);
    ASSERT_TRUE(testsupport::WaitFor([&] { return !heard->fired.empty(); }, kWaitMs));
    testsupport::ServeEvents(300);
    // Announced once by the itinerary; the tree selects the stop and announces it as its own
    // selection, which the itinerary does not answer.
    wivObject_C* hutPoi = Obj(hut->GetPOI());
    EXPECT_EQ(heard->fired,
              (std::vector<PaneEvents::Fired>{{"itinerary", 8, hutPoi}, {"tree", 8, hutPoi}}));
    EXPECT_EQ(tree->SelectedObject(), hut);
    EXPECT_EQ(view()->GetPagePath(), page);
    EXPECT_EQ(view()->GetCurrentRoute(), route);
    EXPECT_EQ(view()->GetSelectedPlacemark(), nullptr);
    EXPECT_EQ(Rows(), 2);
    EXPECT_EQ(Js(QStringLiteral("document.querySelector('tr.grid-row-selected')"
                                ".getAttribute('data-row')"))
                  .toString(),
              QStringLiteral("0"));
}

INSTANTIATE_TEST_SUITE_P(BothOrders, TreeBesideItinerary, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "TreeHearsFirst" : "ItineraryHearsFirst";
                         });

}  // namespace
}  // namespace plannertest
