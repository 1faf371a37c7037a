/*
 * Checks the time zone list against a Qt-backed zone source, the C library's own date tool and a
 * small made-up source. The fixture installs its source before a test and takes it out afterwards,
 * because the source is shared by the whole process; CTimeZoneList::Load then reads from whichever
 * source is installed at that moment. Records found by name go to BiasAt together with UTC
 * instants built for the current year. The last test needs no source and checks only how a
 * calendar day becomes a recurring change rule.
 */
#include "app/time_zone_list.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "platform/time_zone/qt_time_zones.h"
#include "platform/utf16.h"
#include "tests/support/run_tool.h"

namespace {

// The rules are this year's, so the instants tested are too.
int CurrentYear() {
    std::tm now{};
    const std::time_t t = std::time(nullptr);
    gmtime_r(&t, &now);
    return now.tm_year + 1900;
}

// Noon UTC of the given day, with the month counted from 1 as people write it; timegm, unlike
// mktime, ignores the machine's own zone.
int64_t UtcSeconds(int year, int month, int day) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = 12;
    return timegm(&t);
}

// What the C library's date says local time minus UTC is, turned into the bias convention
// (UTC = local + bias, in minutes).
int JudgedBias(const std::string& zone, int64_t utc) {
    // TZ is set through env for the child process alone, so this process keeps its own zone.
    std::string out;
    EXPECT_EQ(testsupport::RunTool(
                  {"env", "TZ=" + zone, "date", "-d", "@" + std::to_string(utc), "+%z"}, &out),
              0);
    const int hhmm = std::stoi(out.substr(1, 4));
    // The four digits are hours and minutes, not a plain number: "+0530" gives 530, then 5 * 60 +
    // 30 = 330, and the result is -330 because a zone ahead of UTC has a negative bias.
    const int minutes = hhmm / 100 * 60 + hhmm % 100;
    return out[0] == '-' ? minutes : -minutes;
}

class TimeZoneListTest : public testing::Test {
  protected:
    void SetUp() override { platform::SetTimeZoneSource(&zones_); }
    void TearDown() override { platform::SetTimeZoneSource(nullptr); }

    platform::QtTimeZones zones_;
};

TEST_F(TimeZoneListTest, BiasesOfZonesInWinterAndSummerKeepUtcEqualsLocalPlusBias) {
    CTimeZoneList list;
    ASSERT_TRUE(list.Load());
    const int year = CurrentYear();
    const struct {
        const char* zone;
        // Mid January is daylight time in the south, so Sydney has its larger offset there: -660
        // against -600 in July.
        int january;  // expected bias in mid January and mid July
        int july;
    } cases[] = {
        {"Europe/Berlin", -60, -120},     {"Europe/London", 0, -60},
        {"America/New_York", 300, 240},   {"America/St_Johns", 210, 150},
        {"Australia/Sydney", -660, -600}, {"Pacific/Auckland", -780, -720},
        {"Asia/Kolkata", -330, -330},     {"Asia/Tokyo", -540, -540},
        {"America/Sao_Paulo", 180, 180},  {"UTC", 0, 0},
    };
    for (const auto& c : cases) {
        const platform::TimeZoneInfo* info = list.Find(platform::FromUtf8(c.zone));
        ASSERT_NE(info, nullptr) << c.zone;
        const int64_t winter = UtcSeconds(year, 1, 15), summer = UtcSeconds(year, 7, 15);
        EXPECT_EQ(platform::BiasAt(*info, winter), c.january) << c.zone;
        EXPECT_EQ(platform::BiasAt(*info, summer), c.july) << c.zone;
        EXPECT_EQ(platform::BiasAt(*info, winter), JudgedBias(c.zone, winter)) << c.zone;
        EXPECT_EQ(platform::BiasAt(*info, summer), JudgedBias(c.zone, summer)) << c.zone;
    }
}

