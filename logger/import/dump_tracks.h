// The tracks of a memory dump as the user picks them before conversion: where each begins and
// ends in the buffer, its name, times and length, and the dropping of the ones left out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class LogRecordBuf_C;

struct DumpTrackSummary {
    std::u16string name;  // at most 255 characters
    double lengthKm = 0;
    int32_t firstRecord = 0;
    int32_t lastRecord = 0;
    int64_t start = 0;  // seconds since 1970 UTC
    int64_t end = 0;    // the latest fix time of the track
};

// Splits the fixes into tracks as the conversion will (LogFixBeginsTrack): time going back
// starts one; models that log new-log markers split only on those, the others where the gap to
// the last track point is longer than splitMinutes (when above 0). Fixes the conversion skips
// belong to no track.
std::vector<DumpTrackSummary> SplitDumpTracks(const LogRecordBuf_C& records, int32_t modelType,
                                              const std::string& userName, int32_t splitMinutes);

// Marks the track's fixes so that the conversion skips them; their new-log markers go too, so
// they no longer split what is left.
void DropDumpTrack(LogRecordBuf_C& records, const DumpTrackSummary& track);
