// The geodetic datums a user can show coordinates in. A datum's index in the name table is its
// code everywhere in the programs; the options keep the name.
#pragma once

#include <string>

constexpr int kDatumCount = 229;
constexpr int kDatumWgs1984 = 224;
constexpr int kDatumUserDefined = 228;  // its parameters are options of their own

// kDatumCount names in code order, then a null entry.
extern const char16_t* const g_DatumNames[kDatumCount + 1];

// The index of the name, compared letter for letter (case matters); -1 when it is not there.
int FindDatumIndex(const std::u16string& name);

// A datum as a conversion needs it: its ellipsoid and its shift to WGS 84, a Helmert
// transformation in the position-vector convention (metres, arc seconds, parts per million;
// the published three-parameter shifts leave the last four 0).
struct wivDatumParams {
    double a = 0;   // semi-major axis, metres
    double rf = 0;  // inverse flattening
    double towgs84[7] = {};
};

// The parameters of the datum of a code; false for a code outside the table and for the datums
// whose parameters are the user's own options (228 "User Defined...", and 33 and 225, which
// the user sets as well).
bool GetDatumParams(int code, wivDatumParams* params);
