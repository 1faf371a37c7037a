/*
 * Passes each line to the sink, or to the debug dump file while none is set.
 */
#include "webmap/tiles/tile_trace.h"

#include "app/debug_dump_file.h"

namespace {

// Made on first use, so a caller may come before this file's statics are set up.
std::function<void(const std::u16string&)>& Sink() {
    static std::function<void(const std::u16string&)> sink;
    return sink;
}

}  // namespace

void TileTrace(const std::u16string& line) {
    if (Sink()) {
        Sink()(line);
    } else {
        CDebugDumpFile::Instance().WriteLine(line.c_str());
    }
}

void SetTileTraceSink(std::function<void(const std::u16string&)> sink) {
    Sink() = std::move(sink);
}
