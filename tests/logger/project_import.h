// A file imported as Read Device Log imports it (LoggerSession::ImportFile, no stationary points
// dropped) into a new project of its own, saved: what the tests and fuzz targets of real and
// hostile files judge.
#pragma once

#include <cstdint>
#include <string>

#include "logger/files/any/log_file_reader.h"
#include "logger/import/track_import.h"
#include "logger/session/logger_session.h"
#include "store/projects/log_poi.h"
#include "store/projects/project_db.h"
#include "store/projects/project_lookups.h"
#include "store/values/time_value.h"
#include "store/values/track_profile.h"

struct ProjectImport {
    // opened: whether the project could be made; saved: whether it was saved after the import.
    ProjectImport(const std::string& file, const std::string& project) {
        opened = wivProjectDB_Open(&db, Wide(project).c_str());
        if (!opened) return;
        LogImportTarget target;
        target.db = &db;
        target.lineType = FindOrCreateRouteType(&db);
        target.poiType = FindOrCreatePlaceMarkTypeIn(&db);
        LoggerSession session;
        result =
            session.ImportFile(Wide(file).c_str(), target, lines, pois, activities, false, &notes);
        saved = wivProjectDB_Commit(&db);
    }

    // The paths are ASCII.
    static std::u16string Wide(const std::string& path) {
        return std::u16string(path.begin(), path.end());
    }

    wivProjectDB db;
    bool opened = false;
    bool saved = false;
    LoggerResult result = kLoggerNoData;
    LogFileNotes notes;
    // The tracks and placemarks made, in the order they were made, and the activity of each track.
    wivObjList lines, pois;
    std::vector<int32_t> activities;
};

// The time of a track point in seconds since 1970, 0 for a point without a time.
inline int64_t SampleSeconds(const TrackSample& sample) {
    if (!sample.hasLog) return 0;
    wivTime time;
    time.Set(static_cast<uint64_t>(sample.time));
    int64_t seconds = 0;
    uint32_t milliseconds = 0;
    time.Time64_Split(&seconds, &milliseconds);
    return seconds;
}
