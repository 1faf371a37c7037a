// The itinerary of a route as the itinerary page gets it, and the page's edits written into the
// schedule (read back with sqlite3), bad values among them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/json_reader.h"
#include "base/json_value.h"
#include "planner/itinerary_page.h"
#include "planner/place_mark.h"
#include "planner/plan_route.h"
#include "planner/plan_section.h"
#include "store/values/unit_formatter.h"
#include "tests/planner/planner_fixture.h"

namespace plannertest {
namespace {

// Every JSON text of the tests passes through here, the updates with bad values too. They must be
// well formed, so that what is bad is the value and not the syntax.
std::unique_ptr<quvoJsonValue_C> Parse(const std::u16string& text) {
    quvoJsonReader_C reader;
    std::unique_ptr<quvoJsonValue_C> value(
        reader.ParseW(text.c_str(), static_cast<int>(text.size())));
    EXPECT_EQ(reader.GetErrorCount(), 0) << N(text);
    return value;
}

// Gives null both for a missing member and for a value that is no object, so a test can check that
// a member is absent.
const quvoJsonValue_C* Get(const quvoJsonValue_C& object, const char16_t* name) {
    const auto* members = object.GetObjectMap();
    if (!members) return nullptr;
    const auto found = members->find(name);
    return found == members->end() ? nullptr : found->second.get();
}

std::string Str(const quvoJsonValue_C& object, const char16_t* name) {
    const quvoJsonValue_C* member = Get(object, name);
    const std::u16string* text = member ? member->GetStringPtr() : nullptr;
    return text ? N(*text) : "<none>";
}

// -999 stands for a missing number, since 0 is a proper value for rest times and speeds.
double Num(const quvoJsonValue_C& object, const char16_t* name) {
    const quvoJsonValue_C* member = Get(object, name);
    return member ? member->GetDouble(-999) : -999;
}

// Nothing is checked here: the itinerary must have its array of sections and the index must lie
// within it.
const quvoJsonValue_C& Row(const quvoJsonValue_C& itinerary, size_t index) {
    return *(*Get(itinerary, u"planSectionAry")->GetArray())[index];
}

// Contents and Update go through JSON text as the page does, one way out and one way in. Tests
// read the effect of an update either from new contents or from the stored fields of the hut and
// the line.
class ItineraryTest : public PlannerTest {
  protected:
    void SetUp() override {
        PlannerTest::SetUp();
        plan = NewPlan("Trip");
        route = plan->AddNewRoute(false);
        route->SetName(u"Coast");
        // The 17 seconds are never shown by the page; they are there to see that an edited start
        // keeps them.
        route->SetStartDateTime({2024, 3, 5, 7, 5, 17});
        // 30 km along the equator with the hut at 10 km: 40 and 80 minutes at 15 km/h.
        AddEquatorVertices(route->GetLine(), 30);
        // Lying on the line, the hut splits the route into two sections, 10 km up to it and 20 km
        // after it.
        hut = AddPlacemarkAt(plan, "Hut", route, {0, 10});
        units.m_nDistanceUnit = CUnitFormatter::kKilometres;
    }

    std::unique_ptr<quvoJsonValue_C> Contents(const CPlaceMark* selected = nullptr) {
        return Parse(ItineraryContents(*route, selected, units));
    }
    // Applies the update to the route and returns the placemarks whose description it changed.
    std::vector<CPlaceMark*> Update(const std::string& json) {
        std::unique_ptr<quvoJsonValue_C> arg = Parse(U(json));
        return ItineraryApplyUpdate(*route, *arg);
    }
    // Field reads kind and id through wivObject_C, so these casts need points and lines to begin
    // with that part.
    wivObject_C* HutPoi() { return reinterpret_cast<wivObject_C*>(hut->GetPOI()); }
    wivObject_C* Line() { return reinterpret_cast<wivObject_C*>(route->GetLine()); }

