/*
 * Appends a reader's points to the caller's buffer and keeps two counts as indexes: the one at
 * construction, for undoing, and the one at each track's start, for finding its first point.
 */
#include "logger/files/log_point_buffer_sink.h"

#include <utility>

LogPointBufferSink::LogPointBufferSink(LogPointBuf_C& points)
    : m_points(points), m_before(points.GetCount()) {}

bool LogPointBufferSink::Accepts(const LogPoint_S& p) const {
    return !m_points.IsFiltering() ||
           (p.IsInTimeWindow(m_points.GetWindowStart(), m_points.GetWindowEnd()) &&
            p.HasKeptPosition());
}

void LogPointBufferSink::BeginTrack() {
    m_first = m_points.GetCount();
}

bool LogPointBufferSink::Add(LogPoint_S&& point) {
    return m_points.Add(std::move(point));
}

void LogPointBufferSink::EndTrack(const char16_t* name, int32_t activity,
                                  LogPoint_S::ExtensionPairs&& routeExtensions) {
    // Where the track stored no point, m_first lies one past the last point.
    if (m_points.GetCount() <= m_first) return;
    LogPoint_S& start = m_points.GetAt(m_first);
    start.SetActivity(name, activity);
    if (!routeExtensions.empty()) start.MutableRouteExtensions() = std::move(routeExtensions);
}

void LogPointBufferSink::TrackCalories(double kilocalories) {
    if (m_points.GetCount() > m_first)
        m_points.GetAt(m_first).calories = static_cast<float>(kilocalories);
}

void LogPointBufferSink::TakeBack() {
    // A buffer of 10 points that has grown to 14 goes back to 10.
    m_points.Truncate(m_before);
}
