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
