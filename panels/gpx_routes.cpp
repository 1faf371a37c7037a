#include "panels/gpx_routes.h"

#include <cstdio>
#include <string>

#include "app/project_objects.h"
#include "logger/gpx_log_reader.h"
#include "logger/log_point.h"
#include "panels/gpx_poi_fields.h"
#include "store/objects/field_value.h"
#include "store/objects/line.h"
#include "store/objects/line_area.h"
#include "store/objects/poi.h"
#include "store/objects/view_point.h"
#include "store/objects/visual_style.h"
#include "store/objects/waypoint.h"
#include "store/projects/project_db.h"
#include "store/projects/project_lookups.h"
#include "store/records/object_kinds.h"
#include "store/values/colour_word.h"

namespace {

constexpr int kRouteWidth = 5;

std::u16string Printed(const char* format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return std::u16string(buffer, buffer + std::char_traits<char>::length(buffer));
}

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
    for (const ElementField& row : table) {
        if (element == row.element) return row.field;
    }
    return nullptr;
}

wivGeoPos PointPos(const LogPoint_S& point) {
    wivGeoPos pos;
    wivGeoPos_Set(pos, point.lon, point.lat, LogPoint_Height(point.elevation));
    return pos;
}

const char16_t* OrEmpty(const std::unique_ptr<char16_t[]>& text) {
    return text ? text.get() : u"";
}

LoggerResult ReadGpx(const char16_t* path, LogPointBuf_C& points) {
    const LoggerResult read = GpxReader_Read(path, points);
    if (read != kLoggerDone) return read;
    return points.GetCount() > 0 && ActiveProjectDB() ? kLoggerDone : kLoggerNoData;
}

}  // namespace

GpxRouteBuilder::GpxRouteBuilder(wivProjectDB* db, const char16_t* name) : m_db(db) {
    if (!db) return;
    m_placeType = FindOrCreateTypeIn(db, kKindPOI, kTypeGpxRoutePOI);
    m_routeType = FindOrCreateTypeIn(db, kKindPOI, kTypeGpxRoute);
    if (m_routeType) m_line = wivLine_Create(db, name, m_routeType, nullptr, nullptr);
}

bool GpxRouteBuilder::AddPlace(const wivGeoPos& pos, const wivPOI_C* poi, const char16_t* vpName) {
    if (!m_line) return false;
    wivNewWayPoint made(m_line, wivPoint{}, pos);
    made.order = m_places;
    wivWayPoint_C* wp = wivWayPoint_Create(m_db, made, m_lastPoint);
    if (!wp) return false;
    m_lastPoint = wp;
    ++m_places;
    wivViewPoint_C* vp =
        wivVP_Create(m_db->GetStore(), vpName, m_placeType, m_line, poi, wp, m_lastVP);
    if (!vp) return false;
    m_lastVP = vp;
    return true;
}

void GpxRouteBuilder::Finish() {
    if (!m_line || m_places == 0) return;
    wivVStyle_C* style = wivObj_EnsureOwnVStyle(m_db->GetStore(), m_line);
    uint8_t red = 0, green = 0, blue = 0, alpha = 0;
    GetLinePaletteColor(m_places - 1, &red, &green, &blue, &alpha);
    wivVStyle_SetColor(style, red, green, blue, alpha);
    wivVStyle_SetWidth(style, kRouteWidth);
    wivObj_SetField(style, &wivVStyle_C::fVSPattern, 0, true);
    wivLine_ComputeLevels(m_line);
}

