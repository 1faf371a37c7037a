// The seven pages of an activity's summary window: whole pages against golden files for an
// activity and for none in every distance unit, each format and placeholder as a table, the
// tab bar, the zone texts and the escaping of what the user typed.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "base/markup_escapes.h"
#include "sportviews/act_summary_pages.h"
#include "store/objects/line_laps.h"
#include "tests/sportviews/summary_fixture.h"
#include "tests/support/run_tool.h"
#include "webmap/file_url.h"

namespace summarytest {
namespace {

// Indexed by the distance unit passed to Page, so 0, 1 and 2 must stay kilometres, miles and
// nautical miles. The names also end the golden files' names, as in "activity_mi.htm".
const char* const kUnitNames[] = {"km", "mi", "nm"};

// Turns a page into text that can be compared on any computer. The tests go through Page for
// markup and call the builder directly only where it must refuse a tab.
class SummaryPages : public SummaryTest {
  protected:
    // The page the tab writes, with the address of the program's resources as "RES/".
    std::string Page(CSportTrack* activity, int tab, int unit, std::string* kind = nullptr) {
        ActSummaryPage page;
        // A non-fatal check, because the fatal ones return without a value and cannot stand in a
        // function that returns a string. After a failure the rest works on whatever the page
        // holds.
        EXPECT_TRUE(pages.BuildPage(activity, tab, unit, page));
        if (kind) *kind = N(page.kindName);
        std::string text = N(page.text);
        // The folder goes through FileUrl first because the pages hold its address as a URL, not
        // as a path. Left in, it would tie the golden files to one computer's folders.
        const std::string resources = N(FileUrl(U(ProgramResourceFolder())));
        // Each pass replaces one occurrence and searches from the start again, so the loop ends
        // when no address is left.
        for (size_t at; (at = text.find(resources)) != std::string::npos;)
            text.replace(at, resources.size(), "RES/");
        return text;
    }
    // The seven pages in the order of the tab numbers.
    std::string AllPages(CSportTrack* activity, int unit) {
        std::string all;
        // The pages are joined without a separator. With no activity the heart-rate and cadence
        // tabs fall back to the Summary page, so that page's content stands three times in a
        // "none_" file.
        for (int tab = 0; tab < 7; ++tab) all += Page(activity, tab, unit);
        return all;
    }

