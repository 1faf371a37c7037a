// How long a reply of a tile server may be shown again without asking the server, by the rules
// of HTTP caching for a cache of one user: Cache-Control (no-store, no-cache, max-age), Expires
// against Date, the reply's Age, and, where the server says nothing, a tenth of the time since
// Last-Modified (at most a day). ETag and Last-Modified are kept to ask the server whether a
// tile that is no longer fresh changed (If-None-Match, If-Modified-Since).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The header fields of a reply that the rules read, as the server sent them (empty: not sent).
struct HttpCacheFields {
    std::string date;
    std::string expires;
    std::string cacheControl;
    std::string age;
    std::string lastModified;
};

struct HttpCachePolicy {
    // no-store: the reply must not be kept.
    bool storable = true;
    // Seconds since 1970 until which the reply may be shown without asking the server.
    int64_t freshUntil = 0;
};

// The policy of a reply received at responseTime (seconds since 1970).
HttpCachePolicy HttpCache_Policy(const HttpCacheFields& fields, int64_t responseTime);
// Seconds since 1970 of an HTTP date in any of its three forms ("Sun, 06 Nov 1994 08:49:37 GMT",
// "Sunday, 06-Nov-94 08:49:37 GMT", "Sun Nov  6 08:49:37 1994"); -1 for anything else.
int64_t HttpCache_ParseDate(std::string_view text);