    CPlanProject* plan = nullptr;
    CPlanRoute* route = nullptr;
    CPlaceMark* hut = nullptr;
    CUnitFormatter units;
};

TEST_F(ItineraryTest, ContentsOfARouteWithAStopOnIt) {
    const auto it = Contents();
    EXPECT_EQ(Str(*it, u"planRouteName"), "Coast");
    EXPECT_EQ(Str(*it, u"startDate"), "2024/03/05");
    EXPECT_EQ(Str(*it, u"startTime"), "07:05");
    // Without a selected placemark the member is left out, not set to 0, which would mean the
    // first one.
    EXPECT_EQ(Get(*it, u"selNodeIdx"), nullptr);
    ASSERT_EQ(Get(*it, u"planSectionAry")->GetArray()->size(), 2u);

    const quvoJsonValue_C& first = Row(*it, 0);
    EXPECT_EQ(Str(first, u"startName"), "Start");
    EXPECT_EQ(Str(first, u"endName"), "Hut");
    EXPECT_EQ(Str(first, u"placemarkName"), "Hut");
    EXPECT_EQ(Str(first, u"placemarkDesc"), "");
    EXPECT_EQ(Str(first, u"startTime"), "07:05");
    // 07:05:17 and 40 minutes make 07:45:17; times are shown without their seconds.
    EXPECT_EQ(Str(first, u"endTime"), "07:45");
    EXPECT_EQ(Str(first, u"distance"), "10.000 km");
    EXPECT_EQ(Str(first, u"elevation"), "0 m");
    // The text is rounded for display, while the number is the sum of the arcs between the
    // vertices and needs a tolerance.
    EXPECT_NEAR(Num(first, u"dblDistance"), 10.0, 1e-6);
    EXPECT_EQ(Num(first, u"totalTime"), 40);
    EXPECT_EQ(Num(first, u"averageSpeed"), 15.0);
    EXPECT_EQ(Str(first, u"averageSpeedUnit"), "km/h");
    EXPECT_EQ(Num(first, u"restTime"), 0);

    // The last section ends at no placemark and takes its name from its start.
    const quvoJsonValue_C& last = Row(*it, 1);
    EXPECT_EQ(Str(last, u"startName"), "Hut");
    EXPECT_EQ(Str(last, u"endName"), "End");
    EXPECT_EQ(Str(last, u"placemarkName"), "Hut");
    EXPECT_EQ(Str(last, u"startTime"), "07:45");
    EXPECT_EQ(Str(last, u"endTime"), "09:05");

    // The selected placemark's position in the route's list.
    EXPECT_EQ(Num(*Contents(hut), u"selNodeIdx"), 0);
}

TEST_F(ItineraryTest, DistancesHeightsAndSpeedsInTheDisplayUnit) {
    struct Case {
        int unit;
        std::string distance;
        std::string elevation;
        double dblDistance;
        double speed;
        std::string speedUnit;
    };
    // 10 km are 6.21504 miles, shown with three decimals as 6.215, and 15 km/h are 9.32 mph, given
    // as 9.3. Nautical miles lose their closing zeros, 5.4 for 5.400, and heights are in feet for
    // both units.
    const Case cases[] = {
        {CUnitFormatter::kStatuteMiles, "6.215 mi", "0 ft", 6.21504, 9.3, "mph"},
        {CUnitFormatter::kNauticalMiles, "5.4 NM", "0 ft", 5.399568, 8.1, "knot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        units.m_nDistanceUnit = c.unit;
        const auto it = Contents();
        const quvoJsonValue_C& first = Row(*it, 0);
        EXPECT_EQ(Str(first, u"distance"), c.distance);
        EXPECT_EQ(Str(first, u"elevation"), c.elevation);
        EXPECT_NEAR(Num(first, u"dblDistance"), c.dblDistance, 1e-4);
        EXPECT_EQ(Num(first, u"averageSpeed"), c.speed);
        EXPECT_EQ(Str(first, u"averageSpeedUnit"), c.speedUnit);
    }
}

TEST_F(ItineraryTest, AnEndAfterMidnightShowsHoursOf24AndMore) {
    // 23:30 and 40 minutes give 24:10, and 80 more give 25:30: hours count on from the day of the
    // start and do not begin again at 0.
    route->SetStartDateTime({2024, 3, 5, 23, 30, 0});
    const auto it = Contents();
    EXPECT_EQ(Str(Row(*it, 0), u"endTime"), "24:10");
    EXPECT_EQ(Str(Row(*it, 1), u"startTime"), "24:10");
    EXPECT_EQ(Str(Row(*it, 1), u"endTime"), "25:30");
}

TEST_F(ItineraryTest, ASectionWithoutTravelTimeHasSpeed0) {
    // A section on its own, with no placemark at either end, falls back to the names Start and End
    // and leaves the placemark members out. Its 5 km in no time would divide by zero, so the speed
    // is given as 0.
    CPlanSection section;
    section.length = 5;
    section.travel = 0;
    const auto row = ItineraryRow(section, units);
    EXPECT_EQ(Num(*row, u"averageSpeed"), 0);
    EXPECT_EQ(Str(*row, u"startName"), "Start");
    EXPECT_EQ(Str(*row, u"endName"), "End");
    EXPECT_EQ(Get(*row, u"placemarkName"), nullptr);
    EXPECT_EQ(Get(*row, u"placemarkDesc"), nullptr);
}

TEST_F(ItineraryTest, AnEditedStartMovesTheScheduleAndKeepsTheSeconds) {
    // Month, day and hour are accepted without leading zeros, and the empty array leaves the
    // sections alone.
    Update(R"({"startDate":"2024/3/6","startTime":"8:30","planSectionAry":[]})");
    EXPECT_EQ(Field(Line(), "StartDateTime"), "2024 3 6 8 30 17");
    EXPECT_EQ(Str(*Contents(), u"startTime"), "08:30");
}

// The page sends an edited start with every row's times as they were shown: the rows left as
// they were keep their distance from the start, so every arrival moves with the start and comes
// back with it. Arrivals past midnight come and go as hours of 24 and more.
TEST_F(ItineraryTest, EveryArrivalFollowsAnEditedStartAndComesBackWithIt) {
    // Replaces the fixture's route, so Contents and Update work on the new one; the hut stays with
    // the old.
    route = plan->AddNewRoute(false);
    route->SetStartDateTime({2024, 3, 5, 9, 0, 0});
    // 423 km at 15 km/h with stops at 192 and 304 km.
    AddEquatorVertices(route->GetLine(), 423);
    AddPlacemarkAt(plan, "First", route, {0, 192});
    AddPlacemarkAt(plan, "Second", route, {0, 304});
    // The rows' times, and the update the page sends for a new start time.
    auto times = [&] {
        const auto it = Contents();
        std::vector<std::string> shown;
        for (size_t i = 0; i < Get(*it, u"planSectionAry")->GetArray()->size(); ++i) {
            shown.push_back(Str(Row(*it, i), u"startTime"));
            shown.push_back(Str(Row(*it, i), u"endTime"));
        }
        return shown;
    };
    // The contents are read before the update, so the rows carry the times that belong to the old
    // start, next to the new start. Taken as edits, they would pin each arrival to its old hour.
    auto startAt = [&](const std::string& start) {
        const auto it = Contents();
        std::string json = R"({"startDate":")" + Str(*it, u"startDate") + R"(","startTime":")" +
                           start + R"(","planSectionAry":[)";
        for (size_t i = 0; i < Get(*it, u"planSectionAry")->GetArray()->size(); ++i) {
            const quvoJsonValue_C& row = Row(*it, i);
            // The cast writes whole minutes; to_string of a double would add six decimals.
            json += std::string(i ? "," : "") + R"({"startTime":")" + Str(row, u"startTime") +
                    R"(","endTime":")" + Str(row, u"endTime") + R"(","totalTime":)" +
                    std::to_string(static_cast<int>(Num(row, u"totalTime"))) + R"(,"restTime":0})";
        }
        Update(json + "]}");
    };
    // Start and end of the three rows in turn. At 15 km/h, 304 km take 1216 minutes, and 20:16
    // after 09:00 is 29:16, past midnight.
    const std::vector<std::string> atNine = {"09:00", "21:47", "21:47", "29:16", "29:16", "37:12"};
    ASSERT_EQ(times(), atNine);
    // Starting 90 minutes earlier moves each time by 90 minutes, 29:16 to 27:46.
    startAt("07:30");
    EXPECT_EQ(times(),
              (std::vector<std::string>{"07:30", "20:17", "20:17", "27:46", "27:46", "35:42"}));
    // Going back must give the very same texts, so no minute may be lost by rounding on the way.
    startAt("09:00");
    EXPECT_EQ(times(), atNine);
    // A time the user changes is set, also one of the next day.
    startAt("09:00");
    // The empty row keeps the first arrival. 30:00 is 06:00 of the next day; the last arrival
    // stays at 37:12, so the last section becomes shorter.
    Update(R"({"planSectionAry":[{},{"endTime":"30:00"}]})");
    EXPECT_EQ(times(),
              (std::vector<std::string>{"09:00", "21:47", "21:47", "30:00", "30:00", "37:12"}));
}