    // One builder writes all the pages of a test, so anything it kept from one page would show in
    // the next. Googletest makes a new fixture, and with it a new builder, for each test.
    CActSummaryPages pages;
};

// Three units, each with and without an activity, give six golden files of seven pages, and 42
// pages for the parser. A deliberate change of the markup means writing the golden files anew.
TEST_F(SummaryPages, PagesMatchTheirGoldenFiles) {
    CSportTrack* activity = FixtureActivity();
    // GTS_SOURCE_DIR must be set to the root of the source tree before the test runs, as the
    // golden files are read from there and not from the build folder.
    const std::string folder =
        std::string(std::getenv("GTS_SOURCE_DIR")) + "/tests/fixtures/summary_pages/";
    // The variable counts as soon as it exists, whatever its value: "0" turns the rewriting on
    // too.
    const bool update = std::getenv("GTS_UPDATE_GOLDEN") != nullptr;
    for (int unit = 0; unit < 3; ++unit) {
        // The cast is needed because the elements of a braced list in a range-for must have one
        // type, and a bare nullptr has its own.
        for (CSportTrack* shown : {activity, static_cast<CSportTrack*>(nullptr)}) {
            const std::string file =
                folder + (shown ? "activity_" : "none_") + kUnitNames[unit] + ".htm";
            const std::string text = AllPages(shown, unit);
            // Written before the comparison, which then reads back the same text and passes. An
            // update run therefore proves nothing about the pages: the changed golden files have
            // to be read by a person.
            if (update) testsupport::WriteBytes(file, text);
            EXPECT_EQ(text, testsupport::ReadBytes(file)) << file;
            // Each page is HTML a parser reads without complaint.
            const std::string page = tmp_.File("page.htm");
            // The pages go to the parser one at a time, since seven documents in a row are not one
            // HTML document. The same temporary file is overwritten for each.
            for (int tab = 0; tab < 7; ++tab) {
                testsupport::WriteBytes(page, Page(shown, tab, unit));
                std::string errors;
                EXPECT_EQ(testsupport::RunTool({"xmllint", "--html", "--noout", page}, &errors), 0)
                    << file << " tab " << tab << "\n"
                    << errors;
            }
        }
    }
}

// A stored value and where the page shows it.
struct FormatCase {
    // Names the case in the failure message and plays no part in the check.
    const char* what;
    // Run on a new activity just before its page is built. What it leaves alone keeps the value a
    // new activity has.
    std::function<void(CSportTrack*)> set;
    int unit;
    int tab;
    // Searched for as a plain piece of the page, so line breaks, tabs and the unquoted attributes
    // must match exactly. Neighbouring cells are included where the value alone could be found in
    // another row.
    std::string shown;
};

void Set(CSportTrack* a, const char16_t* key, double value) {
    a->SetDouble(key, value);
}

// Durations are stored as an unsigned count of ticks. The product is formed signed and then cast,
// so seconds must not be negative: they would wrap to a huge duration.
void SetSeconds(CSportTrack* a, const char16_t* key, int64_t seconds) {
    a->SetDuration(key, static_cast<uint64_t>(seconds * kTicksPerSecond));
}

// Each case sets the few values it needs on an activity of its own and looks for one fragment. A
// fragment that is found proves that it is there, not that the rest of the page is right.
TEST_F(SummaryPages, EachFormatIsWrittenAsTheUnitWants) {
    // The inner function captures the number by value, because it runs in the loop below, long
    // after this call has returned.
    const auto distance = [](double km) {
        return [km](CSportTrack* a) { Set(a, u"FieldTotalDistance", km); };
    };
    // The pace cases set a speed as well, since pace is derived from it: 10 km/h is 6 minutes a
    // kilometre, times 1.609344 is 9.656 minutes a mile, shown as 09:39 with the remaining 0.36 s
    // cut.
    const auto speed = [](double kmh) {
        return [kmh](CSportTrack* a) { Set(a, u"FieldAverageSpeed", kmh); };
    };
    // Leaves the new activity as it is. Its zero values are shown as zeros, unlike the dashes of a
    // page without an activity; a total of zero still has a share of 100.0, while its parts get
    // "--".
    const auto none = [](CSportTrack*) {};
    // The net change is ascent less descent, 100 - 130 = -30 m. The Summary page shows the two
    // figures side by side instead.
    const auto climb100drop130 = [](CSportTrack* a) {
        Set(a, u"TotalAscent", 100);
        Set(a, u"TotalDescent", 130);
    };
    // The percentages are of the maximum heart rate, 190 bpm here: 141.5 / 190 is 74.47 % and 145
    // / 190 is 76.32 %.
    const auto heartRates = [](CSportTrack* a) {
        Set(a, u"FieldHighHeartRate", 145);
        Set(a, u"FieldAverageHeartrRate", 141.5);
    };
    // The numbers are picked to tell cutting from rounding and to cross a change of unit. 0.9996
    // km is 999.6 m and shows 999 m; 0.8047 km is just under half a mile and shows 2640 ft; 0.75
    // km is 0.405 nautical miles and stays in that unit however short. At 0.8 km/h a kilometre
    // takes 75 minutes: the Speed page writes 75:00, the Summary page drops the full hour and
    // writes 15:00. 10 km/h is 5.4 knots, and 60 / 5.4 gives 11:06.
    const FormatCase cases[] = {
        {"metres cut, not rounded", distance(0.9996), 0, kActDistanceTab,
         "<TD class=data1>999 m</TD>"},
        {"km with one decimal", distance(12.3), 0, kActDistanceTab, "<TD class=data1>12.3 km</TD>"},
        {"miles", distance(12.3), 1, kActDistanceTab, "<TD class=data1>7.6 mi</TD>"},
        {"feet below a mile", distance(0.8047), 1, kActDistanceTab, "<TD class=data1>2640 ft</TD>"},
        {"nautical miles always", distance(0.75), 2, kActDistanceTab,
         "<TD class=data1>0.4 NM</TD>"},
        {"zero trip: shares", distance(0), 0, kActDistanceTab,
         "<TD class=data1>0 m</TD>\n\t<TD class=data1>100.0</TD>"},
        {"zero trip: no part share", distance(0), 0, kActDistanceTab,
         "<TD class=data2>0 m</TD>\n\t<TD class=data2>--</TD>"},
        {"speeds keep two decimals", speed(5), 0, kActSpeedTab, "<TD class=data1>5.00 km/h</TD>"},
        {"pace per mile, seconds cut", speed(10), 1, kActSpeedTab,
         "<TD class=data1>09:39 / mi</TD>"},
        {"pace minutes not folded", speed(0.8), 0, kActSpeedTab, "<TD class=data1>75:00 / km</TD>"},
        {"summary pace past the hours", speed(0.8), 0, kActSummaryTab,
         "<TD class=data>15:00  /1km</TD>"},
        {"summary pace unit per knot", speed(10), 2, kActSummaryTab,
         "<TD class=data>11:06  /knot</TD>"},
        {"no speed: zero pace", none, 0, kActSpeedTab, "<TD class=data1>00:00 / km</TD>"},
        {"heights cut toward zero",
         [](CSportTrack* a) {
             // 123.9 gives 123 where rounding would give 124, and -0.6 gives 0 where rounding down
             // would give -1. The expected 0 carries no minus sign.
             Set(a, u"StartElevation", 123.9);
             Set(a, u"EndElevation", -0.6);
         },
         0, kActElevationTab,
         "<TD class=data>123 m</TD></TR>\n\t<TR>\n\t<TD class=data_var>Finish Elevation</TD>\n\t"
         "<TD class=data>0 m</TD>"},
        {"net elevation change", climb100drop130, 0, kActElevationTab,
         "Net Elevation Change</TD>\n\t<TD class=data2>-30 m</TD>"},
        {"heights in feet for NM", [](CSportTrack* a) { Set(a, u"TotalAscent", 100); }, 2,
         kActElevationTab, "<TD class=data2>328 ft</TD>"},
        {"climb rates", [](CSportTrack* a) { Set(a, u"MaxAscentVerticalSpeed", 10); }, 1,
         kActElevationTab, "<TD class=data2>32.8 ft/min</TD>"},
        {"summary elevation change", climb100drop130, 0, kActSummaryTab,
         "<TD class=data colSpan=2>+100m / -130m</TD>"},
        {"share of a third",
         [](CSportTrack* a) {
             // The total has to be set for the part to have a share: 1200 / 3600 is 33.3 %. With a
             // total of zero the cell would read "--".
             SetSeconds(a, u"FieldTotalTime", 3600);
             SetSeconds(a, u"AscentTime", 1200);
         },
         0, kActTimeTab, "<TD class=data2>00:20:00</TD>\n\t<TD class=data2>33.3</TD>"},
        {"total share", none, 0, kActTimeTab,
         "<TD class=data1>00:00:00</TD>\n\t<TD class=data1>100.0</TD>"},
        {"no share of a zero total", none, 0, kActTimeTab,
         "<TD class=data1>00:00:00</TD>\n\t<TD class=data1>--</TD>"},
        {"hours past a day", [](CSportTrack* a) { SetSeconds(a, u"FieldTotalTime", 90184); }, 0,
         kActTimeTab, "<TD class=data1>25:03:04</TD>"},
        {"heart-rate percent", heartRates, 0, kActHeartRateTab,
         "<TD class=data1>74.47 %</TD>\n\t<TD class=data1>76.32 %</TD>"},
        {"heart rate in bpm", heartRates, 0, kActHeartRateTab,
         "<TD class=data1>141.50</TD>\n\t<TD class=data1>145.00</TD>"},
        {"maximum heart rate", [](CSportTrack* a) { Set(a, u"FieldHighHeartRate", 145); }, 0,
         kActHeartRateTab, "<TD class=data>190 bpm</TD>"},
        {"cadence rounded", [](CSportTrack* a) { Set(a, u"FieldMaxCadence", 87.6); }, 0,
         kActCadenceTab, "<TD class=data1 align=middle>88 rpm</TD>"},
        {"sport type outside the list", [](CSportTrack* a) { a->SetSportType(10); }, 0,
         kActSummaryTab, "<TD class=data colSpan=2>Other</TD>"},
        {"swimming", [](CSportTrack* a) { a->SetSportType(CSportObj::Swimming); }, 0,
         kActSummaryTab, "<TD class=data colSpan=2>Swimming</TD>"},
        {"calories", [](CSportTrack* a) { a->SetCalories(512.5); }, 0, kActSummaryTab,
         "<TD class=data colSpan=2>512.5 kcal</TD>"},
        {"power of a file that had it",
         [](CSportTrack* a) {
             // Power is rounded, unlike heights: 212.6 shows as 213 W.
             Set(a, u"FieldAveragePower", 212.6);
             Set(a, u"FieldMaxPower", 350);
         },
         0, kActSummaryTab,
         "Power</TD>\n\t<TD class=data>213 W Average</TD>\n\t<TD class=data>350 W max.</TD>"},
        {"weather never entered", none, 0, kActSummaryTab,
         "Weather:</TD>\n\t<TD class=data colSpan=2></TD>"},
    };
    int n = 0;
    for (const FormatCase& c : cases) {
        // The counter gives each activity a name of its own, and a new activity for each case
        // keeps one case's values out of the next.
        CSportTrack* a = NewActivity(u"Case" + U(std::to_string(n++)), {});
        c.set(a);
        const std::string page = Page(a, c.tab, c.unit);
        // Non-fatal, so one wrong format does not hide the cases after it. The whole page is
        // printed to show what was written instead.
        EXPECT_NE(page.find(c.shown), std::string::npos) << c.what << "\n" << page;
    }
}

// Placeholders differ with the kind of value: a time keeps its colons, a pace on the Summary page
// keeps its unit, the track name stays empty, and the weather shows dashes though an activity
// without weather leaves it blank.
TEST_F(SummaryPages, WithoutAnActivityEveryValueShowsItsPlaceholder) {
    const struct {
        int tab;
        int unit;
        // The space in "-- " is part of the expected text and tells these cells from those with a
        // bare "--".
        std::string shown;
    } cases[] = {
        {kActSummaryTab, 0, "<TD class=data colSpan=2>--/--/--  --:--:--</TD>"},
        {kActSummaryTab, 0, "<TD class=data colSpan=2>UTC</TD>"},
        {kActSummaryTab, 0, "Weather:</TD>\n\t<TD class=data colSpan=2>--</TD>"},
        {kActSummaryTab, 0, "Track Name</TD>\n\t<TD class=data colSpan=2></TD>"},
        {kActSummaryTab, 1, "<TD class=data>--:--:--</TD>\n\t<TD class=data>--:--  /mi</TD>"},
        {kActSummaryTab, 0, "<TD class=data colSpan=2>-- </TD>"},
        {kActSummaryTab, 0, "<TD class=data>--  Moving Speed</TD>"},
        {kActSummaryTab, 0, "<TD class=data colSpan=2>-- / --</TD>"},
        {kActSummaryTab, 0, "<TD class=data colSpan=2>-- kcal</TD>"},
        {kActSummaryTab, 0, "colSpan=2 align=right></TD>"},
        {kActTimeTab, 0, "<TD class=data1>--:--:--</TD>\n\t<TD class=data1>--</TD>"},
        {kActDistanceTab, 0, "<TD class=data1>-- </TD>\n\t<TD class=data1>--</TD>"},
        {kActSpeedTab, 0, "<TD class=data1>-- </TD>"},
        {kActSpeedTab, 0, "<TD class=data1>--:--</TD>"},
        {kActElevationTab, 0, "<TD class=data1>--</TD>"},
        {kActElevationTab, 0, "<TD class=data>-- </TD>"},
    };
    for (const auto& c : cases) {
        const std::string page = Page(nullptr, c.tab, c.unit);
        EXPECT_NE(page.find(c.shown), std::string::npos) << c.tab << ": " << c.shown;
    }
    // Neither heart rate nor cadence: their tabs give the Summary page.
    std::string kind;
    Page(nullptr, kActHeartRateTab, 0, &kind);
    EXPECT_EQ(kind, "SummaryTableTemp");
    ActSummaryPage none;
    // The tabs run from 0 to 6, so 7 and -1 are the nearest numbers outside on either side. These
    // calls bypass Page, which expects the build to succeed.
    EXPECT_FALSE(pages.BuildPage(nullptr, 7, 0, none));
    EXPECT_FALSE(pages.BuildPage(nullptr, -1, 0, none));
}

// An item is in the bar when its maximum is above zero; zero, a negative value and NaN all count
// as not recorded. The same rule decides whether the tab's own page is given or the Summary page
// in its place.
TEST_F(SummaryPages, TheTabBarShowsHeartRateAndCadenceOnlyWhenRecorded) {
    const struct {
        double heartRate;
        double cadence;
        int tab;
        // The name of the page really built, which differs from the tab asked for where the
        // activity lacks the values.
        std::string kind;
        std::string items;  // the labels of the bar, the selected one in brackets
    } cases[] = {
        {0, 0, kActSummaryTab, "SummaryTableTemp", "[Summary] Time Distance Speed Elevation"},
        {120, 0, kActHeartRateTab, "HeartRateTableTemp",
         "Summary [Heart Rate] Time Distance Speed Elevation"},
        {0, 80, kActCadenceTab, "CadenceTableTemp",
         "Summary [Cadence] Time Distance Speed Elevation"},
        {120, 80, kActElevationTab, "ElevationTableTemp",
         "Summary Heart Rate Cadence Time Distance Speed [Elevation]"},
        // Asked for a page the activity has no values for: the Summary page, nothing selected.
        {0, 80, kActHeartRateTab, "SummaryTableTemp",
         "Summary Cadence Time Distance Speed Elevation"},
        {-5, 0, kActCadenceTab, "SummaryTableTemp", "Summary Time Distance Speed Elevation"},
        {NAN, NAN, kActHeartRateTab, "SummaryTableTemp", "Summary Time Distance Speed Elevation"},
    };
    int n = 0;
    for (const auto& c : cases) {
        CSportTrack* a = NewActivity(u"Bar" + U(std::to_string(n++)), {});
        Set(a, u"FieldHighHeartRate", c.heartRate);
        Set(a, u"FieldMaxCadence", c.cadence);
        std::string kind;
        const std::string page = Page(a, c.tab, 0, &kind);
        EXPECT_EQ(kind, c.kind) << c.items;
        std::string items;
        // Only the first list of the page is taken, so list items further down cannot be counted
        // as tabs.
        const std::string bar =
            page.substr(page.find("<ul>"), page.find("</ul>") - page.find("<ul>"));
        // The step of one moves past the item just read. Without it the search would find the same
        // item again and never end.
        for (size_t at = 0; (at = bar.find("<li", at)) != std::string::npos; ++at) {
            // 21 is the length of the selected item's opening tag. The two must change together,
            // or no item would be read as selected.
            const bool selected = bar.compare(at, 21, "<li class=\"selected\">") == 0;
            // The search starts at the link, past the item's own tag, which may end in the same
            // two characters. Adding 2 steps over them to the label's first letter, so the link's
            // last attribute must be in double quotes.
            const size_t open = bar.find("\">", bar.find("<a ", at)) + 2;
            const std::string label = bar.substr(open, bar.find("</a>", open) - open);
            items += (items.empty() ? "" : " ") + (selected ? "[" + label + "]" : label);
        }
        EXPECT_EQ(items, c.items);
    }
    // No activity, no heart-rate item.
    EXPECT_EQ(Page(nullptr, 0, 0).find("switchPage('HeartrateTab')"), std::string::npos);
}

// A value on a bound belongs to the zone above it: 50 % counts in 50 - 60 and 90 % in 90 - 100.
// The totals are checked first as numbers and then as the page writes them.
TEST_F(SummaryPages, HeartRateZonesAndCadenceRangesCountFromTheirLowerBound) {
    CSportTrack* a = FixtureActivity();
    // Element 1 is the 50 - 60 % zone and each later one is ten points higher. The last has no
    // upper end, so the minutes at 171 and at 200 bpm both land in it.
    int64_t times[6];
    double distances[6];
    a->GetHeartRateZones(times, distances);
    // 95 of 190 is 50 %; 171 is 90 %; 200 is above 100 %; the step of 90 s counts nowhere.
    const int64_t minute = 60 * kTicksPerSecond;
    // The arrays are copied into vectors because comparing raw arrays would compare their
    // addresses, and a vector prints its elements on failure.
    EXPECT_EQ(std::vector<int64_t>(times, times + 6),
              (std::vector<int64_t>{0, minute, minute, 0, 0, 2 * minute}));
    // Distances are in kilometres. The lower bound makes sure there is one at all, since the ratio
    // checked next would also hold for zeros.
    EXPECT_GT(distances[1], 0.07);
    EXPECT_NEAR(distances[5], 2 * distances[1], 1e-6);
    int64_t r[6];
    // Element 0 is below 60 rpm, the next four are steps of ten, and element 5 is the open range
    // at the top.
    a->GetCadenceRanges(r);
    EXPECT_EQ(std::vector<int64_t>(r, r + 6),
              (std::vector<int64_t>{minute, minute, 0, minute, 0, minute}));
    const std::string hr = Page(a, kActHeartRateTab, 0);
    // The expected metres are worked out from the computed distance and cut by the cast, as the
    // page cuts them, so this checks the writing and not the distance itself.
    EXPECT_NE(hr.find("\t<TR><TD class=data_var1>50 - 60</TD>\n\t<TD "
                      "class=data1>00:01:00</TD>\n\t<TD class=data1>" +
                      std::to_string(static_cast<int>(distances[1] * 1000)) + " m</TD>"),
              std::string::npos)
        << hr;
    EXPECT_NE(hr.find("90 - 100</TD>\n\t<TD class=data1>00:02:00</TD>"), std::string::npos);
    EXPECT_NE(hr.find("70 - 80</TD>\n\t<TD class=data1>00:00:00</TD>\n\t<TD class=data1>0 m</TD>"),
              std::string::npos);
    const std::string cadence = Page(a, kActCadenceTab, 2);
    EXPECT_NE(cadence.find("60 rpm ~ 70 rpm</TD>\n\t<TD class=data1 align=middle>00:01:00</TD>"),
              std::string::npos)
        << cadence;
    // The signs before the open ranges must be written as entities, as a bare "<" would start a
    // tag.
    EXPECT_NE(cadence.find("&gt; 100 rpm</TD>\n\t<TD class=data1 align=middle>00:01:00</TD>"),
              std::string::npos);
    EXPECT_NE(cadence.find("&lt; 60 rpm</TD>\n\t<TD class=data1 align=middle>00:01:00</TD>"),
              std::string::npos);
}

// Three sources are tried for the zone's name, and the name may stay empty. The start time follows
// the bias alone, whichever source named the zone.
TEST_F(SummaryPages, TheZoneTextFallsBackToTheComputersZoneThenToTheBias) {
    const struct {
        const char* what;
        // Minutes to add to local time to get UTC, so zones east of Greenwich are negative. The
        // start is 07:00 UTC: -60 shows 08:00, -120 shows 09:00, and 600 goes back ten hours to
        // 21:00 the day before.
        int32_t bias;
        std::u16string text;
        // The first case sets this besides the stored text, which shows that the stored text wins.
        std::u16string computer;
        std::string zone;
        std::string start;
    } cases[] = {
        {"stored text", -60, u"Zone/Home", u"Zone/West", "Zone/Home", "2009/03/08  08:00:00"},
        {"computer's zone", -120, u"", u"Zone/West", "Zone/West", "2009/03/08  09:00:00"},
        {"first zone of the bias", -120, u"", u"", "(UTC+02:00) Zone/East", "2009/03/08  09:00:00"},
        {"no zone of the bias", 600, u"", u"", "", "2009/03/07  21:00:00"},
    };
    int n = 0;
    for (const auto& c : cases) {
        CSportTrack* a = NewActivity(u"Zone" + U(std::to_string(n++)), {{0, 0, 0}, {60, 0, 0}});
        a->SetTimeZone(c.bias, false, c.text);
        // Must be set before the page is built, and in each case, because the value of the case
        // before would otherwise remain.
        zones.system = c.computer;
        const std::string page = Page(a, kActTimeTab, 0);
        EXPECT_NE(page.find("Time Zone:</TD>\n\t<TD class=data>" + c.zone + "</TD>"),
                  std::string::npos)
            << c.what << "\n"
            << page;
        EXPECT_NE(page.find("Start Time:</TD>\n\t<TD class=data>" + c.start + "</TD>"),
                  std::string::npos)
            << c.what;
    }
}

// The totals the device gave of its session (kept with the track) show beside ours where they
// read otherwise in the unit shown, and nowhere where they read alike; an activity of several
// sessions (a track merged of others) shows none.
TEST_F(SummaryPages, TheDevicesSessionTotalsShowBesideOursWhereTheyReadOtherwise) {
    CSportTrack* a = FixtureActivity();
    // Our own powers are set so that the session's have something to be compared with: the average
    // reads alike on both sides, the maximum does not.
    Set(a, u"FieldMaxPower", 350);
    Set(a, u"FieldAveragePower", 212.6);
    wivLapValues session;
    // The type makes this stretch the device's total for a session and not one of its laps.
    session.type = kLapSession;
    session.start = kStart;
    // The 330 s between start and end do not match the elapsed time below, so the expected page
    // shows that the comparison uses the elapsed field and not the span.
    session.end = kStart + 330 * kTicksPerSecond;
    session.elapsed = 90184.4;   // 25:03:04 as ours
    session.timer = 89000;       // 24:43:20, ours 24:53:04
    session.distance = 12345;    // 12.3 km as ours, but 7.7 mi where ours is 7.6
    session.maxSpeed = 23.474;   // 23.47 km/h as ours
    session.maxHeartRate = 150;  // ours 145
    // Ours is 141.5 and both read 142 bpm once rounded, so no device figure is expected.
    session.avgHeartRate = 141.6;
    session.avgPower = 213;
    session.maxPower = 361;
    // The session gives no descent, and ours stands alone for that half of the cell.
    session.ascent = 100.4;
    session.calories = 600;
    // Fatal, because without the session none of the expectations below would mean anything.
    ASSERT_NE(wivLine_AddLap(a->GetLineQuietly(), session), nullptr);
    const auto device = [](const std::string& ours, const std::string& theirs) {
        return ours + " <span class=device>(device: " + theirs + ")</span>";
    };
    const struct {
        int unit;
        std::string shown;
        // False for a fragment that must be missing: in miles the device's 12345 m must not be
        // repeated as 7.6, the reading of our own 12.3 km.
        bool present;
    } cases[] = {
        {0, "Elapsed Time:</TD>\n\t<TD class=data>25:03:04</TD>", true},
        {0, "Timer Time</TD>\n\t<TD class=data>" + device("24:53:04", "24:43:20") + "</TD>", true},
        {0, "<TD class=data colSpan=2>12.3 km</TD>", true},
        {1, "<TD class=data colSpan=2>" + device("7.6 mi", "7.6 mi"), false},
        {1, "<TD class=data colSpan=2>" + device("7.6 mi", "7.7 mi") + "</TD>", true},
        {0, "<TD class=data>23.47 km/h MAX Speed</TD>", true},
        {0, "<TD class=data>142 bpm Average</TD>", true},
        {0, "<TD class=data>" + device("145 bpm", "150 bpm") + " max.</TD>", true},
        {0, "<TD class=data>213 W Average</TD>", true},
        {0, "<TD class=data>" + device("350 W", "361 W") + " max.</TD>", true},
        {0, "<TD class=data colSpan=2>+100m / -130m</TD>", true},
        {0, "<TD class=data colSpan=2>" + device("512.5 kcal", "600.0 kcal") + "</TD>", true},
    };
    for (const auto& c : cases) {
        const std::string page = Page(a, kActSummaryTab, c.unit);
        EXPECT_EQ(page.find(c.shown) != std::string::npos, c.present) << c.shown << "\n" << page;
    }
    // A second session: no device summed up the whole.
    session.start += 600 * kTicksPerSecond;
    // Moved by 600 s, the copy begins after the first session's end at 330 s, so the two are
    // separate stretches and not one given twice.
    session.end += 600 * kTicksPerSecond;
    ASSERT_NE(wivLine_AddLap(a->GetLineQuietly(), session), nullptr);
    EXPECT_EQ(Page(a, kActSummaryTab, 0).find("class=device>"), std::string::npos);
}

// Typed text must be escaped exactly once: never would let it become markup, and twice would show
// the entities to the reader.
TEST_F(SummaryPages, WhatTheUserTypedShowsAsText) {
    CSportTrack* a = FixtureActivity();
    const std::string page = Page(a, kActSummaryTab, 0);
    // These must be missing from the whole page, so the Summary page's own markup cannot use them
    // either. The user typed "&amp;" literally; followed by a space it would appear if the
    // ampersand had been left unescaped.
    for (const char* raw : {"<script>", "<img", "</td><td>", "<two>", "&amp; "}) {
        EXPECT_EQ(page.find(raw), std::string::npos) << raw;
    }
    // Quotes stay as typed, while a line break in the notes becomes a tag. That tag has to be
    // added after the escaping, or it would be escaped with the text.
    for (const char* shown : {"Ride &lt;script&gt;alert(1)&lt;/script&gt;",
                              "&lt;img src=x onerror=alert(1)&gt;", "Ann &amp;amp; \"Bo\" 'Cy'",
                              "Mill&lt;/td&gt;&lt;td&gt;x", "Line one<br />Line &lt;two&gt;"}) {
        EXPECT_NE(page.find(shown), std::string::npos) << shown;
    }
}

}  // namespace
}  // namespace summarytest
