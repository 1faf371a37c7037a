#include "sportviews/act_summary_pages.h"

#include <cmath>
#include <utility>
#include <vector>

#include "sport/calendar/sport_obj.h"
#include "sport/figures/training_texts.h"
#include "sport/log/sport_track.h"
#include "sportviews/act_summary_markup.h"
#include "sportviews/act_summary_tables.h"
#include "store/objects/lap_values.h"
#include "store/values/unit_formatter.h"

using namespace act_summary;

namespace {

struct TabInfo {
    int32_t tab;
    const char16_t* key;
    uint32_t label;
    const char16_t* kindName;
};

// In the order of the tab bar.
constexpr TabInfo kTabs[] = {
    {kActSummaryTab, u"SummaryTab", kStrSummaryTab, u"SummaryTableTemp"},
    {kActHeartRateTab, u"HeartrateTab", kStrHeartRate, u"HeartRateTableTemp"},
    {kActCadenceTab, u"CadenceTab", kStrCadence, u"CadenceTableTemp"},
    {kActTimeTab, u"TimeTab", kStrTimeHeading, u"TimeTableTemp"},
    {kActDistanceTab, u"DistanceTab", kStrDistance, u"DistanceTableTemp"},
    {kActSpeedTab, u"SpeedTab", kStrSpeed, u"SpeedTableTemp"},
    {kActElevationTab, u"ElevationTab", kStrElevation, u"ElevationTableTemp"},
};

const TabInfo& InfoOf(int32_t tab) {
    for (const TabInfo& info : kTabs) {
        if (info.tab == tab) return info;
    }
    return kTabs[0];
}

// The totals the device gave of the activity: those of its session as its track keeps them
// (line_laps.h); all none (-1) for an activity of no session or of several (a track merged of
// others), whose totals no device summed up.
wivLapValues DeviceTotalsOf(const CSportTrack* a) {
    const std::vector<wivLapValues> sessions =
        a ? a->GetLaps(kLapSession) : std::vector<wivLapValues>();
    return sessions.size() == 1 ? sessions.front() : wivLapValues();
}

// A duration of the device's seconds as ours are kept: to the nearest whole second.
int64_t DeviceTicks(double seconds) {
    return std::llround(seconds) * kTicksPerSecond;
}

// Our text of a figure, and beside it the device's where the device gave one (a text) and it
// reads otherwise: the two differ beyond the rounding the page shows them with.
std::u16string WithDevice(const std::u16string& ours, const std::u16string& device) {
    if (device.empty() || device == ours) return ours;
    std::u16string cell = ours;
    Ascii(cell, " <span class=device>");
    cell += Html(training_texts::Formatted(kStrDeviceFigure, device));
    Ascii(cell, "</span>");
    return cell;
}

// Each of the Summary page's two tables sits in a table of its own that spaces it from the next.
constexpr const char* kSummaryLayout =
    "<TABLE style=\"MARGIN-BOTTOM: 30px\" cellSpacing=0 cellPadding=0 width=\"100%\" "
    "border=0>\n\t<TBODY>\n\t<TR vAlign=top>\n\t<TD>\n";

// The rows of the activity's information: each label with its value as the page shows it.
std::vector<std::pair<uint32_t, std::u16string>> InformationOf(CSportTrack* a) {
    std::u16string start, end, zone;
    StartEndTexts(a, start, end, zone);
    const auto text = [&](std::u16string (CSportTrack::*get)() const, const char16_t* none) {
        return a ? Html((a->*get)()) : std::u16string(none);
    };
    return {
        {kStrTrackName, text(&CSportTrack::GetName, u"")},
        {kStrSportType, a ? Html(SportTypeDisplayName(a->GetSportType())) : u""},
        {kStrStartTime, start},
        {kStrEndTime, end},
        {kStrTimeZone, Html(zone)},
        {kStrWeatherLabel, text(&CSportTrack::GetWeather, kNoNumber)},
        {kStrAttendeesLabel, text(&CSportTrack::GetAttendee, kNoNumber)},
        {kStrStartPlaceLabel, text(&CSportTrack::GetStartPlace, kNoNumber)},
        {kStrEndPlaceLabel, text(&CSportTrack::GetEndPlace, kNoNumber)},
        {kStrNote, text(&CSportTrack::GetNote, u"")},
    };
}

// The table of the activity's information, with the button that edits it.
void WriteInformation(std::u16string& page, CSportTrack* a) {
    Ascii(page, kSummaryLayout);
    OpenDataTable(page, false);
    Ascii(page, "\t<TR class=data_row>\n\t<TD class=data_header noWrap colSpan=1>");
    page += Html(Label(kStrSummaryInformation));
    Ascii(page, "</TD>\n\t<TD class=data_header noWrap colSpan=2 align=right>");
    if (a) {
        const std::u16string edit = Label(kStrEdit);
        Ascii(page, "<a class=squarebutton href=\"javascript:OnClick=editInfo()\" title=\"");
        page += Attr(edit + u"...");
        Ascii(page, "\"><span>");
        page += Html(edit);
        Ascii(page, "</span></a>");
    }
    Ascii(page, "</TD></TR>\n");
    for (const auto& [label, value] : InformationOf(a)) {
        Row(page, {{"data_var1", Html(Label(label))}, {"data colSpan=2", value}});
    }
    Ascii(page, "</TBODY></TABLE><BR />\n</TD></TR></TBODY></TABLE>\n");
}

// Whether the device gave the figure (its totals hold -1 for none).
bool Given(double value) {
    return value >= 0;
}

// The cells of the summary data: each of our figures of the activity, and beside it the one its
// device gave where the texts differ.
struct SummaryFigures {
    const CSportTrack* a;
    wivLapValues device;
    // The unit after a pace, of the chosen distance unit.
    std::u16string paceUnit;

