#include "planner/routing/routing_engine.h"

#include <fcntl.h>
#include <routino.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// One engine a process: the library's profiles and options are its globals.
std::atomic<bool> g_libraryTaken{false};

constexpr double kDegreesPerRadian = 180.0 / M_PI;

// The hiking profile: the walking one with paths and tracks much preferred to roads, the more so
// the busier the road, and unpaved ways and marked footpaths preferred.
void MakeHiking(Routino_UserProfile& p) {
    const struct {
        int highway;
        float preference;
    } highways[] = {
        {ROUTINO_HIGHWAY_TRUNK, 0.1f},        {ROUTINO_HIGHWAY_PRIMARY, 0.2f},
        {ROUTINO_HIGHWAY_SECONDARY, 0.3f},    {ROUTINO_HIGHWAY_TERTIARY, 0.4f},
        {ROUTINO_HIGHWAY_UNCLASSIFIED, 0.6f}, {ROUTINO_HIGHWAY_RESIDENTIAL, 0.6f},
        {ROUTINO_HIGHWAY_SERVICE, 0.6f},      {ROUTINO_HIGHWAY_TRACK, 1.0f},
        {ROUTINO_HIGHWAY_CYCLEWAY, 0.8f},     {ROUTINO_HIGHWAY_PATH, 1.0f},
        {ROUTINO_HIGHWAY_STEPS, 0.9f},
    };
    for (const auto& h : highways) {
        // A way the walking profile closes stays closed.
        if (p.highway[h.highway] > 0) p.highway[h.highway] = h.preference;
    }
    p.props[ROUTINO_PROPERTY_PAVED] = 0.3f;
    p.props[ROUTINO_PROPERTY_FOOTROUTE] = 0.8f;
    // The library takes back only profiles with every speed and size above 0, which the
    // walking one is not: a way it closes keeps its preference of 0, whatever its speed, and a
    // walker's size, too small for the library's units, restricts nothing.
    for (int h = 1; h < 14; ++h) {
        if (!(p.speed[h] > 0)) p.speed[h] = 1;
    }
    for (float* size : {&p.weight, &p.height, &p.width, &p.length}) {
        if (!(*size > 0)) *size = 0.001f;
    }
}

bool NonEmptyFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
}

bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

