#include "store/exchange/gpx_export.h"

#include <cmath>

#include "store/exchange/export_values.h"
#include "store/exchange/gpx_writer.h"
#include "store/exchange/track_point.h"
#include "store/objects/field_value.h"
#include "store/objects/line.h"
#include "store/objects/poi.h"
#include "store/projects/track_line.h"
#include "store/records/object_records.h"
#include "store/values/china_grid.h"

namespace {

wivGeoPos Position(double lon, double lat, double alt, bool removeChinaOffset) {
    wivGeoPos pos;
    wivGeoPos_Set(pos, lon, lat, alt);
    return removeChinaOffset ? ChinaGrid_RemoveOffset(pos) : pos;
}

// The height a point goes out with, the one it has whatever the other lines hold: in a line with
// barometric heights the barometric one, as every figure of the line counts it, else (and where
// the point has no barometric height) its GPS height; none (the missing marker) without either.
double ExportHeight(const wivTrackPoint& point, bool barometric) {
    const bool baro = barometric && point.baroAltitude != 0 && !std::isnan(point.baroAltitude);
    return baro ? point.baroAltitude : point.altitude;
}

// The caller's values of the line as elements that each declare their namespace; empty for none.
std::u16string ExtensionsOf(const wivExportExtras_A* extras, const wivLine_C* line) {
    if (!extras) return {};
    wivExportValues data;
    extras->LineValues(line, data);
    if (data.values.empty() || wivText_IsEmpty(data.prefix)) return {};
    wivTextLine_C xml;
    for (const auto& [name, text] : data.values) {
        xml.Char(u'<').Text(data.prefix).Char(u':').Text(name.c_str());
        xml.Ascii(" xmlns:").Text(data.prefix).Ascii("=\"").XmlAttr(data.uri).Ascii("\">");
        xml.XmlText(text.c_str());
        xml.Ascii("</").Text(data.prefix).Char(u':').Text(name.c_str()).Char(u'>');
    }
    return xml.Str();
}

std::vector<wivLine_C*> LinesInOrder(const wivObjList& list) {
    std::vector<wivLine_C*> lines;
    for (auto* node = list.GetHeadPosition(); node;) {
        wivObject_C* obj = list.GetNext(node);
        if (obj && wivObj_GetKind(obj) == kKindLine) lines.push_back(static_cast<wivLine_C*>(obj));
    }
    return lines;
}

}  // namespace

bool ExportTracksGpx(const char16_t* path, const wivObjList& lineList, const wivObjList& pois,
                     const GpxExportOptions& options) {
    const wivFieldDef_C* descriptionField = options.descriptionField;
    const bool removeChinaOffset = options.removeChinaOffset;
    wivGpxWriter_C writer(path, options.variant, options.headerTime);
    const std::vector<wivLine_C*> lines = LinesInOrder(lineList);

    for (auto* node = pois.GetHeadPosition(); node;) {
        wivObject_C* obj = pois.GetNext(node);
        if (!obj || wivObj_GetKind(obj) != kKindPOI) continue;
        auto* poi = static_cast<wivPOI_C*>(obj);
        uint32_t high = 0, low = 0;
        if (!wivPOI_GetStartTime(poi, &high, &low)) high = low = 0;
        const wivGeoPos pos =
            Position(poi->fRealLong, poi->fRealLati, poi->fAltitude, removeChinaOffset);
        wivGpxWaypoint wpt;
        wpt.name = poi->fName;
        wpt.latitude = pos.lat;
        wpt.longitude = pos.lon;
        wpt.altitude = poi->fAltitude;
        wpt.timeHigh = high;
        wpt.timeLow = low;
        wpt.description = wivObj_GetValueText(descriptionField, poi);
        writer.WriteWaypoint(wpt, wivObj_GetValueText(options.typeField, poi));
    }

    for (const wivLine_C* line : lines) {
        if (options.asRoutes) {
            writer.BeginRoute(line->fName, nullptr);
        } else {
            writer.BeginTrack(line->fName, nullptr);
            writer.BeginSegment();
        }
        std::u16string extensions = options.asRoutes ? u"" : ExtensionsOf(options.extras, line);
        const bool barometric = HasTrackBaroHeight(line);
        wivExport_WalkTrackPoints(line, options.simplified, [&](wivTrackPoint point) {
            // A point of interest without a name still says it is one: its point is named, if
            // with no text, so that it comes back as a point of interest.
            const char16_t* name =
                point.shown ? (point.shown->fName ? point.shown->fName : u"") : nullptr;
            const char16_t* description =
                point.shown ? wivObj_GetValueText(descriptionField, point.shown) : nullptr;
            point.altitude = ExportHeight(point, barometric);
            const wivGeoPos pos =
                Position(point.longitude, point.latitude, point.altitude, removeChinaOffset);
            point.longitude = pos.lon;
            point.latitude = pos.lat;
            if (options.asRoutes) {
                writer.WriteRoutePoint(point, name, description);
            } else {
                // The first point the writer takes carries the line's values.
                if (writer.WriteTrackPoint(point, name, description,
                                           extensions.empty() ? nullptr : extensions.c_str()))
                    extensions.clear();
            }
        });
        if (options.asRoutes) {
            writer.EndRoute();
        } else {
            writer.EndSegment();
            writer.EndTrack();
        }
    }
    return writer.Finish();
}
