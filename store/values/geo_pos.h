// Geographic positions, great-circle distances and bearings.
#pragma once

// Marks a longitude, latitude or altitude that has no value.
constexpr double kGeoNoValue = -5000.0;
// Stored altitudes at or below this count as missing where they are shown or exported.
constexpr double kGeoMissingAltitude = -3000.0;

// Longitude and latitude in degrees, altitude in metres.
struct wivGeoPos {
    double lon = kGeoNoValue;
    double lat = kGeoNoValue;
    double alt = kGeoNoValue;
};

void wivGeoPos_Set(wivGeoPos& p, double lon, double lat, double alt);
void wivGeoPos_Copy(wivGeoPos& p, const wivGeoPos& other);
void wivGeoPos_InitInvalid(wivGeoPos& p);
inline double wivGeoPos_GetLon(const wivGeoPos& p) {
    return p.lon;
}
inline double wivGeoPos_GetLat(const wivGeoPos& p) {
    return p.lat;
}
inline double wivGeoPos_GetAlt(const wivGeoPos& p) {
    return p.alt;
}
// Both bounds included; the altitude is not looked at. Whether a point has a position on the
// map: what every map, bound, length and export of positions asks of a point.
bool IsValidLonLat(double lon, double lat);
bool wivGeoPos_IsValid(const wivGeoPos& p);
// A point of a track without a geographic position (a record of an indoor ride, of a pool
// swim, of a device without a fix) keeps kGeoNoValue in both coordinates, and its height where
// it has one: it is a sample of the track's time series, never a place.
void wivGeoPos_SetNoPosition(wivGeoPos& p, double alt);
bool wivGeoPos_IsNoPosition(const wivGeoPos& p);

double DegToRad(double x);
double RadToDeg(double x);

// Spherical law of cosines, expressed through nautical and statute miles (about 111.19 km a
// degree of arc): stored track lengths were computed this way, so it must not change.
double GeoDistanceKm(double lon1, double lat1, double lon2, double lat2);
// A position with the sine and cosine of its latitude, for distances along a run of points
// where each point's are worked out once.
struct wivGeoTrig {
    double lon = 0, lat = 0, sinLat = 0, cosLat = 1;
};
wivGeoTrig GeoTrigOf(double lon, double lat);
// The same distance as GeoDistanceKm of the two positions, to the last bit.
double GeoDistanceKm(const wivGeoTrig& a, const wivGeoTrig& b);
// 0 unless both positions are valid.
double wivGeoPos_DistanceKm(const wivGeoPos& a, const wivGeoPos& b);
// Initial course in degrees in [0, 360), 0 north, clockwise; 0 for identical points.
double GeoBearing(double lon1, double lat1, double lon2, double lat2);
