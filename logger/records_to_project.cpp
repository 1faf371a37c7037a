/*
 * Turns decoded log records into track lines and points of interest of a project. RecordsToProject
 * walks the records once, skips those LogFixIsTaken refuses, and asks LogFixBeginsTrack whether a
 * track point opens a new line. Track points go through a batch, and new lines wait in a private
 * list. The batch is finished first; then the lines are deleted after a failure or moved to the
 * caller's list.
 */
#include "logger/records_to_project.h"

#include <algorithm>

#include "base/utf_convert.h"
#include "base/wide_string.h"
#include "logger/log_record.h"
#include "store/objects/line.h"
#include "store/objects/waypoint_batch.h"
#include "store/projects/log_poi.h"
#include "store/projects/project_db.h"
#include "store/records/object_records.h"
#include "store/values/time_value.h"

bool SplitsOnLogMarks(int32_t modelType) {
    return modelType == 8 || modelType == 11;
}

namespace {

constexpr int64_t kTicksPerSecond = 10000000;

}  // namespace

// Uses local time, and noUser when the user name is null or empty. With the name Bike the result
// looks like Bike2024/03/05_07:09.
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

// Time 0 and a negative speed mark a record as unusable; speed 0 is a valid standstill.
bool LogFixIsTaken(const LogRecord_S& r) {
    return r.time != 0 && r.speed >= 0;
}

// The gap is counted in the caller's units, unitsPerSecond of them to a second. With 10 minutes
// and 10000000 units the limit is 6000000000, and a gap of exactly that does not split. Time
// running backwards begins a track on every model, while models that split on log marks ignore
// long gaps. A splitMinutes of 0 turns splitting by time off.
bool LogFixBeginsTrack(bool first, int64_t gap, bool logMark, int32_t modelType,
                       int32_t splitMinutes, int64_t unitsPerSecond) {
    if (first || gap < 0) return true;
    if (SplitsOnLogMarks(modelType)) return logMark;
    return splitMinutes > 0 && gap > int64_t(splitMinutes) * 60 * unitsPerSecond;
}

int32_t RecordsToProject(wivProjectDB* db, const wivType_C* lineType, const LogRecordBuf_C& records,
                         const char* userName, wivObjList& lines, int32_t splitMinutes,
                         int32_t modelType, const LogConvertProgress& progress) {
    const int32_t n = records.GetCount();
    int32_t colour = CountProjectLines(db);
    int32_t position = progress.start;
    const int64_t span = int64_t(progress.end) - progress.start;
    // Reported whenever the bar has moved on by 5 since the last report, so that a long log
    // shows its progress and can be cancelled all along.
    int32_t reported = position;
    auto report = [&]() {
        reported = position;
        return !progress.callback ||
               progress.callback(position, progress.userData, kProgressCreatingLine, colour);
    };

    wivObjList made;
    wivWayPointBatch_C batch(db);
    wivLine_C* line = nullptr;
    int32_t order = 0;
    int64_t previous = 0;  // file time of the last track point
    int32_t taken = 0;
    int32_t result = kLogImportDone;
    for (int32_t k = 0; k < n; ++k) {
        const LogRecord_S& r = records.GetAt(k);
        if (!LogFixIsTaken(r)) continue;
        ++taken;
        // With a range of 10..100 and 900 records, k = 449 gives 10 + 450 * 90 / 900 = 55. The cap
        // keeps the position below the end of the range.
        position =
            int32_t(std::min<int64_t>(progress.start + (k + 1) * span / n, progress.end - 1));
        uint32_t words[2];
        LogTimeToFileTime(r.time, words);
        // The first word is the high half of the file time.
        const int64_t fileTime = int64_t(uint64_t(words[0]) << 32 | words[1]);
        // Before the first track point previous is 0 and the gap means nothing; the missing line
        // decides then.
        const int64_t gap = fileTime - previous;

        // A way mark neither begins a track nor needs one.
        if (!r.wayMark) {
            if (LogFixBeginsTrack(!line, gap, r.logMark, modelType, splitMinutes,
                                  kTicksPerSecond)) {
                if (line) wivLine_ComputeLevels(line);
                line = CreateTrackLine(db, lineType, LogTrackName(userName, r.time).c_str(), r.time,
                                       colour);
                if (!line) {
                    result = kLogImportTrackFailed;
                    break;
                }
                // Listed before the report, so that a cancel right here deletes this line too.
                made.AddTail(line);
                order = 0;
                if (!report()) {
                    result = kLogImportCancelled;
                    break;
                }
            }
        }
        // A line begun just above has already reset reported, so it is not reported twice.
        if (position - reported >= 5 && !report()) {
            result = kLogImportCancelled;
            break;
        }
        wivGeoPos pos;
        wivGeoPos_Set(pos, r.lon, r.lat, r.height);
        // A way mark carries its own file time; a button press below is tied to its waypoint
        // instead and passes no time.
        if (r.wayMark) {
            CreateLogPOI(db, LogPoiName(r.lat, r.lon, r.height).c_str(), nullptr, pos, words);
            continue;
        }
        TrackPointValues values;
        values.seconds = r.time;
        values.speed = r.speed;
        values.temperature = r.temperature;
        values.airPressure = r.airPressure;
        values.heartRate = r.heartRate;
        values.cadence = r.cadence;
        wivWayPoint_C* wp = CreateTrackPoint(batch, line, pos, values, order++);
        if (wp && r.button)
            CreateLogPOI(db, LogPoiName(r.lat, r.lon, r.height).c_str(), wp, pos, nullptr);
        // Way marks never get here, so gaps are measured between track points alone.
        previous = fileTime;
    }

    // Every point written before the lines are deleted or handed out.
    batch.Finish();
    if (result != kLogImportDone) {
        DeleteLines(made);
        return result;
    }
    // The loop computes levels only when a next line begins, which leaves the last one to do here.
    if (line) wivLine_ComputeLevels(line);
    while (wivObject_C* madeLine = made.RemoveHead()) lines.AddTail(madeLine);
    // Way marks count as taken, so a log of nothing else succeeds without a line.
    return taken == 0 ? kLogImportNothing : kLogImportDone;
}
