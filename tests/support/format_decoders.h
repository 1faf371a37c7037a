// The formats' own readings of a sport device's file, which the tests judge ours by: a FIT file
// as the format maker's decoder reads it (node runs tests/support/fit_decode.mjs with the npm
// package scripts/setup_fitsdk.sh installs under build/tools/fitsdk), a TCX file as a plain read
// of its elements gives it (python3 runs tests/support/tcx_decode.py). Both give the same form.
// The reading of a file the tests share (the devices' files) is kept in the build tree, by the
// file's bytes and the reader's, so that each judge reads each file once.
#pragma once

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/json_reader.h"
#include "base/json_value.h"
#include "tests/support/run_tool.h"

namespace testsupport {

// Every value is the file's, none where the message does not hold one (or marks it invalid).
// Times are seconds since 1970 UTC, positions degrees, heights metres, speeds m/s, distances m.
struct DecodedRecord {
    std::optional<double> time, lat, lon, altitude, heartRate, cadence, power, distance, speed,
        temperature;
};

// A lap, session or (pool) length: the message's start and end times, and what it adds up.
struct DecodedSpan {
    std::optional<double> start, end, elapsedTime, timerTime, sport, subSport, distance,
        avgHeartRate, avgCadence, avgPower, normalizedPower, type, strokes, stroke, work;
    // FIT: the device's other sums of a lap or session (speeds in m/s, the ascent in metres).
    std::optional<double> calories, maxHeartRate, maxCadence, maxPower, avgSpeed, maxSpeed, ascent;
};

struct DecodedCoursePoint {
    std::optional<double> time, lat, lon;
    std::u16string name;
    std::u16string type;  // TCX: the point type's name; FIT: its number, as text
};

struct DecodedFileId {
    std::optional<double> type, manufacturer, product, serialNumber, timeCreated;
};

struct DecodedFile {
    // Why there is no reading (the tool missing, its output unreadable); empty when there is.
    std::string problem;
    // FIT: the decoder's check of the header, and of the whole file (its sizes and CRCs).
    bool isFit = false;
    bool integrity = false;
    // The damage that stopped the read, and what stopped it that is no damage but a form the
    // decoder does not read; what came before either is given.
    std::vector<std::string> errors, limits;
    std::optional<DecodedFileId> fileId;
    std::vector<DecodedRecord> records;
    std::vector<DecodedSpan> laps, sessions, lengths;
    std::vector<DecodedCoursePoint> coursePoints;
    // FIT: the timer's events in file order, each its time and event type (0 start, 1 stop, 4
    // stop all, 8 stop disable, 9 stop disable all).
    std::vector<std::pair<double, int>> timerEvents;
    // FIT: the activity messages, and the hr messages (a chest strap's readings stored apart).
    int activities = 0;
    int strapMessages = 0;
};

namespace decoded {

inline const quvoJsonValue_C* Member(const quvoJsonValue_C* object, const char16_t* name) {
    const quvoJsonObjectMap* members = object ? object->GetObjectMap() : nullptr;
    if (!members) return nullptr;
    const auto found = members->find(name);
    return found == members->end() ? nullptr : found->second.get();
}

inline std::optional<double> Number(const quvoJsonValue_C* value) {
    if (!value || (value->GetType() != kJsonDouble && value->GetType() != kJsonInteger))
        return std::nullopt;
    return value->GetDouble(0);
}

inline std::optional<double> Number(const quvoJsonValue_C* object, const char16_t* name) {
    return Number(Member(object, name));
}

inline std::u16string Text(const quvoJsonValue_C* value) {
    if (!value) return u"";
    if (const std::u16string* text = value->GetStringPtr()) return *text;
    if (value->GetType() == kJsonInteger || value->GetType() == kJsonDouble)
        return value->ToString(u"", false);
    return u"";
}

inline const quvoJsonArray* Items(const quvoJsonValue_C* object, const char16_t* name) {
    const quvoJsonValue_C* value = Member(object, name);
    return value ? value->GetArray() : nullptr;
}

// The members of the struct, each read from the object's member of the name.
template <class T>
using NamedFields = std::initializer_list<std::pair<const char16_t*, std::optional<double> T::*>>;

template <class T>
T Fields(const quvoJsonValue_C* object, NamedFields<T> fields) {
    T out;
    for (const auto& [name, field] : fields) out.*field = Number(object, name);
    return out;
}

inline std::vector<DecodedSpan> Spans(const quvoJsonValue_C* root, const char16_t* name) {
    std::vector<DecodedSpan> spans;
    if (const quvoJsonArray* items = Items(root, name)) {
        for (const auto& m : *items)
            spans.push_back(
                Fields<DecodedSpan>(m.get(), {{u"start", &DecodedSpan::start},
                                              {u"end", &DecodedSpan::end},
                                              {u"elapsedTime", &DecodedSpan::elapsedTime},
                                              {u"timerTime", &DecodedSpan::timerTime},
                                              {u"sport", &DecodedSpan::sport},
                                              {u"subSport", &DecodedSpan::subSport},
                                              {u"distance", &DecodedSpan::distance},
                                              {u"avgHeartRate", &DecodedSpan::avgHeartRate},
                                              {u"avgCadence", &DecodedSpan::avgCadence},
                                              {u"avgPower", &DecodedSpan::avgPower},
                                              {u"normalizedPower", &DecodedSpan::normalizedPower},
                                              {u"type", &DecodedSpan::type},
                                              {u"strokes", &DecodedSpan::strokes},
                                              {u"stroke", &DecodedSpan::stroke},
                                              {u"work", &DecodedSpan::work},
                                              {u"calories", &DecodedSpan::calories},
                                              {u"maxHeartRate", &DecodedSpan::maxHeartRate},
                                              {u"maxCadence", &DecodedSpan::maxCadence},
                                              {u"maxPower", &DecodedSpan::maxPower},
                                              {u"avgSpeed", &DecodedSpan::avgSpeed},
                                              {u"maxSpeed", &DecodedSpan::maxSpeed},
                                              {u"ascent", &DecodedSpan::ascent}}));
    }
    return spans;
}

// The reading of the tool's output (one JSON object in ASCII) and exit status (-1: it could not
// be started); the problem says what was wrong.
inline DecodedFile Parse(const std::string& tool, int status, const std::string& out) {
    DecodedFile file;
    if (status != 0) {
        file.problem = tool + (status < 0 ? " could not be started (scripts/setup.sh)"
                                          : " ended with status " + std::to_string(status));
        return file;
    }
    quvoJsonReader_C reader;
    reader.SetUnquotedNamesAllowed(false);
    reader.SetStrict(true);
    const std::unique_ptr<quvoJsonValue_C> root(
        reader.ParseA(out.c_str(), static_cast<int>(out.size())));
    if (reader.GetErrorCount() != 0 || !root || !root->GetObjectMap()) {
        file.problem = tool + " wrote no JSON object";
        return file;
    }
    const quvoJsonValue_C* r = root.get();
    if (const quvoJsonValue_C* v = Member(r, u"isFit")) file.isFit = v->GetInt64(0) != 0;
    if (const quvoJsonValue_C* v = Member(r, u"integrity")) file.integrity = v->GetInt64(0) != 0;
    for (auto [name, list] :
         {std::pair{u"errors", &file.errors}, std::pair{u"limits", &file.limits}}) {
        if (const quvoJsonArray* items = Items(r, name)) {
            for (const auto& e : *items) {
                const std::u16string text = Text(e.get());
                list->emplace_back(text.begin(), text.end());  // ASCII
            }
        }
    }
    if (const quvoJsonValue_C* id = Member(r, u"fileId"); id && id->GetObjectMap()) {
        file.fileId = Fields<DecodedFileId>(id, {{u"type", &DecodedFileId::type},
                                                 {u"manufacturer", &DecodedFileId::manufacturer},
                                                 {u"product", &DecodedFileId::product},
                                                 {u"serialNumber", &DecodedFileId::serialNumber},
                                                 {u"timeCreated", &DecodedFileId::timeCreated}});
    }
    // The columns of a record, in the order the tools write them.
    static std::optional<double> DecodedRecord::*const kColumns[] = {
        &DecodedRecord::time,       &DecodedRecord::lat,       &DecodedRecord::lon,
        &DecodedRecord::altitude,   &DecodedRecord::heartRate, &DecodedRecord::cadence,
        &DecodedRecord::power,      &DecodedRecord::distance,  &DecodedRecord::speed,
        &DecodedRecord::temperature};
    if (const quvoJsonArray* records = Items(r, u"records")) {
        file.records.reserve(records->size());
        for (const auto& item : *records) {
            const quvoJsonArray* values = item->GetArray();
            DecodedRecord d;
            if (values && values->size() == std::size(kColumns)) {
                for (size_t i = 0; i < std::size(kColumns); ++i)
                    d.*kColumns[i] = Number((*values)[i].get());
            }
            file.records.push_back(d);
        }
    }
    file.activities = static_cast<int>(Number(r, u"activities").value_or(0));
    file.strapMessages = static_cast<int>(Number(r, u"strapMessages").value_or(0));
    if (const quvoJsonArray* events = Items(r, u"timerEvents")) {
        for (const auto& e : *events) {
            const quvoJsonArray* pair = e->GetArray();
            if (!pair || pair->size() != 2) continue;
            const std::optional<double> at = Number((*pair)[0].get());
            const std::optional<double> type = Number((*pair)[1].get());
            if (at && type) file.timerEvents.emplace_back(*at, static_cast<int>(*type));
        }
    }
    file.laps = Spans(r, u"laps");
    file.sessions = Spans(r, u"sessions");
    file.lengths = Spans(r, u"lengths");
    if (const quvoJsonArray* points = Items(r, u"coursePoints")) {
        for (const auto& m : *points) {
            DecodedCoursePoint p =
                Fields<DecodedCoursePoint>(m.get(), {{u"time", &DecodedCoursePoint::time},
                                                     {u"lat", &DecodedCoursePoint::lat},
                                                     {u"lon", &DecodedCoursePoint::lon}});
            p.name = Text(Member(m.get(), u"name"));
            p.type = Text(Member(m.get(), u"type"));
            file.coursePoints.push_back(p);
        }
    }
    return file;
}

inline std::string SourceDir() {
    const char* source = std::getenv("GTS_SOURCE_DIR");
    return source ? source : ".";
}

// The FNV-1a hash of the files' bytes, on from hash; 0 where one cannot be read.
inline uint64_t HashOfFiles(std::initializer_list<std::string> paths,
                            uint64_t hash = 1469598103934665603ull) {
    for (const std::string& path : paths) {
        std::ifstream in(path, std::ios::binary);
        if (!in) return 0;
        char buffer[65536];
        while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
            for (std::streamsize i = 0; i < in.gcount(); ++i) {
                hash ^= static_cast<unsigned char>(buffer[i]);
                hash *= 1099511628211ull;
            }
        }
    }
    return hash;
}

// A tool that answers one request a line with one line, started once for the test program and
// kept until it ends: a judge whose own start-up (an interpreter and its libraries) costs more
// than the reading of a file. Its standard error is dropped, as RunTool drops it.
class ServedTool {
  public:
    explicit ServedTool(std::vector<std::string> command) : m_command(std::move(command)) {}
    ~ServedTool() { Stop(); }
    ServedTool(const ServedTool&) = delete;
    ServedTool& operator=(const ServedTool&) = delete;

