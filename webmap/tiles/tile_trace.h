// The lines the map tiles write to the program's trace log (debug.log): tile sets left out or
// read in part, and tiles skipped. Written on the GUI thread.
#pragma once

#include <functional>
#include <string>

// Writes the line (which ends in "\n") to the trace log, or to the sink when one is set.
void TileTrace(const std::u16string& line);
// Sends the lines to the sink instead of the trace log; an empty one goes back to the log.
// Tests read the lines this way.
void SetTileTraceSink(std::function<void(const std::u16string&)> sink);
