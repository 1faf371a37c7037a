// How logging distances are shown and entered. The 720 group keeps distances in tenths of a
// metre; a device that counts in feet shows them in feet. The preset models take feet only from
// a list of presets.
#pragma once

#include <cstdint>

// The feet preset for a distance in metres: the first of 15, 30, 45, 91, 152, 304 m that the
// value does not exceed gives 50, 100, 150, 300, 500 or 1000 ft; above 304 m gives 0.
int32_t MetresToFeetPreset(int32_t metres);

// A distance in tenths of a metre as shown: feet rounded, or whole metres cut.
int32_t TenthsToShown(int32_t tenths, bool feet);

// What the user entered (feet or metres) in tenths of a metre, rounded, at least 1.
int32_t ShownToTenths(int64_t shown, bool feet);
