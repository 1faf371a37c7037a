// Counts in what the readers tell the user, each with its noun and verb in the number the count
// takes: "1 record was left out", "2 records were left out".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The number in decimal digits.
std::u16string DecimalText(int64_t n);

// The count followed by one where it is 1, else by many.
std::u16string CountedText(int64_t count, std::u16string_view one, std::u16string_view many);
