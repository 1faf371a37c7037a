/*
 * Works out from a tile reply's header fields the moment until which it may be shown again without
 * asking. HttpCache_Policy reads Cache-Control into directives and the dates through
 * HttpCache_ParseDate, subtracts the age the reply already had, and adds the first lifetime it
 * finds. The parsers answer -1 for text they cannot read, and the policy takes that as a field not
 * sent, except for Expires.
 */
#include "webmap/tiles/http_cache_rules.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <vector>

#include "platform/text_case.h"

namespace {

// Longer lifetimes than ten years are a server's way of saying "for ever".
constexpr int64_t kLongestLifetime = 10ll * 365 * 24 * 3600;
constexpr int64_t kLongestGuess = 24 * 3600;

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// A count of seconds of a field ("3600" or "\"3600\""); -1 for none.
int64_t Seconds(std::string_view text) {
    text = Trimmed(text);
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = text.substr(1, text.size() - 2);
    int64_t value = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Too many digits for 64 bits still mean a very long time and give the cap; a negative number
    // that overflows falls through to -1.
    if (error == std::errc::result_out_of_range && !text.empty() && text.front() != '-')
        return kLongestLifetime;
    if (error != std::errc() || end != text.data() + text.size() || value < 0) return -1;
    return std::min(value, kLongestLifetime);
}

struct Directives {
    bool noStore = false;
    bool noCache = false;
    int64_t maxAge = -1;
};

// Names match in any letter case, and an argument to no-cache is ignored, so it counts as the
// plain directive. Of several max-age the last one stands.
Directives ReadCacheControl(std::string_view field) {
    Directives d;
    const std::string text = platform::AsciiLowerCased(field);
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        const std::string_view directive =
            Trimmed(std::string_view(text).substr(start, comma - start));
        const size_t equals = directive.find('=');
        const std::string_view name = Trimmed(directive.substr(0, equals));
        if (name == "no-store") d.noStore = true;
        if (name == "no-cache") d.noCache = true;
        if (name == "max-age" && equals != std::string_view::npos)
            d.maxAge = Seconds(directive.substr(equals + 1));
        start = comma + 1;
    }
    return d;
}

}  // namespace

// Sorts the tokens by shape more than by place, which lets one loop read all three forms: a colon
// marks the time, digits the day or year, three letters a month. Weekdays and the zone match
// nothing and are passed over.
int64_t HttpCache_ParseDate(std::string_view text) {
    static const char* const kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                          "jul", "aug", "sep", "oct", "nov", "dec"};
    int day = -1, month = -1, year = -1, hour = -1, minute = -1, second = -1;
    const std::string lower = platform::AsciiLowerCased(text);
    size_t at = 0;
    while (at < lower.size()) {
        const size_t end = lower.find_first_of(" ,-\t", at);
        const std::string token = lower.substr(at, end == std::string::npos ? end : end - at);
        at = end == std::string::npos ? lower.size() : end + 1;
        if (token.empty()) continue;
        if (token.find(':') != std::string::npos) {
            if (std::sscanf(token.c_str(), "%2d:%2d:%2d", &hour, &minute, &second) != 3) return -1;
        } else if (token[0] >= '0' && token[0] <= '9') {
            int value = 0;
            const auto [stop, error] =
                std::from_chars(token.data(), token.data() + token.size(), value);
            if (error != std::errc() || stop != token.data() + token.size()) return -1;
            if (day < 0 && token.size() <= 2) {
                day = value;
            } else if (year < 0) {
                // Two digits split at 70: 94 gives 1994 and 26 gives 2026.
                year = token.size() == 2 ? (value < 70 ? 2000 + value : 1900 + value) : value;
            } else {
                return -1;
            }
        } else {
            for (int m = 0; m < 12; ++m) {
                if (token.compare(0, 3, kMonths[m]) == 0 && token.size() == 3) month = m;
            }
        }
    }
    // Parts not found are still -1 and fail here. Starting at 1970 keeps a valid result from being
    // negative, so -1 stays unmistakable; second 60 admits a leap second.
    if (day < 1 || day > 31 || month < 0 || year < 1970 || year > 9999 || hour < 0 || hour > 23 ||
        minute < 0 || minute > 59 || second < 0 || second > 60) {
        return -1;
    }
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    return static_cast<int64_t>(timegm(&tm));
}

HttpCachePolicy HttpCache_Policy(const HttpCacheFields& fields, int64_t responseTime) {
    HttpCachePolicy policy;
    const Directives d = ReadCacheControl(fields.cacheControl);
    policy.storable = !d.noStore;
    const int64_t sent = HttpCache_ParseDate(fields.date);
    const int64_t date = sent >= 0 ? sent : responseTime;
    // The larger age estimate counts, and a missing Age (-1) loses to 0. Received at 1000 with
    // Date 990 and Age 30, the reply is 30 seconds old, and max-age=100 keeps it fresh until 1070.
    const int64_t initialAge = std::max<int64_t>({0, responseTime - date, Seconds(fields.age)});
    int64_t lifetime = 0;
    if (d.noStore || d.noCache) {
        lifetime = 0;
    } else if (d.maxAge >= 0) {
        lifetime = d.maxAge;
    } else if (!fields.expires.empty()) {
        // An Expires that is no date ("0") means already expired.
        const int64_t expires = HttpCache_ParseDate(fields.expires);
        // Measured from the server's own Date when it was sent, so a wrong clock here does not
        // stretch the lifetime.
        lifetime = expires < 0 ? 0 : std::max<int64_t>(0, expires - date);
    } else {
        const int64_t modified = HttpCache_ParseDate(fields.lastModified);
        if (modified >= 0 && modified < date)
            lifetime = std::min(kLongestGuess, (date - modified) / 10);
    }
    policy.freshUntil = responseTime - initialAge + std::min(lifetime, kLongestLifetime);
    return policy;
}
