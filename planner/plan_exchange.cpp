#include "planner/plan_exchange.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

#include "logger/log_point.h"
#include "logger/logger_session.h"
#include "logger/points_to_project.h"
#include "planner/kml_reader.h"
#include "planner/plan_model.h"
#include "planner/plan_project.h"
#include "platform/utf16.h"
#include "store/exchange/gpx_export.h"
#include "store/exchange/kml_export.h"
#include "store/objects/line.h"
#include "store/objects/poi.h"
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

// Takes the name for us alone: false when a file of that name exists (or cannot be made).
bool CreateExclusive(const std::u16string& path) {
    const int fd =
        ::open(platform::ToUtf8(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

bool ExistsOrUnusable(const std::u16string& path) {
    return ::access(platform::ToUtf8(path).c_str(), F_OK) == 0;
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
        if (!ExistsOrUnusable(path)) return u"";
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

// The point of interest of the first view point linked to the vertex, or null.
wivPOI_C* LinkedPoi(const wivWayPoint_C* vertex) {
    const wivViewPoint_C* vp = wivWayPoint_GetFirstLinked(vertex);
    return vp ? wivVP_GetPOI(vp) : nullptr;
}

}  // namespace

void SanitizeFileName(std::u16string& text) {
    for (char16_t& c : text) {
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
                if (c < 0x20 || c == 0x7f) c = u'_';
        }
    }
    if (text.find_first_not_of(u'.') == std::u16string::npos && !text.empty()) text.insert(0, u"_");
    // Cut where the name's UTF-8 form would pass the limit, never inside a surrogate pair.
    size_t bytes = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        const bool pair = c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size();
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
                          std::u16string* failedFile) {
    wivProjectDB* db = CProjectMgr::g_PrjMgr().GetActiveDB();
    if (!plan || !db) return false;
    auto failed = [failedFile](const std::u16string& path) {
        if (failedFile && failedFile->empty()) *failedFile = path;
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
        done = WriteFile(db, target, format, lines, pois, true);
        if (!done) failed(target);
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
                ::unlink(platform::ToUtf8(path).c_str());
                failed(path);
                done = false;
            }
        }
    }
    Report(progress, u"", 100);
    return done;
}

int PlanModel_ReadGpxFile(const std::u16string& path, wivObjList& lines, wivObjList& pois) {
    if (!PlannerReady()) return kLoggerNotOffered;
    LoggerSession session;
    session.Init(1, 0, nullptr, nullptr);
    LogImportTarget target;
    target.db = CProjectMgr::g_PrjMgr().GetActiveDB();
    target.lineType = PlanModel_GetRouteType();
    target.poiType = PlanModel_GetPlaceMarkType();
    target.descriptionField = PlanModel_GetDescriptionDef();
    target.typeField = PlanModel_GetPlacemarkTypeDef();
    int activity = 1;
    return session.ImportGpx(path.c_str(), target, lines, pois, activity, false);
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
    for (auto* pos = lines.GetHeadPosition(); pos;) {
        auto* line = static_cast<wivLine_C*>(lines.GetNext(pos));
        CPlanRoute* route = plan->AddRoute(false, line);
        if (!route) continue;
        routes.push_back(route);
        for (wivWayPoint_C* wp = wivLine_GetFirstWayPoint(line); wp;
             wp = wivWayPoint_GetNext(wp, -1)) {
            if (wivPOI_C* poi = LinkedPoi(wp)) AdoptPoi(plan, poi)->SetRoute(route);
        }
    }
    for (auto* pos = pois.GetHeadPosition(); pos;)
        AdoptPoi(plan, static_cast<wivPOI_C*>(pois.GetNext(pos)));
    return true;
}

bool PlanModel_ImportKml(CPlanProject* plan, const std::u16string& path,
                         std::vector<CPlanRoute*>& routes) {
    if (!plan || !PlannerReady()) return false;
    LogPointBuf_C points(false);
    KmlReader reader;
    if (reader.Read(path.c_str(), points) != 0) return false;
    wivObjList lines;
    LoggerPointsToProjectDefault(CProjectMgr::g_PrjMgr().GetActiveDB(), PlanModel_GetRouteType(),
                                 points, lines, nullptr, nullptr, false);
    for (auto* pos = lines.GetHeadPosition(); pos;) {
        if (CPlanRoute* route = plan->AddRoute(false, static_cast<wivLine_C*>(lines.GetNext(pos))))
            routes.push_back(route);
    }
    return true;
}

bool PlanModel_AddDeviceData(CPlanProject* plan, const wivObjList& lines, const wivObjList& pois,
                             std::vector<CPlanRoute*>& routes) {
    if (!plan) return true;
    for (auto* pos = lines.GetHeadPosition(); pos;) {
        auto* line = static_cast<wivLine_C*>(lines.GetNext(pos));
        CPlanRoute* route = plan->AddRoute(false, line);
        if (route) routes.push_back(route);
        for (wivWayPoint_C* wp = wivLine_GetFirstWayPoint(line); wp;
             wp = wivWayPoint_GetNext(wp, -1)) {
            const wivPOI_C* poi = LinkedPoi(wp);
            if (!poi) continue;
            const wivGeoPos pos = wivPOI_GetGeoPos(poi);
            const char16_t* name = wivObj_GetName(poi);
            CPlaceMark* placeMark = plan->AddPlacemark(
                name ? name : u"", nullptr, wivGeoPos_GetLat(pos), wivGeoPos_GetLon(pos), -5000);
            if (placeMark && route) placeMark->SetRoute(route);
        }
    }
    for (auto* pos = pois.GetHeadPosition(); pos;)
        AdoptPoi(plan, static_cast<wivPOI_C*>(pois.GetNext(pos)));
    return true;
}
