/*
 * Writes the body tables of the time, distance, speed, elevation, heart rate and cadence pages,
 * and the start and end texts that the Summary page shows too. The writers append HTML to the page
 * text they are given: they read figures from the activity, turn them into texts with the markup
 * helpers and put those into rows. The activity may be null, in which case figures are taken as 0
 * and the texts become placeholders. Nothing is kept here between calls, but distances depend on
 * the unit in the shared formatter, so that must be set before a writer runs.
 */
#include "sportviews/act_summary_tables.h"

#include "app/time_zone_list.h"
#include "platform/time_zones.h"
#include "sport/calendar/sport_calendar.h"
#include "sport/log/sport_track.h"
#include "sportviews/act_summary_markup.h"
#include "store/values/unit_formatter.h"

namespace act_summary {

// Overwrites all three texts. The zone name comes from the first source that has one: the
// activity, then the system, then the zone list. It is plain text that the caller must pass
// through Html, while start and end go into the page as they are.
void StartEndTexts(CSportTrack* activity, std::u16string& start, std::u16string& end,
                   std::u16string& zone) {
    // Set before the null check, so that a caller without an activity still gets complete texts.
    start = end = kNoDateTime;
    zone = u"UTC";
    if (!activity) return;
    int32_t bias = 0;
    bool daylight = false;
    std::u16string text = u"UTC";
    activity->GetTimeZone(bias, daylight, text);
    // The name is only a label: whichever source supplies it, the clock times below are worked out
    // from the activity's own bias and daylight flag.
    if (text.empty()) {
        if (platform::TimeZoneSource* source = platform::GetTimeZoneSource())
            text = source->SystemZoneId();
    }
    // The list is loaded only when both earlier sources gave no name. Several zones can share one
    // bias, so the order of the records decides which name is shown; with no match the name stays
    // empty.
    if (text.empty()) {
        CTimeZoneList zones;
        zones.Load();
        for (const TimeZoneRecord& record : zones.Records()) {
            if (record.tzi.bias == bias) {
                text = record.displayName;
                break;
            }
        }
    }
    zone = text;
    uint64_t first = 0, last = 0;
    activity->GetStartEndTime(false, first, last);
    // Uses the bias and daylight flag by reference, so it may only be called once GetTimeZone has
    // filled them. Month, day and time parts are padded to two digits: 5 March 2024, 7:08:09
    // becomes 2024/03/05, two spaces, 07:08:09.
    const auto local = [&](uint64_t instant) {
        int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
        FileTimeToDateTimeParts(instant, year, month, day, hour, minute, second, bias, daylight);
        return Format("%d/%02d/%02d  %02d:%02d:%02d", year, month, day, hour, minute, second);
    };
    start = local(first);
    end = local(last);
}

// One table of durations with their shares, then a list of start, finish and zone. The getters are
// passed as member pointers so that the null check stands once in each lambda and not in the rows.
void WriteTimeTables(std::u16string& page, CSportTrack* a) {
    const int64_t total = a ? a->GetTotalTime() : 0;
    const auto time = [&](int64_t (CSportTrack::*get)() const) {
        return a ? Duration((a->*get)()) : std::u16string(kNoDuration);
    };
    // The base is the whole elapsed time for every row, also for the indented ones. With 4000 s in
    // total, 3000 s moving and 1000 s of ascent, the ascent's share is 25 percent, not a third.
    const auto share = [&](int64_t (CSportTrack::*get)() const) {
        return a ? Share((a->*get)(), total) : std::u16string(kNoNumber);
    };
    OpenDataTable(page, false);
    Ascii(page, "\t<TR class=data_row>\n\t<TD class=data_header noWrap>");
    page += Html(Label(kStrTimeData));
    Ascii(page, "</TD>\n\t<TD class=data_header align=middle>");
    page += Html(Label(kStrTotal));
    Ascii(page, "</TD>\n\t<TD class=data_header align=middle>");
    page += Html(Label(kStrPercentOfTotal));
    Ascii(page, "</TD></TR>\n");
    // The total is its own base, so its share is written as a fixed text and not calculated.
    Row(page, {{"data_var1", Html(Label(kStrStatTotalTime))},
               {"data1", time(&CSportTrack::GetTotalTime)},
               {"data1", a ? u"100.0" : kNoNumber}});
    // The time the device's timer ran, the pauses left out: the moving and the stopped time
    // share it.
    Row(page, {{"data_var1", Html(Label(kStrTimerTimeRow))},
               {"data1", time(&CSportTrack::GetTotalTimerTime)},
               {"data1", share(&CSportTrack::GetTotalTimerTime)}});
    Row(page, {{"data_var1", Html(Label(kStrStatMovingTime))},
               {"data1", time(&CSportTrack::GetTotalMovingTime)},
               {"data1", share(&CSportTrack::GetTotalMovingTime)}});
    // The data_var2 and data2 rows break down the bold row above them; the style sheet in the page
    // head indents them by 15px instead of 2px.
    Row(page, {{"data_var2", Html(Label(kStrAscent))},
               {"data2", time(&CSportTrack::GetAscentTime)},
               {"data2", share(&CSportTrack::GetAscentTime)}});
    Row(page, {{"data_var2", Html(Label(kStrDescent))},
               {"data2", time(&CSportTrack::GetDescentTime)},
               {"data2", share(&CSportTrack::GetDescentTime)}});
    Row(page, {{"data_var2", Html(Label(kStrFlat))},
               {"data2", time(&CSportTrack::GetFlatTime)},
               {"data2", share(&CSportTrack::GetFlatTime)}});
    Row(page, {{"data_var1", Html(Label(kStrStoppedTimeRow))},
               {"data1", time(&CSportTrack::GetTotalStoppedTime)},
               {"data1", share(&CSportTrack::GetTotalStoppedTime)}});
    // OpenDataTable leaves its table and body open for the rows, so they have to be closed by hand
    // before the next table begins.
    Ascii(page, "</TBODY></TABLE>\n");
    std::u16string start, end, zone;
    StartEndTexts(a, start, end, zone);
    ListTable(page);
    ListRow(page, kStrStartTimeLabel, start);
    ListRow(page, kStrFinishTimeLabel, end);
    // The zone name comes from outside this code and may hold characters that mean something in
    // HTML; start and end are built from numbers here.
    ListRow(page, kStrTimeZoneLabel, Html(zone));
    Ascii(page, "</TBODY></TABLE>\n");
}

// The parts come from getters of their own and are not adjusted to add up to the trip distance.
void WriteDistanceTables(std::u16string& page, CSportTrack* a) {
    const double trip = a ? a->GetTotalDistance() : 0;
    // Takes the distances as the activity holds them, before any conversion, so the chosen unit
    // does not change a share: 5 km of 20 km is 25 percent in miles as well.
    const auto share = [&](double part) { return a ? Share(part, trip) : kNoNumber; };
    const double ascent = a ? a->GetAscentDist() : 0;
    const double descent = a ? a->GetDescentDist() : 0;
    const double flat = a ? a->GetFlatDist() : 0;
    // An outer table of fixed width whose single cell holds the data table. The closing text at
    // the end of this function must close both, the inner one first.
    Ascii(page,
          "<TABLE style=\"MARGIN-BOTTOM: 30px\" cellSpacing=0 cellPadding=0 width=590 border=0>\n"
          "\t<TBODY>\n\t<TR vAlign=top>\n\t<TD>");
    OpenDataTable(page, false);
    HeaderRow(page, {kStrDistanceData, kStrTotal, kStrPercentOfTotal});
    Row(page, {{"data_var1", Html(Label(kStrTripDistRow))},
               {"data1", Distance(a, trip).Text()},
               {"data1", a ? u"100.0" : kNoNumber}});
    Row(page, {{"data_var2", Html(Label(kStrAscent))},
               {"data2", Distance(a, ascent).Text()},
               {"data2", share(ascent)}});
    Row(page, {{"data_var2", Html(Label(kStrDescent))},
               {"data2", Distance(a, descent).Text()},
               {"data2", share(descent)}});
    Row(page, {{"data_var2", Html(Label(kStrFlat))},
               {"data2", Distance(a, flat).Text()},
               {"data2", share(flat)}});
    Ascii(page, "</TBODY></TABLE></TD></TR></TBODY></TABLE> \n");
}

// Two tables with the same breakdown, speeds above and paces below. They need separate lambdas
// because the speed getters return double and the pace getters int64_t.
void WriteSpeedTables(std::u16string& page, CSportTrack* a) {
    const auto speed = [&](double (CSportTrack::*get)() const) {
        // The activity is passed along with the figure, so that the helper can tell no activity
        // from a true speed of 0.
        return Speed(a, a ? (a->*get)() : 0).Text();
    };
    const auto pace = [&](int64_t (CSportTrack::*get)() const) {
        return Pace(a, a ? (a->*get)() : 0);
    };
    OpenDataTable(page, false);
    // A header with a single label over rows of two cells passes true here; headers with a label
    // for each column leave it out.
    HeaderRow(page, {kStrSpeedData}, true);
    Row(page, {{"data_var1", Html(Label(kStrStatAverageSpeed))},
               {"data1", speed(&CSportTrack::GetAverageSpeed)}});
    Row(page, {{"data_var1", Html(Label(kStrMaximumSpeed))},
               {"data1", speed(&CSportTrack::GetMaxSpeed)}});
    Row(page, {{"data_var1", Html(Label(kStrMovingAvg))},
               {"data1", speed(&CSportTrack::GetAverageMovingSpeed)}});
    Row(page,
        {{"data_var2", Html(Label(kStrAscent))}, {"data2", speed(&CSportTrack::GetAscentSpeed)}});
    Row(page,
        {{"data_var2", Html(Label(kStrDescent))}, {"data2", speed(&CSportTrack::GetDescentSpeed)}});
    Row(page, {{"data_var2", Html(Label(kStrFlat))}, {"data2", speed(&CSportTrack::GetFlatSpeed)}});
    Ascii(page, "</TBODY></TABLE><BR>\n");
    // Tables stacked below another one pass true; the first on a page and those placed side by
    // side pass false.
    OpenDataTable(page, true);
    HeaderRow(page, {kStrPaceData}, true);
    Row(page, {{"data_var1", Html(Label(kStrOverallPace))},
               {"data1", pace(&CSportTrack::GetAveragePace)}});
    Row(page, {{"data_var1", Html(Label(kStrMovingPace))},
               {"data1", pace(&CSportTrack::GetAverageMovingPace)}});
    Row(page,
        {{"data_var2", Html(Label(kStrAscent))}, {"data2", pace(&CSportTrack::GetAscentPace)}});
    Row(page,
        {{"data_var2", Html(Label(kStrDescent))}, {"data2", pace(&CSportTrack::GetDescentPace)}});
    Row(page, {{"data_var2", Html(Label(kStrFlat))}, {"data2", pace(&CSportTrack::GetFlatPace)}});
    Ascii(page, "</TBODY></TABLE>\n");
}

// Three tables, for height change, vertical speed and grade, and then a list of single elevations.
// Heights go in as metres; grades are bare numbers because their column headings carry the
// percent.
void WriteElevationTables(std::u16string& page, CSportTrack* a) {
    const auto height = [&](double metres) { return Altitude(a, metres).Text(); };
    const auto climb = [&](double (CSportTrack::*get)() const) {
        return ClimbRate(a, a ? (a->*get)() : 0).Text();
    };
    const auto grade = [&](double (CSportTrack::*get)() const) {
        return Number(a, "%.1f", a ? (a->*get)() : 0);
    };
    const double ascent = a ? a->GetTotalAscent() : 0;
    const double descent = a ? a->GetTotalDescent() : 0;
    OpenDataTable(page, false);
    HeaderRow(page, {kStrElevationChange, kStrTotal});
    Row(page, {{"data_var2", Html(Label(kStrRisingHeight))}, {"data2", height(ascent)}});
    Row(page, {{"data_var2", Html(Label(kStrDropHeight))}, {"data2", height(descent)}});
    // Descent is held as a positive height, so the net change is a plain difference: 320 m up and
    // 350 m down give -30 m. It comes from the two totals and need not equal finish minus start
    // elevation in the list below.
    Row(page,
        {{"data_var2", Html(Label(kStrNetElevationChange))}, {"data2", height(ascent - descent)}});
    Ascii(page, "</TBODY></TABLE><BR>\n");
    OpenDataTable(page, true);
    HeaderRow(page, {kStrVerticalSpeed, kStrAverage, kStrMaximum});
    Row(page, {{"data_var2", Html(Label(kStrVerticalAscent))},
               {"data2", climb(&CSportTrack::GetAverageAscentVerticalSpeed)},
               {"data2", climb(&CSportTrack::GetMaxAscentVerticalSpeed)}});
    Row(page, {{"data_var2", Html(Label(kStrVerticalDescent))},
               {"data2", climb(&CSportTrack::GetAverageDescentVerticalSpeed)},
               {"data2", climb(&CSportTrack::GetMaxDescentVerticalSpeed)}});
    Ascii(page, "</TBODY></TABLE><BR>\n");
    OpenDataTable(page, true);
    HeaderRow(page, {kStrGrade, kStrAveragePercent, kStrMaximumPercent});
    Row(page, {{"data_var1", Html(Label(kStrOverallGrade))},
               {"data1", grade(&CSportTrack::GetOverallGrade)},
               {"data1", grade(&CSportTrack::GetMaxAscentGrade)}});
    Row(page, {{"data_var2", Html(Label(kStrAscentGrade))},
               {"data2", grade(&CSportTrack::GetAverageAscentGrade)},
               {"data2", grade(&CSportTrack::GetMaxAscentGrade)}});
    Row(page, {{"data_var2", Html(Label(kStrDescentGrade))},
               {"data2", grade(&CSportTrack::GetAverageDescentGrade)},
               {"data2", grade(&CSportTrack::GetMaxDescentGrade)}});
    Ascii(page, "</TBODY></TABLE>\n");
    ListTable(page);
    ListRow(page, kStrStartElevation, height(a ? a->GetStartElevation() : 0));
    ListRow(page, kStrFinishElevation, height(a ? a->GetEndElevation() : 0));
    ListRow(page, kStrMinElevation, height(a ? a->GetMinElevation() : 0));
    ListRow(page, kStrMaxElevation, height(a ? a->GetMaxElevation() : 0));
    Ascii(page, "</TBODY></TABLE>\n");
}

// The left column holds the averages and highest values with the maximum heart rate below, the
// right column the zones. OpenSideBySide, NextSideBySide and CloseSideBySide must be called in
// that order around them.
void WriteHeartRateTables(std::u16string& page, CSportTrack* a) {
    // Zeroed because they stay unfilled without an activity. One call fills both, and the same
    // index means the same zone in each.
    int64_t times[6] = {};
    double distances[6] = {};
    if (a) a->GetHeartRateZones(times, distances);
    OpenSideBySide(page);
    OpenDataTable(page, false);
    HeaderRow(page, {kStrHeartRateData, kStrHeartRateAverage, kStrHeartRateMax});
    Row(page, {{"data_var1", Html(Label(kStrHeartRatePercent) + u" (%)")},
               {"data1", Number(a, "%.2f %%", a ? a->GetAverageHeartRatePercent() : 0)},
               {"data1", Number(a, "%.2f %%", a ? a->GetMaxHeartRatePercent() : 0)}});
    Row(page, {{"data_var1", Html(Label(kStrHeartRateBpm) + u" (bpm)")},
               {"data1", Number(a, "%.2f", a ? a->GetAverageHeartRate() : 0)},
               {"data1", Number(a, "%.2f", a ? a->GetHighHeartRate() : 0)}});
    Ascii(page, "</TBODY></TABLE><BR/>\n");
    ListTable(page);
    ListRow(page, kStrMaxHeartRateAge, Number(a, "%.0f", a ? a->GetMaxHeartRate() : 0) + u" bpm");
    // The script in the page head has a function of this name, which sends cmd:editBirth to the
    // program. Without an activity there is nothing to edit and the cell stays empty.
    Row(page, {{"data", a ? SquareButton("editBirth", kStrEditBirth) : u""}}, "\t<TR>\n");
    Ascii(page, "</TBODY></TABLE>");
    NextSideBySide(page);
    OpenDataTable(page, false);
    Ascii(page, "\t<TR class=data_row>\n\t<TD class=data_header noWrap>");
    page += Html(Label(kStrHeartRateZone) + u" (%)");
    Ascii(page, "</TD>\n\t<TD class=data_header align=middle>");
    page += Html(Label(kStrTime));
    Ascii(page, "</TD>\n\t<TD class=data_header align=middle>");
    page += Html(Label(kStrDistance));
    Ascii(page, "</TD></TR>\n");
    // Labels by zone index, so their order and number must match what GetHeartRateZones fills.
    // Neighbours share a bound in the text; which zone takes exactly 60 percent is settled there,
    // not here.
    static const char16_t* const kZones[6] = {u"0 - 50",  u"50 - 60", u"60 - 70",
                                              u"70 - 80", u"80 - 90", u"90 - 100"};
    for (int zone = 0; zone < 6; ++zone) {
        std::u16string distance = kNoNumber;
        if (a) {
            // Uses the shared formatter directly, so the zone distances follow the unit chosen for
            // the page.
            std::u16string value, unit;
            GetUnitFormatter().FormatDistance(distances[zone], value, unit, false);
            distance = value + u' ' + unit;
        }
        Row(page,
            {{"data_var1", kZones[zone]},
             {"data1", a ? Duration(times[zone]) : kNoNumber},
             {"data1", distance}},
            "\t<TR>");
    }
    Ascii(page, "</TBODY></TABLE>");
    CloseSideBySide(page);
}

// Built like the heart rate page, but its ranges have only a time and no distance.
void WriteCadenceTables(std::u16string& page, CSportTrack* a) {
    int64_t t[6] = {};
    if (a) a->GetCadenceRanges(t);
    // A class name with an attribute behind it, which takes effect only if Row writes it unquoted
    // after the class.
    const char* const kValue = "data1 align=middle";
    OpenSideBySide(page);
    OpenDataTable(page, false);
    HeaderRow(page, {kStrCadenceData}, true);
    Row(page,
        {{"data_var1", Html(Label(kStrMaxCadence))},
         {kValue, Number(a, "%.0f", a ? a->GetMaxCadence() : 0) + u" rpm"}},
        "\t<TR>");
    Row(page,
        {{"data_var1", Html(Label(kStrAverageCadence))},
         {kValue, Number(a, "%.0f", a ? a->GetAverageCadence() : 0) + u" rpm"}},
        "\t<TR>");
    Ascii(page, "</TBODY></TABLE>");
    NextSideBySide(page);
    OpenDataTable(page, false);
    HeaderRow(page, {kStrCadenceRange, kStrTime});
    // Already HTML, with the angle brackets as entities: these go into the cells without Html,
    // which would escape them a second time. The order must match the ranges GetCadenceRanges
    // fills.
    static const char16_t* const kRanges[6] = {u"&lt; 60 rpm",      u"60 rpm ~ 70 rpm",
                                               u"70 rpm ~ 80 rpm",  u"80 rpm ~ 90 rpm",
                                               u"90 rpm ~ 100 rpm", u"&gt; 100 rpm"};
    for (int range = 0; range < 6; ++range) {
        Row(page, {{"data_var1", kRanges[range]}, {kValue, a ? Duration(t[range]) : kNoDuration}},
            "\t<TR>");
    }
    Ascii(page, "</TBODY></TABLE>");
    CloseSideBySide(page);
}

}  // namespace act_summary
