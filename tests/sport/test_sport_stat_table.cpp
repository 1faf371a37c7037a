// The statistics table's rows and spreadsheet cells: periods by day, week, month and activity,
// their labels, the local days of activities, sport types, and rows that match a query of
// each period on its own.
#include <gtest/gtest.h>

#include "sport/reports/sport_stat_table.h"
#include "tests/sport/stat_fixture.h"

namespace sporttest {
namespace {

class StatTableTest : public StatStoreTest {
  protected:
    std::vector<SportStatTableRow> Rows(const CSportDate& from, const CSportDate& to,
                                        int32_t grouping, int32_t sportType = 8) {
        SportStatPeriods periods;
        periods.Set(store->GetActiveUser(), from, to, grouping, sportType);
        std::vector<SportStatTableRow> rows;
        BuildSportStatTableRows(periods, rows);
        return rows;
    }
    static std::vector<std::string> Labels(const std::vector<SportStatTableRow>& rows) {
        std::vector<std::string> labels;
        for (const auto& row : rows) labels.push_back(N(row.label));
        return labels;
    }
    static std::vector<std::string> Names(const std::vector<CSportTrack*>& activities) {
        std::vector<std::string> names;
        for (CSportTrack* a : activities) names.push_back(N(a->GetName()));
        return names;
    }

