/*
 * Turns a recorded line into the texts of a workout request. BuildJogNoteWorkout reads the line's
 * start time, last time and length, then has JogNoteRoute walk the points once, keeping a running
 * distance and a carried time between callbacks. Both take durations from SecondsBetween, where a
 * time of 0 means unknown, so a missing time gives 0 seconds and not a huge number.
 */
#include "upload/jognote_workout.h"

#include <cstdio>
#include <string>

#include "store/objects/line.h"
#include "store/objects/waypoint.h"
#include "store/values/geo_pos.h"
#include "store/values/time_value.h"
#include "upload/jognote_upload_item.h"

namespace {

// Times count in units of 100 nanoseconds: a difference of 25,000,000 gives 2 seconds, the half
// second dropped.
constexpr uint64_t kTicksPerSecond = 10000000;

// Widens char by char, which is right for plain ASCII such as digits, dates and JSON punctuation,
// not for UTF-8 text.
std::u16string Ascii(const char* text) {
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

// Whole seconds from a to b; 0 when either is unknown or b is earlier.
int64_t SecondsBetween(uint64_t a, uint64_t b) {
    if (a == 0 || b == 0 || b < a) return 0;
    return static_cast<int64_t>((b - a) / kTicksPerSecond);
}

uint64_t LogTime(const wivWayPoint_C* wp) {
    wivTime t;
    double speed = 0;
    if (!wp || !wivWayPoint_GetLogData(wp, &t.high, &t.low, &speed)) return 0;
    return t.Get();
}

}  // namespace

std::u16string JogNoteRoute(wivLine_C* line) {
    std::string text = "[";
    double metres = 0;
    int64_t carried = 0;
    // Leg by leg, the distance along the line, without walking the line again for each point.
    wivLine_ForEachWayPoint(line, false, -1, [&](wivWayPoint_C* p) {
        const wivWayPoint_C* q = wivWayPoint_GetPrev(p, -1);
        if (q) metres += wivWayPoint_DistanceKm(q, p) * 1000;
        int64_t seconds = q ? SecondsBetween(LogTime(q), LogTime(p)) : 0;
        // With legs of 5 and 7 seconds and the middle point left out, the last point is written
        // with 12.
        seconds += carried;
        carried = 0;
        // A point without a position is no point of the route: its time goes to the next one.
        if (wivWayPoint_GetLevel(p) < 0 || !wivWayPoint_HasPosition(p)) {
            carried = seconds;
            return;
        }
        const wivGeoPos pos = wivWayPoint_GetGeoPos(p);
        char point[160];
        std::snprintf(point, sizeof point, "{\"a\":%.4f,\"o\":%.4f,\"s\":%lld,\"m\":%lld}", pos.lat,
                      pos.lon, static_cast<long long>(seconds), static_cast<long long>(metres));
        // A length of 1 is the opening bracket alone, so the first written point gets no comma,
        // even when points before it were left out.
        if (text.size() > 1) text += ',';
        text += point;
    });
    text += ']';
    return Ascii(text.c_str());
}

void BuildJogNoteWorkout(CUploadJogNoteItem& item, int32_t displayBias, uint64_t nowFileTime) {
    wivTime start;
    if (!wivLine_GetStartTime(item.track, &start.high, &start.low)) start = wivTime{};
    wivTime end;
    if (!wivLine_GetLastLogData(item.track, &end.high, &end.low)) end = wivTime{};

    char text[64];
    std::snprintf(text, sizeof text, "%lld",
                  static_cast<long long>(wivLine_GetLength(item.track, false) * 1000));
    item.metres = Ascii(text);
    std::snprintf(text, sizeof text, "%lld",
                  static_cast<long long>(SecondsBetween(start.Get(), end.Get())));
    item.seconds = Ascii(text);

    wivTime day = start;
    if (day.Get() == 0) day.Set(nowFileTime);
    int year = 0, month = 0, date = 0, hour = 0, minute = 0, second = 0;
    // Local time is UTC minus the bias, here in seconds: a bias of -120 minutes adds 7200.
    if (day.GetUtcFields(&year, &month, &date, &hour, &minute, &second, -displayBias * 60)) {
        std::snprintf(text, sizeof text, "%.4d-%.2d-%.2d", year, month, date);
        item.date = Ascii(text);
    } else {
        item.date.clear();
    }
    item.route = JogNoteRoute(item.track);
}
