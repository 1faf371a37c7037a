// GpxPointSink: where every log file reader (GPX, FIT, TCX) hands the points it reads, in file
// order, so that the import, the file listings and the planner take every kind of file alike.
// It lives apart from the readers so that each format needs only it, not another format.
#pragma once

#include <cstdint>

#include "logger/points/log_point.h"

// Where the points of a file go as the reader finds them.
class GpxPointSink {
  public:
    virtual ~GpxPointSink() = default;
    // Whether the sink keeps the point: one it refuses is not handed to it and is no neighbour
    // of the others in its segment (derived speeds).
    virtual bool Accepts(const LogPoint_S& point) const;
    // A track or route begins; the points of it that the sink keeps follow.
    virtual void BeginTrack();
    // A point, complete. The first point a track or route keeps carries the activity and the
    // name its element gave before the point (the activity 1 at least). False stops the
    // reading: the file counts as not read.
    virtual bool Add(LogPoint_S&& point) = 0;
    // The track or route ends: the name it gave in the end (null for none), its activity, and
    // for a route the pairs of its own extensions (kept only when the sink keeps pairs).
    virtual void EndTrack(const char16_t* name, int32_t activity,
                          LogPoint_S::ExtensionPairs&& routeExtensions);
    // What the device counted the track's activity to have burnt, in kcal (more than 0), where
    // the file gives it (a FIT session's total, a TCX activity's laps'): told just before
    // EndTrack. Nothing by default.
    virtual void TrackCalories(double kilocalories);
    // Whether the children of the points' "extensions" elements are kept as pairs of texts
    // (LogPoint_S::Extensions), beside the values the reader takes from them.
    virtual bool KeepsExtensionPairs() const;
};
