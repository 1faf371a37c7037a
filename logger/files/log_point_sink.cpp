/*
 * Lets a sink implement only Add: by default points are accepted, pairs kept and track events
 * ignored.
 */
#include "logger/files/log_point_sink.h"

bool GpxPointSink::Accepts(const LogPoint_S&) const {
    return true;
}

void GpxPointSink::BeginTrack() {}

void GpxPointSink::EndTrack(const char16_t*, int32_t, LogPoint_S::ExtensionPairs&&) {}

void GpxPointSink::TrackCalories(double) {}

bool GpxPointSink::KeepsExtensionPairs() const {
    return true;
}