wivLine_C* CreateRouteThroughPOIs(const std::vector<wivPOI_C*>& pois, const std::tm& now) {
    GpxRouteBuilder route(ActiveProjectDB(), u"New Route");
    wivLine_C* line = route.Line();
    if (!line) return nullptr;
    for (wivPOI_C* poi : pois) route.AddPlace(wivPOI_GetGeoPos(poi), poi, wivObj_GetName(poi));
    route.Finish();

    wivType_C* type = route.RouteType();
    if (wivViewPoint_C* start = wivLine_GetStartVP(line))
        wivLine_SetFieldText(type, line, kRouteBName, wivObj_GetName(start));
    if (wivViewPoint_C* end = wivLine_GetEndVP(line))
        wivLine_SetFieldText(type, line, kRouteEName, wivObj_GetName(end));
    const double length = wivLine_GetLength(line, true);
    wivLine_SetFieldText(type, line, kRouteDist, Printed("%f", length).c_str());
    double perimeter = length;
    if (wivLine_CountWayPoints(line) > 2) {
        perimeter +=
            wivWayPoint_DistanceKm(wivLine_GetLastWayPoint(line), wivLine_GetFirstWayPoint(line));
    }
    wivLine_SetFieldText(type, line, kRouteCircum, Printed("%f", perimeter).c_str());
    wivLine_SetFieldText(type, line, kRouteArea, Printed("%f", ComputeLineArea(line)).c_str());
    char stamp[96];
    std::snprintf(stamp, sizeof stamp, "%d/%d/%d %d:%d:%d", now.tm_year + 1900, now.tm_mon + 1,
                  now.tm_mday, now.tm_hour, now.tm_min, now.tm_sec);
    const std::u16string time(stamp, stamp + std::char_traits<char>::length(stamp));
    wivLine_SetFieldText(type, line, kRouteCreate, time.c_str());
    wivLine_SetFieldText(type, line, kRouteModified, time.c_str());
    return line;
}

LoggerResult ImportGpxPOIs(const char16_t* path, wivObjList& made) {
    LogPointBuf_C points(false);
    const LoggerResult read = ReadGpx(path, points);
    if (read != kLoggerDone) return read;
    wivProjectDB* db = ActiveProjectDB();
    wivType_C* type = FindGpxType(kTypeGpxPOI);
    for (int32_t i = 0; i < points.GetCount(); ++i) {
        const LogPoint_S& point = points.GetAt(i);
        wivPOI_C* poi =
            wivPOI_Create(db, OrEmpty(point.name), type, wivPoint{}, PointPos(point), nullptr, 0);
        if (!poi) continue;
        made.AddTail(poi);
        for (const auto& [element, value] : point.Extensions()) {
            if (const char16_t* field = FieldOf(kPoiElements, element))
                wivPOI_SetFieldText(type, poi, field, value.c_str());
        }
        wivPOI_SetFieldText(type, poi, kPoiComment, OrEmpty(point.desc));
    }
    return kLoggerDone;
}

LoggerResult ImportGpxRoute(const char16_t* path, wivLine_C** route) {
    *route = nullptr;
    LogPointBuf_C points(false);
    const LoggerResult read = ReadGpx(path, points);
    if (read != kLoggerDone) return read;
    const LogPoint_S& first = points.GetAt(0);
    GpxRouteBuilder builder(ActiveProjectDB(),
                            first.trackName ? first.trackName.get() : u"New Route");
    wivLine_C* line = builder.Line();
    if (!line) return kLoggerNoData;
    for (const auto& [element, value] : first.RouteExtensions()) {
        if (const char16_t* field = FieldOf(kRouteElements, element))
            wivLine_SetFieldText(builder.RouteType(), line, field, value.c_str());
    }
    wivLine_SetFieldText(builder.RouteType(), line, kRouteComment, OrEmpty(first.desc));
    wivProjectDB* db = ActiveProjectDB();
    for (int32_t i = 0; i < points.GetCount(); ++i) {
        const LogPoint_S& point = points.GetAt(i);
        const wivGeoPos pos = PointPos(point);
        wivPOI_C* poi = wivPOI_Create(db, OrEmpty(point.name), builder.PlaceType(), wivPoint{}, pos,
                                      nullptr, 0);
        builder.AddPlace(pos, poi, nullptr);
    }
    builder.Finish();
    *route = line;
    return kLoggerDone;
}
