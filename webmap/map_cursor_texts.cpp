/*
 * Builds the text of the tip for a track point. MapPane_TrackPointTipText reads the point's log
 * data, converts the figures to the chosen units and appends one line after another, leaving out
 * those without a value. The helpers fetch localized labels, format the coordinates and turn a
 * file time into date and time.
 */
#include "webmap/map_cursor_texts.h"

#include <ctime>

#include "app/localized_strings.h"
#include "app/resource_ids.h"
#include "base/wide_string.h"
#include "platform/utf16.h"
#include "store/objects/poi.h"
#include "store/objects/waypoint.h"
#include "store/records/object_records.h"
#include "store/values/c_locale_number.h"
#include "store/values/coord_value.h"
#include "store/values/geo_pos.h"
#include "store/values/lat_long_text.h"
#include "store/values/time_value.h"
#include "store/values/track_profile.h"
#include "store/values/unit_formatter.h"

namespace {

std::u16string Text(uint32_t id) {
    std::u16string text;
    LoadLocalizedString(id, text);
    return text;
}

// The format must take exactly four strings, in the order latitude label, latitude, longitude
// label, longitude.
std::u16string Coordinates(double latitude, double longitude, int latLongUnit,
                           const char16_t* format) {
    const std::u16string lat = LatLongText(latitude, CCoordValue::kLatitude, latLongUnit);
    const std::u16string lon = LatLongText(longitude, CCoordValue::kLongitude, latLongUnit);
    quvoWStr_C line;
    line.Format(format, Text(kStrLatitudeLabel).c_str(), lat.c_str(),
                Text(kStrLongitudeLabel).c_str(), lon.c_str());
    return line.GetBuffer();
}

// "date time" of a file time in the user's locale; empty when the C library cannot split it.
std::u16string DateAndTime(uint64_t fileTime) {
    wivTime time;
    time.Set(fileTime);
    int64_t seconds = 0;
    time.Time64_Split(&seconds, nullptr);
    const time_t t = static_cast<time_t>(seconds);
    std::tm fields{};
    // Split as UTC, because the caller has already moved the time to the display zone; a local
    // conversion would shift it twice.
    if (!gmtime_r(&t, &fields)) return u"";
    char text[128];
    const size_t length = std::strftime(text, sizeof text, "%x %X", &fields);
    return platform::FromUtf8(std::string_view(text, length));
}

}  // namespace

std::u16string MapPane_TrackPointTipText(const wivWayPoint_C* wp, const TrackPointTipUnits& units) {
    uint32_t high = 0, low = 0;
    double speed = 0;
    if (!wp || !wivWayPoint_GetLogData(wp, &high, &low, &speed)) return u"";
    CUnitFormatter formatter;
    formatter.m_nDistanceUnit = units.distanceUnit;
    double altitude = wp->fAltitude;
    // Tested before any conversion, since the limit applies to the stored altitude and not to a
    // value in feet.
    const bool hasAltitude = altitude > kGeoMissingAltitude;
    double barometric = wivWayPoint_GetSensor(wp, kSensorMBarAlti);
    if (units.distanceUnit != CUnitFormatter::kKilometres) {
        speed = formatter.ConvertSpeed(speed);
        altitude = formatter.ConvertAltitude(altitude);
        barometric = formatter.ConvertAltitude(barometric);
    }
    // Example for the shift below: a bias of -60 gives -36,000,000,000 units, and subtracting that
    // shows the time one hour later. The product needs 64 bits, and the unsigned wrap of a
    // negative value still subtracts correctly.
    const uint64_t pointTime = static_cast<uint64_t>(high) << 32 | low;
    // The bias is in minutes, the time in units of 100 ns.
    const uint64_t shown =
        pointTime - static_cast<uint64_t>(int64_t{units.displayBias} * 600000000);

    std::u16string text = DateAndTime(shown) + u"\n";
    uint32_t startHigh = 0, startLow = 0;
    if (wivObj_GetStartTimeProps(wivWayPoint_GetLine(wp), &startHigh, &startLow)) {
        const uint64_t start = static_cast<uint64_t>(startHigh) << 32 | startLow;
        std::u16string elapsed;
        // Uses the unshifted point time, as the display bias belongs only to the date shown and
        // would otherwise distort the duration.
        FormatDuration(static_cast<int64_t>(pointTime - start), &elapsed);
        text += elapsed + u"\n";
    }
    const std::u16string speedUnit =
        units.distanceUnit == CUnitFormatter::kStatuteMiles    ? Text(kStrMilesPerHour)
        : units.distanceUnit == CUnitFormatter::kNauticalMiles ? u"knot"
                                                               : Text(kStrKmPerHour);
    // Nautical miles have knots for speed but share the foot with statute miles for altitude.
    const std::u16string altitudeUnit = units.distanceUnit == CUnitFormatter::kStatuteMiles ||
                                                units.distanceUnit == CUnitFormatter::kNauticalMiles
                                            ? Text(kStrFootUnit)
                                            : Text(kStrMetreUnit);
    quvoWStr_C line;
    // Figures lose their fraction and are not rounded: 12.9 is shown as 12.
    line.Format(u"%s %d %s\n", Text(kStrSpeedLabel).c_str(), TruncToInt(speed), speedUnit.c_str());
    text += line.GetBuffer();
    if (hasAltitude) {
        line.Format(u"%s: %d %s\n", Text(kStrGpsAltitude).c_str(), TruncToInt(altitude),
                    altitudeUnit.c_str());
        text += line.GetBuffer();
    }
    if (barometric != 0) {
        line.Format(u"%s: %d %s\n", Text(kStrBarAltitude).c_str(), TruncToInt(barometric),
                    altitudeUnit.c_str());
        text += line.GetBuffer();
    }
    // The coordinates are always there and end the text without a line break.
    return text + Coordinates(wp->fLatitude, wp->fLongitude, units.latLongUnit, u"%s %s\n%s %s");
}