TEST_F(ItineraryTest, EditedRowsGoIntoTheSchedule) {
    // The description holds markup and a closing script tag, which must be stored as plain text,
    // unchanged.
    const auto described =
        Update(R"({"startDate":"2024/3/5","startTime":"7:05","planSectionAry":[)"
               R"({"startTime":"07:05","endTime":"08:05","totalTime":60,"restTime":15,)"
               R"("placemarkDesc":"</script><b>Beds</b>"}]})");
    // The arrival is kept in minutes from the start, 08:05 less 07:05. With 15 minutes of rest the
    // next section begins at 08:20.
    EXPECT_EQ(Field(HutPoi(), "ArriveTimeField_0"), "60");
    EXPECT_EQ(Field(HutPoi(), "RestTimeField_0"), "15");
    EXPECT_EQ(Field(Line(), "Session_0"), "60 0");
    ASSERT_EQ(described.size(), 1u);
    EXPECT_EQ(described[0], hut);
    EXPECT_EQ(N(hut->GetDescription()), "</script><b>Beds</b>");
    // The same description again is no change.
    EXPECT_TRUE(Update(R"({"planSectionAry":[{"placemarkDesc":"</script><b>Beds</b>"}]})").empty());
    // The hut ends the first row and starts the last: an edit in either row holds.
    Update(
        R"({"planSectionAry":[{"placemarkDesc":"A"},{"placemarkDesc":"</script><b>Beds</b>"}]})");
    EXPECT_EQ(N(hut->GetDescription()), "A");
    // Only a text that differs from the stored one counts as an edit. Here the first row repeats
    // "A", so the "B" of the second row holds; before, it was the other way round.
    Update(R"({"planSectionAry":[{"placemarkDesc":"A"},{"placemarkDesc":"B"}]})");
    EXPECT_EQ(N(hut->GetDescription()), "B");
    // The next section starts after the rest.
    EXPECT_EQ(Str(Row(*Contents(), 1), u"startTime"), "08:20");
}

