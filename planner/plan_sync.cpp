/*
 * Turns a plan into the three lists that the GPS logger takes and sends them through a logger
 * session. PlanModel_SyncToDevice builds the lists before it opens the session and returns the
 * session's code, which PlanModel_SyncOutcome turns into a meaning for the user. Two of those
 * codes start a second way, an export of the routes to a folder on a removable drive. Separately,
 * the finder numbers can be written to a text file and opened on the desktop.
 */
#include "planner/plan_sync.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "logger/session/logger_session.h"
#include "planner/plan_exchange.h"
#include "planner/plan_project.h"
#include "platform/desktop_open.h"
#include "platform/removable_drives.h"
#include "platform/temp_folder.h"
#include "platform/utf16.h"
#include "store/objects/line.h"
#include "store/objects/poi.h"
#include "store/objects/waypoint.h"
#include "store/terrain/terrain_heights.h"
#include "store/values/geo_pos.h"

namespace {

constexpr int kFinderSlots = 20;

LogPoint_S PoiRecord(const char16_t* name, double lat, double lon, float elevation) {
    LogPoint_S point;
    point.InitPoi(name, lat, lon, elevation, 0, 0, nullptr);
    return point;
}

LogPoint_S PlacemarkRecord(CPlaceMark* placeMark) {
    // The placemark must have a POI; PlanModel_BuildSyncLists skips those without one before it
    // calls this.
    const wivGeoPos pos = wivPOI_GetGeoPos(placeMark->GetPOI());
    const std::u16string name = placeMark->GetName();
    return PoiRecord(name.c_str(), wivGeoPos_GetLat(pos), wivGeoPos_GetLon(pos),
                     static_cast<float>(wivPOI_GetAltitude(placeMark->GetPOI())));
}

void AddCourse(CPlanRoute* route, PlanSyncLists& lists) {
    route->BuildSections();
    const std::vector<CPlaceMark*>& onRoute = route->CollectPlacemarks();
    wivLine_C* line = route->GetActiveLine();
    if (!line) return;
    const std::u16string routeName = route->GetName();
    double distance = 0;
    bool first = true;
    wivGeoPos previous;
    for (wivWayPoint_C* wp = wivLine_GetFirstWayPoint(line); wp; wp = wivWayPoint_GetNext(wp, -1)) {
        const wivGeoPos pos = wivWayPoint_GetGeoPos(wp);
        // The first vertex stands at distance 0, as previous holds no position yet. GeoDistanceKm
        // takes longitude before latitude.
        if (!first) distance += GeoDistanceKm(previous.lon, previous.lat, pos.lon, pos.lat);
        previous = pos;
        int seconds = 0;
        const auto speed = static_cast<float>(route->SpeedAtDistance(distance, &seconds));
        const double terrain = TerrainHeightAt(pos.lat, pos.lon);
        const auto elevation = static_cast<float>(std::isnan(terrain) ? kGeoNoValue : terrain);
        LogPoint_S point;
        point.InitTrackPoint(seconds, pos.lat, pos.lon, elevation, speed, false, nullptr, nullptr);
        if (first) point.SetActivity(routeName.c_str(), 1);
        first = false;
        lists.course.Add(point);
        for (CPlaceMark* placeMark : onRoute) {
            // A check point takes the placemark's own position, but the time, speed and elevation
            // of its nearest vertex, which is already in the list.
            if (placeMark->GetNearestVertex() != wp || placeMark->GetFinderNum() > 0) continue;
            const wivGeoPos at = wivPOI_GetGeoPos(placeMark->GetPOI());
            const std::u16string name = placeMark->GetName();
            LogPoint_S check;
            check.InitTrackPoint(seconds, wivGeoPos_GetLat(at), wivGeoPos_GetLon(at), elevation,
                                 speed, true, name.c_str(), nullptr);
            lists.course.Add(check);
        }
    }
}

}  // namespace

void PlanModel_BuildSyncLists(CPlanProject* plan, PlanSyncLists& lists) {
    if (!plan) return;
    plan->ResnapPlacemarks();
    // Each slot starts as a placeholder, so a finder's place in the list is its number: with 1 and
    // 4 in use four records go out, 2 and 3 as "None". Of two placemarks with one number the later
    // wins, and a number over 20 goes into no list.
    std::vector<LogPoint_S> slots(kFinderSlots);
    for (LogPoint_S& slot : slots) slot = PoiRecord(u"None", 0, 0, 0);
    int highest = 0;
    for (const auto& placeMark : plan->GetPlacemarks()) {
        placeMark->SnapToRoute();
        if (!placeMark->GetPOI()) continue;
        const int number = placeMark->GetFinderNum();
        if (number <= 0) {
            if (!placeMark->GetRoute()) lists.pois.Add(PlacemarkRecord(placeMark.get()));
        } else if (number <= kFinderSlots) {
            slots[number - 1] = PlacemarkRecord(placeMark.get());
            highest = std::max(highest, number);
        }
    }
    for (int i = 0; i < highest; ++i) lists.finders.Add(slots[i]);
    lists.routeCount = static_cast<int>(plan->GetRoutes().size());
    for (const auto& route : plan->GetRoutes()) AddCourse(route.get(), lists);
}