std::string InFolder(const std::string& folder, const char* name) {
    return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

// A little-endian number of the file's first bytes, read at the offset.
struct FileStart {
    explicit FileStart(const std::string& path) {
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st;
        if (fd < 0) return;
        if (fstat(fd, &st) == 0) size = st.st_size;
        length = pread(fd, bytes, sizeof bytes, 0);
        // The last byte, where the names of the ways end.
        if (size > 0 && pread(fd, &last, 1, size - 1) != 1) size = -1;
        close(fd);
    }
    long long Number(int offset, int width) const {
        if (offset + width > length) return -1;
        long long value = 0;
        for (int i = width - 1; i >= 0; --i) value = value * 256 + bytes[offset + i];
        return value;
    }
    unsigned char bytes[16] = {};
    ssize_t length = 0;
    long long size = -1;
    unsigned char last = 1;
};

// Whether the data files have the sizes their headers give, as the library's planetsplitter
// writes them: the nodes' file a header of 16 bytes (the count at 0, the numbers of latitude and
// longitude bins as 16-bit numbers at 8 and 10), an offset of 4 bytes for each bin and one more,
// and 12 bytes a node; the segments' a header of 12 bytes and 20 bytes a segment; the ways' a
// header of 12 bytes, 16 bytes a way and their names, which end in a 0; the turn relations' a
// header of 4 bytes and 16 bytes a relation. The library maps the files and believes their
// headers: a file cut short makes it read past its end or route over what is left. Files of
// another layout come from another version, which the library cannot read either.
bool DataFilesFit(const std::string& folder) {
    const FileStart nodes(InFolder(folder, "nodes.mem"));
    const FileStart segments(InFolder(folder, "segments.mem"));
    const FileStart ways(InFolder(folder, "ways.mem"));
    const FileStart relations(InFolder(folder, "relations.mem"));
    const long long nodeCount = nodes.Number(0, 4);
    const long long bins = nodes.Number(8, 2) * nodes.Number(10, 2);
    const long long wayCount = ways.Number(0, 4);
    return nodeCount >= 0 && bins >= 0 && nodes.size == 16 + (bins + 1) * 4 + nodeCount * 12 &&
           segments.Number(0, 4) >= 0 && segments.size == 12 + segments.Number(0, 4) * 20 &&
           wayCount >= 0 && ways.size > 12 + wayCount * 16 && ways.last == 0 &&
           relations.Number(0, 4) >= 0 && relations.size == 4 + relations.Number(0, 4) * 16;
}

// Whether the ways' header says what its ways hold: the kinds of highway, the traffic and the
// properties of all of them together, as planetsplitter writes it (the header's highways as a
// bit a kind at 4, traffic at 6, properties at 8; a way's traffic at 4 of its 16 bytes, its kind
// in the low four bits of the byte at 6, its properties at 7). The library checks a profile
// against the header alone: a damaged one makes every profile seem to suit no data.
bool WaysHeaderFits(const std::string& folder) {
    const int fd = open(InFolder(folder, "ways.mem").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    unsigned char header[12];
    bool fits = pread(fd, header, sizeof header, 0) == static_cast<ssize_t>(sizeof header);
    const uint32_t count =
        header[0] | header[1] << 8 | header[2] << 16 | static_cast<uint32_t>(header[3]) << 24;
    uint32_t highways = 0, traffic = 0, properties = 0;
    constexpr size_t kWay = 16;
    std::vector<unsigned char> chunk(kWay * 4096);
    for (uint64_t done = 0; fits && done < count;) {
        const size_t ways = static_cast<size_t>(std::min<uint64_t>(count - done, 4096));
        const auto at = static_cast<off_t>(sizeof header + done * kWay);
        fits = pread(fd, chunk.data(), ways * kWay, at) == static_cast<ssize_t>(ways * kWay);
        for (size_t i = 0; fits && i < ways; ++i) {
            const unsigned char* way = chunk.data() + i * kWay;
            const int kind = way[6] & 0x0f;
            if (kind > 0) highways |= 1u << (kind - 1);
            traffic |= static_cast<uint32_t>(way[4] | way[5] << 8);
            properties |= way[7];
        }
        done += ways;
    }
    close(fd);
    const auto word = [&header](int at) {
        return static_cast<uint32_t>(header[at] | header[at + 1] << 8);
    };
    return fits && highways == word(4) && traffic == word(6) && properties == header[8];
}

}  // namespace

bool IsRoutingProfile(const std::string& name) {
    for (const char* p : kRoutingProfiles) {
        if (name == p) return true;
    }
    return false;
}

CRoutingEngine::~CRoutingEngine() {
    Close();
}

bool CRoutingEngine::HasData(const std::string& folder) {
    for (const char* name : kDataFiles) {
        if (!NonEmptyFile(InFolder(folder, name))) return false;
    }
    return true;
}

CRoutingEngine::OpenResult CRoutingEngine::Open(const std::string& folder,
                                                const std::string& profilesFile) {
    Close();
    bool expected = false;
    if (!g_libraryTaken.compare_exchange_strong(expected, true)) return OpenResult::kBusy;
    m_ownsLibrary = true;
    // The library ends the program on a missing file and reads past the end of an empty one.
    int present = 0;
    for (const char* name : kDataFiles) present += Exists(InFolder(folder, name)) ? 1 : 0;
    if (present == 0) {
        Close();
        return OpenResult::kNoData;
    }
    if (!HasData(folder) || !DataFilesFit(folder) ||
        Routino_CheckAPIVersion() != ROUTINO_ERROR_NONE) {
        Close();
        return OpenResult::kBadData;
    }
    if (!NonEmptyFile(profilesFile) || Routino_ParseXMLProfiles(profilesFile.c_str()) != 0) {
        Close();
        return OpenResult::kBadProfiles;
    }
    m_database = Routino_LoadDatabase(folder.c_str(), nullptr);
    if (!m_database) {
        Close();
        return OpenResult::kBadData;
    }
    Routino_Profile* foot = Routino_GetProfile("foot");
    Routino_Profile* bicycle = Routino_GetProfile("bicycle");
    Routino_Profile* motorcar = Routino_GetProfile("motorcar");
    Routino_Profile* hiking = nullptr;
    if (foot) {
        if (Routino_UserProfile* user = Routino_CreateUserProfileFromProfile(foot)) {
            MakeHiking(*user);
            hiking = Routino_CreateProfileFromUserProfile(user);
            free(user);
        }
    }
    m_profiles[0] = foot;
    m_profiles[1] = hiking;
    m_profiles[2] = bicycle;
    m_profiles[3] = motorcar;
    for (Routino_Profile* profile : m_profiles) {
        // A profile that does not suit the data (made by another version) is no profile, unless
        // the data's own header is at fault.
        if (!profile || Routino_ValidateProfile(m_database, profile) != ROUTINO_ERROR_NONE) {
            const bool damaged = profile && !WaysHeaderFits(folder);
            Close();
            return damaged ? OpenResult::kBadData : OpenResult::kBadProfiles;
        }
    }
    // The texts of the library's own route descriptions, which the planner does not show.
    m_translation = Routino_GetTranslation(nullptr);
    if (!m_translation) {
        Close();
        return OpenResult::kBadProfiles;
    }
    return OpenResult::kOk;
}

void CRoutingEngine::Close() {
    if (m_database) Routino_UnloadDatabase(m_database);
    m_database = nullptr;
    // Only the hiking profile is ours; the others belong to the library's parsed file.
    free(m_profiles[1]);
    for (Routino_Profile*& profile : m_profiles) profile = nullptr;
    m_translation = nullptr;
    if (m_ownsLibrary) {
        Routino_FreeXMLProfiles();
        m_ownsLibrary = false;
        g_libraryTaken = false;
    }
}

Routino_Profile* CRoutingEngine::ProfileOf(const std::string& name) const {
    for (size_t i = 0; i < std::size(kRoutingProfiles); ++i) {
        if (name == kRoutingProfiles[i]) return m_profiles[i];
    }
    return nullptr;
}

RouteLeg CRoutingEngine::Route(const std::string& profileName, bool quickest, RoutePoint from,
                               RoutePoint to) {
    RouteLeg leg;
    Routino_Profile* profile = ProfileOf(profileName);
    if (!m_database || !profile) {
        leg.failure = m_database ? RouteFailure::kBadProfiles : RouteFailure::kNoData;
        return leg;
    }
    const RoutePoint ends[2] = {from, to};
    Routino_Waypoint* waypoints[2] = {nullptr, nullptr};
    for (int i = 0; i < 2; ++i) {
        const bool onGlobe = std::isfinite(ends[i].lat) && std::isfinite(ends[i].lon) &&
                             std::fabs(ends[i].lat) <= 90 && std::fabs(ends[i].lon) <= 180;
        if (onGlobe) {
            waypoints[i] = Routino_FindWaypoint(m_database, profile, ends[i].lat, ends[i].lon);
        }
        if (!waypoints[i]) {
            leg.failure = RouteFailure::kNoRoad;
            leg.waypoint = i;
            free(waypoints[0]);
            return leg;
        }
    }
    const int options =
        (quickest ? ROUTINO_ROUTE_QUICKEST : ROUTINO_ROUTE_SHORTEST) | ROUTINO_ROUTE_LIST_TEXT_ALL;
    Routino_Output* output =
        Routino_CalculateRoute(m_database, profile, m_translation, waypoints, 2, options, nullptr);
    free(waypoints[0]);
    free(waypoints[1]);
    if (!output) {
        leg.failure = RouteFailure::kNoWay;
        return leg;
    }
    for (const Routino_Output* point = output; point; point = point->next) {
        leg.path.push_back({point->lat * kDegreesPerRadian, point->lon * kDegreesPerRadian});
        leg.distanceKm = point->dist;
        // The library's journey time is in minutes, whatever its header says.
        leg.minutes = point->time;
    }
    Routino_DeleteRoute(output);
    return leg;
}