TEST_F(TimeZoneListTest, ChangeDaysAreTheYearsOwnAroundTheHour) {
    CTimeZoneList list;
    ASSERT_TRUE(list.Load());
    const platform::TimeZoneInfo* berlin = list.Find(u"Europe/Berlin");
    ASSERT_NE(berlin, nullptr);
    // Last Sunday of March, 02:00 standard time; last Sunday of October, 03:00 daylight time.
    EXPECT_EQ(berlin->daylightDate.month, 3);
    EXPECT_EQ(berlin->daylightDate.dayOfWeek, 0);
    // 5 means the last such weekday of the month, even when that is only the fourth, as on 26
    // March 2023.
    EXPECT_EQ(berlin->daylightDate.day, 5);
    EXPECT_EQ(berlin->daylightDate.hour, 2);
    EXPECT_EQ(berlin->standardDate.month, 10);
    EXPECT_EQ(berlin->standardDate.hour, 3);
    EXPECT_EQ(berlin->bias, -60);
    // Added to the standard bias: -60 + -60 = -120 in summer.
    EXPECT_EQ(berlin->daylightBias, -60);

    const int year = CurrentYear();
    // Around the March change: the hour before runs in winter, the hour after in summer.
    std::tm march31{};
    march31.tm_year = year - 1900;
    march31.tm_mon = 2;
    march31.tm_mday = 31;
    const int64_t lastDay = timegm(&march31);  // also fills in the weekday
    // Steps back from the 31st to the last Sunday; tm_wday is 0 on a Sunday, which then stays. In
    // 2023 the 31st is a Friday (5), giving the 26th.
    const int64_t sunday = lastDay - march31.tm_wday * 86400;
    // 02:00 standard time with a bias of -60 is 01:00 UTC, one hour after the midnight held in
    // sunday.
    const int64_t switchUtc = sunday + 3600;  // 01:00 UTC
    EXPECT_EQ(platform::BiasAt(*berlin, switchUtc - 1), -60);
    EXPECT_EQ(platform::BiasAt(*berlin, switchUtc), -120);
}

TEST_F(TimeZoneListTest, FindIsExactAboutLettersAndUnknownNames) {
    CTimeZoneList list;
    ASSERT_TRUE(list.Load());
    EXPECT_NE(list.Find(u"Europe/Berlin"), nullptr);
    for (const char16_t* name : {u"europe/berlin", u"EUROPE/BERLIN", u"Europe/Berlin ", u"",
                                 u"Nowhere/City", u"W. Europe Standard Time"})
        EXPECT_EQ(list.Find(name), nullptr);
    for (const TimeZoneRecord& r : list.Records()) {
        if (r.keyName != u"Asia/Kolkata") continue;
        // The name shows the offset from UTC, the bias with its sign turned: -330 becomes +05:30.
        EXPECT_EQ(r.displayName, u"(UTC+05:30) Asia/Kolkata");
        EXPECT_EQ(r.standardName, u"Asia/Kolkata");
    }
}

// A zone source whose second zone cannot be read.
class GappedZones : public platform::TimeZoneSource {
  public:
    std::vector<std::u16string> ZoneIds() override { return {u"A/One", u"B/Two", u"C/Three"}; }
    bool Describe(const std::u16string& id, int, platform::TimeZoneInfo* info) override {
        *info = platform::TimeZoneInfo();
        // Filled in for the unreadable zone too, so only the false result tells the list to drop
        // it.
        info->bias = id == u"C/Three" ? 180 : -60;
        return id != u"B/Two";
    }
    std::u16string SystemZoneId() override { return u"A/One"; }
};

TEST_F(TimeZoneListTest, AZoneThatCannotBeReadIsLeftOutAndNoSourceGivesNothing) {
    GappedZones zones;
    platform::SetTimeZoneSource(&zones);
    CTimeZoneList list;
    ASSERT_TRUE(list.Load());
    ASSERT_EQ(list.Records().size(), 2u);
    EXPECT_EQ(list.Records()[0].displayName, u"(UTC+01:00) A/One");
    EXPECT_EQ(list.Records()[1].displayName, u"(UTC-03:00) C/Three");
    EXPECT_EQ(list.Find(u"B/Two"), nullptr);

    // The same list still holds two records here, so the failed Load has to empty it rather than
    // keep the old ones.
    platform::SetTimeZoneSource(nullptr);
    EXPECT_FALSE(list.Load());
    EXPECT_TRUE(list.Records().empty());
}

TEST(ZoneChangeDates, RecurringFormOfADay) {
    const struct {
        int year, month, day;
        int dayOfWeek, week;
    } cases[] = {
        {2024, 3, 31, 0, 5},  {2024, 3, 10, 0, 2}, {2024, 11, 3, 0, 1},
        {2023, 10, 29, 0, 5}, {2024, 2, 29, 4, 5}, {2024, 4, 17, 3, 3},
    };
    for (const auto& c : cases) {
        const platform::ZoneChangeDate d =
            platform::RecurringChangeDate(c.year, c.month, c.day, 2, 0);
        // Weekdays count from Sunday as 0, and weeks by sevens from the 1st: 17 April 2024 is a
        // Wednesday (3) in the third week, (17 - 1) / 7 + 1 = 3.
        EXPECT_EQ(d.dayOfWeek, c.dayOfWeek) << c.year << "-" << c.month << "-" << c.day;
        EXPECT_EQ(d.day, c.week) << c.year << "-" << c.month << "-" << c.day;
    }
}

}  // namespace
