/*
 * Checks longitude and latitude pairs and computes distances and bearings on a sphere. The
 * distance from raw degrees goes through GeoTrigOf into the wivGeoTrig overload, so one formula
 * serves both. Only wivGeoPos_DistanceKm checks its positions first; the other distance and
 * bearing functions take their arguments as given.
 */
#include "store/values/geo_pos.h"

#include <cmath>

#include "base/units.h"

namespace {
constexpr double kPi = 3.141592653589793;
}

void wivGeoPos_Set(wivGeoPos& p, double lon, double lat, double alt) {
    p.lon = lon;
    p.lat = lat;
    p.alt = alt;
}

void wivGeoPos_Copy(wivGeoPos& p, const wivGeoPos& other) {
    p = other;
}

void wivGeoPos_InitInvalid(wivGeoPos& p) {
    p = wivGeoPos();
}

bool IsValidLonLat(double lon, double lat) {
    // NaN fails the comparisons and kGeoNoValue lies far below both ranges, so neither passes as a
    // position.
    return lon >= -180.0 && lon <= 180.0 && lat >= -90.0 && lat <= 90.0;
}

bool wivGeoPos_IsValid(const wivGeoPos& p) {
    return IsValidLonLat(p.lon, p.lat);
}

void wivGeoPos_SetNoPosition(wivGeoPos& p, double alt) {
    wivGeoPos_Set(p, kGeoNoValue, kGeoNoValue, alt);
}

bool wivGeoPos_IsNoPosition(const wivGeoPos& p) {
    // Exact comparison works because the marker is stored as it is, never computed.
    return p.lon == kGeoNoValue && p.lat == kGeoNoValue;
}

double DegToRad(double x) {
    return x * kPi / 180.0;
}

double RadToDeg(double x) {
    return x * 180.0 / kPi;
}

double GeoDistanceKm(double lon1, double lat1, double lon2, double lat2) {
    if (lon2 == lon1 && lat2 == lat1) return 0.0;
    return GeoDistanceKm(GeoTrigOf(lon1, lat1), GeoTrigOf(lon2, lat2));
}

wivGeoTrig GeoTrigOf(double lon, double lat) {
    return {lon, lat, std::sin(DegToRad(lat)), std::cos(DegToRad(lat))};
}

double GeoDistanceKm(const wivGeoTrig& a, const wivGeoTrig& b) {
    // Rounding could leave the cosine of identical points just below 1, and acos would then give a
    // small distance instead of 0.
    if (b.lon == a.lon && b.lat == a.lat) return 0.0;
    double c = a.sinLat * b.sinLat + a.cosLat * b.cosLat * std::cos(DegToRad(a.lon - b.lon));
    // Rounding can push the cosine of two very close points past 1.
    if (c > 1.0) c = 1.0;
    if (c < -1.0) c = -1.0;
    // In this order, to the last digit of every stored length (units.h).
    return RadToDeg(std::acos(c)) * units::kMinutesPerDegree * units::kMilesPerNauticalMile *
           units::kKmPerMile;
}

double wivGeoPos_DistanceKm(const wivGeoPos& a, const wivGeoPos& b) {
    if (!wivGeoPos_IsValid(a) || !wivGeoPos_IsValid(b)) return 0.0;
    return GeoDistanceKm(a.lon, a.lat, b.lon, b.lat);
}

double GeoBearing(double lon1, double lat1, double lon2, double lat2) {
    if (lon1 == lon2 && lat1 == lat2) return 0.0;
    double d = DegToRad(lon2 - lon1);
    double y = std::sin(d) * std::cos(DegToRad(lat2));
    double x = std::cos(DegToRad(lat1)) * std::sin(DegToRad(lat2)) -
               std::sin(DegToRad(lat1)) * std::cos(DegToRad(lat2)) * std::cos(d);
    double b = std::atan2(y, x);
    if (b == 0.0) return 0.0;
    // atan2 gives -180 to 180 degrees once converted; adding a full turn before the remainder maps
    // -90 to 270 and leaves 90 at 90.
    return std::fmod(RadToDeg(b) + 360.0, 360.0);
}