    // The tool's answer to the request (without its line's end): false where the tool could not
    // be started or ended before it answered, when the caller runs the tool on its own instead.
    bool Ask(const std::string& request, std::string* answer) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (request.find('\n') != std::string::npos) return false;
        if (m_socket < 0 && !Start()) return false;
        const std::string line = request + "\n";
        for (size_t sent = 0; sent < line.size();) {
            const ssize_t n = send(m_socket, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return Stop();
            sent += static_cast<size_t>(n);
        }
        for (;;) {
            const size_t end = m_buffer.find('\n');
            if (end != std::string::npos) {
                answer->assign(m_buffer, 0, end);
                m_buffer.erase(0, end + 1);
                return true;
            }
            char buffer[65536];
            const ssize_t n = recv(m_socket, buffer, sizeof buffer, 0);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return Stop();
            m_buffer.append(buffer, static_cast<size_t>(n));
        }
    }

  private:
    bool Start() {
        int ends[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[1], 0);
        posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclosefrom_np(&actions, 3);
        std::vector<char*> argv;
        for (std::string& a : m_command) argv.push_back(a.data());
        argv.push_back(nullptr);
        const int rc = posix_spawnp(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(ends[1]);
        if (rc != 0) {
            close(ends[0]);
            return false;
        }
        m_socket = ends[0];
        m_buffer.clear();
        return true;
    }
    // Ends the tool: its input ends, and so does it. Always false, for Ask's failures.
    bool Stop() {
        if (m_socket < 0) return false;
        close(m_socket);
        m_socket = -1;
        waitpid(m_pid, nullptr, 0);
        return false;
    }

    std::mutex m_mutex;
    std::vector<std::string> m_command;
    int m_socket = -1;
    pid_t m_pid = 0;
    std::string m_buffer;
};

// The tool's output for the file (run gives the tool's exit status and output): kept in the build
// tree (GTS_BINARY_DIR) by the hash of the file's and the reader's bytes, where the tool read it
// whole; run anew where nothing is kept.
inline DecodedFile CachedRead(const std::string& tool, const std::function<int(std::string*)>& run,
                              std::initializer_list<std::string> bytes, bool keep) {
    const char* build = std::getenv("GTS_BINARY_DIR");
    const uint64_t hash = keep && build ? HashOfFiles(bytes) : 0;
    std::string kept;
    if (hash != 0) {
        char name[32];
        std::snprintf(name, sizeof name, "%016llx.json", static_cast<unsigned long long>(hash));
        kept = std::string(build) + "/decoded/" + name;
        std::ifstream in(kept, std::ios::binary);
        if (in) {
            std::ostringstream text;
            text << in.rdbuf();
            DecodedFile file = Parse(tool, 0, text.str());
            if (file.problem.empty()) return file;
        }
    }
    std::string out;
    const int status = run(&out);
    DecodedFile file = Parse(tool, status, out);
    if (!kept.empty() && file.problem.empty()) {
        // Written beside its place and renamed onto it: a test beside this one reads it whole
        // or not at all.
        std::error_code error;
        std::filesystem::create_directories(std::string(build) + "/decoded", error);
        const std::string part = kept + "." + std::to_string(getpid());
        std::ofstream(part, std::ios::binary) << out;
        std::filesystem::rename(part, kept, error);
        if (error) std::filesystem::remove(part, error);
    }
    return file;
}

}  // namespace decoded

// Where scripts/setup_fitsdk.sh installs the FIT decoder.
inline std::string FitDecoderFolder() {
    return decoded::SourceDir() + "/build/tools/fitsdk";
}

// Whether a reading is kept for the tests after this one: of a file the tests share, read
// again and again, not of one a test wrote.
enum class Keep { kNo, kShared };

inline DecodedFile DecodeFitFile(const std::string& path, Keep keep = Keep::kNo) {
    const std::string package = FitDecoderFolder() + "/node_modules/@garmin/fitsdk/package.json";
    if (!std::filesystem::exists(package)) {
        DecodedFile file;
        file.problem = "the FIT decoder is not installed at " + FitDecoderFolder() +
                       " (scripts/setup.sh installs it)";
        return file;
    }
    const std::string script = decoded::SourceDir() + "/tests/support/fit_decode.mjs";
    // One decoder serves the program's files; where it cannot, the file is decoded on its own,
    // which tells why.
    static decoded::ServedTool served({"node", script, FitDecoderFolder(), "--serve"});
    const auto run = [&](std::string* out) {
        // The decoder's folder is the one the program began in.
        std::error_code error;
        const std::filesystem::path whole = std::filesystem::absolute(path, error);
        if (!error && served.Ask(whole.string(), out)) {
            if (out->empty() || (*out)[0] != '!') return 0;
            // What ends a decoder of one file (an unreadable file) with status 1.
            out->erase(0, 1);
            return 1;
        }
        return RunTool({"node", script, FitDecoderFolder(), path}, out);
    };
    return decoded::CachedRead("the FIT decoder", run, {path, script, package},
                               keep == Keep::kShared);
}

inline DecodedFile DecodeTcxFile(const std::string& path, Keep keep = Keep::kNo) {
    const std::string script = decoded::SourceDir() + "/tests/support/tcx_decode.py";
    const auto run = [&](std::string* out) { return RunTool({"python3", script, path}, out); };
    return decoded::CachedRead("the plain TCX read", run, {path, script}, keep == Keep::kShared);
}

// Writes the messages (a JSON array, as tests/support/fit_encode.mjs takes them) as a FIT file
// at path with the format maker's own encoder; the problem, empty when it wrote the file.
inline std::string EncodeFitFile(const std::string& messages, const std::string& path) {
    const std::string package = FitDecoderFolder() + "/node_modules/@garmin/fitsdk/package.json";
    if (!std::filesystem::exists(package))
        return "the FIT encoder is not installed at " + FitDecoderFolder() +
               " (scripts/setup.sh installs it)";
    const std::string json = path + ".json";
    std::ofstream(json, std::ios::binary) << messages;
    const std::string script = decoded::SourceDir() + "/tests/support/fit_encode.mjs";
    // One encoder serves the program's files (node's start costs more than a ride's encoding);
    // where it cannot, the file is encoded on its own, which tells why.
    static decoded::ServedTool served({"node", script, FitDecoderFolder(), "--serve"});
    std::error_code error, error2;
    const std::string in = std::filesystem::absolute(json, error).string();
    const std::string out = std::filesystem::absolute(path, error2).string();
    std::string answer;
    if (!error && !error2 && (in + out).find('\t') == std::string::npos &&
        served.Ask(in + "\t" + out, &answer)) {
        if (answer == "ok") return "";
        if (!answer.empty() && answer[0] == '!')
            return "the FIT encoder ended with status 1: " + answer.substr(1);
    }
    std::string said;
    const int status = RunTool({"node", script, FitDecoderFolder(), json, path}, &said);
    return status == 0
               ? ""
               : "the FIT encoder ended with status " + std::to_string(status) + ": " + said;
}

// The file's last record that has a time, in file order, and the time the timer's last event
// stopped it (none where that event started it, or there is none).
inline std::optional<double> LastRecordTime(const DecodedFile& file) {
    for (auto r = file.records.rbegin(); r != file.records.rend(); ++r)
        if (r->time) return r->time;
    return std::nullopt;
}
inline std::optional<double> TimerStoppedAt(const DecodedFile& file) {
    if (file.timerEvents.empty() || file.timerEvents.back().second == 0) return std::nullopt;
    return file.timerEvents.back().first;
}

// Where each lap or session of the list ends, as the file says it: at its start plus its elapsed
// time (the message's own time can lie: devices write a lap's at its start, or a session's long
// after the timer stopped); a stretch without a start begins where the one before it ended; one
// without an elapsed time ends at its message's time where that is later, else where the next
// begins, and never before its start plus its timer time (no stretch holds more timer time than
// elapsed time); and none ends past the next one's start (an elapsed time can count from a stop
// before the start), nor past the activity's end: its last record, or its timer's last stop where
// that came later. Without an elapsed time at all (TCX), the reading's own end.
// Laps (given their sessions, as placed here) follow each other: one that begins less than a
// second off the end of the one before (devices write a start in whole seconds) begins there; and
// the laps that begin in a session and whose elapsed times add up to the session's
// within half a second follow each other from the session's start (the whole-second starts drift
// from the ends their elapsed times count to by seconds over a long activity).
inline std::vector<DecodedSpan> StretchesAsTheFileSays(
    const DecodedFile& file, std::vector<DecodedSpan> spans,
    const std::vector<DecodedSpan>* sessions = nullptr) {
    constexpr double kLateStart = 1;
    // The activity's end: its last record, or the timer's last stop where that came later.
    std::optional<double> last = LastRecordTime(file);
    if (const std::optional<double> stop = TimerStoppedAt(file))
        last = last ? std::max(*last, *stop) : stop;
    const auto follows = [&](const std::optional<double>& start, const std::optional<double>& end) {
        return sessions && start && end && std::fabs(*start - *end) < kLateStart;
    };
    for (size_t i = 0; i < spans.size(); ++i) {
        DecodedSpan& s = spans[i];
        const std::optional<double> before = i > 0 ? spans[i - 1].end : std::nullopt;
        if (!s.start && i > 0) s.start = before;
        if (follows(s.start, before)) s.start = before;
        if (!s.start && s.end && s.elapsedTime) s.start = *s.end - *s.elapsedTime;
        if (!s.start) continue;
        const std::optional<double> next = i + 1 < spans.size() ? spans[i + 1].start : std::nullopt;
        if (s.elapsedTime && *s.elapsedTime > 0) {
            s.end = *s.start + *s.elapsedTime;
        } else if (!(s.end && *s.end > *s.start)) {
            s.end = next && *next > *s.start ? *next : *s.start;
        }
        if (!s.elapsedTime && s.timerTime && s.end)
            s.end = std::max(*s.end, *s.start + *s.timerTime);
        if (next && *next > *s.start && *s.end > *next && !follows(next, s.end)) s.end = next;
        if (last && *last > *s.start && *s.end > *last) s.end = last;
    }
    if (!sessions) return spans;
    // A lap lies in the session its middle lies in.
    const auto middle = [](const DecodedSpan& lap) {
        return *lap.start + std::max(0.0, lap.end.value_or(*lap.start) - *lap.start) / 2;
    };
    size_t first = 0;
    for (const DecodedSpan& session : *sessions) {
        if (!session.start || !session.end || !(*session.end > *session.start)) continue;
        while (first < spans.size() && spans[first].start && middle(spans[first]) < *session.start)
            ++first;
        size_t end = first;
        double elapsed = 0;
        bool timed = true;
        while (end < spans.size() && spans[end].start && middle(spans[end]) < *session.end) {
            timed = timed && spans[end].elapsedTime;
            elapsed += spans[end].elapsedTime.value_or(0);
            ++end;
        }
        // The session's own elapsed time, where it was cut short by the next one's start.
        const double own = session.elapsedTime.value_or(*session.end - *session.start);
        if (end > first && timed && std::fabs(elapsed - own) <= 0.5) {
            double at = *session.start;
            for (size_t i = first; i < end; ++i) {
                spans[i].start = at;
                at = std::min(*session.end, at + *spans[i].elapsedTime);
                spans[i].end = at;
            }
        }
        first = end;
    }
    return spans;
}

// Whether each record's time is none as the file tells: more than a year off the time the file
// was made, where most of its records lie within a year of it (a device's clock that jumped).
inline std::vector<bool> RecordsOffTheirYear(const DecodedFile& file) {
    constexpr double kYear = 366 * 86400.0;
    std::vector<bool> off(file.records.size(), false);
    if (!file.fileId || !file.fileId->timeCreated) return off;
    const double made = *file.fileId->timeCreated;
    size_t near = 0, away = 0;
    for (size_t i = 0; i < file.records.size(); ++i) {
        const std::optional<double>& t = file.records[i].time;
        if (!t) continue;
        off[i] = std::fabs(*t - made) > kYear;
        ++(off[i] ? away : near);
    }
    if (away >= near) std::fill(off.begin(), off.end(), false);
    return off;
}

}  // namespace testsupport
