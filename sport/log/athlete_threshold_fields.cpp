/*
 * Keeps an athlete's dated thresholds in the fields of the sport log's user. Every kind has two
 * fields, one for the values given and one for the devices', and loading and saving walk the kinds
 * in the same order. ReadEntries takes a field's text apart and hands each usable entry to the
 * caller's function, and WriteEntries builds the same form again.
 */
#include "sport/log/athlete_threshold_fields.h"

#include <algorithm>

#include "sport/log/sport_fields.h"
#include "sport/log/sport_values.h"

namespace {

// The user's field of each kind, in the order of ThresholdKind.
constexpr const char16_t* kThresholdFields[kThresholdKindCount] = {
    u"FieldThresholdPower",   u"FieldThresholdHeartRate", u"FieldMaxHeartRate",
    u"FieldRestingHeartRate", u"FieldCriticalPower",      u"FieldWPrime",
    u"FieldThresholdRunPace", u"FieldCriticalSwimSpeed",
};
// Indexed by the same kind number as the list above, so a new kind needs its name at the same
// place in both.
constexpr const char16_t* kDeviceFields[kThresholdKindCount] = {
    u"DeviceThresholdPower",   u"DeviceThresholdHeartRate", u"DeviceMaxHeartRate",
    u"DeviceRestingHeartRate", u"DeviceCriticalPower",      u"DeviceWPrime",
    u"DeviceThresholdRunPace", u"DeviceCriticalSwimSpeed",
};

// The blank-separated words of a text.
std::vector<std::u16string> Words(const std::u16string& text) {
    // Blanks in a row or at the ends give no empty words, so the count of words can be relied on
    // by ReadEntries.
    std::vector<std::u16string> words;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t end = std::min(text.find(u' ', pos), text.size());
        if (end > pos) words.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return words;
}

// Each "year month day value" entry of the field that reads as a date and a value above 0.
template <class Take>
void ReadEntries(const std::u16string& text, Take take) {
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t end = std::min(text.find(u';', pos), text.size());
        const std::vector<std::u16string> words = Words(text.substr(pos, end - pos));
        // Set before the checks, so an entry passed over still moves the loop on.
        pos = end + 1;
        if (words.size() != 4) continue;
        const CSportDate from{SportParseInt(words[0]), SportParseInt(words[1]),
                              SportParseInt(words[2])};
        const double value = SportParseReal(words[3]);
        // The comparison is false for NaN too.
        if (value > 0) take(from, value);
    }
}

// A kind whose values were all removed has its existing field set to the empty text; otherwise the
// old values would come back at the next load.
void WriteEntries(SportFields& fields, const char16_t* key,
                  const std::vector<DatedThreshold>& entries) {
    std::u16string text;
    for (const DatedThreshold& entry : entries) {
        if (!text.empty()) text += u';';
        // The date must come out as three words parted by single blanks, to make four with the
        // value.
        text += SportFormatDate(entry.from) + u' ' + SportFormatReal(entry.value);
    }
    // A kind never given makes no field.
    if (!text.empty() || fields.Has(key)) fields.SetText(key, text);
}
}  // namespace

// Starts from no thresholds and sets the entries one by one in the order of the text.
CAthleteThresholds LoadAthleteThresholds(const SportFields& fields) {
    CAthleteThresholds thresholds;
    for (int k = 0; k < kThresholdKindCount; ++k) {
        const auto kind = static_cast<ThresholdKind>(k);
        ReadEntries(fields.GetText(kThresholdFields[k]),
                    [&](const CSportDate& from, double v) { thresholds.Set(kind, from, v); });
        ReadEntries(fields.GetText(kDeviceFields[k]),
                    [&](const CSportDate& from, double v) { thresholds.SetDevice(kind, from, v); });
    }
    return thresholds;
}

void SaveAthleteThresholds(SportFields& fields, const CAthleteThresholds& thresholds) {
    for (int k = 0; k < kThresholdKindCount; ++k) {
        const auto kind = static_cast<ThresholdKind>(k);
        WriteEntries(fields, kThresholdFields[k], thresholds.Values(kind));
        WriteEntries(fields, kDeviceFields[k], thresholds.DeviceValues(kind));
    }
}
