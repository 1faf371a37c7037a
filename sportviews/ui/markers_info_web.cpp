/*
 * Shows the figures of two graph markers as tables in a web page. Reset publishes a page built by
 * PageText with placeholders in its figure cells; after that, events only send a JSON object of
 * cell ids and texts to the page's script. The ids tie the two together: a cell changes only if
 * the page and ValuesJson use the same id. The last range and its validity are kept, so a language
 * change can send the figures again without a new marker event.
 */
#include "sportviews/ui/markers_info_web.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QWebEnginePage>

#include "app/options_store.h"
#include "app/resource_ids.h"
#include "app/ui/control_id.h"
#include "app/ui/localized_text.h"
#include "platform/utf16.h"
#include "sportviews/ui/track_play_prop_web.h"
#include "store/values/c_locale_number.h"
#include "store/values/track_profile.h"
#include "store/values/unit_formatter.h"
#include "webmap/marker_range_text.h"

namespace {

constexpr const char16_t* kPageKind = u"MarkersInfoTempFile";

// These are the same ids as the keys ValuesJson sends, figures and labels together; a cell added
// to one belongs in the other and in PageText.
constexpr const char16_t* kScriptIds[] = {
    u"MarkerInfo",
    u"Marker1",
    u"Marker2",
    u"Time",
    u"TimeData1",
    u"TimeData2",
    u"TimeDataDiff",
    u"Distance",
    u"DistanceData1",
    u"DistanceData2",
    u"DistanceDataDiff",
    u"Speed",
    u"SpeedData1",
    u"SpeedData2",
    u"Elevation",
    u"ElevationData1",
    u"ElevationData2",
    u"ElevationDataDiff",
    u"AverageSpeed",
    u"AverageSpeedData",
    u"VerticalSpeed",
    u"VerticalSpeedData",
    u"Grade",
    u"GradeData",
};

// The labels every update sends again, by id.
const struct {
    const char* id;
    uint32_t text;
} kLabels[] = {
    {"MarkerInfo", kStrMarkerInfo},
    {"Marker1", kStrMarker1},
    {"Marker2", kStrMarker2},
    {"Time", kStrTimeOfDay},
    {"Distance", kStrDistance},
    {"Speed", kStrInfoSpeed},
    {"Elevation", kStrInfoElevation},
    {"AverageSpeed", kStrInfoAverageSpeed},
    {"VerticalSpeed", kStrVerticalSpeed},
    {"Grade", kStrInfoGrade},
};

constexpr char16_t kNoTime[] = u"--:--:--";
// Ends in a space like a figure whose unit is empty, since figures are sent as value, space, unit.
constexpr char16_t kNoFigure[] = u"-- ";
constexpr char16_t kPercent[] = u" %";

std::u16string Text(uint32_t id) {
    return LocalizedText(id).toStdU16String();
}

std::u16string Cell(const char16_t* id, const std::u16string& text) {
    return u"\t<TD class=data id=" + std::u16string(id) + u">" + text + u"</TD>\n";
}

// Opens a table row with its label. Cell adds the figures and EndRow closes the row, so a row is
// always built in that order.
std::u16string LabelCell(const char16_t* id, uint32_t label) {
    return u"\t<TR><TD class=data_var1 id=" + std::u16string(id) + u">" + Text(label) + u"</TD>\n";
}

// The row's end: the last cell closes it.
std::u16string EndRow(std::u16string row) {
    // Swaps the final newline that Cell leaves for the closing tag: "</TD>\n" becomes
    // "</TD></TR>\n". The text must not be empty, as its last character is replaced unseen.
    row.replace(row.size() - 1, 1, u"</TR>\n");
    return row;
}

// Leaves the header row open, so the caller's next cells are the column headings.
std::u16string BlockStart() {
    return u"<TABLE style=\"MARGIN-BOTTOM: 30px\" cellSpacing=0 cellPadding=0 width=\"100%\" "
           u"border=0>\n\t<TBODY>\n\t<TR vAlign=top>\n\t<TD>\n"
           u"\t<TABLE class=data_table cellSpacing=0 cellPadding=0 border=1>\n\t<TBODY>\n"
           u"\t<TR class=data_row>\n";
}

// Builds two blocks: the first has a column for each marker, the second a single column for what
// lies between them. The labels are in the language of the moment of writing.
std::u16string PageText() {
    std::u16string page = InfoTablePageHead(kScriptIds, std::size(kScriptIds));
    page += BlockStart();
    page += u"\t<TD class=data_header noWrap id=MarkerInfo>" + Text(kStrMarkerInfo) + u"</TD>\n";
    page += u"\t<TD class=data_header noWrap id=Marker1>" + Text(kStrMarker1) + u"</TD>\n";
    page += u"\t<TD class=data_header noWrap id=Marker2>" + Text(kStrMarker2) + u"</TD></TR>\n";
    page += LabelCell(u"Time", kStrTimeOfDay) + Cell(u"TimeData1", kNoTime) +
            EndRow(Cell(u"TimeData2", kNoTime));
    page += LabelCell(u"Distance", kStrDistance) + Cell(u"DistanceData1", kNoFigure) +
            EndRow(Cell(u"DistanceData2", kNoFigure));
    page += LabelCell(u"Speed", kStrInfoSpeed) + Cell(u"SpeedData1", kNoFigure) +
            EndRow(Cell(u"SpeedData2", kNoFigure));
    page += LabelCell(u"Elevation", kStrInfoElevation) + Cell(u"ElevationData1", kNoFigure) +
            EndRow(Cell(u"ElevationData2", kNoFigure));
    page += u"\t</TBODY></TABLE>\n<BR />\n";
    page += BlockStart();
    // The heading spans two columns because the rows below hold a label and one figure.
    page += u"\t<TD class=data_header noWrap id=Marker1Marker2 colspan=2>" +
            Text(kStrMarker1ToMarker2) + u"</TD>\n";
    page += LabelCell(u"Grade", kStrInfoGrade) +
            EndRow(Cell(u"GradeData", u"--" + std::u16string(kPercent)));
    page += LabelCell(u"AverageSpeed", kStrInfoAverageSpeed) +
            EndRow(Cell(u"AverageSpeedData", kNoFigure));
    page += LabelCell(u"VerticalSpeed", kStrVerticalSpeed) +
            EndRow(Cell(u"VerticalSpeedData", kNoFigure));
    page += LabelCell(u"Distance", kStrDistance) + EndRow(Cell(u"DistanceDataDiff", kNoFigure));
    page += LabelCell(u"Time", kStrTimeHeading) + EndRow(Cell(u"TimeDataDiff", kNoTime));
    page += LabelCell(u"ElevationGain", kStrInfoElevationChange) +
            EndRow(Cell(u"ElevationDataDiff", kNoFigure));
    page += u"\t</TBODY></TABLE>\n</body>\n</html>\n";
    return page;
}

}  // namespace

