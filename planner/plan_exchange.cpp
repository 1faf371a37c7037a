#include "planner/plan_exchange.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unordered_map>

#include "base/file_wrappers.h"
#include "logger/files/any/log_file_reader.h"
#include "logger/files/gpx/gpx_log_reader.h"
#include "logger/import/points_to_project.h"
#include "logger/points/log_point.h"
#include "logger/session/logger_session.h"
#include "planner/kml_reader.h"
#include "planner/plan_fields.h"
#include "planner/plan_job.h"
#include "planner/plan_model.h"
#include "planner/plan_project.h"
#include "planner/road_route_values.h"
#include "platform/utf16.h"
#include "store/exchange/export_file_name.h"
#include "store/exchange/export_text.h"
#include "store/exchange/export_values.h"
#include "store/exchange/gpx_export.h"
#include "store/exchange/kml_export.h"
#include "store/exchange/kml_writer.h"
#include "store/exchange/track_point.h"
#include "store/objects/delete_cascade.h"
#include "store/objects/line.h"
#include "store/objects/poi.h"
#include "store/objects/record_links.h"
#include "store/objects/view_point.h"
#include "store/objects/visual_style.h"
#include "store/objects/waypoint.h"
#include "store/projects/project_manager.h"
#include "store/values/geo_pos.h"

