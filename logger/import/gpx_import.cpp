/*
 * Converts a log file into project lines and points of interest while it is being read, with no
 * buffer of its points built here. The reader drives a sink, which passes each point straight to
 * the conversion and closes each track with its name, activity and calories. After the read the
 * conversion is either undone or finished into the caller's list of lines.
 */
#include "logger/import/gpx_import.h"

#include <utility>

#include "logger/files/file_laps.h"

#include "logger/files/any/log_file_reader.h"
#include "logger/files/gpx/gpx_log_reader.h"
#include "logger/import/log_point_conversion.h"
#include "logger/points/log_point.h"
#include "logger/points/log_record.h"

namespace {

// The points of the file converted as the reader hands them on; the texts of extension elements
// that the conversion never reads are not kept.
class ImportSink : public GpxPointSink {
  public:
    ImportSink(const LogPointsOptions& options, wivObjList& pois)
        : m_conversion(options, LogWindowStartLocal(), pois) {}

    LogPointConversion& Conversion() { return m_conversion; }

    void BeginTrack() override {
        m_trackPoints = 0;
        m_calories = 0;
    }
    bool Add(LogPoint_S&& point) override {
        if (point.kind != LogPoint_S::kWayPoint) ++m_trackPoints;
        return m_conversion.Take(point, m_index++, 0, false);
    }
    void TrackCalories(double kilocalories) override { m_calories = kilocalories; }
    void EndTrack(const char16_t* name, int32_t activity, LogPoint_S::ExtensionPairs&&) override {
        // Waypoints are not counted, so a track that brought nothing else is not closed in the
        // conversion.
        if (m_trackPoints > 0) m_conversion.EndTrack(name, activity, m_calories);
        m_calories = 0;
    }
    bool KeepsExtensionPairs() const override { return false; }

  private:
    LogPointConversion m_conversion;
    // Runs on over the whole file, waypoints included; BeginTrack does not reset it.
    int32_t m_index = 0;
    int32_t m_trackPoints = 0;
    double m_calories = 0;
};

}  // namespace

LoggerResult LogFileImport_Read(const char16_t* path, const LogPointsOptions& options,
                                wivObjList& lines, wivObjList& pois,
                                std::vector<int32_t>& activities, LogFileNotes* notes) {
    std::vector<int32_t> made;
    LogPointsOptions withActivities = options;
    // Takes the place of any pointer in the caller's options; a failed read thus leaves the
    // caller's activities as they were.
    withActivities.lineActivities = &made;
    ImportSink sink(withActivities, pois);
    LogFileNotes own;
    // The laps and thresholds are needed after the read even when the caller wants no notes.
    LogFileNotes& fileNotes = notes ? *notes : own;
    const LoggerResult read = LogFile_ReadInto(path, sink, &fileNotes);
    LogPointConversion& conversion = sink.Conversion();
    // The conversion's own stop (a track the store refused) is its result, not the file's.
    if (read != kLoggerDone && conversion.Result() == kLogImportDone) {
        conversion.Undo();
        return read;
    }
    // Must be taken before Finish, to tell the new lines from those already listed.
    const int before = lines.GetCount();
    const LoggerResult result = conversion.Finish(lines);
    activities = std::move(made);
    if (result == kLogImportDone)
        LogLaps_KeepWithNewLines(fileNotes.laps, fileNotes.thresholds, lines, before);
    return result;
}
