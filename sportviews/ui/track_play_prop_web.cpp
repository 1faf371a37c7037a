/*
 * Builds an HTML table for one activity sample and then keeps its cells current by script. Reset
 * publishes the page with an id on every cell and a placeholder in each value cell. UpdateValues
 * then has ValuesJson turn a sample into a JSON object keyed by those ids and passes it to the
 * page's function. The table kRows drives both paths, so a row added there appears in the page and
 * in the JSON alike. Both write the pace label with the distance unit held by the unit formatter.
 */
#include "sportviews/ui/track_play_prop_web.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

#include "app/options_store.h"
#include "app/resource_ids.h"
#include "app/sport_log_link.h"
#include "app/ui/control_id.h"
#include "app/ui/localized_text.h"
#include "sport/calendar/sport_calendar.h"
#include "sport/log/sport_track.h"
#include "store/objects/waypoint.h"
#include "store/values/coord_value.h"
#include "store/values/unit_formatter.h"

namespace {

constexpr const char16_t* kPageKind = u"TrackPlayPropTempFile";

// The ids the page's script looks for: the heading's Info, then the label id and value id of each
// row. A row whose ids are absent here would still be drawn, but the script would pass over its
// JSON members and the cell would keep its first text.
constexpr const char16_t* kScriptIds[] = {
    u"Info",           u"Speed",        u"SpeedData",
    u"Pace",           u"PaceData",     u"Elevation",
    u"ElevationData",  u"BarElevation", u"BarElevationData",
    u"Distance",       u"DistanceData", u"Time",
    u"TimePeriodData", u"TimeOfDay",    u"TimeOfDayData",
    u"Latitude",       u"LatitudeData", u"Longitude",
    u"LongitudeData",
};

// A row of the table: label id and string, value id, whether the value spans two columns, and
// its placeholder.
struct Row {
    const char16_t* labelId;
    uint32_t label;
    const char16_t* valueId;
    bool wide;
    // Must not be empty: the script skips an empty member, so an empty placeholder could not clear
    // a value shown before.
    const char16_t* placeholder;
};
constexpr Row kRows[] = {
    {u"Speed", kStrInfoSpeed, u"SpeedData", false, u"-- "},
    {u"Pace", kStrPace, u"PaceData", true, u"--:--"},
    {u"Elevation", kStrGpsAltitude, u"ElevationData", true, u"-- "},
    {u"BarElevation", kStrBarAltitude, u"BarElevationData", true, u"-- "},
    {u"Distance", kStrInfoDistance, u"DistanceData", true, u"-- "},
    {u"Time", kStrTimeHeading, u"TimePeriodData", false, u"--:--:--"},
    {u"TimeOfDay", kStrTimeOfDay, u"TimeOfDayData", false, u"--:--:--"},
    {u"Latitude", kStrPointLatitude, u"LatitudeData", true, u"--"},
    {u"Longitude", kStrPointLongitude, u"LongitudeData", true, u"--"},
};

std::u16string Text(uint32_t id) {
    return LocalizedText(id).toStdU16String();
}

// The pace label's unit: per kilometre in metric, per mile or knot's nautical mile otherwise.
std::u16string PaceSuffix(int unit) {
    return unit == CUnitFormatter::kKilometres      ? u"  /km"
           : unit == CUnitFormatter::kNauticalMiles ? u"  /knot"
                                                    : u"  /mi";
}

// Widens each byte to one UTF-16 unit, which is right for ASCII alone; a multi-byte UTF-8
// character would come out as several wrong units. The degree sign is therefore joined on as a
// UTF-16 literal.
std::u16string Ascii(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

// Joins the parts with colons, the first going without one because the output is still empty: {1,
// 2, 3} gives 01:02:03. Two digits is a minimum width, so 125 stays 125. The buffer holds the
// longest int32_t with its colon and terminator.
std::u16string TwoDigits(std::initializer_list<int32_t> parts) {
    std::string out;
    char buffer[16];
    for (int32_t part : parts) {
        std::snprintf(buffer, sizeof buffer, out.empty() ? "%02d" : ":%02d", part);
        out += buffer;
    }
    return Ascii(out);
}

std::u16string Coordinate(double degrees, int kind) {
    CCoordValue value(degrees, kind, std::string());
    // Option 0 formats in two pieces so that the degree sign can stand between the degrees and the
    // rest; every other option formats one piece and puts the sign after it.
    if (Opt_GetLatLongUnit() == 0)
        return Ascii(value.Format("%D")) + u"\u00b0" + Ascii(value.Format("%M'%S\"%H"));
    return Ascii(value.Format("%c")) + u"\u00b0";
}

}  // namespace

// Writes one test-and-assign block into the script for each id. The test is for a truthy member,
// so one that is missing or empty leaves its cell alone. Ids are spliced in unescaped, both after
// a dot and inside quotes, so they must be plain script identifiers. The page must also have an
// element for each id that is sent a value, or the script stops there and the later cells are not
// updated.
std::u16string InfoTablePageHead(const char16_t* const* ids, size_t count) {
    std::u16string head =
        u"<html>\n<head>\n<style type='text/css'>\t\n"
        u"html, body { margin: 5px; padding: 5px; width: 100%; height: 100%; "
        u"background-color: rgb(232,244,255); font-family: arial, courier, serif; }\n"
        u".data_table { border-collapse:collapse; background-color:rgb(222,239,255); "
        u"width:200px; }\n"
        u".data_row { background-color:rgb(90,90,255); }\n"
        u".data_header { font-size:16px; color:rgb(255,255,255); padding-top:2px; "
        u"padding-bottom:2px; padding-left:4px; padding-right:4px; vertical-align:bottom; }\n"
        u".data_var { font-size:12px; padding-top:2px; padding-bottom:2px; padding-left:2px; "
        u"padding-right:4px; white-space:nowrap; }\n"
        u".data_var1 { font-size:12px; padding-top:4px; padding-bottom:4px; padding-left:2px; "
        u"padding-right:2px; font-weight:bold; white-space:nowrap; }\n"
        u".data_var2 { font-size:12px; padding-top:4px; padding-bottom:4px; padding-left:15px; "
        u"padding-right:2px; white-space:nowrap }\n"
        u".data { font-size:12px; padding-top:2px; padding-bottom:2px; padding-left:6px; "
        u"padding-right:4px; white-space:nowrap; }\n"
        u"</style>\t\t\t\t\t\n"
        u"<script type=\"text/javascript\"> \n"
        u"\tfunction UpdateTableValue(tableValueJSON) { \n"
        u"\t\tvar tableValue = JSON.parse(tableValueJSON); \n";
    for (size_t i = 0; i < count; ++i) {
        const std::u16string id = ids[i];
        head += u"\t\tif (tableValue." + id + u") { \n\t\t\tdocument.getElementById('" + id +
                u"').innerHTML=tableValue." + id + u"; \n\t\t} \n";
    }
    head += u"\t} \n</script>\n</head>\n<body>\n";
    return head;
}

CTrackPlayPropWeb::CTrackPlayPropWeb(QWidget* parent) : CWebBrowser2(parent) {
    setObjectName(IdName(kCtlInfoWebPage));
}

void CTrackPlayPropWeb::Reset() {
    const int unit = GetUnitFormatter().m_nDistanceUnit;
    std::u16string page = InfoTablePageHead(kScriptIds, std::size(kScriptIds));
    page +=
        u"<TABLE class=data_table cellSpacing=0 cellPadding=0 border=1>\n\t<TBODY>\n"
        u"\t<TR class=data_row>\n\t<TD class=data_header noWrap colSpan=2 id=Info>" +
        Text(kStrInfo) + u"</TD></TR>\n";
    for (const Row& row : kRows) {
        std::u16string label = Text(row.label);
        // Pace is the one row with its unit in the label, since its value is bare minutes and
        // seconds; speed, altitudes and distance carry the unit in the value.
        if (row.label == kStrPace) label += PaceSuffix(unit);
        page += u"\t<TR><TD class=data_var1 id=" + std::u16string(row.labelId) + u">" + label +
                u"</TD>\n\t<TD class=data " + (row.wide ? u"colSpan=2 " : u"") + u"id=" +
                row.valueId + u">" + row.placeholder + u"</TD></TR>\n";
    }
    page += u"\t</TBODY></TABLE>\n</body>\n</html>\n";
    const std::u16string path = m_publisher.Publish(*this, kPageKind, page);
    // An empty path means nothing was published, so the path of the earlier page is kept.
    if (!path.empty()) m_pagePath = path;
}

// Works in layers: placeholders for every value, then the sample's figures over them, then the
// labels. A null sample skips the middle layer and so resets every value cell.
QString CTrackPlayPropWeb::ValuesJson(const CSportSample* sample) {
    QJsonObject values;
    for (const Row& row : kRows)
        values[QString::fromStdU16String(row.valueId)] = QString::fromStdU16String(row.placeholder);
    if (sample) {
        const int unit = Opt_GetDistanceUnit();
        CUnitFormatter& units = GetUnitFormatter();
        // The unit stays set in the formatter after this call, and the pace label below reads it
        // back from there.
        units.m_nDistanceUnit = unit;
        std::u16string value, suffix;
        const auto put = [&values](const char* id, const std::u16string& text) {
            values[QLatin1String(id)] = QString::fromStdU16String(text);
        };
        units.FormatSpeed(sample->speed, value, suffix, 2);
        put("SpeedData", value + u" " + suffix);
        int32_t h = 0, m = 0, s = 0;
        SplitDuration(units.ConvertPace(sample->pace), h, m, s);
        put("PaceData", TwoDigits({m, s}));
        units.FormatAltitude(sample->altitude, value, suffix);
        put("ElevationData", value + u" " + suffix);
        units.FormatAltitude(sample->baroAltitude, value, suffix);
        put("BarElevationData", value + u" " + suffix);
        units.FormatDistance(sample->distance, value, suffix, false);
        put("DistanceData", value + u" " + suffix);
        SplitDuration(sample->elapsed, h, m, s);
        put("TimePeriodData", TwoDigits({h, m, s}));
        // The time of day needs the time zone of the activity, found from the sample's point
        // through its line. If a link is missing, the empty result discards the figures already
        // gathered too, and the page goes on showing its previous values.
        SportLogLink_A* log = GetSportLogLink();
        wivLine_C* line = sample->point ? wivWayPoint_GetLine(sample->point) : nullptr;
        CSportTrack* activity = line && log ? log->GetSportTrackOfLine(line) : nullptr;
        if (!activity) return QString();
        int32_t bias = 0;
        bool daylight = false;
        std::u16string zone;
        activity->GetTimeZone(bias, daylight, zone);
        int32_t year = 0, month = 0, day = 0;
        // Reuses h, m and s, so the elapsed time has to be stored before this call overwrites
        // them.
        FileTimeToDateTimeParts(sample->time, year, month, day, h, m, s, bias, daylight);
        put("TimeOfDayData", TwoDigits({h, m, s}));
        put("LatitudeData", Coordinate(sample->latitude, CCoordValue::kLatitude));
        put("LongitudeData", Coordinate(sample->longitude, CCoordValue::kLongitude));
    }
    const int unit = GetUnitFormatter().m_nDistanceUnit;
    // Labels travel with every update, so a change of language or unit reaches the shown page
    // without a Reset.
    values[QStringLiteral("Info")] = LocalizedText(kStrInfo);
    for (const Row& row : kRows) {
        QString label = LocalizedText(row.label == kStrInfoDistance ? kStrDistance : row.label);
        if (row.label == kStrPace) label += QString::fromStdU16String(PaceSuffix(unit));
        values[QString::fromStdU16String(row.labelId)] = label;
    }
    return QString::fromUtf8(QJsonDocument(values).toJson(QJsonDocument::Compact));
}

void CTrackPlayPropWeb::UpdateValues(const CSportSample* sample) {
    const QString json = ValuesJson(sample);
    // The JSON goes over as a single string argument, because the page's function does the parsing
    // itself.
    if (!json.isEmpty()) CallScript(QStringLiteral("UpdateTableValue"), {json});
}
