// The position the program gives a photo or media file: latitude and longitude in degrees,
// elevation (altitude) in metres, and whether the three hold one at all.
#pragma once

struct PlacePosition {
    double latitude = 0;
    double longitude = 0;
    double elevation = 0;
    bool valid = false;

    void Set(double lat, double lon, double ele) {
        latitude = lat;
        longitude = lon;
        elevation = ele;
        valid = true;
    }
    // The three values (0 unless set); returns whether they hold a position.
    bool Get(double* lat, double* lon, double* ele) const {
        *lat = latitude;
        *lon = longitude;
        *ele = elevation;
        return valid;
    }
};
