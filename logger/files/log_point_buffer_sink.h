// LogPointBufferSink: the sink of the XML log readers (GPX, TCX) that appends the points they
// read to a LogPointBuf_C, for the readers' *_Read functions.
#pragma once

#include <cstdint>

#include "logger/files/log_point_sink.h"
#include "logger/points/log_point.h"

class LogPointBufferSink : public GpxPointSink {
  public:
    explicit LogPointBufferSink(LogPointBuf_C& points);

    // A filtering buffer takes only points in its time window whose position it keeps
    // (LogPoint_S::HasKeptPosition).
    bool Accepts(const LogPoint_S& p) const override;
    void BeginTrack() override;
    bool Add(LogPoint_S&& point) override;
    // The first point the track stored takes its name, activity and route extension pairs.
    void EndTrack(const char16_t* name, int32_t activity,
                  LogPoint_S::ExtensionPairs&& routeExtensions) override;
    // And its calories (LogPoint_S::calories).
    void TrackCalories(double kilocalories) override;
    // Frees every point added since the sink was made: a file that fails part of the way leaves
    // the buffer as it was.
    void TakeBack();

  private:
    LogPointBuf_C& m_points;
    const int32_t m_before;
    int32_t m_first = 0;
};