TEST_F(ItineraryTest, BadValuesKeepWhatTheyWouldReplace) {
    struct Case {
        std::string json;
        std::string start;
        std::string arrive;
        std::string rest;
        std::string session;
    };
    // Opens an update with the start the route already has, so these cases change nothing but the
    // row that follows.
    const std::string row0 = R"({"startDate":"2024/3/5","startTime":"7:05","planSectionAry":[)";
    // The parts of a date or time are judged one by one: of "2023/2/29" year and month are taken
    // and day 5 stays, as that February has 28 days; of "8" the hour is taken and minute 5 stays.
    // Numbers given as strings are not read as numbers. An arrival of 40 is the time to the hut in
    // minutes.
    const Case cases[] = {
        {R"({"startDate":"2024/13/40","startTime":"25:99"})", "2024 3 5 7 5 17", "40", "<none>",
         "<none>"},
        {R"({"startDate":"-2024/-3/-6","startTime":"-8:-30"})", "2024 3 5 7 5 17", "40", "<none>",
         "<none>"},
        {R"({"startDate":"9999999999/3/6","startTime":"9999999999:30"})", "2024 3 5 7 5 17", "40",
         "<none>", "<none>"},
        {R"({"startDate":"2023/2/29","startTime":"8"})", "2023 2 5 8 5 17", "40", "<none>",
         "<none>"},
        {R"({"startDate":7,"startTime":null,"planSectionAry":{}})", "2024 3 5 7 5 17", "40",
         "<none>", "<none>"},
        {row0 + R"({"endTime":"25:99","totalTime":-3,"restTime":-5}]})", "2024 3 5 7 5 17", "40",
         "<none>", "<none>"},
        {row0 + R"({"endTime":"x","totalTime":9999999999,"restTime":1e12}]})", "2024 3 5 7 5 17",
         "40", "<none>", "<none>"},
        {row0 + R"({"totalTime":"60","restTime":"15"}, "text", 5, null]})", "2024 3 5 7 5 17", "40",
         "<none>", "<none>"},
        // A row without members changes nothing of its section.
        {row0 + R"({}]})", "2024 3 5 7 5 17", "40", "<none>", "<none>"},
        // An end hour beyond a year keeps the end; the row's other values hold.
        {row0 + R"({"endTime":"9999:20","totalTime":75,"restTime":5}]})", "2024 3 5 7 5 17", "40",
         "5", "75 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        hut->SetDescription(u"kept");
        route->SetStartDateTime({2024, 3, 5, 7, 5, 17});
        Update(c.json);
        EXPECT_EQ(Field(Line(), "StartDateTime"), c.start);
        EXPECT_EQ(Field(HutPoi(), "ArriveTimeField_0"), c.arrive);
        EXPECT_EQ(Field(HutPoi(), "RestTimeField_0"), c.rest);
        EXPECT_EQ(Field(Line(), "Session_0"), c.session);
        EXPECT_EQ(N(hut->GetDescription()), "kept");
    }
}

// The route has two sections, so of ten thousand rows the first two are applied and no Session_2
// is stored.
TEST_F(ItineraryTest, RowsBeyondTheSectionsAreIgnored) {
    std::string json = R"({"planSectionAry":[)";
    for (int i = 0; i < 10000; ++i)
        json += std::string(i ? "," : "") + R"({"totalTime":5,"restTime":1})";
    json += "]}";
    Update(json);
    EXPECT_EQ(Field(HutPoi(), "RestTimeField_0"), "1");
    EXPECT_EQ(Field(Line(), "Session_0"), "5 0");
    EXPECT_EQ(Field(Line(), "Session_1"), "5 0");
    EXPECT_EQ(Field(Line(), "Session_2"), "<none>");
}

TEST_F(ItineraryTest, ASelectedRowGivesItsStop) {
    struct Case {
        std::string json;
        const CPlaceMark* stop;
    };
    // Row 0 ends at the hut; row 1, the last, ends at no placemark and gives the one it starts
    // from. Index 2 is past the two rows. A missing index still gives the hut, while one of the
    // wrong type or beyond int gives no stop.
    const Case cases[] = {
        {R"({"nSelIdx":0})", hut},         {R"({"nSelIdx":1})", hut},
        {R"({"nSelIdx":2})", nullptr},     {R"({"nSelIdx":-1})", nullptr},
        {R"({"nSelIdx":"0"})", nullptr},   {R"({})", hut},
        {R"({"nSelIdx":1e300})", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::unique_ptr<quvoJsonValue_C> arg = Parse(U(c.json));
        EXPECT_EQ(ItineraryRowStop(*route, *arg), c.stop);
    }
}

// Needs no project, so it runs without the fixture. Index 11 gets the English script, the same as
// index 0.
TEST(ItineraryPage, LocaleScriptsOfTheGrid) {
    EXPECT_EQ(N(GetExtLocaleScriptName(0)), "ext-lang-en.js");
    EXPECT_EQ(N(GetExtLocaleScriptName(1)), "ext-lang-zh_CN.js");
    EXPECT_EQ(N(GetExtLocaleScriptName(2)), "ext-lang-zh_TW.js");
    EXPECT_EQ(N(GetExtLocaleScriptName(7)), "ext-lang-ja.js");
    EXPECT_EQ(N(GetExtLocaleScriptName(11)), "ext-lang-en.js");
}

}  // namespace
}  // namespace plannertest
