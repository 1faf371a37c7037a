/*
 * Turns the two markers of a range into the JSON text that the page takes. Distance, altitude and
 * speed of both go through the caller's unit formatter, the labels come from the localized
 * strings, and positions and times are formatted independently of the units. The object is filled
 * member by member and written out at the end.
 */
#include "webmap/marker_range_text.h"

#include "app/localized_strings.h"
#include "app/resource_ids.h"
#include "base/json_value.h"
#include "platform/utf16.h"
#include "store/values/c_locale_number.h"
#include "store/values/time_value.h"
#include "store/values/unit_formatter.h"

namespace {

constexpr char16_t kNoFigure[] = u"--";

void AddText(quvoJsonValue_C& object, const char16_t* name, const std::u16string& text) {
    object.ObjectAdd(name, new quvoJsonValue_C(text));
}

void AddLabel(quvoJsonValue_C& object, const char16_t* name, uint32_t stringId) {
    std::u16string label;
    LoadLocalizedString(stringId, label);
    AddText(object, name, label);
}

// "value unit", or "--" when the formatter wrote no value.
std::u16string Figure(const std::u16string& value, const std::u16string& unit) {
    // The unit is dropped along with an empty value, so the page never gets a unit standing alone.
    return value.empty() ? kNoFigure : value + u" " + unit;
}

std::u16string Degrees(double degrees) {
    return platform::FromUtf8(FormatFixedC(degrees, 8));
}

}  // namespace

std::u16string MarkerTimeOfDay(uint32_t low, uint32_t high) {
    wivTime time;
    time.low = low;
    time.high = high;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // A time that yields no local fields gives the same dashes as a missing figure.
    if (!time.GetLocalFields(&year, &month, &day, &hour, &minute, &second)) return kNoFigure;
    // The width of 2 pads with zeros: 7, 5 and 9 become "07:05:09".
    return platform::FromUtf8(FormatIntC(hour, 2) + ":" + FormatIntC(minute, 2) + ":" +
                              FormatIntC(second, 2));
}

std::u16string MarkerRangeText(const MarkerRangeInfo_S& range, const CUnitFormatter& units) {
    quvoJsonValue_C object(kJsonObject);
    // In all six arrays index 0 belongs to marker 1 and index 1 to marker 2, so values and member
    // names have to keep the same order.
    const double distances[] = {range.distance1, range.distance2};
    const double altitudes[] = {range.altitude1, range.altitude2};
    const double speeds[] = {range.speed1, range.speed2};
    const char16_t* const distanceNames[] = {u"DistanceData1", u"DistanceData2"};
    const char16_t* const altitudeNames[] = {u"ElevationData1", u"ElevationData2"};
    const char16_t* const speedNames[] = {u"SpeedData1", u"SpeedData2"};
    for (int i = 0; i < 2; ++i) {
        std::u16string value, unit;
        units.FormatDistance(distances[i], value, unit, false);
        AddText(object, distanceNames[i], Figure(value, unit));
        // The strings are shared by the three figures and must be emptied in between: without
        // altitudes the formatter is not called, and the distance would appear as the elevation.
        value.clear();
        unit.clear();
        // With hasAltitude false the value stays empty and Figure turns it into "--" for both
        // markers.
        if (range.hasAltitude) units.FormatAltitude(altitudes[i], value, unit);
        AddText(object, altitudeNames[i], Figure(value, unit));
        // Emptied again so that a speed for which the formatter writes nothing does not repeat the
        // altitude.
        value.clear();
        unit.clear();
        units.FormatSpeed(speeds[i], value, unit, 2);
        AddText(object, speedNames[i], Figure(value, unit));
    }
    AddLabel(object, u"Distance", kStrDistance);
    AddLabel(object, u"Elevation", kStrElevation);
    AddLabel(object, u"Marker1", kStrMarker1);
    AddLabel(object, u"Marker2", kStrMarker2);
    AddLabel(object, u"MarkerInfo", kStrMarkerInfo);
    AddLabel(object, u"Speed", kStrSpeed);
    AddLabel(object, u"Time", kStrTimeHms);
    // Latitude and longitude are plain degrees with eight decimals whatever units the formatter
    // has: 47.5 reads "47.50000000".
    AddText(object, u"Marker1Lat", Degrees(range.latitude1));
    AddText(object, u"Marker1Lng", Degrees(range.longitude1));
    AddText(object, u"Marker2Lat", Degrees(range.latitude2));
    AddText(object, u"Marker2Lng", Degrees(range.longitude2));
    AddText(object, u"TimeData1", MarkerTimeOfDay(range.time1Low, range.time1High));
    AddText(object, u"TimeData2", MarkerTimeOfDay(range.time2Low, range.time2High));
    return object.ToString(u"", true);
}