int PlanModel_SendToDevice(LoggerSession& session, PlanSyncLists& lists) {
    if (const int result = session.UploadFinderPoints(lists.finders)) return result;
    // The placeholder is added to the caller's list and stays there after the call.
    if (lists.pois.GetCount() == 0) lists.pois.Add(PoiRecord(u"(0,0)", 0, 0, 0));
    if (const int result = session.UploadPois(lists.pois)) return result;
    return session.UploadCourse(lists.routeCount, lists.course);
}

int PlanModel_SyncToDevice(CPlanProject* plan, bool autoScan, int port,
                           LoggerProgressCallback callback, void* userData,
                           const GlyphRenderer& glyphs) {
    PlanSyncLists lists;
    PlanModel_BuildSyncLists(plan, lists);
    LoggerSession session;
    session.Init(autoScan ? 1 : 0, port, callback, userData);
    if (glyphs) session.SetGlyphRenderer(glyphs);
    return PlanModel_SendToDevice(session, lists);
}

PlanSyncOutcome PlanModel_SyncOutcome(CPlanProject* plan, int result, std::u16string* failedFile) {
    switch (result) {
        case 0:
            return PlanSyncOutcome::kSynchronized;
        case 2:
            return PlanSyncOutcome::kWriteFailed;
        case 3:
            return PlanSyncOutcome::kReadFailed;
        case 10:
            return PlanSyncOutcome::kProjectFailed;
        case 13:
            return PlanSyncOutcome::kNoData;
        case 19:
            return PlanSyncOutcome::kTooBig;
        // Both codes leave the switch to try the track folder; result is looked at again only to
        // tell them apart when there is no such folder.
        case 1:
        case 14:
            break;
        default:
            return PlanSyncOutcome::kNothing;
    }
    const std::u16string folder = FindDeviceTrackFolder();
    if (folder.empty())
        return result == 14 ? PlanSyncOutcome::kNotSwitchedOn : PlanSyncOutcome::kNoDevice;
    PlanExportOutcome outcome;
    if (PlanModel_ExportPlan(plan, folder, kPlanFormatGpx, false, nullptr, &outcome))
        return PlanSyncOutcome::kSynchronized;
    // An export that names no file reports the folder; failedFile is untouched for the other
    // outcomes.
    if (failedFile) *failedFile = outcome.failedFile.empty() ? folder : outcome.failedFile;
    return PlanSyncOutcome::kExportFailed;
}

std::u16string FindDeviceTrackFolder() {
    std::u16string found;
    for (const std::string& drive : platform::RemovableDrives()) {
        std::string path = drive;
        if (path.empty() || path.back() != '/') path += '/';
        path += "track";
        // The error code keeps is_directory from throwing, so a drive that cannot be read counts
        // as having no folder.
        std::error_code error;
        if (std::filesystem::is_directory(path, error)) found = platform::FromUtf8(path);
    }
    return found;
}

std::u16string PlanModel_MappingListText(CPlanProject* plan) {
    std::u16string text = u"Mapping List\r\n\r\n";
    bool any = false;
    if (plan) {
        for (const auto& placeMark : plan->GetPlacemarks()) {
            // Lines follow the plan's placemark order, not the numbers, and the limit of 20 does
            // not apply: number 25 is listed though it is not sent as a finder.
            const int number = placeMark->GetFinderNum();
            if (number < 1) continue;
            text += platform::FromUtf8(std::to_string(number)) + u" : " + placeMark->GetName() +
                    u"\r\n";
            any = true;
        }
    }
    if (any) text += u"\r\n";
    return text;
}

std::u16string PlanModel_WriteMappingList(CPlanProject* plan) {
    const std::u16string folder = platform::MakeUniqueTempFolder();
    if (folder.empty()) return u"";
    const std::u16string path = folder + u"/mapping.txt";
    const std::u16string text = PlanModel_MappingListText(plan);
    // The recount comes before the file is opened, so it holds even when writing fails; without a
    // temporary folder it is not reached.
    if (plan && plan->finderCountStale) {
        int count = 0;
        for (const auto& placeMark : plan->GetPlacemarks()) count += placeMark->GetFinderNum() > 0;
        plan->finderCount = count;
        plan->finderCountStale = false;
    }
    // These two bytes are the UTF-16LE byte order mark. Each unit follows low byte first whatever
    // the machine's own order: 'A', 0x0041, becomes 41 00.
    std::string bytes = "\xFF\xFE";
    for (char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    // Binary mode keeps the CR LF ends as they are, and x makes the open fail if the file already
    // exists.
    std::FILE* file = std::fopen(platform::ToUtf8(path).c_str(), "wbx");
    if (!file) return u"";
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Buffered bytes may fail to reach the disk only on closing, so that result counts too. fclose
    // stands first in the condition so that the file is closed after a short write as well.
    if (std::fclose(file) != 0 || !written) return u"";
    return path;
}

bool PlanModel_OpenMappingList(CPlanProject* plan) {
    const std::u16string path = PlanModel_WriteMappingList(plan);
    return !path.empty() && platform::OpenWithDesktop(path);
}
