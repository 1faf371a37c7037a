/*
 * Turns logger records into tracks and points of interest in a single pass. RecordsToProject skips
 * the fixes LogFixIsTaken refuses, asks LogFixBeginsTrack where a new line starts, and adds the
 * rest through one LogTrackImport. A refused track or a cancelling callback ends the pass and
 * abandons what was made; otherwise the lines are appended at the end.
 */
#include "logger/import/records_to_project.h"

#include <algorithm>

#include "base/utf_convert.h"
#include "base/wide_string.h"
#include "logger/import/track_import.h"
#include "logger/points/log_record.h"
#include "store/values/time_value.h"

bool SplitsOnLogMarks(int32_t modelType) {
    return modelType == 8 || modelType == 11;
}

namespace {

constexpr int64_t kTicksPerSecond = 10000000;

// A point of interest named by the fix's position.
void AddFixPoi(LogTrackImport& import, const LogRecord_S& r, const wivGeoPos& pos,
               wivWayPoint_C* wp, const int64_t* seconds) {
    const std::u16string name = LogPoiName(r.lat, r.lon, r.height);
    LogPoiValues poi;
    // Points into name, which must live until AddPoi has returned.
    poi.name = name.c_str();
    poi.wp = wp;
    poi.pos = pos;
    poi.seconds = seconds;
    import.AddPoi(poi);
}

}  // namespace

// The time is local, not UTC: user "Bike" at 14:07 on 5 March 2024 gives "Bike2024/03/05_14:07". A
// null or empty user name is replaced by noUser.
std::u16string LogTrackName(const char* userName, int64_t seconds, const char16_t* noUser) {
    wivTime t;
    t.TimeToFileTime(seconds, 0);
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    t.GetLocalFields(&year, &month, &day, &hour, &minute, &second);
    const std::u16string user = userName && *userName ? quvoUtf8ToUtf16String(userName) : u"";
    quvoWStr_C name;
    name.Format(u"%s%d/%02d/%02d_%02d:%02d", user.empty() ? noUser : user.c_str(), year, month, day,
                hour, minute);
    return std::u16string(name.GetBuffer());
}

bool LogFixIsTaken(const LogRecord_S& r) {
    return r.time != 0 && r.speed >= 0;
}

// gap must be in the units that unitsPerSecond counts. A first fix or a time running backwards
// begins a track for every model; after that, models with log marks split on the marks alone. For
// the others the gap must be longer than the limit: 10 minutes in file time are 6,000,000,000
// ticks, and a gap of exactly that stays in the track. A splitMinutes of 0 or less turns this off.
bool LogFixBeginsTrack(bool first, int64_t gap, bool logMark, int32_t modelType,
                       int32_t splitMinutes, int64_t unitsPerSecond) {
    if (first || gap < 0) return true;
    if (SplitsOnLogMarks(modelType)) return logMark;
    return splitMinutes > 0 && gap > int64_t(splitMinutes) * 60 * unitsPerSecond;
}

LoggerResult RecordsToProject(wivProjectDB* db, const wivType_C* lineType,
                              const LogRecordBuf_C& records, const char* userName,
                              wivObjList& lines, int32_t splitMinutes, int32_t modelType,
                              const LogConvertProgress& progress) {
    const int32_t n = records.GetCount();
    LogImportTarget target;
    target.db = db;
    target.lineType = lineType;
    LogTrackImport import(target, progress.callback, progress.userData);
    int32_t position = progress.start;
    const int64_t span = int64_t(progress.end) - progress.start;
    // Reported whenever the bar has moved on by 5 since the last report, so that a long log
    // shows its progress and can be cancelled all along.
    int32_t reported = position;
    auto report = [&]() {
        reported = position;
        return import.Report(position);
    };

    // Until the first track point the gap is measured from 0, which does not matter: with no line
    // yet, the fix begins one anyway.
    int64_t previous = 0;  // file time of the last track point
    int32_t taken = 0;
    LoggerResult result = kLogImportDone;
    for (int32_t k = 0; k < n; ++k) {
        const LogRecord_S& r = records.GetAt(k);
        if (!LogFixIsTaken(r)) continue;
        ++taken;
        // k counts the skipped records too, so the bar follows the buffer. From 0 to 100 over 200
        // records, the 100th gives 50 and the last is held at 99.
        position =
            int32_t(std::min<int64_t>(progress.start + (k + 1) * span / n, progress.end - 1));
        uint32_t words[2];
        LogTimeToFileTime(r.time, words);
        // Signed, so that a fix earlier than the one before gives a negative gap.
        const int64_t fileTime = int64_t(uint64_t(words[0]) << 32 | words[1]);
        const int64_t gap = fileTime - previous;

        // A way mark never begins a line, not even as the first record.
        if (!r.wayMark && LogFixBeginsTrack(!import.HasLine(), gap, r.logMark, modelType,
                                            splitMinutes, kTicksPerSecond)) {
            if (!import.BeginLine(LogTrackName(userName, r.time).c_str(), r.time)) {
                result = kLogImportTrackFailed;
                break;
            }
            if (!report()) {
                result = kLogImportCancelled;
                break;
            }
        }
        // Just after a line's own report the difference is 0, so the same position is not reported
        // twice.
        if (position - reported >= 5 && !report()) {
            result = kLogImportCancelled;
            break;
        }
        wivGeoPos pos;
        wivGeoPos_Set(pos, r.lon, r.lat, r.height);
        // Leaves previous alone, so that a way mark does not shorten a gap: with a 10 minute
        // limit, fixes at 0 and 12 minutes still split with a way mark at 8.
        if (r.wayMark) {
            AddFixPoi(import, r, pos, nullptr, &r.time);
            continue;
        }
        wivWayPoint_C* wp = import.AddPoint(pos, LoggedValues(r));
        // Linked to its track point, and so given no time of its own.
        if (wp && r.button) AddFixPoi(import, r, pos, wp, nullptr);
        previous = fileTime;
    }

    if (result != kLogImportDone) {
        import.Abandon();
        return result;
    }
    import.Finish(lines);
    // Way marks count as taken, so a log of them alone gives kLogImportDone without a line.
    return taken == 0 ? kLogImportNothing : kLogImportDone;
}
