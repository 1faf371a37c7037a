#include "sportviews/act_summary_pages.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <initializer_list>
#include <utility>

#include "app/localized_strings.h"
#include "app/program_resources.h"
#include "app/resource_ids.h"
#include "app/time_zone_list.h"
#include "base/markup_escapes.h"
#include "platform/time_zones.h"
#include "platform/utf16.h"
#include "sport/sport_calendar.h"
#include "sport/sport_obj.h"
#include "sport/sport_track.h"
#include "store/values/unit_formatter.h"
#include "webmap/file_url.h"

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

constexpr const char16_t* kNoNumber = u"--";
constexpr const char16_t* kNoPace = u"--:--";
constexpr const char16_t* kNoDuration = u"--:--:--";
constexpr const char16_t* kNoDateTime = u"--/--/--  --:--:--";

std::u16string Label(uint32_t id) {
    std::u16string text;
    LoadLocalizedString(id, text);
    return text;
}

// A printf text of numbers, in the C locale that the program keeps for numbers.
std::u16string Format(const char* format, ...) {
    char buffer[128];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (length < 0) return {};
    return platform::FromUtf8(std::string(buffer, std::min<size_t>(length, sizeof buffer - 1)));
}

// Text as the page shows it: markup in it shows as text, line feeds as line breaks.
std::u16string Html(const std::u16string& text) {
    std::u16string out;
    quvoEscapeHtmlText(out, text.c_str());
    return out;
}

std::u16string Attr(const std::u16string& text) {
    std::u16string out;
    quvoEscapeHtmlAttr(out, text.c_str());
    return out;
}

std::u16string Duration(int64_t ticks) {
    int32_t hours = 0, minutes = 0, seconds = 0;
    SplitDuration(ticks, hours, minutes, seconds);
    return Format("%02d:%02d:%02d", hours, minutes, seconds);
}

// Minutes and seconds past the whole hours of the pace in the display unit.
std::u16string ShortPace(int64_t pace) {
    int32_t hours = 0, minutes = 0, seconds = 0;
    SplitDuration(GetUnitFormatter().ConvertPace(pace), hours, minutes, seconds);
    return Format("%02d:%02d", minutes, seconds);
}

std::u16string Share(int64_t part, int64_t total) {
    if (total <= 0) return kNoNumber;
    return Format("%.1f", static_cast<double>(part) * 100.0 / static_cast<double>(total));
}

std::u16string Share(double part, double total) {
    if (!(total > 0)) return kNoNumber;
    return Format("%.1f", part * 100 / total);
}

// A value with its unit: "12.3 km", or "-- " without an activity.
struct Measure {
    std::u16string value = kNoNumber;
    std::u16string unit;
    std::u16string Text() const { return value + u' ' + unit; }
};

Measure Distance(const CSportTrack* activity, double km) {
    Measure m;
    if (activity) GetUnitFormatter().FormatDistance(km, m.value, m.unit, false);
    return m;
}

Measure Speed(const CSportTrack* activity, double kmh) {
    Measure m;
    if (activity) GetUnitFormatter().FormatSpeed(kmh, m.value, m.unit, 2);
    return m;
}

Measure Altitude(const CSportTrack* activity, double metres) {
    Measure m;
    if (activity) GetUnitFormatter().FormatAltitude(metres, m.value, m.unit);
    return m;
}

Measure ClimbRate(const CSportTrack* activity, double metresPerMinute) {
    Measure m;
    if (activity) GetUnitFormatter().FormatClimbRate(metresPerMinute, m.value, m.unit);
    return m;
}

// "05:12 / km": the value directly followed by its unit text.
std::u16string Pace(const CSportTrack* activity, int64_t pace) {
    if (!activity) return kNoPace;
    std::u16string value, unit;
    GetUnitFormatter().FormatPace(pace, value, unit);
    return value + unit;
}

std::u16string Number(const CSportTrack* activity, const char* format, double value) {
    return activity ? Format(format, value) : std::u16string(kNoNumber);
}

// --- Markup of the data tables ------------------------------------------------------------------

struct Cell {
    const char* cls;
    std::u16string text;
};

