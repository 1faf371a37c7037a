/*
 * Writes the active project's points of interest as comma-separated text. WritePoiReport derives
 * the coordinate columns from the choice, checks for a project and POIs before it opens the
 * output, then fills one ReportLine again and again, first for the header and then for each POI.
 * Cells are quoted by PoiReportCell, and the user's texts go through PoiReportPlainText before
 * that. The header and the rows must add their cells in the same order under the same conditions,
 * or values land under the wrong heading.
 */
#include "panels/poi_report.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "app/coordinate_text.h"
#include "app/localized_strings.h"
#include "app/options_store.h"
#include "app/project_objects.h"
#include "panels/gpx_poi_fields.h"
#include "store/exchange/export_file.h"
#include "store/objects/field_value.h"
#include "store/objects/poi.h"
#include "store/values/geo_pos.h"
#include "store/values/unit_formatter.h"

namespace {

constexpr uint32_t kStrIndex = 602, kStrPoiName = 603, kStrPoiType = 23368, kStrLatitude = 512,
                   kStrLongitude = 513, kStrElevation = 435;
// Elevation, then the field columns: create, modified, sampling time, sampling number,
// deviation, satellites, comment.
constexpr uint32_t kTailHeaderIds[] = {kStrElevation, 604, 616, 617, 618, 619, 620, 614};
// Pairs by position with the header ids after the elevation: 604 heads kPoiCreateTime and 614
// heads kPoiComment. A new column needs an entry at the same place in both arrays.
constexpr const char16_t* kFieldColumns[] = {kPoiCreateTime,  kPoiModifiedTime, kPoiSamplingTime,
                                             kPoiSamplingNum, kPoiEpe,          kPoiSatCount,
                                             kPoiComment};

std::u16string Localized(uint32_t id) {
    std::u16string text;
    LoadLocalizedString(id, text);
    return text;
}

template <class Number>
std::u16string Printed(const char* format, Number value) {
    // snprintf cuts the text at 63 characters and ends it with a zero, so even "%f" of a huge
    // value stays within the buffer. The format has to match the type of Number.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return std::u16string(buffer, buffer + std::char_traits<char>::length(buffer));
}

// Collects the cells of one line and hands them to the file as a single text. Put empties the
// buffer, so the same object serves the next line.
class ReportLine {
  public:
    void Cell(const std::u16string& text) {
        m_text += PoiReportCell(text);
        m_text += u',';
    }
    // A text of the user's: one that a spreadsheet would take for a formula stays text.
    void UserCell(const std::u16string& text) { Cell(PoiReportPlainText(text)); }
    // Ends the line into the file.
    void Put(wivExportFile_C& file) {
        m_text += u"\r\n";
        file.Put(m_text);
        m_text.clear();
    }

  private:
    std::u16string m_text;
};

}  // namespace

std::u16string PoiReportPlainText(const std::u16string& text) {
    if (text.empty() || std::u16string_view(u"=+-@").find(text[0]) == std::u16string::npos)
        return text;
    // A signed number is a number, not a formula: "-12.5" stays as it is.
    size_t at = 1;
    // For "-12.5" the scan reaches the end with a digit seen, so the text stays as it is. "-1+2"
    // stops at the second sign and becomes "'-1+2"; "-." has no digit and gets the "'" as well.
    bool digits = false, point = false;
    for (; at < text.size(); ++at) {
        if (text[at] >= u'0' && text[at] <= u'9') {
            digits = true;
        } else if (text[at] == u'.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    const bool number = (text[0] == u'-' || text[0] == u'+') && digits && at == text.size();
    return number ? text : u"'" + text;
}

std::u16string PoiReportCell(const std::u16string& text) {
    if (text.find_first_of(u",\"\r\n") == std::u16string::npos) return text;
    // The text a"b comes out as "a""b".
    std::u16string quoted = u"\"";
    for (char16_t c : text) {
        if (c == u'"') quoted += u'"';
        quoted += c;
    }
    return quoted + u"\"";
}

PoiReportResult WritePoiReport(const char16_t* path, int choice) {
    // A choice outside the enum sets neither flag, and the report then has no coordinate columns.
    const bool wgs84 = choice == kPoiReportWgs84 || choice == kPoiReportBoth;
    const bool user = choice == kPoiReportUserDatum || choice == kPoiReportBoth;
    int32_t format = 0;
    std::u16string datum;
    Opt_GetCoorFormat(format, datum);

    wivProjectDB* db = ActiveProjectDB();
    if (!db) return PoiReportResult::kNoProject;
    wivObjList pois;
    if (ListProjectPOIs(db, pois) == 0) return PoiReportResult::kNoPOIs;
    // The list holds POIs of every type, but the fields below are all read under this one type.
    wivType_C* type = FindGpxType(kTypeGpxPOI);

    wivExportFile_C file(path, wivFileText::kUtf8WithMark);
    ReportLine line;
    line.Cell(Localized(kStrIndex));
    line.Cell(Localized(kStrPoiName));
    line.Cell(Localized(kStrPoiType));
    if (wgs84) {
        line.Cell(Localized(kStrLatitude) + u"(WGS1984)");
        line.Cell(Localized(kStrLongitude) + u"(WGS1984)");
    }
    if (user) {
        line.Cell(Localized(kStrLatitude) + u"(" + datum + u")");
        line.Cell(Localized(kStrLongitude) + u"(" + datum + u")");
    }
    for (uint32_t id : kTailHeaderIds) line.Cell(Localized(id));
    line.Put(file);

    const CoordinateTextFormatter coordinates(datum);
    // A local formatter, so the distance unit set here applies to this report only.
    CUnitFormatter formatter = GetUnitFormatter();
    formatter.m_nDistanceUnit = Opt_GetDistanceUnit();
    int index = 0;
    // Ends at the first failed write instead of formatting the remaining POIs.
    for (auto* pos = pois.GetHeadPosition(); pos && file.IsGood();) {
        auto* poi = static_cast<wivPOI_C*>(pois.GetNext(pos));
        const wivGeoPos at = wivPOI_GetGeoPos(poi);
        const char16_t* name = wivObj_GetName(poi);
        line.Cell(Printed("%d", ++index));
        // The name may be null, which must not reach the std::u16string constructor.
        line.UserCell(name ? name : u"");
        line.UserCell(POICategoryName(wivPOI_GetFieldText(type, poi, kPoiTypeIndex)));
        if (wgs84) {
            line.Cell(Printed("%f", at.lat));
            line.Cell(Printed("%f", at.lon));
        }
        if (user) {
            // Empty when the position has no form in the user's datum.
            std::u16string latText, lonText;
            coordinates.Format(at.lat, at.lon, latText, lonText);
            line.Cell(latText);
            line.Cell(lonText);
        }
        // A waypoint without a height has an empty cell, not one 5 km below the sea.
        const double altitude = wivPOI_GetAltitude(poi);
        std::u16string value, unit;
        if (altitude != kGeoNoValue && std::isfinite(altitude))
            formatter.FormatAltitude(altitude, value, unit);
        // Without a height the value stays empty and the unit is left out too, otherwise the cell
        // would hold a lone space.
        line.Cell(value.empty() ? value : value + u" " + unit);
        for (const char16_t* field : kFieldColumns)
            line.UserCell(wivPOI_GetFieldText(type, poi, field));
        line.Put(file);
    }
    return file.Commit() ? PoiReportResult::kWritten : PoiReportResult::kWriteFailed;
}