CMarkersInfoWeb::CMarkersInfoWeb(QWidget* parent) : CWebBrowser2(parent) {
    setObjectName(IdName(kCtlInfoWebPage));
    // Column widths are known only once the page is laid out, so a freshly loaded page is measured
    // here.
    connect(this, &CWebBrowser2::navigateComplete, this, &CMarkersInfoWeb::MeasureWidth);
}

// Takes the rightmost table edge, adds the left margin once more and the scroll bar's width:
// tables from 10 to 290 in a window of 400 with 385 usable need 290 + 10 + 15 = 315. Adding
// scrollX makes the result independent of how far the page is scrolled.
void CMarkersInfoWeb::MeasureWidth() {
    // The data tables keep their texts on one line; the page's margins are as wide on the right
    // as on the left of the first table.
    static const QString kMeasure = QStringLiteral(
        "(function () {"
        "  var tables = document.getElementsByClassName('data_table');"
        "  if (!tables.length) return 0;"
        "  var left = tables[0].getBoundingClientRect().left + window.scrollX, right = 0;"
        "  for (var i = 0; i < tables.length; ++i)"
        "    right = Math.max(right, tables[i].getBoundingClientRect().right + window.scrollX);"
        "  return Math.ceil(right + left + window.innerWidth -"
        "                   document.documentElement.clientWidth);"
        "})()");
    QWebEnginePage* page = GetDocument();
    if (!page) return;
    // The answer comes later, so the callback holds its own share of the flag and reads it before
    // touching this object. A width of 0, from a page without tables, or an answer that is no
    // number emits nothing.
    page->runJavaScript(kMeasure, [alive = m_alive, self = this](const QVariant& width) {
        if (*alive && width.toInt() > 0) emit self->widthNeeded(width.toInt());
    });
}

// The flag must fall here, before the base class is destroyed, so that an answer arriving during
// its destruction finds it false.
CMarkersInfoWeb::~CMarkersInfoWeb() {
    *m_alive = false;
}

