// How a track becomes a JogNote workout: its date, metres, seconds and compact route.
#pragma once

#include <cstdint>
#include <string>

struct wivLine_C;
struct CUploadJogNoteItem;

// Fills date, metres, seconds and route of the item from its track; sport type and diary stay.
// displayBias: minutes, UTC = local + bias. nowFileTime dates a track without a start time.
// A duration that cannot be known (no start, no timed last point, or times going backwards)
// is 0 seconds, as is a route step whose times cannot be known.
void BuildJogNoteWorkout(CUploadJogNoteItem& item, int32_t displayBias, uint64_t nowFileTime);

// The route of the line: a JSON array of {"a":lat,"o":lon,"s":seconds since the previous
// written point,"m":metres from the start}; a point the line simplification drops at every
// level is left out, its seconds carried to the next written point.
std::u16string JogNoteRoute(wivLine_C* line);
