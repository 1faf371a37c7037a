#include "logger/import/track_import.h"

#include "store/objects/line.h"
#include "store/objects/poi.h"
#include "store/objects/record_links.h"
#include "store/projects/log_poi.h"
#include "store/projects/project_db.h"

LogTrackImport::LogTrackImport(const LogImportTarget& target, LogConvertProgress_Fn callback,
                               void* userData)
    : m_target(target),
      m_callback(callback),
      m_userData(userData),
      m_colour(CountProjectLines(target.db)),
      m_batch(target.db),
      m_mark(target.db ? target.db->GetStore() : nullptr) {}

LogTrackImport::~LogTrackImport() {
    if (!m_ended) Abandon();
}

bool LogTrackImport::BeginLine(const char16_t* name, int64_t startSeconds) {
    if (m_line) wivLine_ComputeLevels(m_line);
    m_line = CreateTrackLine(m_target.db, m_target.lineType, name, startSeconds, m_colour);
    if (!m_line) return false;
    m_made.AddTail(m_line);
    m_order = 0;
    m_lastPoint = m_lastLinked = nullptr;
    m_lineTimed = startSeconds != 0;
    return true;
}

void LogTrackImport::RenameLine(const char16_t* name) {
    if (m_line) wivObj_SetName(m_line, name);
}

wivWayPoint_C* LogTrackImport::AddPoint(const wivGeoPos& pos, const TrackPointValues& values) {
    // A track whose first points have no time starts at its first timed point.
    if (!m_lineTimed && values.seconds != 0) {
        uint32_t time[2];
        LogTimeToFileTime(values.seconds, time, values.milliseconds);
        wivLine_SetStartTime(m_line, time[0], time[1]);
        m_lineTimed = true;
    }
    m_lastPoint = CreateTrackPoint(m_batch, m_line, pos, values, m_order++);
    return m_lastPoint;
}

wivPOI_C* LogTrackImport::AddPoi(const LogPoiValues& poi) {
    if (!poi.name) return nullptr;
    // Looked up only now: an import without points of interest adds no type to the project.
    if (!m_target.poiType) m_target.poiType = FindOrCreatePlaceMarkTypeIn(m_target.db);
    LogPoiValues values = poi;
    values.style = &m_poiStyle;
    // A second point of interest at the same point has a view point there already: its place
    // is looked for, among view points all written.
    const bool atLineEnd = poi.wp && poi.wp == m_lastPoint && poi.wp != m_lastLinked;
    if (atLineEnd) {
        values.atLineEnd = &m_batch;
        m_lastLinked = poi.wp;
    } else if (poi.wp) {
        m_batch.Finish();
    }
    return CreatePoiWithValues(m_target.db, m_target.poiType, m_target.descriptionField,
                               m_target.typeField, values);
}

bool LogTrackImport::Report(int32_t position) const {
    return !m_callback || m_callback(position, m_userData, kProgressCreatingLine, m_colour);
}

void LogTrackImport::Finish(wivObjList& lines) {
    m_ended = true;
    // Every point written before the tracks are handed out.
    m_batch.Finish();
    if (m_line) wivLine_ComputeLevels(m_line);
    while (wivObject_C* line = m_made.RemoveHead()) lines.AddTail(line);
}

void LogTrackImport::Abandon() {
    m_ended = true;
    // Every point written before the tracks are deleted.
    m_batch.Finish();
    DeleteLines(m_made);
}

bool LogTrackImport::TakeBack() {
    m_ended = true;
    // Every row written, so that none is written after its record went.
    m_batch.Finish();
    m_line = nullptr;
    m_lastPoint = m_lastLinked = nullptr;
    // The tracks' leaves in the project's segment tree go first: nothing of the store knows
    // them, and left there they would keep the points taken back in the project's bounds.
    for (wivObject_C* line : wivObjList_Records(m_made))
        wivLine_ReleaseSegments(static_cast<wivLine_C*>(line));
    if (m_mark.TakeBack()) {
        m_made.RemoveAll();
        return true;
    }
    DeleteLines(m_made);
    return false;
}