void Ascii(std::u16string& page, const char* text) {
    while (*text) page += static_cast<char16_t>(*text++);
}

void OpenDataTable(std::u16string& page, bool tabBefore) {
    if (tabBefore) page += u'\t';
    Ascii(page, "<TABLE class=data_table cellSpacing=0 cellPadding=0 border=1>\n\t<TBODY>\n");
}

// The header row: the first cell's label, spanning both columns when told, then the others.
void HeaderRow(std::u16string& page, std::initializer_list<uint32_t> labels, bool span2 = false) {
    Ascii(page, "\t<TR class=data_row>\n");
    bool first = true;
    size_t left = labels.size();
    for (uint32_t id : labels) {
        Ascii(page, first ? (span2 ? "\t<TD class=data_header noWrap colSpan=2>"
                                   : "\t<TD class=data_header noWrap>")
                          : "\t<TD class=data_header align=middle>");
        page += Html(Label(id));
        Ascii(page, --left ? "</TD>\n" : "</TD></TR>\n");
        first = false;
    }
}

// A data row: each cell on a line of its own, the last closing the row. An opening without a
// line feed ("\t<TR>") takes the first cell on its line.
void Row(std::u16string& page, std::initializer_list<Cell> cells, const char* open = "<TR>\n") {
    Ascii(page, open);
    bool sameLine = page.back() != u'\n';
    size_t left = cells.size();
    for (const Cell& cell : cells) {
        Ascii(page, sameLine ? "<TD class=" : "\t<TD class=");
        sameLine = false;
        Ascii(page, cell.cls);
        page += u'>';
        page += cell.text;
        Ascii(page, --left ? "</TD>\n" : "</TD></TR>\n");
    }
}

void ListTable(std::u16string& page) {
    Ascii(page,
          "<TABLE style=\"MARGIN: 10px; BORDER-COLLAPSE: collapse\" cellSpacing=0 cellPadding=0 "
          "border=0>\n\t<TBODY>\n");
}

// A row of the borderless list tables.
void ListRow(std::u16string& page, uint32_t label, const std::u16string& value) {
    Row(page, {{"data_var", Html(Label(label))}, {"data", value}}, "\t<TR>\n");
}

