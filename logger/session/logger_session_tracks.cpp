// The sport loggers' track index and the download of the tracks the user ticked in it.
#include <climits>
#include <cstdint>

#include "base/utf_convert.h"
#include "logger/link/logger_link.h"
#include "logger/link/memory_file.h"
#include "logger/points/log_point.h"
#include "logger/session/logger_session.h"

namespace {

// Appends the count track records of the file as points; the track's first point carries what
// the index says of the whole track. kLoggerBadReply when the file holds fewer records.
LoggerResult AddTrackPoints(FILE* file, const TrackIndexEntry& entry, uint32_t count,
                            LogPointBuf_C& points) {
    // Reading starts at record 0 wherever the transfer left the stream, and C wants a seek between
    // writing a stream and reading it.
    if (std::fseek(file, 0, SEEK_SET) != 0) return kLoggerBadReply;
    uint8_t record[kTrackRecordSize];
    LogPoint_S point;
    for (uint32_t k = 0; k < count; ++k) {
        // Points added before a short read stay in the buffer; the result code alone tells that
        // the track is cut off.
        if (std::fread(record, 1, sizeof record, file) != sizeof record) return kLoggerBadReply;
        ConvertTrackRecord(record, point);
        if (k == 0) {
            point.activity = entry.SportValue() + 2;
            point.calories = entry.Calories();
            if (entry.displayName[0])
                point.SetTrackName(quvoUtf8ToUtf16String(entry.displayName).c_str());
        }
        points.Add(point);
    }
    return kLoggerDone;
}

}  // namespace

// Both outputs are cleared before Run, so a failure on the way leaves a count of 0 and a null
// pointer.
LoggerResult LoggerSession::ReadTrackIndex(int& count, TrackIndexEntry*& entries) {
    count = 0;
    entries = nullptr;
    return Run(kProgressReadLog, true,
               [&](LoggerLink& link) { return ReadIndexInto(link, count, entries); });
}

// The session owns the array handed out through entries: the pointer holds until a later
// successful read replaces m_entries, and the caller must not free it.
LoggerResult LoggerSession::ReadIndexInto(LoggerLink& link, int& count, TrackIndexEntry*& entries) {
    FilePtr file = OpenMemoryFile();
    if (!file) return kLoggerFileFailed;
    int tracks = 0;
    const LoggerResult result = link.ReadTrackIndex(tracks, file.get(), m_progress);
    // An index without tracks returns the link's result with the outputs still cleared.
    if (result != kLoggerDone || tracks <= 0) return result;
    quvoAStr_C userName;
    // The name is an extra: failing to read it does not fail the index.
    if (link.ReadUserName(userName) != kLoggerDone) userName = "";
    std::vector<TrackIndexEntry> fresh(static_cast<size_t>(tracks), TrackIndexEntry{});
    uint8_t record[kTrackIndexRecordSize];
    std::fseek(file.get(), 0, SEEK_SET);
    for (TrackIndexEntry& entry : fresh) {
        if (std::fread(record, 1, sizeof record, file.get()) != sizeof record)
            return kLoggerBadReply;
        entry.Set(record, userName.GetBuffer());
    }
    // Swapped in once every record has been read, so a short file leaves the earlier list whole.
    m_entries.swap(fresh);
    count = tracks;
    entries = m_entries.data();
    return kLoggerDone;
}

LoggerResult LoggerSession::DownloadSelectedTracks(int count, const TrackIndexEntry* entries,
                                                   LogPointBuf_C& points) {
    return Run(kProgressReadLog, true, [&](LoggerLink& link) {
        return entries ? DownloadTracks(link, count, entries, points) : kLoggerDone;
    });
}

// The first pass sums the selected records to scale the progress bar, the second fetches track by
// track. A failure ends the loop, with the points of earlier tracks already in the buffer.
LoggerResult LoggerSession::DownloadTracks(LoggerLink& link, int count,
                                           const TrackIndexEntry* entries, LogPointBuf_C& points) {
    uint64_t total = 0;
    for (int i = 0; i < count; ++i) {
        if (entries[i].selected) total += entries[i].RecordCount();
    }
    uint64_t done = 0;
    for (int i = 0; i < count; ++i) {
        const TrackIndexEntry& entry = entries[i];
        if (!entry.selected) continue;
        // The checks below keep first record plus count within int before the casts: a first
        // record of 2147483000 leaves room for 647 records.
        const uint32_t records = entry.RecordCount();
        // An index record that points outside what a request can name is not the device's.
        if (entry.FirstRecord() > INT_MAX || records > INT_MAX - entry.FirstRecord())
            return kLoggerBadReply;
        // Selected tracks may all be empty, and total is the divisor. With tracks of 300 and 100
        // records the bar runs from 10 to 77, then from 77 to 100.
        if (total > 0) {
            m_progress.SetRange(static_cast<int>(done * 90 / total + 10),
                                static_cast<int>((done + records) * 90 / total + 10));
        }
        // A new file for each track, because AddTrackPoints reads from the start.
        FilePtr file = OpenMemoryFile();
        if (!file) return kLoggerFileFailed;
        LoggerResult result =
            link.ReadTrackRecords(static_cast<int>(entry.FirstRecord()), static_cast<int>(records),
                                  file.get(), m_progress);
        if (result == kLoggerDone) result = AddTrackPoints(file.get(), entry, records, points);
        if (result != kLoggerDone) return result;
        done += records;
    }
    return kLoggerDone;
}
