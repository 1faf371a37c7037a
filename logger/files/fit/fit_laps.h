// The sessions, laps, pool lengths and timer pauses of a FIT file as the store keeps them
// (file_laps.h).
#pragma once

#include <vector>

#include "store/objects/lap_values.h"

struct FitReadNotes;

// The sessions, laps and lengths of a FIT file as its reader noted them (fit_reader.h), in file
// order, with the units the store keeps (speeds in km/h), and then the pauses of its timer
// (kLapPause). A lap that gives no count of its pool lengths or no swim stroke gets those of the
// lengths swum within it (the stroke where they all swam one).
std::vector<wivLapValues> LogLaps_OfFit(const FitReadNotes& notes);
