/*
 * Turns requests and route legs into single lines of words parted by spaces, and back. Each writer
 * has a reader that must be changed along with it: RoutingRequestLine with ReadRoutingRequest,
 * RoutingAnswerLine with ReadRoutingAnswer. Numbers pass through AppendNumber and ReadNumber, and
 * failures through the one table of words. The readers check counts and ranges before they use a
 * word.
 */
#include "planner/routing/routing_protocol.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <vector>

namespace {

// Serves both directions. A failure without a row here would be written as "ok", the fallback
// meant for kNone.
constexpr struct {
    RouteFailure failure;
    const char* word;
} kWords[] = {
    {RouteFailure::kNoData, "no-data"},
    {RouteFailure::kBadData, "bad-data"},
    {RouteFailure::kBadProfiles, "bad-profiles"},
    {RouteFailure::kNoRoad, "no-road"},
    {RouteFailure::kNoWay, "no-way"},
    {RouteFailure::kTimeout, "timeout"},
    {RouteFailure::kNoEngine, "no-engine"},
};

// A path of a million points is no leg any map shows; a line that claims more is damaged.
constexpr size_t kMostPoints = 1000000;

// to_chars gives the shortest text that reads back as the same double, whatever the locale; 32
// characters hold any of them. The space goes first, so a word must already be on the line.
void AppendNumber(std::string& line, double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    line += ' ';
    line.append(buffer, result.ptr);
}

// The views point into the line, which must outlive them. Repeated spaces yield no empty words.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at < line.size()) {
        const size_t end = line.find(' ', at);
        const size_t stop = end == std::string_view::npos ? line.size() : end;
        if (stop > at) words.push_back(line.substr(at, stop - at));
        at = stop + 1;
    }
    return words;
}

// The whole word must be a number, so "12x" fails. from_chars also accepts "inf" and "nan", hence
// the finite test.
bool ReadNumber(std::string_view word, double* value) {
    const auto result = std::from_chars(word.data(), word.data() + word.size(), *value);
    return result.ec == std::errc() && result.ptr == word.data() + word.size() &&
           std::isfinite(*value);
}

bool ReadPoint(std::string_view lat, std::string_view lon, RoutePoint* point) {
    return ReadNumber(lat, &point->lat) && ReadNumber(lon, &point->lon) &&
           std::fabs(point->lat) <= 90 && std::fabs(point->lon) <= 180;
}

}  // namespace

const char* RoutingFailureWord(RouteFailure failure) {
    for (const auto& w : kWords) {
        if (w.failure == failure) return w.word;
    }
    return "ok";
}

// Leaves the failure untouched when the word is unknown.
bool RoutingFailureOfWord(const std::string& word, RouteFailure* failure) {
    for (const auto& w : kWords) {
        if (word == w.word) {
            *failure = w.failure;
            return true;
        }
    }
    return false;
}

std::string RoutingRequestLine(const RouteRequest& request) {
    std::string line = "route " + request.profile + (request.quickest ? " quickest" : " shortest");
    for (double value : {request.from.lat, request.from.lon, request.to.lat, request.to.lon}) {
        AppendNumber(line, value);
    }
    return line;
}

bool ReadRoutingRequest(const std::string& line, RouteRequest* request) {
    const std::vector<std::string_view> w = Words(line);
    // The count comes first, as it makes the indexes below valid: the keyword, the profile, the
    // kind of route and four coordinates make 7.
    if (w.size() != 7 || w[0] != "route" || !IsRoutingProfile(std::string(w[1]))) return false;
    if (w[2] != "shortest" && w[2] != "quickest") return false;
    request->profile = std::string(w[1]);
    request->quickest = w[2] == "quickest";
    // The request is already partly filled when this returns false, so use it only on true.
    return ReadPoint(w[3], w[4], &request->from) && ReadPoint(w[5], w[6], &request->to);
}

std::string RoutingAnswerLine(const RouteLeg& leg) {
    if (leg.failure != RouteFailure::kNone) {
        std::string line = std::string("fail ") + RoutingFailureWord(leg.failure);
        // Only no-road carries a further word: 0 for the start, 1 for the destination.
        if (leg.failure == RouteFailure::kNoRoad) line += leg.waypoint == 1 ? " 1" : " 0";
        return line;
    }
    std::string line = "ok";
    AppendNumber(line, leg.distanceKm);
    AppendNumber(line, leg.minutes);
    line += ' ';
    // The number of points precedes them, so the reader can tell a line cut short.
    line += std::to_string(leg.path.size());
    for (const RoutePoint& p : leg.path) {
        AppendNumber(line, p.lat);
        AppendNumber(line, p.lon);
    }
    return line;
}

bool ReadRoutingAnswer(const std::string& line, RouteLeg* leg) {
    *leg = RouteLeg();
    const std::vector<std::string_view> w = Words(line);
    if (w.empty()) return false;
    if (w[0] == "fail") {
        if (w.size() < 2 || !RoutingFailureOfWord(std::string(w[1]), &leg->failure)) return false;
        if (leg->failure == RouteFailure::kNoRoad) {
            if (w.size() != 3 || (w[2] != "0" && w[2] != "1")) return false;
            leg->waypoint = w[2] == "1" ? 1 : 0;
        }
        return true;
    }
    if (w[0] != "ok" || w.size() < 4) return false;
    // Read as a double by the same strict parser, then required to be whole and within 1 to
    // kMostPoints before it is cast. With 3 points the line must have 4 + 2 * 3 = 10 words.
    double count = 0;
    if (!ReadNumber(w[1], &leg->distanceKm) || !ReadNumber(w[2], &leg->minutes) ||
        !ReadNumber(w[3], &count) || count < 1 || count > kMostPoints ||
        count != std::floor(count) || w.size() != 4 + 2 * static_cast<size_t>(count)) {
        *leg = RouteLeg();
        return false;
    }
    // The word count has been matched by now, so a false count cannot cause a large allocation.
    leg->path.resize(static_cast<size_t>(count));
    for (size_t i = 0; i < leg->path.size(); ++i) {
        // Point 1 is at words 6 and 7. One bad point discards the whole leg, so no partial path
        // gets out.
        if (!ReadPoint(w[4 + 2 * i], w[5 + 2 * i], &leg->path[i])) {
            *leg = RouteLeg();
            return false;
        }
    }
    return true;
}