    std::u16string DurationCell(int64_t ours, double seconds) const {
        if (!a) return std::u16string(kNoDuration);
        return WithDevice(Duration(ours), Given(seconds) ? Duration(DeviceTicks(seconds)) : u"");
    }
    std::u16string MeasureCell(Measure (*of)(const CSportTrack*, double), double ours,
                               double theirs) const {
        return WithDevice(of(a, ours).Text(), Given(theirs) ? of(a, theirs).Text() : u"");
    }
    std::u16string NumberCell(const char* format, double ours, double theirs,
                              const char16_t* unit) const {
        return WithDevice(Number(a, format, ours) + unit,
                          Given(theirs) ? Number(a, format, theirs) + unit : u"");
    }
    std::u16string PaceCell(int64_t ours, double theirsKmh) const {
        // No distance covered is no pace, not one of nought.
        const std::u16string shown = (a && ours > 0 ? ShortPace(ours) : kNoPace) + paceUnit;
        return a && Given(theirsKmh)
                   ? WithDevice(shown, ShortPace(CSportTrack::PaceOfSpeed(theirsKmh)) + paceUnit)
                   : shown;
    }
};

SummaryFigures FiguresOf(const CSportTrack* a) {
    const int32_t unit = GetUnitFormatter().m_nDistanceUnit;
    return {a, DeviceTotalsOf(a), unit == 1 ? u"  /mi" : unit == 2 ? u"  /knot" : u"  /1km"};
}

// The elapsed time from start to end, the time the device's timer ran (its pauses left out) and
// the time under way: three figures, each with the pace over it.
void WriteTimeRows(std::u16string& page, const SummaryFigures& f) {
    const CSportTrack* a = f.a;
    const double km = a ? a->GetTotalDistance() : 0;
    const int64_t timer = a ? a->GetTotalTimerTime() : 0;
    // The average over the timer time, as the devices take theirs.
    const double timerSpeed =
        timer > 0 ? km * 3600 / (static_cast<double>(timer) / kTicksPerSecond) : 0;
    Row(page, {{"data_var1", Html(Label(kStrElapsedTimeLabel))},
               {"data", f.DurationCell(a ? a->GetTotalTime() : 0, f.device.elapsed)},
               {"data", f.PaceCell(a ? a->GetAveragePace() : 0, -1)}});
    Row(page, {{"data_var1", Html(Label(kStrTimerTimeRow))},
               {"data", f.DurationCell(timer, f.device.timer)},
               {"data", f.PaceCell(CSportTrack::PaceOfSpeed(timerSpeed), f.device.avgSpeed)}});
    Row(page, {{"data_var1", Html(Label(kStrMovingTime))},
               {"data", a ? Duration(a->GetTotalMovingTime()) : kNoDuration},
               {"data", f.PaceCell(a ? a->GetAverageMovingPace() : 0, -1)}});
}

// The distance, and the speed under way with the highest.
void WriteDistanceRows(std::u16string& page, const SummaryFigures& f) {
    const CSportTrack* a = f.a;
    const wivLapValues& device = f.device;
    const double km = a ? a->GetTotalDistance() : 0;
    Row(page,
        {{"data_var1", Html(Label(kStrTripDistRow))},
         {"data colSpan=2",
          f.MeasureCell(Distance, km, Given(device.distance) ? device.distance / 1000 : -1)}});
    Row(page, {{"data_var1", Html(Label(kStrSpeedRow))},
               {"data", Speed(a, a ? a->GetAverageMovingSpeed() : 0).Text() + u' ' +
                            Html(Label(kStrMovingSpeed))},
               {"data", f.MeasureCell(Speed, a ? a->GetMaxSpeed() : 0, device.maxSpeed) + u' ' +
                            Html(Label(kStrMaxSpeedSuffix))}});
}

// The climb and the descent.
std::u16string ElevationCell(const SummaryFigures& f) {
    const CSportTrack* a = f.a;
    const Measure ascent = Altitude(a, a ? a->GetTotalAscent() : 0);
    const Measure descent = Altitude(a, a ? a->GetTotalDescent() : 0);
    std::u16string elevation =
        a ? u"+" + ascent.value + ascent.unit + u" / -" + descent.value + descent.unit : u"-- / --";
    // The devices give the climb, not the descent.
    if (a && Given(f.device.ascent) && Altitude(a, f.device.ascent).value != ascent.value) {
        const Measure theirs = Altitude(a, f.device.ascent);
        elevation = WithDevice(elevation, u"+" + theirs.value + theirs.unit);
    }
    return elevation;
}

// The calories, and of an estimate what it is made from.
std::u16string CaloriesCell(const SummaryFigures& f) {
    const CSportTrack* a = f.a;
    const double theirs = f.device.calories;
    std::u16string calories = f.NumberCell("%.1f", a ? a->GetCalories() : 0, theirs, u" kcal");
    if (a && a->IsCaloriesShare()) {
        // A part of a split activity holds its share of the whole's, which is no device's.
        calories += u" (" + Html(Label(kStrCaloriesShare)) + u")";
    } else if (a && a->GetGivenCalories() <= 0) {
        // An estimate says what it is made from; the user's weight, which it may take, is
        // edited beside it. Calories neither given nor estimated are none, not 0 burnt.
        const SportCalorieSource source = a->GetCalorieEstimate().source;
        if (source == SportCalorieSource::kNone) {
            calories = WithDevice(std::u16string(kNoNumber) + u" kcal",
                                  Given(theirs) ? Number(a, "%.1f", theirs) + u" kcal" : u"");
        } else {
            calories +=
                u" (" +
                Html(Label(source == SportCalorieSource::kPower ? kStrCaloriesFromPower
                                                                : kStrCaloriesFromHeartRate)) +
                u")";
        }
        if (a->GetUser()) calories += SquareButton("editWeight", kStrEditWeight);
    }
    return calories;
}

// A sensor's average and highest figure.
void WriteSensorRow(std::u16string& page, const SummaryFigures& f, uint32_t label,
                    const char16_t* unit, double average, double theirAverage, double high,
                    double theirHigh) {
    Row(page, {{"data_var1", Html(Label(label))},
               {"data", f.NumberCell("%.0f", average, theirAverage, unit) + u' ' +
                            Html(Label(kStrHeartRateAverage))},
               {"data", f.NumberCell("%.0f", high, theirHigh, unit) + u' ' +
                            Html(Label(kStrHeartRateMax))}});
}

// The sensors' rows only for an activity that recorded them; the page of any other stays as it
// was.
void WriteSensorRows(std::u16string& page, const SummaryFigures& f) {
    const CSportTrack* a = f.a;
    const wivLapValues& device = f.device;
    if (CActSummaryPages::HasHeartRate(a)) {
        WriteSensorRow(page, f, kStrHeartRate, u" bpm", a->GetAverageHeartRate(),
                       device.avgHeartRate, a->GetHighHeartRate(), device.maxHeartRate);
    }
    if (CActSummaryPages::HasCadence(a)) {
        WriteSensorRow(page, f, kStrCadence, u" rpm", a->GetAverageCadence(), device.avgCadence,
                       a->GetMaxCadence(), device.maxCadence);
    }
    if (a && a->HasPower()) {
        WriteSensorRow(page, f, kStrPowerTab, u" W", a->GetAveragePower(), device.avgPower,
                       a->GetMaxPower(), device.maxPower);
    }
}

// The table of the summary data: beside each of our figures the device's where it reads
// otherwise.
void WriteSummaryData(std::u16string& page, const CSportTrack* a) {
    const SummaryFigures f = FiguresOf(a);
    Ascii(page, kSummaryLayout);
    OpenDataTable(page, false);
    Ascii(page, "\t<TR class=data_row>\n\t<TD class=data_header noWrap colSpan=3>");
    page += Html(Label(kStrSummaryData));
    Ascii(page, "</TD></TR>\n");
    WriteTimeRows(page, f);
    WriteDistanceRows(page, f);
    Row(page,
        {{"data_var1", Html(Label(kStrElevationChangeRow))}, {"data colSpan=2", ElevationCell(f)}});
    Row(page, {{"data_var1", Html(Label(kStrCalorie))}, {"data colSpan=2", CaloriesCell(f)}});
    WriteSensorRows(page, f);
    Ascii(page, "</TBODY></TABLE>\n</TD></TR></TBODY></TABLE>\n");
}

}  // namespace

