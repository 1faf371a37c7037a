#include "planner/plan_exchange.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <unordered_map>

#include "base/file_wrappers.h"
#include "logger/log_point.h"
#include "logger/logger_session.h"
#include "logger/points_to_project.h"
#include "planner/kml_reader.h"
#include "planner/plan_model.h"
#include "planner/plan_project.h"
#include "platform/utf16.h"
#include "store/exchange/gpx_export.h"
#include "store/exchange/kml_export.h"
#include "store/objects/delete_cascade.h"
#include "store/objects/line.h"
#include "store/objects/poi.h"
#include "store/objects/record_links.h"
#include "store/objects/view_point.h"
#include "store/objects/waypoint.h"
#include "store/projects/project_manager.h"

namespace {

// Two names, "_", a number and the extension stay within the 255 bytes of a file name.
constexpr size_t kMaxFileNameBytes = 100;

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

bool WriteFile(wivProjectDB* db, const std::u16string& path, PlanFileFormat format,
               const wivObjList& lines, const wivObjList& pois, bool removeChinaOffset) {
    if (format == kPlanFormatKml)
        return ExportTracksKml(db, path.c_str(), lines, pois, true, false);
    GpxExportOptions options;
    options.descriptionField = PlanModel_GetDescriptionDef();
    options.typeField = PlanModel_GetPlacemarkTypeDef();
    options.variant = 0;
    options.asRoutes = false;
    options.simplified = false;
    options.removeChinaOffset = removeChinaOffset;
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

}  // namespace

void SanitizeFileName(std::u16string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t& c = text[i];
        switch (c) {
            case u'\\':
            case u'/':
            case u':':
            case u'*':
            case u'?':
            case u'"':
            case u'<':
            case u'>':
            case u'|':
                c = u'_';
                break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    c = u'_';
                } else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() &&
                           text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
                    ++i;
                } else if (c >= 0xD800 && c <= 0xDFFF) {
                    // Half a pair names no file the system can hold.
                    c = u'_';
                }
        }
    }
    // A leading dot would hide the file.
    if (!text.empty() && text[0] == u'.') text.insert(0, u"_");
    // Cut where the name's UTF-8 form would pass the limit, never inside a surrogate pair.
    size_t bytes = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        const bool pair = c >= 0xD800 && c <= 0xDBFF;
        const size_t size = pair ? 4 : c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
        if (bytes + size > kMaxFileNameBytes) {
            text.resize(i);
            break;
        }
        bytes += size;
        if (pair) ++i;
    }
}

bool PlanModel_ExportPlan(CPlanProject* plan, const std::u16string& target, PlanFileFormat format,
                          bool singleFile, const PlanExportProgress& progress,
                          PlanExportOutcome* outcome) {
    int files = 0;
    if (outcome) *outcome = {};
    wivProjectDB* db = CProjectMgr::g_PrjMgr().GetActiveDB();
    if (!plan || !db) return false;
    auto failed = [outcome](const std::u16string& path) {
        if (outcome && outcome->failedFile.empty()) outcome->failedFile = path;
    };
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
        Report(progress, u"Save to file", 100);
        // A plan with nothing to write gives no file in either format, as a folder export of a
        // plan without routes does.
        if (lines.GetCount() > 0 || pois.GetCount() > 0) {
            done = WriteFile(db, target, format, lines, pois, true);
            files += done;
            if (!done) failed(target);
        }
    } else {
        std::u16string planName = plan->GetName();
        SanitizeFileName(planName);
        const wivObjList noPois;
        for (int i = 0; i < count; ++i) {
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
            if (!WriteFile(db, path, format, lines, noPois, false)) {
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
    int activity = 1;
    return session.ImportGpx(path.c_str(), PlannerTarget(), lines, pois, activity, false);
}

bool PlanModel_ImportGpx(CPlanProject* plan, const std::u16string& path,
                         std::vector<CPlanRoute*>& routes) {
    if (!plan || !PlannerReady()) return false;
    wivObjList lines;
    wivObjList pois;
    const int result = PlanModel_ReadGpxFile(path, lines, pois);
    // A file that could not be read, or is no GPX file, adds nothing.
    if (result == kLoggerFileFailed ||
        (result == kLoggerNoData && lines.GetCount() == 0 && pois.GetCount() == 0))
        return false;
    AddImported(plan, lines, pois, routes);
    return true;
}

bool PlanModel_ImportKml(CPlanProject* plan, const std::u16string& path,
                         std::vector<CPlanRoute*>& routes) {
    if (!plan || !PlannerReady()) return false;
    LogPointBuf_C points(false);
    KmlReader reader;
    if (reader.Read(path.c_str(), points) != KmlReader::kRead) return false;
    LogPointsOptions options;
    options.target = PlannerTarget();
    // KML gives its positions no time.
    options.keepUntimed = true;
    wivObjList lines;
    wivObjList pois;
    if (LoggerPointsToProject(options, points, lines, pois) != kLogImportDone) {
        // The conversion took its lines back; what it made of the file's points goes too, so
        // that a failed import leaves the project as it was.
        for (auto* pos = pois.GetHeadPosition(); pos;)
            wivPOI_Delete(static_cast<wivPOI_C*>(pois.GetNext(pos)));
        return false;
    }
    AddImported(plan, lines, pois, routes);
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
