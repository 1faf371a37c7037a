// What the sport log keeps of an activity's effort (activity_effort.h) in the activity's fields,
// so that the views over years of activities read its figures without a track.
#pragma once

#include <string>
#include <vector>

#include "sport/figures/activity_effort.h"

class SportFields;

// Into the activity's fields and back; an activity whose fields hold none reads as no effort.
void WriteActivityEffort(SportFields& fields, const ActivityEffort& effort);
ActivityEffort ReadActivityEffort(const SportFields& fields);

// The text forms of the fields, exposed for the tests: numbers in the C locale, the shortest
// that reads back the same.
std::u16string FormatNumberList(const std::vector<double>& values);
std::vector<double> ParseNumberList(const std::u16string& text);