int32_t ActSummaryTabOfCommand(const std::u16string& text) {
    static const std::u16string kPrefix = u"switch:";
    if (text.compare(0, kPrefix.size(), kPrefix) != 0) return -1;
    for (const TabInfo& info : kTabs) {
        if (text.compare(kPrefix.size(), std::u16string::npos, info.key) == 0) return info.tab;
    }
    return -1;
}

bool CActSummaryPages::HasHeartRate(const CSportTrack* activity) {
    return activity && activity->GetHighHeartRate() > 0;
}

bool CActSummaryPages::HasCadence(const CSportTrack* activity) {
    return activity && activity->GetMaxCadence() > 0;
}

bool CActSummaryPages::BuildPage(CSportTrack* activity, int32_t tab, int32_t distanceUnit,
                                 ActSummaryPage& page) {
    if (tab < kActSummaryTab || tab > kActCadenceTab) return false;
    m_activity = activity;
    m_tab = tab;
    GetUnitFormatter().m_nDistanceUnit = distanceUnit;
    int32_t shown = tab;
    if ((tab == kActHeartRateTab && !HasHeartRate(activity)) ||
        (tab == kActCadenceTab && !HasCadence(activity)))
        shown = kActSummaryTab;
    page.kindName = InfoOf(shown).kindName;
    std::u16string& text = page.text;
    text.clear();
    Ascii(text, "<html>\n");
    WriteHead(text);
    Ascii(text, "<body>\n");
    WriteTabBar(text, m_tab);
    switch (shown) {
        case kActSummaryTab:
            WriteSummaryPage(text);
            break;
        case kActTimeTab:
            WriteTimeTables(text, activity);
            break;
        case kActDistanceTab:
            WriteDistanceTables(text, activity);
            break;
        case kActSpeedTab:
            WriteSpeedTables(text, activity);
            break;
        case kActElevationTab:
            WriteElevationTables(text, activity);
            break;
        case kActHeartRateTab:
            WriteHeartRateTables(text, activity);
            break;
        default:
            WriteCadenceTables(text, activity);
            break;
    }
    Ascii(text, "</body>\n</html>\n");
    return true;
}

