/*
 * Turns lines into text files along one shared path: the list is sorted into a separate vector,
 * WalkLogged visits the points of each line and passes on the logged ones, and a format writer
 * takes them one at a time. A writer lives for a single export. WriteHeader or Begin, where a
 * writer has one, comes before the first point, and Finish comes after the last, as it gives the
 * result.
 */
#include "store/exchange/track_text_exports.h"

#include "store/exchange/csv_writer.h"
#include "store/exchange/export_walk.h"
#include "store/exchange/nmea_writer.h"
#include "store/exchange/track_point.h"
#include "store/exchange/track_point_writer.h"

namespace {

// Calls visit(point) for each point of the line with a logger record.
template <class Visit>
void WalkLogged(const wivLine_C* line, Visit&& visit) {
    wivExport_WalkTrackPoints(line, false, [&](const wivTrackPoint& point) {
        if (point.logged) visit(point);
    });
}

}  // namespace

bool ExportTracksNmea(wivProjectDB* /*db*/, const char16_t* path, const wivObjList& lines) {
    if (lines.GetCount() == 0) return false;
    wivNmeaWriter_C writer(path);
    for (const wivLine_C* line : wivExport_SortLines(lines)) {
        // The course of a point comes from the one before it, logged or not.
        WalkLogged(line, [&](const wivTrackPoint& point) { writer.WritePoint(point); });
    }
    return writer.Finish();
}

bool ExportTrackPointFile(wivProjectDB* /*db*/, const char16_t* path, const wivObjList& lines) {
    if (lines.GetCount() == 0) return false;
    wivTrackPointWriter_C writer(path);
    writer.WriteHeader(0);
    for (const wivLine_C* line : wivExport_SortLines(lines)) {
        WalkLogged(line, [&](const wivTrackPoint& point) { writer.WritePoint(point); });
    }
    return writer.Finish();
}

bool ExportTracksCsv(wivProjectDB* /*db*/, const char16_t* path, wivObjList& lines,
                     int localOffsetMinutes) {
    if (lines.GetCount() == 0) return false;
    const std::vector<wivLine_C*> sorted = wivExport_SortLines(lines);
    // The caller's list takes the sorted order too, so its positions agree with the track numbers
    // in the rows.
    wivExport_Refill(lines, sorted);
    wivCsvWriter_C writer(path, localOffsetMinutes);
    writer.Begin();
    // Counts lines, with or without rows: if the second of three lines has no logged point, the
    // rows carry the numbers 1 and 3.
    int trackNumber = 0;
    for (const wivLine_C* line : sorted) {
        ++trackNumber;
        WalkLogged(line, [&](const wivTrackPoint& point) { writer.WriteRow(trackNumber, point); });
    }
    return writer.Finish();
}