// The old range stays in m_range but no longer counts: until a marker event brings a valid one, a
// language change sends placeholders.
void CMarkersInfoWeb::Reset() {
    m_valid = false;
    const std::u16string path = m_publisher.Publish(*this, kPageKind, PageText());
    if (!path.empty()) m_pagePath = path;
}

// Static and without access to the page, so the result depends only on its arguments, the options
// and the language.
QString CMarkersInfoWeb::ValuesJson(const MarkerRangeInfo_S& range, bool valid) {
    QJsonObject values;
    const auto put = [&values](const char* id, const std::u16string& text) {
        values[QLatin1String(id)] = QString::fromStdU16String(text);
    };
    // Every figure first gets its placeholder and valid ones overwrite it by key. Whatever is
    // skipped below therefore still clears the cell's former text on the page.
    for (const char* id : {"TimeData1", "TimeData2", "TimeDataDiff"}) put(id, kNoTime);
    for (const char* id : {"DistanceData1", "DistanceData2", "DistanceDataDiff", "SpeedData1",
                           "SpeedData2", "AverageSpeedData", "ElevationData1", "ElevationData2",
                           "ElevationDataDiff", "VerticalSpeedData"})
        put(id, kNoFigure);
    put("GradeData", u"--" + std::u16string(kPercent));
    if (valid) {
        CUnitFormatter& units = GetUnitFormatter();
        // The formatter is shared, so the distance unit is set from the options before each use
        // rather than relied upon.
        units.m_nDistanceUnit = Opt_GetDistanceUnit();
        std::u16string value, unit;
        // Reads the value and unit the last Format call left in the shared strings, so each call
        // must be followed by its own figure line before the next one.
        const auto figure = [&](const char* id) { put(id, value + u" " + unit); };
        put("TimeData1", MarkerTimeOfDay(range.time1Low, range.time1High));
        put("TimeData2", MarkerTimeOfDay(range.time2Low, range.time2High));
        std::u16string elapsed;
        FormatDuration(range.elapsed, &elapsed);
        put("TimeDataDiff", elapsed);
        units.FormatDistance(range.distance1, value, unit, false);
        figure("DistanceData1");
        units.FormatDistance(range.distance2, value, unit, false);
        figure("DistanceData2");
        units.FormatDistance(range.distanceDiff, value, unit, false);
        figure("DistanceDataDiff");
        units.FormatSpeed(range.speed1, value, unit, 2);
        figure("SpeedData1");
        units.FormatSpeed(range.speed2, value, unit, 2);
        figure("SpeedData2");
        units.FormatSpeed(range.averageSpeed, value, unit, 2);
        figure("AverageSpeedData");
        // Climb rate and grade depend on height too, so without altitudes all five keep their
        // placeholders while times, distances and speeds are shown.
        if (range.hasAltitude) {
            units.FormatAltitude(range.altitude1, value, unit);
            figure("ElevationData1");
            units.FormatAltitude(range.altitude2, value, unit);
            figure("ElevationData2");
            units.FormatAltitude(range.altitudeDiff, value, unit);
            figure("ElevationDataDiff");
            units.FormatClimbRate(range.verticalSpeed, value, unit);
            figure("VerticalSpeedData");
            put("GradeData", platform::FromUtf8(FormatFixedC(range.grade, 1)) + kPercent);
        }
    }
    // Labels go along even when the range is invalid, which is how a language change reaches a
    // page that shows only placeholders.
    for (const auto& label : kLabels) values[QLatin1String(label.id)] = LocalizedText(label.text);
    return QString::fromUtf8(QJsonDocument(values).toJson(QJsonDocument::Compact));
}

void CMarkersInfoWeb::UpdateValues() {
    // The new texts must be sent before the measuring script, or the width would be that of the
    // old ones.
    CallScript(QStringLiteral("UpdateTableValue"), {ValuesJson(m_range, m_valid)});
    // Figures may widen a column; a page still loading is measured once it has loaded.
    MeasureWidth();
}

void CMarkersInfoWeb::OnMarkersChanged(const SportEvtMarkersChanged& markers) {
    // An event without a chart, or a chart that reports no range, makes the figures invalid; the
    // update is sent all the same, so the earlier figures give way to placeholders.
    m_valid = markers.chart && markers.chart->GetMarkerRangeInfo(m_range);
    UpdateValues();
}
