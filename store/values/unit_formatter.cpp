/*
 * Turns metric values into the user's units, as plain numbers in the Convert methods and as
 * display texts in the Format methods. The four unit fields are the shared state: a method reads
 * its field at the time of the call, so a text made earlier does not follow a later change. The
 * static methods use fixed factors and do not depend on the fields. With a field outside its range
 * the Format methods write nothing, while the Convert methods still return a fallback number.
 */
#include "store/values/unit_formatter.h"

#include <climits>
#include <cmath>

#include "base/units.h"
#include "store/values/c_locale_number.h"

namespace {

using units::kMilesPerKm;
// One over 1.852, the kilometres in a nautical mile. Conversions both ways use this one factor, so
// a value converted and converted back stays the same up to floating-point rounding.
constexpr double kNauticalMilesPerKm = 0.5399568;
using units::kFeetPerMetre;
constexpr double kFeetPerMile = 5280;
constexpr double kKmPerFoot = 0.0003048;
constexpr double kPoundsPerKg = 2.20462262185;
constexpr double kCmPerInch = 2.54;
constexpr double kSquareMetresPerAre = 666.6666666666666;

// 60 times the units of a second; the two must change together, since FormatPace takes the seconds
// from what the minutes leave over.
constexpr int64_t kPaceUnitsPerMinute = 600000000;
constexpr int64_t kPaceUnitsPerSecond = 10000000;

// Both kinds of mile show altitudes and climb rates in feet. An unknown unit gives false, so the
// Convert methods that ask here return metres unchanged.
bool IsMileUnit(int unit) {
    return unit == CUnitFormatter::kStatuteMiles || unit == CUnitFormatter::kNauticalMiles;
}

// Copies char by char without decoding, which is right only for ASCII such as the number texts and
// the " ft " parts built here.
std::u16string Widen(const std::string& ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

}  // namespace

void CUnitFormatter::FormatSpeed(double kmh, std::u16string& value, std::u16string& unit,
                                 int decimals) const {
    static const char16_t* const kNames[] = {u"km/h", u"mph", u"knot"};
    // Must come before the lookup below, as the field is used directly as the index into kNames.
    if (m_nDistanceUnit < 0 || m_nDistanceUnit > 2) return;
    value = Widen(FormatFixedC(ConvertSpeed(kmh), decimals));
    unit = kNames[m_nDistanceUnit];
}

double CUnitFormatter::ConvertSpeed(double kmh) const {
    switch (m_nDistanceUnit) {
        case kKilometres:
            return kmh;
        case kStatuteMiles:
            return kmh * kMilesPerKm;
        case kNauticalMiles:
            return kmh * kNauticalMilesPerKm;
        default:
            // An unknown unit gives 0 here, unlike ConvertDistance, which passes the value
            // through.
            return 0;
    }
}

void CUnitFormatter::FormatPace(int64_t pace, std::u16string& value, std::u16string& unit) const {
    static const char16_t* const kNames[] = {u" / km", u" / mi", u" / knot"};
    if (m_nDistanceUnit < 0 || m_nDistanceUnit > 2) return;
    double p = static_cast<double>(pace);
    // A mile is longer than a kilometre and takes more time, so the pace is divided where a speed
    // is multiplied. With nautical miles, 5:00 per km is 300 s / 0.5399568 = 555.6 s, which the
    // lines below split into 9 minutes and 15 seconds.
    if (m_nDistanceUnit == kStatuteMiles) p /= kMilesPerKm;
    if (m_nDistanceUnit == kNauticalMiles) p /= kNauticalMilesPerKm;
    // Truncated, so the seconds never show 60.
    const double minutes = std::trunc(p / kPaceUnitsPerMinute);
    const double seconds = std::trunc((p - minutes * kPaceUnitsPerMinute) / kPaceUnitsPerSecond);
    value = Widen(FormatIntC(static_cast<int64_t>(minutes), 2) + ":" +
                  FormatIntC(static_cast<int64_t>(seconds), 2));
    unit = kNames[m_nDistanceUnit];
}

int64_t CUnitFormatter::ConvertPace(int64_t pace) const {
    double p;
    if (m_nDistanceUnit == kStatuteMiles) {
        p = pace / kMilesPerKm;
    } else if (m_nDistanceUnit == kNauticalMiles) {
        p = pace / kNauticalMilesPerKm;
    } else {
        // Kilometres, and an unknown unit too, return the integer itself, without the loss of
        // precision that a trip through double brings to very large counts.
        return pace;
    }
    // A pace near the end of the range no longer fits once divided: keep it at the end.
    if (p >= 9223372036854775807.0) return INT64_MAX;
    // Converting a double outside the int64_t range is undefined, so both ends are caught before
    // the cast. The upper literal rounds to 2^63 as a double, one past INT64_MAX, which is why
    // that test includes equality.
    if (p <= -9223372036854775808.0) return INT64_MIN;
    return static_cast<int64_t>(p);
}

const char16_t* CUnitFormatter::GetDistanceUnitName() const {
    switch (m_nDistanceUnit) {
        case kKilometres:
            return u"km";
        case kStatuteMiles:
            return u"mi";
        case kNauticalMiles:
            return u"NM";
        default:
            return u"Dist";
    }
}

void CUnitFormatter::FormatDistance(double km, std::u16string& value, std::u16string& unit,
                                    bool precise) const {
    // Applies to kilometres and statute miles only; metres and feet are written whole.
    const int decimals = precise ? 3 : 1;
    switch (m_nDistanceUnit) {
        case kKilometres:
            // The unrounded size picks the unit, with negative distances treated alike: 0.25 km
            // gives 250 in metres, and -1.5 km stays in kilometres.
            if (km >= 1 || km <= -1) {
                value = Widen(FormatFixedC(km, decimals));
                unit = u"km";
            } else {
                value = Widen(FormatWholeC(km * 1000));
                unit = u"m";
            }
            break;
        case kStatuteMiles: {
            const double miles = km * kMilesPerKm;
            // The threshold is one mile, not one kilometre: half a mile becomes 0.5 * 5280 = 2640
            // ft.
            if (miles >= 1 || miles <= -1) {
                value = Widen(FormatFixedC(miles, decimals));
                unit = u"mi";
            } else {
                value = Widen(FormatWholeC(miles * kFeetPerMile));
                unit = u"ft";
            }
            break;
        }
        case kNauticalMiles:
            // Stays in nautical miles with one decimal however short the distance is, and whatever
            // precise says.
            value = Widen(FormatFixedC(km * kNauticalMilesPerKm, 1));
            unit = u"NM";
            break;
        default:
            break;
    }
}

double CUnitFormatter::ConvertDistance(double km) const {
    switch (m_nDistanceUnit) {
        case kStatuteMiles:
            return km * kMilesPerKm;
        case kNauticalMiles:
            return km * kNauticalMilesPerKm;
        default:
            return km;
    }
}

// Divides by the factor that ConvertDistance multiplies by. The round trip holds only while
// m_nDistanceUnit stays the same between the two calls.
double CUnitFormatter::DistanceToKm(double distance) const {
    switch (m_nDistanceUnit) {
        case kStatuteMiles:
            return distance / kMilesPerKm;
        case kNauticalMiles:
            return distance / kNauticalMilesPerKm;
        default:
            return distance;
    }
}

double CUnitFormatter::MilesToKm(double miles) {
    return miles / kMilesPerKm;
}

double CUnitFormatter::FeetToKm(double feet) {
    return feet * kKmPerFoot;
}

void CUnitFormatter::FormatAltitude(double metres, std::u16string& value,
                                    std::u16string& unit) const {
    if (m_nDistanceUnit == kKilometres) {
        value = Widen(FormatWholeC(metres));
        unit = u"m";
    } else if (IsMileUnit(m_nDistanceUnit)) {
        value = Widen(FormatWholeC(metres * kFeetPerMetre));
        unit = u"ft";
    }
}

double CUnitFormatter::ConvertAltitude(double metres) const {
    return IsMileUnit(m_nDistanceUnit) ? metres * kFeetPerMetre : metres;
}

double CUnitFormatter::FeetToMetres(double feet) {
    return feet / kFeetPerMetre;
}

void CUnitFormatter::FormatClimbRate(double metresPerMinute, std::u16string& value,
                                     std::u16string& unit) const {
    if (m_nDistanceUnit == kKilometres) {
        value = Widen(FormatFixedC(metresPerMinute, 1));
        unit = u"m/min";
    } else if (IsMileUnit(m_nDistanceUnit)) {
        value = Widen(FormatFixedC(metresPerMinute * kFeetPerMetre, 1));
        unit = u"ft/min";
    }
}

double CUnitFormatter::ConvertClimbRate(double metresPerMinute) const {
    return IsMileUnit(m_nDistanceUnit) ? metresPerMinute * kFeetPerMetre : metresPerMinute;
}

void CUnitFormatter::FormatWeight(double kg, std::u16string& value, std::u16string& unit) const {
    if (m_nWeightUnit == kKilograms) {
        value = Widen(FormatFixedC(kg, 1));
        unit = u"kg";
    } else if (m_nWeightUnit == kPounds) {
        value = Widen(FormatFixedC(KgToLbs(kg), 1));
        unit = u"lbs";
    }
}

double CUnitFormatter::ConvertWeight(double kg) const {
    // Any unit other than kPounds returns kilograms, even one for which FormatWeight writes
    // nothing.
    return m_nWeightUnit == kPounds ? KgToLbs(kg) : kg;
}

double CUnitFormatter::KgToLbs(double kg) {
    return kg * kPoundsPerKg;
}

double CUnitFormatter::LbsToKg(double lbs) {
    return lbs / kPoundsPerKg;
}

void CUnitFormatter::FormatHeight(double cm, std::u16string& value) const {
    if (m_nHeightUnit == kCentimetres) {
        value = Widen(FormatWholeC(cm) + " cm");
    } else if (m_nHeightUnit == kFeetInches) {
        int feet;
        double inches;
        CmToFeetInches(cm, feet, inches);
        // The carry is decided on the rounded text, so it agrees with what is shown: 182.8 cm is
        // 71.97 inches, split into 5 ft and 11.97, whose text "12.0" turns into 6 ft 0.0 in.
        std::string inchText = FormatFixedC(inches, 1);
        // 11.95 inches and more round to a whole foot: show 6 ft 0.0 in, not 5 ft 12.0 in.
        if (inchText == "12.0" && feet < INT_MAX) {
            ++feet;
            inchText = "0.0";
        }
        value = Widen(FormatIntC(feet, 1) + " ft " + inchText + " in");
    }
}

void CUnitFormatter::FeetInchesToCm(int feet, double inches, double& cm) {
    cm = (feet * 12.0 + inches) * kCmPerInch;
}

void CUnitFormatter::CmToFeetInches(double cm, int& feet, double& inches) {
    inches = cm / kCmPerInch;
    // Integer division drops the part foot, and the next line takes the whole feet out of the
    // inches. For 180 cm, 70.87 inches give 70 / 12 = 5 feet, leaving 10.87. Both steps truncate
    // toward zero, so a negative length never gets feet and inches of opposite sign.
    feet = TruncToInt(inches) / 12;
    inches -= feet * 12.0;
}

void CUnitFormatter::CmToInches(double cm, double& inches) {
    int feet;
    double rest;
    CmToFeetInches(cm, feet, rest);
    // Puts the split back together, so the result is the full length in inches, not the rest
    // beyond the feet: 5 * 12 + 10.87 = 70.87 for 180 cm.
    inches = feet * 12.0 + rest;
}

void CUnitFormatter::FormatArea(double squareMetres, std::u16string& value,
                                std::u16string& unit) const {
    static const char16_t* const kNames[] = {u"m*m", u"km*km", u"a", u"ha"};
    if (m_nAreaUnit < 0 || m_nAreaUnit > 3) return;
    value = Widen(FormatFixedC(ConvertArea(squareMetres), 2));
    unit = kNames[m_nAreaUnit];
}

double CUnitFormatter::ConvertArea(double squareMetres) const {
    switch (m_nAreaUnit) {
        case kSquareKilometres:
            return squareMetres / 1000000;
        case kAres:
            return squareMetres / kSquareMetresPerAre;
        case kHectares:
            return squareMetres / 10000;
        // Square metres, the base unit, come through here as well as unknown units.
        default:
            return squareMetres;
    }
}

// Hands out a reference to the one mutable object, so a unit field set through it changes what
// every later caller gets. The language makes the first construction thread-safe, but nothing here
// guards the fields afterwards.
CUnitFormatter& GetUnitFormatter() {
    static CUnitFormatter formatter;
    return formatter;
}
