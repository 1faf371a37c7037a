// The user's units for distances, speeds, paces, altitudes, climb rates, weights, heights and
// areas, and their display texts. Values come in kilometres, km/h, metres, m/min, kilograms,
// centimetres and square metres.
#pragma once

#include <cstdint>
#include <string>

class CUnitFormatter {
  public:
    // Distance units; they also select the speed, pace, altitude and climb-rate units.
    enum { kKilometres = 0, kStatuteMiles = 1, kNauticalMiles = 2 };
    enum { kKilograms = 0, kPounds = 1 };
    enum { kCentimetres = 0, kFeetInches = 1 };
    enum { kSquareMetres = 0, kSquareKilometres = 1, kAres = 2, kHectares = 3 };

    // Assigned by the options code; every format and conversion reads them.
    int m_nDistanceUnit = kKilometres;
    int m_nWeightUnit = kKilograms;
    int m_nHeightUnit = kCentimetres;
    int m_nAreaUnit = kSquareMetres;

    // Each Format* writes a number text to `value` and, where it has one, a unit text to `unit`;
    // for a unit field outside its range it leaves both as they were.
    void FormatSpeed(double kmh, std::u16string& value, std::u16string& unit, int decimals) const;
    double ConvertSpeed(double kmh) const;

    // A pace is a count of 100-nanosecond units per kilometre.
    void FormatPace(int64_t pace, std::u16string& value, std::u16string& unit) const;
    int64_t ConvertPace(int64_t pace) const;

    const char16_t* GetDistanceUnitName() const;
    void FormatDistance(double km, std::u16string& value, std::u16string& unit, bool precise) const;
    double ConvertDistance(double km) const;
    // The display distance back to kilometres.
    double DistanceToKm(double distance) const;
    static double MilesToKm(double miles);
    static double FeetToKm(double feet);

    void FormatAltitude(double metres, std::u16string& value, std::u16string& unit) const;
    double ConvertAltitude(double metres) const;
    static double FeetToMetres(double feet);

    void FormatClimbRate(double metresPerMinute, std::u16string& value, std::u16string& unit) const;
    double ConvertClimbRate(double metresPerMinute) const;

    void FormatWeight(double kg, std::u16string& value, std::u16string& unit) const;
    double ConvertWeight(double kg) const;
    static double KgToLbs(double kg);
    static double LbsToKg(double lbs);

    // The whole text, e.g. "180 cm" or "5 ft 10.9 in".
    void FormatHeight(double cm, std::u16string& value) const;
    static void FeetInchesToCm(int feet, double inches, double& cm);
    static void CmToFeetInches(double cm, int& feet, double& inches);
    static void CmToInches(double cm, double& inches);

    void FormatArea(double squareMetres, std::u16string& value, std::u16string& unit) const;
    double ConvertArea(double squareMetres) const;
};

// The process's one formatter, made on first use with every unit field 0.
CUnitFormatter& GetUnitFormatter();