    std::unique_ptr<CSportDB> store;
};

TEST_F(StatTableTest, RowsAreThePeriodsThatHoldActivities) {
    store = OpenStore();
    CSportUser* ann = store->CreateUser(u"Ann", true);
    StatValues ride;
    ride.km = 10;
    StatValues run;
    run.km = 4;
    run.sportType = CSportObj::Running;
    Add(ann, u"Mon", At({2009, 3, 9}, 8), ride);     // Monday
    Add(ann, u"Thu", At({2009, 3, 12}, 18), run);    // Thursday
    Add(ann, u"Sun", At({2009, 3, 1}, 8), ride);     // the Sunday of the week before
    Add(ann, u"March", At({2012, 3, 15}, 8), ride);  // a month far off
    // 23:30 UTC on 8 March is 01:30 on 9 March two hours east.
    Add(ann, u"Late", At({2009, 3, 8}, 23, 30), ride)->SetTimeZone(-120, false, u"East");
    store = Reload(std::move(store));

    const struct {
        CSportDate from, to;
        int32_t grouping;
        int32_t sportType;
        std::vector<std::string> labels;
    } cases[] = {
        {{2009, 3, 8}, {2009, 3, 14}, kSportGroupDay, 8, {"2009/3/9", "2009/3/12"}},
        // Weeks count whole: 1 March lies before the span but in its first week.
        {{2009, 3, 3},
         {2009, 3, 10},
         kSportGroupWeek,
         8,
         {"2009/3/1 ~ 2009/3/7", "2009/3/8 ~ 2009/3/14"}},
        {{2012, 3, 20}, {2012, 4, 2}, kSportGroupMonth, 8, {"2012/Mar"}},
        {{2009, 3, 8},
         {2009, 3, 31},
         kSportGroupActivity,
         8,
         {"2009/3/9 Late", "2009/3/9 Mon", "2009/3/12 Thu"}},
        {{2009, 3, 8}, {2009, 3, 8}, kSportGroupActivity, 8, {}},
        {{2009, 3, 8}, {2009, 3, 14}, kSportGroupDay, CSportObj::Running, {"2009/3/12"}},
        // A span that ends before it starts has no rows.
        {{2009, 3, 14}, {2009, 3, 8}, kSportGroupDay, 8, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Labels(Rows(c.from, c.to, c.grouping, c.sportType)), c.labels)
            << c.grouping << " " << c.from.day;
    }
    // The late activity counts on its local day.
    const auto monday = Rows({2009, 3, 9}, {2009, 3, 9}, kSportGroupDay);
    ASSERT_EQ(monday.size(), 1u);
    EXPECT_EQ(Names(monday[0].activities), (std::vector<std::string>{"Late", "Mon"}));
    EXPECT_EQ(monday[0].totals.Value(kSportTotalDistance), 20);
}

TEST_F(StatTableTest, WithoutAUserThereAreNoRows) {
    store = OpenStore();
    SportStatPeriods periods;
    periods.Set(nullptr, {2009, 3, 1}, {2009, 3, 31}, kSportGroupDay, 8);
    EXPECT_EQ(periods.GetCount(), 31);
    std::vector<SportStatRow> rows(3);
    periods.Collect(rows);
    EXPECT_TRUE(rows.empty());
}

// Ten years of one activity a day, put into their periods at once, give the rows that a query
// of each period on its own gives.
TEST_F(StatTableTest, TenYearsOfDailyActivitiesFallIntoTheirPeriods) {
    store = OpenStore();
    CSportUser* ann = store->CreateUser(u"Ann", true);
    uint64_t day = At({2000, 1, 1}, 0);
    const uint64_t lateHour = 23 * 3600 * uint64_t{kTicksPerSecond};
    for (int i = 0; i < 3650; ++i, day += kTicksPerDay) {
        // Late in the day UTC; every other one an hour and a half further east, so on the next
        // local day.
        CSportTrack* a = ann->AddActivity(Track(U("D" + std::to_string(i)), day + lateHour),
                                          u"Trips", i % 3 == 0 ? 1 : 0, false);
        a->SetFileTime(u"FieldStartTime", day + lateHour);
        a->SetDouble(u"FieldTotalDistance", i);
        a->SetTimeZone(i % 2 ? -90 : 0, false, u"");
    }
    store = Reload(std::move(store));
    CSportUser* user = store->GetActiveUser();
    const CSportDate from{2000, 1, 1};
    const CSportDate to{2009, 12, 31};
    const struct {
        int32_t grouping;
        CSportDate to;
    } cases[] = {
        {kSportGroupDay, {2000, 12, 31}},
        {kSportGroupWeek, to},
        {kSportGroupMonth, to},
    };
    for (const auto& c : cases) {
        for (int32_t type : {8, 1}) {
            SportStatPeriods periods;
            periods.Set(user, from, c.to, c.grouping, type);
            std::vector<SportStatRow> rows;
            periods.Collect(rows);
            size_t next = 0;
            for (int64_t i = 0; i < periods.GetCount(); ++i) {
                CSportFilter filter;
                const CSportDateSpan span = periods.GetSpan(i);
                filter.SetDateRange(span.from, span.to);
                filter.SetSportType(type);
                std::vector<CSportTrack*> expected;
                user->QueryActivities(filter, expected, true, false);
                if (expected.empty()) continue;
                ASSERT_LT(next, rows.size()) << c.grouping;
                EXPECT_EQ(rows[next].period, i) << c.grouping;
                EXPECT_EQ(rows[next].activities, expected) << c.grouping << " " << i;
                ++next;
            }
            EXPECT_EQ(next, rows.size()) << c.grouping;
        }
    }
    // Every second local day holds two activities.
    const auto days = Rows(from, to, kSportGroupDay);
    ASSERT_EQ(days.size(), 1826u);
    EXPECT_EQ(N(days[1].label), "2000/1/3");
    EXPECT_EQ(days[1].activities.size(), 2u);
    EXPECT_EQ(Rows(from, {2010, 1, 1}, kSportGroupActivity).size(), 3650u);
}

TEST_F(StatTableTest, ExportCellsCarryTheFlaggedFieldsOfEveryRow) {
    store = OpenStore();
    CSportUser* ann = store->CreateUser(u"Ann", true);
    StatValues one;
    one.km = 12.34;
    one.maxSpeed = 41.5;
    one.kcal = 500;
    StatValues two = one;
    two.km = 3;
    two.maxSpeed = 20;
    SetEffort(store.get(), Add(ann, u"=HYPERLINK(\"http://x\")", At({2009, 3, 9}, 8), one),
              {180.4, 610, 201.6, 0.806, 63.7, 972.2, 0});
    SetEffort(store.get(), Add(ann, u"Two", At({2009, 3, 11}, 8), two), {0, 0, 0, 0, 0, 0, 44.6});
    store = Reload(std::move(store));
    SportStatPeriods periods;
    periods.Set(store->GetActiveUser(), {2009, 3, 1}, {2009, 3, 31}, kSportGroupActivity, 8);
    SportStatExportCaptions captions;
    captions.firstColumn = u"Date";
    for (int k = 0; k < kSportExportFieldCount; ++k)
        captions.fields[k] = U("F" + std::to_string(k));
    captions.fields[0] = u"Distance";
    captions.fields[5] = u"Max Speed";
    bool flags[kSportExportFieldCount] = {};
    flags[0] = flags[5] = true;
    std::vector<CExportExcelCell> cells;
    BuildSportStatExportCells(periods, flags, captions, u"#", cells);
    std::vector<std::string> got;
    for (const auto& c : cells) {
        got.push_back(std::to_string(c.row) + "," + std::to_string(c.column) + " " + N(c.text));
    }
    EXPECT_EQ(got, (std::vector<std::string>{"1,1 Date", "1,2 Distance", "1,3 Max Speed",
                                             "2,1 2009/3/9 =HYPERLINK(\"http://x\")", "2,2 12.3 km",
                                             "2,3 41.50 km/h", "3,1 2009/3/11 Two", "3,2 3.0 km",
                                             "3,3 20.00 km/h"}));
    // Every field: the label and the texts of every column but the count, the power and load
    // ones last; an activity without power has none of its figures.
    bool all[kSportExportFieldCount];
    std::fill(std::begin(all), std::end(all), true);
    BuildSportStatExportCells(periods, all, captions, u"#", cells);
    std::vector<std::vector<std::string>> rows(3);
    for (const auto& c : cells) {
        ASSERT_EQ(static_cast<size_t>(c.column), rows[c.row - 1].size() + 1) << N(c.text);
        rows[c.row - 1].push_back(N(c.text));
    }
    ASSERT_EQ(rows[0].size(), 1u + kSportExportFieldCount);
    EXPECT_EQ(rows[0][6], "Max Speed");
    EXPECT_EQ(rows[0].back(), "F20");
    const std::vector<std::string> powerOfOne(rows[1].end() - 7, rows[1].end());
    EXPECT_EQ(powerOfOne,
              (std::vector<std::string>{"180 W", "610 W", "202 W", "0.81", "64", "972 kJ", "--"}));
    const std::vector<std::string> powerOfTwo(rows[2].end() - 7, rows[2].end());
    EXPECT_EQ(powerOfTwo, (std::vector<std::string>{"--", "--", "--", "--", "45", "--", "45"}));
    EXPECT_EQ(rows[2][1], "3.0 km");
    // A span that ends before it starts exports nothing, not even the header.
    periods.Set(store->GetActiveUser(), {2009, 3, 31}, {2009, 3, 1}, kSportGroupDay, 8);
    BuildSportStatExportCells(periods, flags, captions, u"#", cells);
    EXPECT_TRUE(cells.empty());
}

}  // namespace
}  // namespace sporttest
