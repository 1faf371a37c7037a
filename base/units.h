// The units and the earth's figures every part of both programs converts with, each named once.
// Where two figures of one conversion exist, both are kept on purpose: a value written to a file
// or the device, or stored, must come out byte for byte as it always has, and a displayed one
// as users have always read it.
#pragma once

namespace units {

// Feet a metre, rounded as the logger's own settings and every displayed height have always
// used it: the device's stored feet and the figures users compare with it agree.
inline constexpr double kFeetPerMetre = 3.2808399;
// Feet a metre to the last digit (a foot is 0.3048 m): the track point files' heights, whose
// whole feet (truncated) would change at exact multiples of a foot with the rounded figure.
inline constexpr double kFeetPerMetreExact = 3.2808398950131235;

// km/h a metre a second.
inline constexpr double kKmhPerMetreSecond = 3.6;

// Miles a kilometre as both programs have always converted them, to and from, everywhere
// (not the exact 0.621371): a distance shown in miles is the one users have always seen.
inline constexpr double kMilesPerKm = 0.621504;

// The programs' distance along the sphere: a degree of arc is 60 nautical miles, taken as 1.1515
// statute miles of 1.609344 km each. Distances are worked out by multiplying in this order
// (degrees * 60 * 1.1515 * 1.609344), which stored and exported lengths depend on to the last
// digit; kKmPerDegree is the same figure for bounds that must agree with them.
inline constexpr double kMinutesPerDegree = 60.0;
inline constexpr double kMilesPerNauticalMile = 1.1515;
inline constexpr double kKmPerMile = 1.609344;
inline constexpr double kKmPerDegree = kMinutesPerDegree * kMilesPerNauticalMile * kKmPerMile;
// A degree of latitude as 60 nautical miles of 1852 m: the terrain's relief and slope.
inline constexpr double kMetresPerDegree = kMinutesPerDegree * 1852.0;
// The longest a degree of latitude or longitude is anywhere on the earth (the equator's, about
// 111.32 km): a bound that no two points a degree apart can beat.
inline constexpr double kMostKmPerDegree = 111.32;

}  // namespace units