std::u16string ImageUrl(const char* name) {
    std::u16string folder = platform::FromUtf8(ProgramResourceFolder());
    if (!folder.empty() && folder.back() != u'/') folder += u'/';
    return FileUrl(folder + u"web/summary/" + platform::FromUtf8(name));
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
            WriteTimePage(text);
            break;
        case kActDistanceTab:
            WriteDistancePage(text);
            break;
        case kActSpeedTab:
            WriteSpeedPage(text);
            break;
        case kActElevationTab:
            WriteElevationPage(text);
            break;
        case kActHeartRateTab:
            WriteHeartRatePage(text);
            break;
        default:
            WriteCadencePage(text);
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

void CActSummaryPages::StartEndTexts(std::u16string& start, std::u16string& end,
                                     std::u16string& zone) const {
    start = end = kNoDateTime;
    zone = u"UTC";
    if (!m_activity) return;
    int32_t bias = 0;
    bool daylight = false;
    std::u16string text = u"UTC";
    m_activity->GetTimeZone(bias, daylight, text);
    if (text.empty()) {
        if (platform::TimeZoneSource* source = platform::GetTimeZoneSource())
            text = source->SystemZoneId();
    }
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
    m_activity->GetStartEndTime(false, first, last);
    const auto local = [&](uint64_t instant) {
        int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
        FileTimeToDateTimeParts(instant, year, month, day, hour, minute, second, bias, daylight);
        return Format("%d/%02d/%02d  %02d:%02d:%02d", year, month, day, hour, minute, second);
    };
    start = local(first);
    end = local(last);
}

void CActSummaryPages::WriteSummaryPage(std::u16string& page) const {
    const CSportTrack* a = m_activity;
    std::u16string start, end, zone;
    StartEndTexts(start, end, zone);
    const auto text = [&](std::u16string (CSportTrack::*get)() const, const char16_t* none) {
        return a ? Html((a->*get)()) : std::u16string(none);
    };
    const int32_t unit = GetUnitFormatter().m_nDistanceUnit;
    const std::u16string paceUnit = unit == 1 ? u"  /mi" : unit == 2 ? u"  /knot" : u"  /1km";

    const char* const kLayout =
        "<TABLE style=\"MARGIN-BOTTOM: 30px\" cellSpacing=0 cellPadding=0 width=\"100%\" "
        "border=0>\n\t<TBODY>\n\t<TR vAlign=top>\n\t<TD>\n";
    Ascii(page, kLayout);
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
    const std::pair<uint32_t, std::u16string> info[] = {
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
    for (const auto& [label, value] : info) {
        Row(page, {{"data_var1", Html(Label(label))}, {"data colSpan=2", value}});
    }
    Ascii(page, "</TBODY></TABLE><BR />\n</TD></TR></TBODY></TABLE>\n");

    const Measure distance = Distance(a, a ? a->GetTotalDistance() : 0);
    const Measure moving = Speed(a, a ? a->GetAverageMovingSpeed() : 0);
    const Measure max = Speed(a, a ? a->GetMaxSpeed() : 0);
    const Measure ascent = Altitude(a, a ? a->GetTotalAscent() : 0);
    const Measure descent = Altitude(a, a ? a->GetTotalDescent() : 0);
    const std::u16string elevation =
        a ? u"+" + ascent.value + ascent.unit + u" / -" + descent.value + descent.unit : u"-- / --";
    Ascii(page, kLayout);
    OpenDataTable(page, false);
    Ascii(page, "\t<TR class=data_row>\n\t<TD class=data_header noWrap colSpan=3>");
    page += Html(Label(kStrSummaryData));
    Ascii(page, "</TD></TR>\n");
    Row(page, {{"data_var1", Html(Label(kStrTotalTimeLabel))},
               {"data", a ? Duration(a->GetTotalTime()) : kNoDuration},
               {"data", (a ? ShortPace(a->GetAveragePace()) : kNoPace) + paceUnit}});
    Row(page, {{"data_var1", Html(Label(kStrMovingTime))},
               {"data", a ? Duration(a->GetTotalMovingTime()) : kNoDuration},
               {"data", (a ? ShortPace(a->GetAverageMovingPace()) : kNoPace) + paceUnit}});
    Row(page, {{"data_var1", Html(Label(kStrTripDistRow))}, {"data colSpan=2", distance.Text()}});
    Row(page, {{"data_var1", Html(Label(kStrSpeedRow))},
               {"data", moving.Text() + u' ' + Html(Label(kStrMovingSpeed))},
               {"data", max.Text() + u' ' + Html(Label(kStrMaxSpeedSuffix))}});
    Row(page, {{"data_var1", Html(Label(kStrElevationChangeRow))}, {"data colSpan=2", elevation}});
    Row(page, {{"data_var1", Html(Label(kStrCalorie))},
               {"data colSpan=2", Number(a, "%.1f", a ? a->GetCalories() : 0) + u" kcal"}});
    Ascii(page, "</TBODY></TABLE>\n</TD></TR></TBODY></TABLE>\n");
}

void CActSummaryPages::WriteTimePage(std::u16string& page) const {
    const CSportTrack* a = m_activity;
    const int64_t total = a ? a->GetTotalTime() : 0;
    const auto time = [&](int64_t (CSportTrack::*get)() const) {
        return a ? Duration((a->*get)()) : std::u16string(kNoDuration);
    };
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
    Row(page, {{"data_var1", Html(Label(kStrStatTotalTime))},
               {"data1", time(&CSportTrack::GetTotalTime)},
               {"data1", a ? u"100.0" : kNoNumber}});
    Row(page, {{"data_var1", Html(Label(kStrStatMovingTime))},
               {"data1", time(&CSportTrack::GetTotalMovingTime)},
               {"data1", share(&CSportTrack::GetTotalMovingTime)}});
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
    Ascii(page, "</TBODY></TABLE>\n");
    std::u16string start, end, zone;
    StartEndTexts(start, end, zone);
    ListTable(page);
    ListRow(page, kStrStartTimeLabel, start);
    ListRow(page, kStrFinishTimeLabel, end);
    ListRow(page, kStrTimeZoneLabel, Html(zone));
    Ascii(page, "</TBODY></TABLE>\n");
}

void CActSummaryPages::WriteDistancePage(std::u16string& page) const {
    const CSportTrack* a = m_activity;
    const double trip = a ? a->GetTotalDistance() : 0;
    const auto share = [&](double part) { return a ? Share(part, trip) : kNoNumber; };
    const double ascent = a ? a->GetAscentDist() : 0;
    const double descent = a ? a->GetDescentDist() : 0;
    const double flat = a ? a->GetFlatDist() : 0;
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

void CActSummaryPages::WriteSpeedPage(std::u16string& page) const {
    const CSportTrack* a = m_activity;
    const auto speed = [&](double (CSportTrack::*get)() const) {
        return Speed(a, a ? (a->*get)() : 0).Text();
    };
    const auto pace = [&](int64_t (CSportTrack::*get)() const) {
        return Pace(a, a ? (a->*get)() : 0);
    };
    OpenDataTable(page, false);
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

void CActSummaryPages::WriteElevationPage(std::u16string& page) const {
    const CSportTrack* a = m_activity;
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

void CActSummaryPages::WriteHeartRatePage(std::u16string& page) const {
    CSportTrack* a = m_activity;
    int64_t times[6] = {};
    double distances[6] = {};
    if (a) a->GetHeartRateZones(times, distances);
    Ascii(page, "\t<TABLE cellSpacing=3 cellPadding=0 border=0>\n<TR vAlign=top>\n<TD>");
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
    std::u16string button;
    if (a) {
        const std::u16string label = Label(kStrEditBirth);
        Ascii(button, "<a class='squarebutton' href='javascript:OnClick=editBirth()' title='");
        button += Attr(label + u"...");
        Ascii(button, "'><span>");
        button += Html(label);
        Ascii(button, "</span></a>");
    }
    Row(page, {{"data", button}}, "\t<TR>\n");
    Ascii(page, "</TBODY></TABLE></TD>\n<TD>");
    OpenDataTable(page, false);
    Ascii(page, "\t<TR class=data_row>\n\t<TD class=data_header noWrap>");
    page += Html(Label(kStrHeartRateZone) + u" (%)");
    Ascii(page, "</TD>\n\t<TD class=data_header align=middle>");
    page += Html(Label(kStrTime));
    Ascii(page, "</TD>\n\t<TD class=data_header align=middle>");
    page += Html(Label(kStrDistance));
    Ascii(page, "</TD></TR>\n");
    static const char16_t* const kZones[6] = {u"0 - 50",  u"50 - 60", u"60 - 70",
                                              u"70 - 80", u"80 - 90", u"90 - 100"};
    for (int zone = 0; zone < 6; ++zone) {
        std::u16string distance = kNoNumber;
        if (a) {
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
    Ascii(page, "</TBODY></TABLE></TD></TR>\n</TABLE>\n");
}

void CActSummaryPages::WriteCadencePage(std::u16string& page) const {
    CSportTrack* a = m_activity;
    int64_t t[6] = {};
    if (a) a->GetCadenceRanges(t);
    const char* const kValue = "data1 align=middle";
    Ascii(page, "\t<TABLE cellSpacing=3 cellPadding=0 border=0>\n<TR vAlign=top>\n<TD>");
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
    Ascii(page, "</TBODY></TABLE></TD>\n<TD>");
    OpenDataTable(page, false);
    HeaderRow(page, {kStrCadenceRange, kStrTime});
    static const char16_t* const kRanges[6] = {u"&lt; 60 rpm",      u"60 rpm ~ 70 rpm",
                                               u"70 rpm ~ 80 rpm",  u"80 rpm ~ 90 rpm",
                                               u"90 rpm ~ 100 rpm", u"&gt; 100 rpm"};
    for (int range = 0; range < 6; ++range) {
        Row(page, {{"data_var1", kRanges[range]}, {kValue, a ? Duration(t[range]) : kNoDuration}},
            "\t<TR>");
    }
    Ascii(page, "</TBODY></TABLE></TD></TR>\n</TABLE>\n");
}
