/*
 * Creates routes and points of interest in the active project, either from POIs already there or
 * from the points of a GPX file. Both imports first read the file into a point buffer through
 * ReadGpx, and change the project only when that gave at least one point. Two constant tables
 * decide which extension elements end up in which fields. Routes are made by GpxRouteBuilder in a
 * fixed order: get the line, add the places, then Finish.
 */
#include "panels/gpx_routes.h"

#include <string>

#include "app/project_objects.h"
#include "logger/files/gpx/gpx_log_reader.h"
#include "logger/import/log_point_conversion.h"
#include "logger/points/log_point.h"
#include "panels/gpx_poi_fields.h"
#include "store/objects/field_value.h"
#include "store/objects/line.h"
#include "store/objects/poi.h"
#include "store/objects/view_point.h"
#include "store/objects/waypoint.h"
#include "store/projects/project_db.h"
#include "store/projects/project_lookups.h"
#include "store/records/object_kinds.h"

namespace {

// The extension element's field in the table, or null.
struct ElementField {
    const char16_t* element;
    const char16_t* field;
};

constexpr ElementField kPoiElements[] = {
    {u"type", kPoiTypeName},      {u"sat", kPoiSatCount},       {u"typeindex", kPoiTypeIndex},
    {u"level", kPoiLevel},        {u"created", kPoiCreateTime}, {u"modified", kPoiModifiedTime},
    {u"smptm", kPoiSamplingTime}, {u"smpcnt", kPoiSamplingNum}, {u"epe", kPoiEpe},
};

constexpr ElementField kRouteElements[] = {
    {u"bname", kRouteBName},    {u"ename", kRouteEName},       {u"ptrum", kRoutePtrum},
    {u"dist", kRouteDist},      {u"circum", kRouteCircum},     {u"area", kRouteArea},
    {u"created", kRouteCreate}, {u"modified", kRouteModified},
};

template <size_t N>
const char16_t* FieldOf(const ElementField (&table)[N], const std::u16string& element) {
    // Names are compared exactly, case included. An element that is not in the table gives null,
    // and the imports skip it.
    for (const ElementField& row : table) {
        if (element == row.element) return row.field;
    }
    return nullptr;
}

const char16_t* OrEmpty(const std::unique_ptr<char16_t[]>& text) {
    return text ? text.get() : u"";
}

LoggerResult ReadGpx(const char16_t* path, LogPointBuf_C& points, GpxReadNotes* notes) {
    const LoggerResult read = GpxReader_Read(path, points, notes);
    if (read != kLoggerDone) return read;
    // Success promises at least one point and an active project. ImportGpxRoute relies on the
    // first for GetAt(0), and both imports use ActiveProjectDB() without a test of their own.
    return points.GetCount() > 0 && ActiveProjectDB() ? kLoggerDone : kLoggerNoData;
}

}  // namespace

wivLine_C* CreateRouteThroughPOIs(const std::vector<wivPOI_C*>& pois, const std::tm& now) {
    GpxRouteBuilder route(ActiveProjectDB(), u"New Route");
    wivLine_C* line = route.Line();
    if (!line) return nullptr;
    for (wivPOI_C* poi : pois) route.AddPlace(wivPOI_GetGeoPos(poi), poi, wivObj_GetName(poi));
    route.Finish();
    // Only this path has the builder write the figures; ImportGpxRoute fills the route's fields
    // from the file's extension elements instead.
    route.WriteFigures(now);
    return line;
}

LoggerResult ImportGpxPOIs(const char16_t* path, wivObjList& made, GpxReadNotes* notes) {
    LogPointBuf_C points(false);
    const LoggerResult read = ReadGpx(path, points, notes);
    if (read != kLoggerDone) return read;
    wivProjectDB* db = ActiveProjectDB();
    wivType_C* type = FindGpxType(kTypeGpxPOI);
    for (int32_t i = 0; i < points.GetCount(); ++i) {
        const LogPoint_S& point = points.GetAt(i);
        wivPOI_C* poi = wivPOI_Create(db, OrEmpty(point.name), type, wivPoint{},
                                      LogPoint_GeoPos(point), nullptr, 0);
        // A point whose POI could not be made is skipped and the import still ends with
        // kLoggerDone, so made can grow by fewer objects than the file has points.
        if (!poi) continue;
        made.AddTail(poi);
        for (const auto& [element, value] : point.Extensions()) {
            if (const char16_t* field = FieldOf(kPoiElements, element))
                wivPOI_SetFieldText(type, poi, field, value.c_str());
        }
        // Written for a point without a description too, as an empty text.
        wivPOI_SetFieldText(type, poi, kPoiComment, OrEmpty(point.desc));
    }
    return kLoggerDone;
}

LoggerResult ImportGpxRoute(const char16_t* path, wivLine_C** route, GpxReadNotes* notes) {
    *route = nullptr;
    LogPointBuf_C points(false);
    const LoggerResult read = ReadGpx(path, points, notes);
    if (read != kLoggerDone) return read;
    const LogPoint_S& first = points.GetAt(0);
    // A first point without a track name gives the route the same default name that
    // CreateRouteThroughPOIs uses.
    GpxRouteBuilder builder(ActiveProjectDB(),
                            first.trackName ? first.trackName.get() : u"New Route");
    wivLine_C* line = builder.Line();
    // Leaves before the loop below makes any POI, so a failed route adds none to the project.
    if (!line) return kLoggerNoData;
    for (const auto& [element, value] : first.RouteExtensions()) {
        if (const char16_t* field = FieldOf(kRouteElements, element))
            wivLine_SetFieldText(builder.RouteType(), line, field, value.c_str());
    }
    wivLine_SetFieldText(builder.RouteType(), line, kRouteComment, OrEmpty(first.desc));
    wivProjectDB* db = ActiveProjectDB();
    for (int32_t i = 0; i < points.GetCount(); ++i) {
        const LogPoint_S& point = points.GetAt(i);
        const wivGeoPos pos = LogPoint_GeoPos(point);
        wivPOI_C* poi = wivPOI_Create(db, OrEmpty(point.name), builder.PlaceType(), wivPoint{}, pos,
                                      nullptr, 0);
        builder.AddPlace(pos, poi, nullptr);
    }
    // The caller's pointer is set only after Finish, so each earlier return leaves it null.
    builder.Finish();
    *route = line;
    return kLoggerDone;
}