namespace {

const char16_t* Extension(PlanFileFormat format) {
    return format == kPlanFormatKml ? u"kml" : u"gpx";
}

void Report(const PlanExportProgress& progress, const std::u16string& caption, int position) {
    if (progress) progress(caption, position);
}

// Claiming a name, writing the file and taking it back all go through the writers' own
// conversion of the path, so that the file claimed is the file written.
std::string NativePath(const std::u16string& path) {
    return quvoNativePath(path.c_str());
}

// Takes the name for us alone: false when a file of that name exists (or cannot be made).
bool CreateExclusive(const std::u16string& path) {
    const std::string native = NativePath(path);
    if (native.empty()) return false;
    const int fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

bool Exists(const std::u16string& path) {
    const std::string native = NativePath(path);
    return !native.empty() && ::access(native.c_str(), F_OK) == 0;
}

// "<folder>/<plan>_<route>.<ext>", or the first free "(n)" variant, made empty and exclusively
// ours; "" when no name could be taken.
std::u16string ClaimRouteFile(const std::u16string& folder, const std::u16string& plan,
                              const std::u16string& route, const char16_t* ext) {
    std::u16string base = folder;
    if (!base.empty() && base.back() != u'/') base += u'/';
    base += plan + u"_" + route;
    std::u16string path = base + u"." + ext;
    for (int n = 2; n < 100000; ++n) {
        if (CreateExclusive(path)) return path;
        // Another cause than an existing name (a read-only folder) ends the search.
        if (!Exists(path)) return u"";
        path = base + u"(" + platform::FromUtf8(std::to_string(n)) + u")." + ext;
    }
    return u"";
}

std::u16string Number(int64_t value) {
    return platform::FromUtf8(std::to_string(value));
}

// "2024-05-01T09:00:00" of a route's start; empty for none.
std::u16string StartTimeText(const PlanDateTime& t) {
    if (t.year <= 0) return {};
    wivTextLine_C text;
    text.Int(t.year, 4).Char(u'-').Int(t.month, 2).Char(u'-').Int(t.day, 2).Char(u'T');
    text.Int(t.hour, 2).Char(u':').Int(t.minute, 2).Char(u':').Int(t.second, 2);
    return text.Str();
}

// The start of StartTimeText; false for any other text or a date or clock out of range.
bool ReadStartTime(const std::u16string& text, PlanDateTime& t) {
    int values[6] = {};
    const char16_t separators[6] = {u'-', u'-', u'T', u':', u':', 0};
    size_t at = 0;
    for (int i = 0; i < 6; ++i) {
        const size_t begin = at;
        int64_t value = 0;
        while (at < text.size() && text[at] >= u'0' && text[at] <= u'9' && at - begin < 4)
            value = value * 10 + (text[at++] - u'0');
        if (at == begin) return false;
        values[i] = static_cast<int>(value);
        if (i < 5 && (at >= text.size() || text[at++] != separators[i])) return false;
    }
    if (at != text.size()) return false;
    t = {values[0], values[1], values[2], values[3], values[4], values[5]};
    return t.year >= 1 && t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= 31 &&
           t.hour <= 23 && t.minute <= 59 && t.second <= 59;
}

// The route's colour as KML writes it ("aabbggrr"), from its own line's style.
std::u16string ColorText(const wivVStyle_C* style) {
    wivTextLine_C color;
    wivKml_FormatColor(style->fVSFColor, color);
    return color.Str();
}

// What the planner writes of a plan beside what the formats say, read from the plan once per
// export: each route's key (its place in the plan), and for KML each stop's vertex among the
// positions the file holds of its route.
class PlanFileValues : public wivExportExtras_A {
  public:
    PlanFileValues(const CPlanProject& plan, PlanFileFormat format) : m_format(format) {
        int key = 0;
        for (const auto& route : plan.GetRoutes()) {
            wivLine_C* line = route->GetActiveLine();
            if (!line) continue;
            m_routes.emplace(line, Route{route.get(), Number(++key)});
            if (format != kPlanFormatKml) continue;
            // The writer leaves out the positions off the globe, and so does the count.
            std::unordered_map<const wivWayPoint_C*, int32_t> vertexOf;
            int32_t index = 0;
            wivExport_WalkTrackPoints(line, false, [&](const wivTrackPoint& point) {
                if (IsValidLonLat(point.longitude, point.latitude))
                    vertexOf.emplace(point.wayPoint, index++);
            });
            const std::u16string& routeKey = m_routes.at(line).key;
            for (const auto& placeMark : plan.GetPlacemarks()) {
                if (placeMark->GetRoute() != route.get() || !placeMark->GetPOI()) continue;
                const auto vertex = vertexOf.find(placeMark->GetNearestVertex());
                m_stops.emplace(placeMark->GetPOI(),
                                Stop{routeKey, vertex == vertexOf.end() ? -1 : vertex->second});
            }
        }
    }

    void LineValues(const wivLine_C* line, wivExportValues& values) const override {
        const auto found = m_routes.find(line);
        if (found == m_routes.end()) return;
        const CPlanRoute* route = found->second.route;
        Begin(values);
        if (m_format == kPlanFormatKml) {
            // The colour and width are the style's, which KML says itself.
            values.values.emplace_back(u"route", found->second.key);
        } else if (const wivVStyle_C* style = wivLine_GetVStyle(route->GetLine())) {
            values.values.emplace_back(u"color", ColorText(style));
            if (style->fVSWidth > 0) values.values.emplace_back(u"width", Number(style->fVSWidth));
        }
        const std::u16string start = StartTimeText(route->GetStartDateTime());
        if (!start.empty()) values.values.emplace_back(u"startTime", start);
        if (m_format == kPlanFormatGpx) AddRoadRouteValues(*route, values.values);
    }

    void PoiValues(const wivPOI_C* poi, wivExportValues& values) const override {
        const auto found = m_stops.find(poi);
        if (found == m_stops.end()) return;
        Begin(values);
        values.values.emplace_back(u"stopOf", found->second.routeKey);
        if (found->second.vertex >= 0)
            values.values.emplace_back(u"vertex", Number(found->second.vertex));
    }

  private:
    struct Route {
        const CPlanRoute* route;
        std::u16string key;
    };
    struct Stop {
        std::u16string routeKey;
        int32_t vertex;
    };

    static void Begin(wivExportValues& values) {
        values.prefix = kPlanXmlPrefix;
        values.uri = kPlanXmlNamespace;
    }

    PlanFileFormat m_format;
    std::unordered_map<const wivLine_C*, Route> m_routes;
    std::unordered_map<const wivPOI_C*, Stop> m_stops;
};

// Positions go out as the plan holds them, GPS positions in every format: the planner's map
// draws them without the China map's offset, and an import takes a file's positions as they
// are, so a plan comes back where it was.
bool WriteFile(wivProjectDB* db, const std::u16string& path, PlanFileFormat format,
               const wivObjList& lines, const wivObjList& pois, const PlanFileValues& values) {
    if (format == kPlanFormatKml) {
        KmlTrackOptions options;
        options.extras = &values;
        options.descriptionField = PlanModel_GetDescriptionDef();
        options.version = wivKmlVersion::kKml22;
        return ExportTracksKml(db, path.c_str(), lines, pois, true, false, options);
    }
    GpxExportOptions options;
    options.extras = &values;
    options.descriptionField = PlanModel_GetDescriptionDef();
    options.typeField = PlanModel_GetPlacemarkTypeDef();
    options.variant = 0;
    options.asRoutes = false;
    options.simplified = false;
    return ExportTracksGpx(path.c_str(), lines, pois, options);
}

bool PlannerReady() {
    return CProjectMgr::g_PrjMgr().GetActiveDB() && PlanModel_GetRouteType();
}

// The placemark over the point of interest joins the plan.
CPlaceMark* AdoptPoi(CPlanProject* plan, wivPOI_C* poi) {
    auto placeMark = std::make_unique<CPlaceMark>(poi);
    CPlaceMark* added = placeMark.get();
    plan->AttachPlacemark(std::move(placeMark));
    added->SetAttrInt(u"PMPlanProjectID",
                      plan->GetPOI() ? static_cast<int>(wivObj_GetId(plan->GetPOI())) : 0);
    return added;
}

// The first view point of the line's chain at each vertex that has one, by the vertex's id,
// from one walk of the chain: a walk for each vertex would make a file of many named points
// quadratic.
std::unordered_map<uint32_t, const wivViewPoint_C*> FirstViewPoints(const wivLine_C* line) {
    std::unordered_map<uint32_t, const wivViewPoint_C*> first;
    uint32_t steps = wivStore_WalkLimit(wivObj_GetStore(line), kKindVP);
    for (const wivViewPoint_C* vp = wivLine_GetFirstVP(line); vp && steps-- > 0;
         vp = wivVP_GetNext(vp)) {
        first.emplace(vp->fWPID, vp);
        if (vp->m_id == line->fEndID) break;
    }
    return first;
}

// Where a file's objects go: the planner's route lines, and placemark points of interest with
// the planner's fields.
LogImportTarget PlannerTarget() {
    LogImportTarget target;
    target.db = CProjectMgr::g_PrjMgr().GetActiveDB();
    target.lineType = PlanModel_GetRouteType();
    target.poiType = PlanModel_GetPlaceMarkType();
    target.descriptionField = PlanModel_GetDescriptionDef();
    target.typeField = PlanModel_GetPlacemarkTypeDef();
    target.keepUnnamed = true;
    target.placesOnly = true;
    return target;
}

// Each line becomes a route of the plan, and each point of interest linked to one of its
// vertices a placemark made by place, on that route; should the route not be made, the
// placemark still joins the plan, without a route. Then each free point of interest becomes a
// placemark without a route.
template <class Place>
void AddLinesAndPois(CPlanProject* plan, const wivObjList& lines, const wivObjList& pois,
                     std::vector<CPlanRoute*>& routes, const Place& place) {
    for (auto* pos = lines.GetHeadPosition(); pos;) {
        auto* line = static_cast<wivLine_C*>(lines.GetNext(pos));
        CPlanRoute* route = plan->AddRoute(false, line);
        if (route) routes.push_back(route);
        const auto shown = FirstViewPoints(line);
        for (wivWayPoint_C* wp = wivLine_GetFirstWayPoint(line); wp;
             wp = wivWayPoint_GetNext(wp, -1)) {
            const auto vp = shown.find(wp->m_id);
            wivPOI_C* poi = vp == shown.end() ? nullptr : wivVP_GetPOI(vp->second);
            if (!poi) continue;
            CPlaceMark* placeMark = place(poi);
            if (placeMark && route) placeMark->SetRouteAtVertex(route, wp);
        }
    }
    for (auto* pos = pois.GetHeadPosition(); pos;)
        AdoptPoi(plan, static_cast<wivPOI_C*>(pois.GetNext(pos)));
}

// What a file gave joins the plan, its points of interest as they are.
void AddImported(CPlanProject* plan, const wivObjList& lines, const wivObjList& pois,
                 std::vector<CPlanRoute*>& routes) {
    AddLinesAndPois(plan, lines, pois, routes,
                    [plan](wivPOI_C* poi) { return AdoptPoi(plan, poi); });
}

// Where an import's parts lie on the job's bar.
constexpr int kReadDone = 30;
constexpr int kObjectsDone = 90;

bool ConversionProgress(int32_t position, void* data, int32_t, int32_t) {
    auto* job = static_cast<PlanJobState*>(data);
    job->ReportPosition(kReadDone + position * (kObjectsDone - kReadDone) / 100);
    return !job->IsCancelled();
}

// Makes the lines and, in the order of their points, the points of interest of the buffer's
// points (the buffer is emptied on the way); lineStarts receives the index of the point that
// began each line. False, with nothing of it left in the project, when it failed or the job was
// stopped.
bool MakeObjects(LogPointBuf_C&& points, PlanJobState* job, wivObjList& lines, wivObjList& pois,
                 std::vector<int32_t>& lineStarts) {
    LogPointsOptions options;
    options.target = PlannerTarget();
    // Planned routes have no times.
    options.keepUntimed = true;
    options.lineStarts = &lineStarts;
    if (job) {
        options.callback = ConversionProgress;
        options.userData = job;
    }
    if (LoggerPointsToProject(options, std::move(points), lines, pois) == kLogImportDone)
        return true;
    // The conversion took its lines back; what it made of the file's points goes too, so that
    // a failed import leaves the project as it was.
    for (auto* pos = pois.GetHeadPosition(); pos;)
        wivPOI_Delete(static_cast<wivPOI_C*>(pois.GetNext(pos)));
    pois.RemoveAll();
    return false;
}

// What a file says of a route beside its positions.
struct RouteValues {
    // The planner wrote the route: what the file leaves out of its style, the route had not.
    bool planned = false;
    bool hasColor = false;
    uint32_t color = 0;  // KML's aabbggrr
    int width = 0;
    std::u16string startTime;
    // Of a route along roads (GPX).
    RoadRouteValues road;
};

// The route's line has the file's colour and width; where the file gives none, a route the
// planner wrote has none again, another keeps the one every imported line gets.
void ApplyRouteValues(CPlanRoute& route, const RouteValues& values) {
    wivLine_C* line = route.GetLine();
    if (!line) return;
    if (values.planned || values.hasColor || values.width > 0) {
        if (wivVStyle_C* style = wivObj_EnsureOwnVStyle(wivObj_GetStore(line), line)) {
            if (values.planned || values.hasColor) {
                wivVStyle_SetColor(style, values.color & 0xFF, (values.color >> 8) & 0xFF,
                                   (values.color >> 16) & 0xFF, (values.color >> 24) & 0xFF);
            }
            if (values.planned || values.width > 0) wivVStyle_SetWidth(style, values.width);
        }
    }
    PlanDateTime start;
    if (ReadStartTime(values.startTime, start)) route.SetStartDateTime(start);
}

// The route made of each line of the list, in list order (null where none was made).
std::vector<CPlanRoute*> RoutesOf(const wivObjList& lines) {
    std::vector<CPlanRoute*> routes;
    for (auto* pos = lines.GetHeadPosition(); pos;)
        routes.push_back(FindPlanRoute(static_cast<wivLine_C*>(lines.GetNext(pos))));
    return routes;
}

// The index of each waypoint record of the buffer, in buffer order: the points of interest
// the conversion makes of them come in this order.
std::vector<int32_t> WaypointRecords(const LogPointBuf_C& points) {
    std::vector<int32_t> records;
    for (int32_t i = 0; i < points.GetCount(); ++i)
        if (points.GetAt(i).kind == LogPoint_S::kWayPoint) records.push_back(i);
    return records;
}

// The vertex of the line at the index, counted from its first; null past its end.
wivWayPoint_C* VertexAt(const wivLine_C* line, int32_t index) {
    wivWayPoint_C* wp = line ? wivLine_GetFirstWayPoint(line) : nullptr;
    for (int32_t i = 0; wp && i < index; ++i) wp = wivWayPoint_GetNext(wp, -1);
    return wp;
}

// The stops the planner wrote into a KML file go onto their routes, at their vertices.
void PlaceStops(const KmlReadDetails& details, const std::vector<int32_t>& waypointRecords,
                const wivObjList& pois,
                const std::unordered_map<std::u16string, CPlanRoute*>& byKey) {
    // The points of interest stand for the waypoint records only when none was refused.
    if (details.stops.empty() || static_cast<size_t>(pois.GetCount()) != waypointRecords.size())
        return;
    std::unordered_map<int32_t, wivPOI_C*> poiOfRecord;
    size_t i = 0;
    for (auto* pos = pois.GetHeadPosition(); pos; ++i)
        poiOfRecord.emplace(waypointRecords[i], static_cast<wivPOI_C*>(pois.GetNext(pos)));
    for (const KmlReadDetails::Stop& stop : details.stops) {
        const auto route = byKey.find(stop.routeKey);
        const auto poi = poiOfRecord.find(stop.record);
        if (route == byKey.end() || !route->second || poi == poiOfRecord.end()) continue;
        CPlaceMark* placeMark = FindPlaceMark(poi->second);
        if (!placeMark) continue;
        // The stop lies on its vertex: of the vertices at that place, that one is taken, so a
        // route through the same place twice keeps its stop where it was.
        placeMark->SetRoute(route->second, VertexAt(route->second->GetActiveLine(), stop.vertex));
    }
}

}  // namespace

bool PlanModel_ExportPlan(CPlanProject* plan, const std::u16string& target, PlanFileFormat format,
                          bool singleFile, const PlanExportProgress& userProgress,
                          PlanExportOutcome* outcome, PlanJobState* job) {
    int files = 0;
    if (outcome) *outcome = {};
    wivProjectDB* db = CProjectMgr::g_PrjMgr().GetActiveDB();
    if (!plan || !db) return false;
    auto failed = [outcome](const std::u16string& path) {
        if (outcome && outcome->failedFile.empty()) outcome->failedFile = path;
    };
    const PlanExportProgress progress = [&](const std::u16string& caption, int position) {
        if (userProgress) userProgress(caption, position);
        if (job) job->Report(caption, position);
    };
    const auto cancelled = [job] { return job && job->IsCancelled(); };
    const auto& routes = plan->GetRoutes();
    const int count = static_cast<int>(routes.size());
    Report(progress, plan->GetName(), 0);
    bool done = true;
    if (singleFile) {
        wivObjList lines;
        wivObjList pois;
        for (int i = 0; i < count; ++i) {
            CPlanRoute* route = routes[i].get();
            route->FillElevations();
            Report(progress, u"File " + route->GetName(), i * 100 / count);
            if (wivLine_C* line = route->GetActiveLine()) lines.AddTail(line);
        }
        plan->ResnapPlacemarks();
        for (const auto& placeMark : plan->GetPlacemarks()) {
            if (placeMark->GetRoute() || !placeMark->GetPOI()) continue;
            Report(progress, u"File " + placeMark->GetName(), 100);
            pois.AddTail(placeMark->GetPOI());
        }
        if (cancelled()) return false;
        Report(progress, u"Save to file", 100);
        // A plan with nothing to write gives no file in either format, as a folder export of a
        // plan without routes does.
        if (lines.GetCount() > 0 || pois.GetCount() > 0) {
            done = WriteFile(db, target, format, lines, pois, PlanFileValues(*plan, format));
            files += done;
            if (!done) failed(target);
        }
    } else {
        std::u16string planName = plan->GetName();
        SanitizeFileName(planName);
        const wivObjList noPois;
        const PlanFileValues values(*plan, format);
        for (int i = 0; i < count; ++i) {
            if (cancelled()) {
                done = false;
                break;
            }
            CPlanRoute* route = routes[i].get();
            route->FillElevations();
            std::u16string routeName = route->GetName();
            SanitizeFileName(routeName);
            const std::u16string path =
                ClaimRouteFile(target, planName, routeName, Extension(format));
            Report(progress, u"File " + path, i * 100 / count);
            if (path.empty()) {
                // No name in the folder could be taken.
                failed(target);
                done = false;
                continue;
            }
            wivObjList lines;
            if (wivLine_C* line = route->GetActiveLine()) lines.AddTail(line);
            if (!WriteFile(db, path, format, lines, noPois, values)) {
                // The empty file that held the name goes again.
                ::unlink(NativePath(path).c_str());
                failed(path);
                done = false;
            } else {
                ++files;
            }
        }
    }
    Report(progress, u"", 100);
    if (outcome) outcome->written = files;
    return done;
}

int PlanModel_ReadGpxFile(const std::u16string& path, wivObjList& lines, wivObjList& pois) {
    if (!PlannerReady()) return kLoggerNotOffered;
    LoggerSession session;
    session.Init(1, 0, nullptr, nullptr);
    std::vector<int32_t> activities;
    return session.ImportFile(path.c_str(), PlannerTarget(), lines, pois, activities, false);
}

bool PlanModel_ImportGpx(CPlanProject* plan, const std::u16string& path,
                         std::vector<CPlanRoute*>& routes, PlanJobState* job,
                         PlanImportNotes* notes) {
    if (notes) *notes = {};
    if (!plan || !PlannerReady()) return false;
    LogPointBuf_C points(false);
    LogFileNotes read;
    // A file that could not be read, or is no GPX or FIT file, adds nothing.
    const bool fileRead = LogFile_Read(path.c_str(), points, &read) == kLoggerDone;
    if (notes) notes->messages = read.messages;
    if (!fileRead) return false;
    // A route runs through places (PlannerTarget): the records of a sport file without a position
    // are left out, and said so.
    if (notes && read.withoutPosition > 0) {
        const std::u16string count = platform::FromUtf8(std::to_string(read.withoutPosition));
        notes->messages.push_back(u"The file " + path + u" has " + count +
                                  (read.withoutPosition == 1
                                       ? u" record without a position, which no route takes."
                                       : u" records without a position, which no route takes."));
    }
    if (job) job->ReportPosition(kReadDone);
    if (job && job->IsCancelled()) return false;
    // The planner's values of each track ride on its first point.
    std::unordered_map<int32_t, RouteValues> valuesAt;
    const std::u16string prefix = std::u16string(kPlanXmlPrefix) + u":";
    for (int32_t i = 0; i < points.GetCount(); ++i) {
        const LogPoint_S& p = points.GetAt(i);
        if (p.activity == 0 || p.kind == LogPoint_S::kWayPoint) continue;
        RouteValues values;
        for (const auto& [name, text] : p.Extensions()) {
            if (name == prefix + u"color") {
                values.hasColor = text.size() == 8 && PlanField_ReadHex(text, values.color);
            } else if (name == prefix + u"width") {
                const int width = std::atoi(platform::ToUtf8(text).c_str());
                if (width >= 1 && width <= 100) values.width = width;
            } else if (name == prefix + u"startTime") {
                values.startTime = text;
            } else if (name.compare(0, prefix.size(), prefix) == 0) {
                values.road.Read(name.substr(prefix.size()), text);
            }
        }
        if (values.hasColor || values.width > 0 || !values.startTime.empty() ||
            values.road.AlongRoads()) {
            values.planned = true;
            valuesAt.emplace(i, std::move(values));
        }
    }
    wivObjList lines;
    wivObjList pois;
    std::vector<int32_t> lineStarts;
    if (!MakeObjects(std::move(points), job, lines, pois, lineStarts)) return false;
    if (job) job->EndCancellable();
    AddImported(plan, lines, pois, routes);
    const std::vector<CPlanRoute*> made = RoutesOf(lines);
    for (size_t i = 0; i < made.size() && i < lineStarts.size(); ++i) {
        const auto values = valuesAt.find(lineStarts[i]);
        if (!made[i] || values == valuesAt.end()) continue;
        CPlanRoute* route = made[i];
        if (values->second.road.AlongRoads()) {
            route = RouteAlongRoadsAgain(*plan, *made[i], values->second.road);
            std::replace(routes.begin(), routes.end(), made[i], route);
        }
        ApplyRouteValues(*route, values->second);
    }
    if (notes) {
        notes->endedEarlyAtLine = read.endedEarlyAtLine;
        notes->damagedAtLine = read.damagedAtLine;
        notes->skippedCoordinates = read.gpx.skippedPoints;
    }
    if (job) job->ReportPosition(100);
    return true;
}

bool PlanModel_ImportKml(CPlanProject* plan, const std::u16string& path,
                         std::vector<CPlanRoute*>& routes, PlanJobState* job,
                         PlanImportNotes* notes) {
    if (notes) *notes = {};
    if (!plan || !PlannerReady()) return false;
    LogPointBuf_C points(false);
    KmlReader reader;
    KmlReadDetails details;
    if (reader.Read(path.c_str(), points, &details) != KmlReader::kRead) return false;
    if (job) job->ReportPosition(kReadDone);
    if (job && job->IsCancelled()) return false;
    const std::vector<int32_t> waypointRecords = WaypointRecords(points);
    wivObjList lines;
    wivObjList pois;
    std::vector<int32_t> lineStarts;
    if (!MakeObjects(std::move(points), job, lines, pois, lineStarts)) return false;
    if (job) job->EndCancellable();
    AddImported(plan, lines, pois, routes);
    // The lines' styles and the planner's values, by the record each line began with.
    std::unordered_map<int32_t, const KmlReadDetails::Line*> lineAt;
    for (const KmlReadDetails::Line& line : details.lines) lineAt.emplace(line.start, &line);
    std::unordered_map<std::u16string, CPlanRoute*> byKey;
    const std::vector<CPlanRoute*> made = RoutesOf(lines);
    for (size_t i = 0; i < made.size() && i < lineStarts.size(); ++i) {
        const auto found = lineAt.find(lineStarts[i]);
        if (!made[i] || found == lineAt.end()) continue;
        const KmlReadDetails::Line& line = *found->second;
        RouteValues values;
        values.planned = !line.routeKey.empty();
        values.hasColor = line.hasColor;
        values.color = line.color;
        values.width = line.width;
        values.startTime = line.startTime;
        ApplyRouteValues(*made[i], values);
        if (!line.routeKey.empty()) byKey.emplace(line.routeKey, made[i]);
    }
    PlaceStops(details, waypointRecords, pois, byKey);
    if (notes) notes->skippedCoordinates = details.skippedCoordinates;
    if (job) job->ReportPosition(100);
    return true;
}

bool PlanModel_AddDeviceData(CPlanProject* plan, const wivObjList& lines, const wivObjList& pois,
                             std::vector<CPlanRoute*>& routes) {
    if (!plan) return true;
    // The named points of a download become new placemarks; their points of interest stay in
    // the store as they were.
    AddLinesAndPois(plan, lines, pois, routes, [plan](const wivPOI_C* poi) {
        const wivGeoPos pos = wivPOI_GetGeoPos(poi);
        const char16_t* name = wivObj_GetName(poi);
        return plan->AddPlacemark(name ? name : u"", nullptr, wivGeoPos_GetLat(pos),
                                  wivGeoPos_GetLon(pos), -5000);
    });
    return true;
}