void CActSummaryPages::WriteHead(std::u16string& page) const {
    Ascii(page,
          "<head>\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-16\">\n"
          "<style type=\"text/css\">\n"
          "html, body { margin: 5px; padding: 5px; width: 100%; height: 100%; "
          "background-color: rgb(232,244,255); font-family: arial, courier, serif; }\n"
          ".data_table { border-collapse:collapse; background-color:rgb(222,239,255); "
          "width:360px; }\n"
          ".data_row { background-color:rgb(90,90,255); }\n"
          ".side_by_side { display:flex; flex-wrap:wrap; align-items:flex-start; }\n"
          ".side_by_side > div { margin:3px; }\n"
          ".data_header { font-size:18px; color:rgb(255,255,255); padding-top:2px; "
          "padding-bottom:2px; padding-left:4px; padding-right:4px; vertical-align:bottom; }\n"
          ".data_var { font-size:14px; padding-top:2px; padding-bottom:2px; padding-left:2px; "
          "padding-right:4px; white-space:nowrap; }\n"
          ".data_var1 { font-size:14px; padding-top:4px; padding-bottom:4px; padding-left:2px; "
          "padding-right:2px; font-weight:bold; white-space:nowrap; }\n"
          ".data_var2 { font-size:14px; padding-top:4px; padding-bottom:4px; padding-left:15px; "
          "padding-right:2px; white-space:nowrap }\n"
          ".data { font-size:14px; padding-top:2px; padding-bottom:2px; padding-left:6px; "
          "padding-right:4px; white-space:nowrap; }\n"
          ".data1 { font-size:14px; font-weight:bold; padding-top:4px;  padding-bottom:4px; "
          "padding-left:4px; padding-right:4px; text-align:right; white-space:nowrap; }\n"
          ".data2 { font-size:14px; padding-top:4px; padding-bottom:4px; padding-left:4px; "
          "padding-right:4px; text-align:right; white-space:nowrap; }\n"
          ".device { color:rgb(90,90,90); font-style:italic; display:block; }\n"
          ".shadetabs { border-bottom: 1px solid gray; margin-bottom: 1em; }\n"
          ".shadetabs ul { padding: 3px 0; margin-left: 0; margin-top: 1px; margin-bottom: 0; "
          "font: bold 12px Verdana; list-style-type: none; text-align: left; }\n"
          ".shadetabs li { display: inline; margin: 0; }\n"
          ".shadetabs li a { text-decoration: none; padding: 3px 7px; margin-right: 3px; "
          "border: 1px solid #778; color: #2d2b2b; background: white url(\"");
    page += ImageUrl("shade.png");
    Ascii(page,
          "\") top left repeat-x; }\n"
          ".shadetabs li a:visited { color: #2d2b2b; }\n"
          ".shadetabs li a:hover { text-decoration: underline; color: #2d2b2b; }\n"
          ".shadetabs li.selected { position: relative; top: 1px; }\n"
          ".shadetabs li.selected a { background-image: url(\"");
    page += ImageUrl("shadeactive.png");
    Ascii(page,
          "\"); border-bottom-color: white; }\n"
          ".shadetabs li.selected a:hover { text-decoration: none; }\n"
          "a.squarebutton { background: transparent url(\"");
    page += ImageUrl("square-blue-left.png");
    Ascii(page,
          "\") no-repeat top left; display: block; float: right; font: normal 12px Arial; "
          "line-height: 15px; height: 23px; padding-left: 9px; text-decoration: none; }\n"
          "a:link.squarebutton, a:visited.squarebutton, a:active.squarebutton "
          "{ color: #494949; }\n"
          "a.squarebutton span { background: transparent url(\"");
    page += ImageUrl("square-blue-right.png");
    Ascii(page,
          "\") no-repeat top right; display: block; padding: 4px 9px 4px 0; }\n"
          "a.squarebutton:hover { background-position: bottom left; }\n"
          "a.squarebutton:hover span { background-position: bottom right; color: black; }\n"
          "</style>\n"
          "<script type=\"text/javascript\">\n<!--\n"
          "function switchPage(page) { jsCmd.Call('switch:' + page); }\n"
          "function editInfo() { jsCmd.Call('cmd:editInfo'); }\n"
          "function editBirth() { jsCmd.Call('cmd:editBirth'); }\n"
          "function editWeight() { jsCmd.Call('cmd:editWeight'); }\n"
          "//-->\n</script>\n</head>\n");
}

void CActSummaryPages::WriteTabBar(std::u16string& page, int32_t tab) const {
    Ascii(page, "<div class=\"shadetabs\">\n<ul>\n");
    for (const TabInfo& info : kTabs) {
        if (info.tab == kActHeartRateTab && !HasHeartRate(m_activity)) continue;
        if (info.tab == kActCadenceTab && !HasCadence(m_activity)) continue;
        Ascii(page, info.tab == tab ? "<li class=\"selected\">" : "<li>");
        Ascii(page, "<a href=\"javascript:OnClick=switchPage('");
        page += info.key;
        Ascii(page, "')\">");
        page += Html(Label(info.label));
        Ascii(page, "</a></li>\n");
    }
    Ascii(page, "</ul>\n</div>\n");
}

void CActSummaryPages::WriteSummaryPage(std::u16string& page) const {
    WriteInformation(page, m_activity);
    WriteSummaryData(page, m_activity);
}
