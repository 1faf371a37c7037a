// The athlete's thresholds (athlete_thresholds.h) as the sport log's user keeps them in its fields.
#pragma once

#include "sport/figures/athlete_thresholds.h"

class SportFields;

// The thresholds from the user's fields, and written into them. A field holds a kind's values as
// "year month day value" entries joined by ';' ("2024 3 1 250.000000;2024 9 15 262.000000"), the
// devices' in a field of their own; an entry that does not read as a date and a value above 0 is
// passed over.
CAthleteThresholds LoadAthleteThresholds(const SportFields& fields);
void SaveAthleteThresholds(SportFields& fields, const CAthleteThresholds& thresholds);
