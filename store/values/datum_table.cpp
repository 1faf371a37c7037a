/*
 * Turns a datum's name into a number, and that number into the ellipsoid and shift that relate the
 * datum to WGS 84. FindDatumIndex compares text against g_DatumNames, and GetDatumParams searches
 * kDatumRows for the resulting number. A name's position in the list is its code, so inserting,
 * removing or reordering names would detach the later ones from the rows that carry their codes.
 * Names 33, 225 and 228 have no row, so a name can be found while its parameters are not. The
 * tables are constant and neither function keeps state between calls.
 */
#include "store/values/datum_table.h"

// The names are kept letter for letter as users' options store them, misspellings included.
const char16_t* const g_DatumNames[kDatumCount + 1] = {
    u"Adindan-Burkina",                    // 0
    u"Adindan-Cameroon",                   // 1
    u"Adindan-Ethiopia",                   // 2
    u"Adindan-Mali",                       // 3
    u"Adindan-Regional Mean",              // 4
    u"Adindan-Senegal",                    // 5
    u"Adindan-Sudan",                      // 6
    u"Afgooye-Somalia",                    // 7
    u"Ain el Abd'70-Bahrain",              // 8
    u"Ain el Abd'70-Saudi Arabia",         // 9
    u"American Samoa'62",                  // 10
    u"Anna 1 Astro'65",                    // 11
    u"Antigua Island Astro'43",            // 12
    u"Arc'50-Botswana",                    // 13
    u"Arc'50-Burundi",                     // 14
    u"Arc'50-Lesotho",                     // 15
    u"Arc'50-Malawi",                      // 16
    u"Arc'50-Regional Mean",               // 17
    u"Arc'50-Swaziland",                   // 18
    u"Arc'50-Zaire",                       // 19
    u"Arc'50-Zambia",                      // 20
    u"Arc'50-Zimbabwe",                    // 21
    u"Arc'60-Mean of Kenya, Tanzania",     // 22
    u"Arc'60-Kenya",                       // 23
    u"Arc'60-Tanzania",                    // 24
    u"Ascension Island'58",                // 25
    u"Astro Beacon E'45",                  // 26
    u"Astro DOS  71/4",                    // 27
    u"Astro Tern Island ",                 // 28
    u"Astronomical Station'52",            // 29
    u"Australian Geo'66",                  // 30
    u"Australian Geo'84",                  // 31
    u"Ayabelle Lighthouse",                // 32
    u"Beijing 1954",                       // 33
    u"Bellevue",                           // 34
    u"Bermuda 1957",                       // 35
    u"Bern 1898",                          // 36
    u"Bissau",                             // 37
    u"Bogota Observatory",                 // 38
    u"Bukit Rimpah",                       // 39
    u"Camp Area Astro",                    // 40
    u"Campo Inchauspe",                    // 41
    u"Canton Astro'66",                    // 42
    u"Cape-South Africa",                  // 43
    u"Cape Canaveral",                     // 44
    u"Carthage-Tunisia",                   // 45
    u"Chatham Island Astro'71",            // 46
    u"Chua Astro-Paraguay",                // 47
    u"Corrego Alegre",                     // 48
    u"Dabola-Guinea",                      // 49
    u"Deception Island",                   // 50
    u"Djakarta-Batatia",                   // 51
    u"DOS 1968",                           // 52
    u"Easter Island'67",                   // 53
    u"Estonia Coord Sys'37",               // 54
    u"Euro'50-Cyprus",                     // 55
    u"Euro'50-Egypt",                      // 56
    u"Euro'50-England",                    // 57
    u"Euro'50-North Regional Mean",        // 58
    u"Euro'50-Finland,Norway",             // 59
    u"Euro'50-Greece",                     // 60
    u"Euro'50-Iran",                       // 61
    u"Euro'50-Italy-Sardinia",             // 62
    u"Euro'50-Italy-Sicily",               // 63
    u"Euro'50-Malta",                      // 64
    u"Euro'50-West Regional Mean",         // 65
    u"Euro'50-East Regional Mean",         // 66
    u"Euro'50-South Regional Mean",        // 67
    u"Euro'50-Portugal, Spain",            // 68
    u"Euro'50-Tunisia",                    // 69
    u"European 1979",                      // 70
    u"Fort Thomas 1955",                   // 71
    u"Gan 1970",                           // 72
    u"Geodetic Datum'49",                  // 73
    u"Graciosa Base SW'48",                // 74
    u"Guam '63-Guam",                      // 75
    u"Gunung Segara",                      // 76
    u"GUX 1 Astro",                        // 77
    u"Heart North",                        // 78
    u"Hermannskogel Datum",                // 79
    u"Hjorsey 1955",                       // 80
    u"Hong Kong '63",                      // 81
    u"Hong Kong 1980",                     // 82
    u"Hu-Tzu-Shan",                        // 83
    u"Indian-Bangladesh",                  // 84
    u"Indian-India, Nepal",                // 85
    u"Indian-Pakistan",                    // 86
    u"Indian 1954",                        // 87
    u"Indian'60-Con Son Island",           // 88
    u"Indian'60-Vietnam",                  // 89
    u"Indian 1975",                        // 90
    u"Indonesian '74",                     // 91
    u"Ireland 1965",                       // 92
    u"ISTS 064 Astro'68",                  // 93
    u"ISTS 073 Astro'69",                  // 94
    u"Johnston Island'61",                 // 95
    u"Kandawala",                          // 96
    u"Kerguelen Island'49",                // 97
    u"Kertau 1948",                        // 98
    u"Kusaie Astro'51",                    // 99
    u"Korean Geo Sys",                     // 100
    u"L.C.5 Astro'61",                     // 101
    u"Leigon",                             // 102
    u"Liberia 1964",                       // 103
    u"Luzon-Philip",                       // 104
    u"Luzon-Philip-Mindanao",              // 105
    u"M'Poraloko",                         // 106
    u"Mahe 1971",                          // 107
    u"Massawa",                            // 108
    u"Merchich",                           // 109
    u"MGI",                                // 110
    u"Midway Astro'61",                    // 111
    u"Minna-Cameroon",                     // 112
    u"Minna-Nigeria",                      // 113
    u"Montserrat Island Astro'58",         // 114
    u"Nahrwan-Oman-Masirah Island",        // 115
    u"Nahrwan-Saudi Arabia",               // 116
    u"Nahrwan-United Arab Emirates",       // 117
    u"Naparima BWI",                       // 118
    u"N-Amer'27-Alaska",                   // 119
    u"N-Amer'27-Aleutian Ids E",           // 120
    u"N-Amer'27-Aleutian Ids W",           // 121
    u"N-Amer'27-Bahamas",                  // 122
    u"N-Amer'27-San Salvador",             // 123
    u"N-Amer'27-Alberta",                  // 124
    u"N-Amer'27-Manitoba, Ontario",        // 125
    u"N-Amer'27-New Brunswick",            // 126
    u"N-Amer'27-Saskatchewan",             // 127
    u"N-Amer'27-Yukon",                    // 128
    u"N-Amer'27-Canal Zone",               // 129
    u"N-Amer'27-Cuba",                     // 130
    u"N-Amer'27-Greenland",                // 131
    u"N-Amer'27-Antigua, Barbados",        // 132
    u"N-Amer'27-Costa Rica, EI Salvador",  // 133
    u"N-Amer'27-Mean of Canada",           // 134
    u"N-Amer'27-Mean of Conus",            // 135
    u"N-Amer'27-E-Mississippi",            // 136
    u"N-Amer'27-W-Mississippi",            // 137
    u"N-Amer'27-Mexico",                   // 138
    u"N-Amer'83-Alaska",                   // 139
    u"N-Amer'83-Aleutian Ids",             // 140
    u"N-Amer'83-Canada",                   // 141
    u"N-Amer'83-Conus",                    // 142
    u"N-Amer'83-Hawaii",                   // 143
    u"N-Amer'83-Mexico, Central America",  // 144
    u"North Sahara'59",                    // 145
    u"Observatorio Meteorologico'39",      // 146
    u"Old Egyptian1907",                   // 147
    u"Old Hawaiian-Hawaii",                // 148
    u"Old Hawaiian-Kauai",                 // 149
    u"Old Hawaiian-Maui",                  // 150
    u"Old Hawaiian-Regional Mean",         // 151
    u"Old Hawaiian-Oahu",                  // 152
    u"Oman",                               // 153
    u"OSGB'36 -England",                   // 154
    u"OSGB'36 -Isle of Man",               // 155
    u"OSGB'36 -Regional Mean",             // 156
    u"OSGB'36 -Scotland, Shetland",        // 157
    u"OSGB'36 -Wales",                     // 158
    u"Pico de las Nieves",                 // 159
    u"Pitcairn Astro 1967",                // 160
    u"Point 58",                           // 161
    u"Pointe Noire 1948",                  // 162
    u"Porto Santo 1936",                   // 163
    u"Potsdam",                            // 164
    u"Prov S-Amer'56-Bolivia",             // 165
    u"Prov S-Amer'56-Chile-North",         // 166
    u"Prov S-Amer'56-Chile-South",         // 167
    u"Prov S-Amer'56-Colombia",            // 168
    u"Prov S-Amer'56-Ecuador",             // 169
    u"Prov S-Amer'56-Guyana",              // 170
    u"Prov S-Amer'56-Regional Mean",       // 171
    u"Prov S-Amer'56-Peru",                // 172
    u"Prov S-Amer'56-Venezuela",           // 173
    u"Prov S-Chilean'63",                  // 174
    u"Puerto Rico",                        // 175
    u"Pulkovo 1942",                       // 176
    u"Qatar National",                     // 177
    u"Qornoq",                             // 178
    u"Reunion",                            // 179
    u"Rome 1940",                          // 180
    u"RT90",                               // 181
    u"S-42 Pul'42-Hungary",                // 182
    u"S-42 Pul'42-Poland",                 // 183
    u"S-42 Pul'42-Czechoslavakia",         // 184
    u"S-42 Pul'42-Pul'42-Latvia",          // 185
    u"S-42 Pul'42-Kazakhstan",             // 186
    u"S-42 Pul'42-Albania",                // 187
    u"S-42 Pul'42-Romania",                // 188
    u"S-JTSK",                             // 189
    u"Santo DOS'65",                       // 190
    u"Sao Braz",                           // 191
    u"Sapper Hill'43",                     // 192
    u"Schwarzeck ",                        // 193
    u"Selvagem Grande'38",                 // 194
    u"Sierra Leone'60",                    // 195
    u"S-Amer'69-Argenntina",               // 196
    u"S-Amer'69-Bolivia",                  // 197
    u"S-Amer'69-Brazil",                   // 198
    u"S-Amer'69-Chile",                    // 199
    u"S-Amer'69-Colombia",                 // 200
    u"S-Amer'69-Ecuador",                  // 201
    u"S-Amer'69-Baltra, Galapagos",        // 202
    u"S-Amer'69-Guyana",                   // 203
    u"S-Amer'69-Regional Mean",            // 204
    u"S-Amer'69-Paraguay",                 // 205
    u"S-Amer'69-Peru",                     // 206
    u"S-Amer'69-Trinidad, Tobago",         // 207
    u"S-Amer'69-Venezuela",                // 208
    u"South Asia",                         // 209
    u"Tananarive Observ'25",               // 210
    u"Timbalai 1948",                      // 211
    u"Tokyo-Japan",                        // 212
    u"Tokyo-Regional Mean",                // 213
    u"Tokyo-Okinawa",                      // 214
    u"Tokyo-South Korea",                  // 215
    u"Tristan Astro'68",                   // 216
    u"TWD'67",                             // 217
    u"TWD'97",                             // 218
    u"Viti Levu 1916",                     // 219
    u"Voirol 1960",                        // 220
    u"Wake Island  Astro'52",              // 221
    u"Wake-Eniwetok'60",                   // 222
    u"WGS 1972",                           // 223
    u"WGS 1984",                           // 224
    u"xi an 80",                           // 225
    u"Yacare",                             // 226
    u"Zanderij",                           // 227
    u"User Defined...",                    // 228
    nullptr,
};

// Walks the list from the start and returns the position of the first equal name, which is also
// the code GetDatumParams expects. The search is linear over a little more than two hundred short
// strings, so a caller that needs the result for many positions does better to look it up once and
// keep the number. Finding a name does not promise parameters: "User Defined..." gives 228, for
// which GetDatumParams returns false.
int FindDatumIndex(const std::u16string& name) {
    // The null entry after the last name ends the loop, and it must be tested before the
    // comparison below, because comparing a string with a null pointer is undefined. A new name
    // therefore has to go before that null, and kDatumCount has to leave room for it.
    for (int i = 0; g_DatumNames[i] != nullptr; ++i) {
        // The match is exact in case, blanks and punctuation. "WGS 1984" gives 224 but "wgs 1984"
        // gives nothing, "Astro DOS  71/4" needs both of its blanks, and "Schwarzeck " needs the
        // blank at its end. Trimming or tidying either side would stop such names from matching.
        if (name == g_DatumNames[i]) return i;
    }
    // No valid code is negative, so -1 cannot be mistaken for entry 0. An empty name ends up here
    // too, since no entry is empty. Passing -1 on to GetDatumParams simply yields false.
    return -1;
}

namespace {

// The size and shape of a reference ellipsoid. Both members are plain doubles filled by position,
// so swapping them in an initializer would still compile; the large number, near 6.378 million,
// comes first and the one near 300 second.
struct Ellipsoid {
    // Semi-major axis, the equatorial radius, in metres. The shifts in the rows are in metres as
    // well, so the two can be used together without conversion.
    double a;
    // Reciprocal of the flattening, not the flattening itself: f = 1 / rf, and the polar radius is
    // a * (1 - 1 / rf). For kWE that is 6378137 * (1 - 1 / 298.257223563), about 6356752.314 m. A
    // larger value means a rounder body, and since it is a divisor, 0 cannot describe a sphere.
    double rf;
};

// Shared by the OSGB'36 rows, 154 to 158, which differ from each other only in their shifts. Its
// equatorial radius is 573.604 m shorter than that of kWE, so those shifts make no sense with
// another ellipsoid.
constexpr Ellipsoid kAA = {6377563.396, 299.3249646};  // Airy 1830
// Has the flattening of kAA with an equatorial radius 223.207 m shorter. Row 92 is the only one
// that uses it; the two Airy figures must not be merged.
constexpr Ellipsoid kAM = {6377340.189, 299.3249646};  // Modified Airy
// Serves rows 11, 30 and 31 and also 217, so it is not confined to Australian datums. A change
// here would move TWD'67 as well.
constexpr Ellipsoid kAN = {6378160, 298.25};           // Australian National, the modified GRS 1967
// Used by datums far apart, among them 36, 110 and 164 in Europe and 212 to 215 for Tokyo. Its
// equatorial radius is 739.845 m shorter than that of kWE, which makes it one of the larger
// mismatches if the ellipsoid is ignored.
constexpr Ellipsoid kBR = {6377397.155, 299.1528128};  // Bessel 1841
// Same flattening as kBR but 86.71 m longer at the equator. It is there for row 193 alone; giving
// that row kBR would change the size of the body under an otherwise correct shift.
constexpr Ellipsoid kBN = {6377483.865, 299.1528128};  // Bessel 1841 of Namibia
// Carries the N-Amer'27 rows, 119 to 138, and the Old Hawaiian rows, 148 to 152, besides several
// islands. The N-Amer'83 rows use kRF instead, so the year in a name decides the ellipsoid here.
constexpr Ellipsoid kCC = {6378206.4, 294.9786982};    // Clarke 1866
// Not interchangeable with kCC despite the similar name: it is 42.745 m longer at the equator, yet
// about 69 m shorter at the poles, because its smaller rf makes it flatter. The Adindan rows, 0 to
// 6, and the Arc rows, 13 to 24, depend on it.
constexpr Ellipsoid kCD = {6378249.145, 293.465};      // Clarke 1880
// The base of the five Everest figures, which share one rf and differ only in the equatorial
// radius. Rows 84, 87 to 90 and 96 use it.
constexpr Ellipsoid kEA = {6377276.345, 300.8017};     // Everest 1830
// Longer than kEA by 22.211 m at the equator, and used by row 211 only.
constexpr Ellipsoid kEB = {6377298.556, 300.8017};     // Everest of Sabah and Sarawak
// Longer than kEA by 24.898 m. Only row 85 uses it, so the neighbouring Indian rows 84 and 86 each
// stand on a different ellipsoid.
constexpr Ellipsoid kEC = {6377301.243, 300.8017};     // Everest 1956
// Longer than kEA by 27.718 m, and used by row 98 only.
constexpr Ellipsoid kEE = {6377304.063, 300.8017};     // Everest 1948
// The longest of the five, 33.268 m above kEA, and used by row 86 only. Differences this small are
// easy to take for typing errors, but each belongs with the shift in its row.
constexpr Ellipsoid kEF = {6377309.613, 300.8017};     // Everest of Pakistan
// Shares its rf with kHE and kKA, whose equatorial radii are 45 m and 90 m longer. Row 209 is its
// one user.
constexpr Ellipsoid kFA = {6378155, 298.3};            // Modified Fischer 1960
// Lies midway between kFA and kKA in size, with the same flattening. Only row 147 uses it.
constexpr Ellipsoid kHE = {6378200, 298.3};            // Helmert 1906
// Has the flattening of kIN with an equatorial radius 118 m shorter. It is used by row 222 alone,
// while the Wake Island row just before it, 221, uses kIN.
constexpr Ellipsoid kHO = {6378270, 297};              // Hough 1960
// Differs from kAN and kSA only in the third decimal of rf. That makes it very slightly flatter,
// with a polar radius about 0.2 m shorter. Row 91 uses it.
constexpr Ellipsoid kID = {6378160, 298.247};          // Indonesian 1974
// The figure behind the Euro'50 rows, 55 to 69, the Prov S-Amer'56 rows, 165 to 173, and many
// island datums. It is 251 m longer at the equator than kWE, so an edit here would reach a large
// part of the table.
constexpr Ellipsoid kIN = {6378388, 297};              // International 1924
// Used by row 7, by Pulkovo 1942 in row 176 and by the S-42 rows, 182 to 188. It is 108 m longer
// at the equator than kWE.
constexpr Ellipsoid kKA = {6378245, 298.3};            // Krassovsky 1940
// Agrees with kWE in the equatorial radius and departs from it only from the sixth decimal of rf,
// which moves the pole by about a tenth of a millimetre. That is why rows such as 141 and 218 can
// pair it with a zero shift.
constexpr Ellipsoid kRF = {6378137, 298.257222101};    // GRS 80
// Holds the same two numbers as kAN but is kept apart, so the S-Amer'69 rows, 196 to 208, can be
// changed without touching the Australian ones.
constexpr Ellipsoid kSA = {6378160, 298.25};           // South American 1969
// Two metres shorter at the equator than kWE. Row 223 pairs it with a shift along the Z axis, a
// small rotation and a scale, so it is not a plain alias of WGS 84.
constexpr Ellipsoid kWD = {6378135, 298.26};           // WGS 72
// The target of the shifts. Row 224 combines it with seven zeros, so converting from that datum
// changes nothing.
constexpr Ellipsoid kWE = {6378137, 298.257223563};    // WGS 84

// One datum's parameters, filled by position in the order code, ellipsoid, shift. The ellipsoid is
// held by value, so a row is complete in itself and needs no second lookup. If an initializer
// lists fewer than seven numbers, the language fills the rest with zeros without an error, which
// is why the rows write out their zeros.
struct DatumRow {
    // The datum's position in g_DatumNames. It is stored explicitly because the rows have gaps: no
    // row exists for 33, so the row at position 33 holds code 34, and after the second gap code
    // 226 sits at position 224. Indexing the table by code would give the wrong datum.
    int code;
    // Must be the ellipsoid the shift was determined with. The two work as a pair, and replacing
    // one without the other moves every converted position.
    Ellipsoid ellipsoid;
    // In the usual towgs84 order: X, Y and Z shifts in metres, three rotations in arc seconds,
    // then a scale in parts per million, leading from the local datum to WGS 84. Most rows are
    // shifts alone; 82, 110, 164, 181 and 223 also rotate. These terms matter: in row 110 a
    // rotation of 5.137 seconds moves a point at the earth's radius by up to about 159 m, and the
    // scale of 2.4232 adds about 15 m.
    double towgs84[7];
};

// The regional shifts of the published world list of local datums, by the region each name
// stands for; the national ones (36 Bern 1898 as CH1903, 82, 110, 164 as DHDN, 181, 223) as
// the national survey publishes them, and 217 by its usual three-parameter shift. Of the
// European 1950 means, North is that of central and northern Europe, West and South that of
// western Europe, East that of the Middle East.
const DatumRow kDatumRows[] = {
    {0, kCD, {-118, -14, 218, 0, 0, 0, 0}},             // Adindan-Burkina
    {1, kCD, {-134, -2, 210, 0, 0, 0, 0}},              // Adindan-Cameroon
    {2, kCD, {-165, -11, 206, 0, 0, 0, 0}},             // Adindan-Ethiopia
    {3, kCD, {-123, -20, 220, 0, 0, 0, 0}},             // Adindan-Mali
    {4, kCD, {-166, -15, 204, 0, 0, 0, 0}},             // Adindan-Regional Mean
    {5, kCD, {-128, -18, 224, 0, 0, 0, 0}},             // Adindan-Senegal
    {6, kCD, {-161, -14, 205, 0, 0, 0, 0}},             // Adindan-Sudan
    {7, kKA, {-43, -163, 45, 0, 0, 0, 0}},              // Afgooye-Somalia
    {8, kIN, {-150, -250, -1, 0, 0, 0, 0}},             // Ain el Abd'70-Bahrain
    {9, kIN, {-143, -236, 7, 0, 0, 0, 0}},              // Ain el Abd'70-Saudi Arabia
    {10, kCC, {-115, 118, 426, 0, 0, 0, 0}},            // American Samoa'62
    {11, kAN, {-491, -22, 435, 0, 0, 0, 0}},            // Anna 1 Astro'65
    {12, kCD, {-270, 13, 62, 0, 0, 0, 0}},              // Antigua Island Astro'43
    {13, kCD, {-138, -105, -289, 0, 0, 0, 0}},          // Arc'50-Botswana
    {14, kCD, {-153, -5, -292, 0, 0, 0, 0}},            // Arc'50-Burundi
    {15, kCD, {-125, -108, -295, 0, 0, 0, 0}},          // Arc'50-Lesotho
    {16, kCD, {-161, -73, -317, 0, 0, 0, 0}},           // Arc'50-Malawi
    {17, kCD, {-143, -90, -294, 0, 0, 0, 0}},           // Arc'50-Regional Mean
    {18, kCD, {-134, -105, -295, 0, 0, 0, 0}},          // Arc'50-Swaziland
    {19, kCD, {-169, -19, -278, 0, 0, 0, 0}},           // Arc'50-Zaire
    {20, kCD, {-147, -74, -283, 0, 0, 0, 0}},           // Arc'50-Zambia
    {21, kCD, {-142, -96, -293, 0, 0, 0, 0}},           // Arc'50-Zimbabwe
    {22, kCD, {-160, -6, -302, 0, 0, 0, 0}},            // Arc'60-Mean of Kenya, Tanzania
    {23, kCD, {-157, -2, -299, 0, 0, 0, 0}},            // Arc'60-Kenya
    {24, kCD, {-175, -23, -303, 0, 0, 0, 0}},           // Arc'60-Tanzania
    {25, kIN, {-205, 107, 53, 0, 0, 0, 0}},             // Ascension Island'58
    {26, kIN, {145, 75, -272, 0, 0, 0, 0}},             // Astro Beacon E'45
    {27, kIN, {-320, 550, -494, 0, 0, 0, 0}},           // Astro DOS  71/4
    {28, kIN, {114, -116, -333, 0, 0, 0, 0}},           // Astro Tern Island
    {29, kIN, {124, -234, -25, 0, 0, 0, 0}},            // Astronomical Station'52
    {30, kAN, {-133, -48, 148, 0, 0, 0, 0}},            // Australian Geo'66
    {31, kAN, {-134, -48, 149, 0, 0, 0, 0}},            // Australian Geo'84
    {32, kCD, {-79, -129, 145, 0, 0, 0, 0}},            // Ayabelle Lighthouse
    {34, kIN, {-127, -769, 472, 0, 0, 0, 0}},           // Bellevue
    {35, kCC, {-73, 213, 296, 0, 0, 0, 0}},             // Bermuda 1957
    {36, kBR, {674.374, 15.056, 405.346, 0, 0, 0, 0}},  // Bern 1898
    {37, kIN, {-173, 253, 27, 0, 0, 0, 0}},             // Bissau
    {38, kIN, {307, 304, -318, 0, 0, 0, 0}},            // Bogota Observatory
    {39, kBR, {-384, 664, -48, 0, 0, 0, 0}},            // Bukit Rimpah
    {40, kIN, {-104, -129, 239, 0, 0, 0, 0}},           // Camp Area Astro
    {41, kIN, {-148, 136, 90, 0, 0, 0, 0}},             // Campo Inchauspe
    {42, kIN, {298, -304, -375, 0, 0, 0, 0}},           // Canton Astro'66
    {43, kCD, {-136, -108, -292, 0, 0, 0, 0}},          // Cape-South Africa
    {44, kCC, {-2, 151, 181, 0, 0, 0, 0}},              // Cape Canaveral
    {45, kCD, {-263, 6, 431, 0, 0, 0, 0}},              // Carthage-Tunisia
    {46, kIN, {175, -38, 113, 0, 0, 0, 0}},             // Chatham Island Astro'71
    {47, kIN, {-134, 229, -29, 0, 0, 0, 0}},            // Chua Astro-Paraguay
    {48, kIN, {-206, 172, -6, 0, 0, 0, 0}},             // Corrego Alegre
    {49, kCD, {-83, 37, 124, 0, 0, 0, 0}},              // Dabola-Guinea
    {50, kCD, {260, 12, -147, 0, 0, 0, 0}},             // Deception Island
    {51, kBR, {-377, 681, -50, 0, 0, 0, 0}},            // Djakarta-Batatia
    {52, kIN, {230, -199, -752, 0, 0, 0, 0}},           // DOS 1968
    {53, kIN, {211, 147, 111, 0, 0, 0, 0}},             // Easter Island'67
    {54, kBR, {374, 150, 588, 0, 0, 0, 0}},             // Estonia Coord Sys'37
    {55, kIN, {-104, -101, -140, 0, 0, 0, 0}},          // Euro'50-Cyprus
    {56, kIN, {-130, -117, -151, 0, 0, 0, 0}},          // Euro'50-Egypt
    {57, kIN, {-86, -96, -120, 0, 0, 0, 0}},            // Euro'50-England
    {58, kIN, {-87, -96, -120, 0, 0, 0, 0}},            // Euro'50-North Regional Mean
    {59, kIN, {-87, -95, -120, 0, 0, 0, 0}},            // Euro'50-Finland,Norway
    {60, kIN, {-84, -95, -130, 0, 0, 0, 0}},            // Euro'50-Greece
    {61, kIN, {-117, -132, -164, 0, 0, 0, 0}},          // Euro'50-Iran
    {62, kIN, {-97, -103, -120, 0, 0, 0, 0}},           // Euro'50-Italy-Sardinia
    {63, kIN, {-97, -88, -135, 0, 0, 0, 0}},            // Euro'50-Italy-Sicily
    {64, kIN, {-107, -88, -149, 0, 0, 0, 0}},           // Euro'50-Malta
    {65, kIN, {-87, -98, -121, 0, 0, 0, 0}},            // Euro'50-West Regional Mean
    {66, kIN, {-103, -106, -141, 0, 0, 0, 0}},          // Euro'50-East Regional Mean
    {67, kIN, {-87, -98, -121, 0, 0, 0, 0}},            // Euro'50-South Regional Mean
    {68, kIN, {-84, -107, -120, 0, 0, 0, 0}},           // Euro'50-Portugal, Spain
    {69, kIN, {-112, -77, -145, 0, 0, 0, 0}},           // Euro'50-Tunisia
    {70, kIN, {-86, -98, -119, 0, 0, 0, 0}},            // European 1979
    {71, kCD, {-7, 215, 225, 0, 0, 0, 0}},              // Fort Thomas 1955
    {72, kIN, {-133, -321, 50, 0, 0, 0, 0}},            // Gan 1970
    {73, kIN, {84, -22, 209, 0, 0, 0, 0}},              // Geodetic Datum'49
    {74, kIN, {-104, 167, -38, 0, 0, 0, 0}},            // Graciosa Base SW'48
    {75, kCC, {-100, -248, 259, 0, 0, 0, 0}},           // Guam '63-Guam
    {76, kBR, {-403, 684, 41, 0, 0, 0, 0}},             // Gunung Segara
    {77, kIN, {252, -209, -751, 0, 0, 0, 0}},           // GUX 1 Astro
    {78, kIN, {-333, -222, 114, 0, 0, 0, 0}},           // Heart North
    {79, kBR, {653, -212, 449, 0, 0, 0, 0}},            // Hermannskogel Datum
    {80, kIN, {-73, 46, -86, 0, 0, 0, 0}},              // Hjorsey 1955
    {81, kIN, {-156, -271, -189, 0, 0, 0, 0}},          // Hong Kong '63
    {82,
     kIN,
     {-162.619, -276.959, -161.764, 0.067753, -2.243648, -1.158828, -1.094246}},  // Hong Kong 1980
    {83, kIN, {-637, -549, -203, 0, 0, 0, 0}},                                    // Hu-Tzu-Shan
    {84, kEA, {282, 726, 254, 0, 0, 0, 0}},     // Indian-Bangladesh
    {85, kEC, {295, 736, 257, 0, 0, 0, 0}},     // Indian-India, Nepal
    {86, kEF, {283, 682, 231, 0, 0, 0, 0}},     // Indian-Pakistan
    {87, kEA, {217, 823, 299, 0, 0, 0, 0}},     // Indian 1954
    {88, kEA, {182, 915, 344, 0, 0, 0, 0}},     // Indian'60-Con Son Island
    {89, kEA, {198, 881, 317, 0, 0, 0, 0}},     // Indian'60-Vietnam
    {90, kEA, {210, 814, 289, 0, 0, 0, 0}},     // Indian 1975
    {91, kID, {-24, -15, 5, 0, 0, 0, 0}},       // Indonesian '74
    {92, kAM, {506, -122, 611, 0, 0, 0, 0}},    // Ireland 1965
    {93, kIN, {-794, 119, -298, 0, 0, 0, 0}},   // ISTS 064 Astro'68
    {94, kIN, {208, -435, -229, 0, 0, 0, 0}},   // ISTS 073 Astro'69
    {95, kIN, {189, -79, -202, 0, 0, 0, 0}},    // Johnston Island'61
    {96, kEA, {-97, 787, 86, 0, 0, 0, 0}},      // Kandawala
    {97, kIN, {145, -187, 103, 0, 0, 0, 0}},    // Kerguelen Island'49
    {98, kEE, {-11, 851, 5, 0, 0, 0, 0}},       // Kertau 1948
    {99, kIN, {647, 1777, -1124, 0, 0, 0, 0}},  // Kusaie Astro'51
    {100, kRF, {0, 0, 0, 0, 0, 0, 0}},          // Korean Geo Sys
    {101, kCC, {42, 124, 147, 0, 0, 0, 0}},     // L.C.5 Astro'61
    {102, kCD, {-130, 29, 364, 0, 0, 0, 0}},    // Leigon
    {103, kCD, {-90, 40, 88, 0, 0, 0, 0}},      // Liberia 1964
    {104, kCC, {-133, -77, -51, 0, 0, 0, 0}},   // Luzon-Philip
    {105, kCC, {-133, -79, -72, 0, 0, 0, 0}},   // Luzon-Philip-Mindanao
    {106, kCD, {-74, -130, 42, 0, 0, 0, 0}},    // M'Poraloko
    {107, kCD, {41, -220, -134, 0, 0, 0, 0}},   // Mahe 1971
    {108, kBR, {639, 405, 60, 0, 0, 0, 0}},     // Massawa
    {109, kCD, {31, 146, 47, 0, 0, 0, 0}},      // Merchich
    {110, kBR, {577.326, 90.129, 463.919, 5.137, 1.474, 5.297, 2.4232}},  // MGI
    {111, kIN, {912, -58, 1227, 0, 0, 0, 0}},                             // Midway Astro'61
    {112, kCD, {-81, -84, 115, 0, 0, 0, 0}},                              // Minna-Cameroon
    {113, kCD, {-92, -93, 122, 0, 0, 0, 0}},                              // Minna-Nigeria
    {114, kCD, {174, 359, 365, 0, 0, 0, 0}},    // Montserrat Island Astro'58
    {115, kCD, {-247, -148, 369, 0, 0, 0, 0}},  // Nahrwan-Oman-Masirah Island
    {116, kCD, {-243, -192, 477, 0, 0, 0, 0}},  // Nahrwan-Saudi Arabia
    {117, kCD, {-249, -156, 381, 0, 0, 0, 0}},  // Nahrwan-United Arab Emirates
    {118, kIN, {-10, 375, 165, 0, 0, 0, 0}},    // Naparima BWI
    {119, kCC, {-5, 135, 172, 0, 0, 0, 0}},     // N-Amer'27-Alaska
    {120, kCC, {-2, 152, 149, 0, 0, 0, 0}},     // N-Amer'27-Aleutian Ids E
    {121, kCC, {2, 204, 105, 0, 0, 0, 0}},      // N-Amer'27-Aleutian Ids W
    {122, kCC, {-4, 154, 178, 0, 0, 0, 0}},     // N-Amer'27-Bahamas
    {123, kCC, {1, 140, 165, 0, 0, 0, 0}},      // N-Amer'27-San Salvador
    {124, kCC, {-7, 162, 188, 0, 0, 0, 0}},     // N-Amer'27-Alberta
    {125, kCC, {-9, 157, 184, 0, 0, 0, 0}},     // N-Amer'27-Manitoba, Ontario
    {126, kCC, {-22, 160, 190, 0, 0, 0, 0}},    // N-Amer'27-New Brunswick
    {127, kCC, {4, 159, 188, 0, 0, 0, 0}},      // N-Amer'27-Saskatchewan
    {128, kCC, {-7, 139, 181, 0, 0, 0, 0}},     // N-Amer'27-Yukon
    {129, kCC, {0, 125, 201, 0, 0, 0, 0}},      // N-Amer'27-Canal Zone
    {130, kCC, {-9, 152, 178, 0, 0, 0, 0}},     // N-Amer'27-Cuba
    {131, kCC, {11, 114, 195, 0, 0, 0, 0}},     // N-Amer'27-Greenland
    {132, kCC, {-3, 142, 183, 0, 0, 0, 0}},     // N-Amer'27-Antigua, Barbados
    {133, kCC, {0, 125, 194, 0, 0, 0, 0}},      // N-Amer'27-Costa Rica, EI Salvador
    {134, kCC, {-10, 158, 187, 0, 0, 0, 0}},    // N-Amer'27-Mean of Canada
    {135, kCC, {-8, 160, 176, 0, 0, 0, 0}},     // N-Amer'27-Mean of Conus
    {136, kCC, {-9, 161, 179, 0, 0, 0, 0}},     // N-Amer'27-E-Mississippi
    {137, kCC, {-8, 159, 175, 0, 0, 0, 0}},     // N-Amer'27-W-Mississippi
    {138, kCC, {-12, 130, 190, 0, 0, 0, 0}},    // N-Amer'27-Mexico
    {139, kRF, {0, 0, 0, 0, 0, 0, 0}},          // N-Amer'83-Alaska
    {140, kRF, {-2, 0, 4, 0, 0, 0, 0}},         // N-Amer'83-Aleutian Ids
    {141, kRF, {0, 0, 0, 0, 0, 0, 0}},          // N-Amer'83-Canada
    {142, kRF, {0, 0, 0, 0, 0, 0, 0}},          // N-Amer'83-Conus
    {143, kRF, {1, 1, -1, 0, 0, 0, 0}},         // N-Amer'83-Hawaii
    {144, kRF, {0, 0, 0, 0, 0, 0, 0}},          // N-Amer'83-Mexico, Central America
    {145, kCD, {-186, -93, 310, 0, 0, 0, 0}},   // North Sahara'59
    {146, kIN, {-425, -169, 81, 0, 0, 0, 0}},   // Observatorio Meteorologico'39
    {147, kHE, {-130, 110, -13, 0, 0, 0, 0}},   // Old Egyptian1907
    {148, kCC, {89, -279, -183, 0, 0, 0, 0}},   // Old Hawaiian-Hawaii
    {149, kCC, {45, -290, -172, 0, 0, 0, 0}},   // Old Hawaiian-Kauai
    {150, kCC, {65, -290, -190, 0, 0, 0, 0}},   // Old Hawaiian-Maui
    {151, kCC, {61, -285, -181, 0, 0, 0, 0}},   // Old Hawaiian-Regional Mean
    {152, kCC, {58, -283, -182, 0, 0, 0, 0}},   // Old Hawaiian-Oahu
    {153, kCD, {-346, -1, 224, 0, 0, 0, 0}},    // Oman
    {154, kAA, {371, -112, 434, 0, 0, 0, 0}},   // OSGB'36 -England
    {155, kAA, {371, -111, 434, 0, 0, 0, 0}},   // OSGB'36 -Isle of Man
    {156, kAA, {375, -111, 431, 0, 0, 0, 0}},   // OSGB'36 -Regional Mean
    {157, kAA, {384, -111, 425, 0, 0, 0, 0}},   // OSGB'36 -Scotland, Shetland
    {158, kAA, {370, -108, 434, 0, 0, 0, 0}},   // OSGB'36 -Wales
    {159, kIN, {-307, -92, 127, 0, 0, 0, 0}},   // Pico de las Nieves
    {160, kIN, {185, 165, 42, 0, 0, 0, 0}},     // Pitcairn Astro 1967
    {161, kCD, {-106, -129, 165, 0, 0, 0, 0}},  // Point 58
    {162, kCD, {-148, 51, -291, 0, 0, 0, 0}},   // Pointe Noire 1948
    {163, kIN, {-499, -249, 314, 0, 0, 0, 0}},  // Porto Santo 1936
    {164, kBR, {598.1, 73.7, 418.2, 0.202, 0.045, -2.455, 6.7}},  // Potsdam
    {165, kIN, {-270, 188, -388, 0, 0, 0, 0}},                    // Prov S-Amer'56-Bolivia
    {166, kIN, {-270, 183, -390, 0, 0, 0, 0}},                    // Prov S-Amer'56-Chile-North
    {167, kIN, {-305, 243, -442, 0, 0, 0, 0}},                    // Prov S-Amer'56-Chile-South
    {168, kIN, {-282, 169, -371, 0, 0, 0, 0}},                    // Prov S-Amer'56-Colombia
    {169, kIN, {-278, 171, -367, 0, 0, 0, 0}},                    // Prov S-Amer'56-Ecuador
    {170, kIN, {-298, 159, -369, 0, 0, 0, 0}},                    // Prov S-Amer'56-Guyana
    {171, kIN, {-288, 175, -376, 0, 0, 0, 0}},                    // Prov S-Amer'56-Regional Mean
    {172, kIN, {-279, 175, -379, 0, 0, 0, 0}},                    // Prov S-Amer'56-Peru
    {173, kIN, {-295, 173, -371, 0, 0, 0, 0}},                    // Prov S-Amer'56-Venezuela
    {174, kIN, {16, 196, 93, 0, 0, 0, 0}},                        // Prov S-Chilean'63
    {175, kCC, {11, 72, -101, 0, 0, 0, 0}},                       // Puerto Rico
    {176, kKA, {28, -130, -95, 0, 0, 0, 0}},                      // Pulkovo 1942
    {177, kIN, {-128, -283, 22, 0, 0, 0, 0}},                     // Qatar National
    {178, kIN, {164, 138, -189, 0, 0, 0, 0}},                     // Qornoq
    {179, kIN, {94, -948, -1262, 0, 0, 0, 0}},                    // Reunion
    {180, kIN, {-225, -65, 9, 0, 0, 0, 0}},                       // Rome 1940
    {181, kBR, {414.1, 41.3, 603.1, -0.855, 2.141, -7.023, 0}},   // RT90
    {182, kKA, {28, -121, -77, 0, 0, 0, 0}},                      // S-42 Pul'42-Hungary
    {183, kKA, {23, -124, -82, 0, 0, 0, 0}},                      // S-42 Pul'42-Poland
    {184, kKA, {26, -121, -78, 0, 0, 0, 0}},                      // S-42 Pul'42-Czechoslavakia
    {185, kKA, {24, -124, -82, 0, 0, 0, 0}},                      // S-42 Pul'42-Pul'42-Latvia
    {186, kKA, {15, -130, -84, 0, 0, 0, 0}},                      // S-42 Pul'42-Kazakhstan
    {187, kKA, {24, -130, -92, 0, 0, 0, 0}},                      // S-42 Pul'42-Albania
    {188, kKA, {28, -121, -77, 0, 0, 0, 0}},                      // S-42 Pul'42-Romania
    {189, kBR, {589, 76, 480, 0, 0, 0, 0}},                       // S-JTSK
    {190, kIN, {170, 42, 84, 0, 0, 0, 0}},                        // Santo DOS'65
    {191, kIN, {-203, 141, 53, 0, 0, 0, 0}},                      // Sao Braz
    {192, kIN, {-355, 21, 72, 0, 0, 0, 0}},                       // Sapper Hill'43
    {193, kBN, {616, 97, -251, 0, 0, 0, 0}},                      // Schwarzeck
    {194, kIN, {-289, -124, 60, 0, 0, 0, 0}},                     // Selvagem Grande'38
    {195, kCD, {-88, 4, 101, 0, 0, 0, 0}},                        // Sierra Leone'60
    {196, kSA, {-62, -1, -37, 0, 0, 0, 0}},                       // S-Amer'69-Argenntina
    {197, kSA, {-61, 2, -48, 0, 0, 0, 0}},                        // S-Amer'69-Bolivia
    {198, kSA, {-60, -2, -41, 0, 0, 0, 0}},                       // S-Amer'69-Brazil
    {199, kSA, {-75, -1, -44, 0, 0, 0, 0}},                       // S-Amer'69-Chile
    {200, kSA, {-44, 6, -36, 0, 0, 0, 0}},                        // S-Amer'69-Colombia
    {201, kSA, {-48, 3, -44, 0, 0, 0, 0}},                        // S-Amer'69-Ecuador
    {202, kSA, {-47, 26, -42, 0, 0, 0, 0}},                       // S-Amer'69-Baltra, Galapagos
    {203, kSA, {-53, 3, -47, 0, 0, 0, 0}},                        // S-Amer'69-Guyana
    {204, kSA, {-57, 1, -41, 0, 0, 0, 0}},                        // S-Amer'69-Regional Mean
    {205, kSA, {-61, 2, -33, 0, 0, 0, 0}},                        // S-Amer'69-Paraguay
    {206, kSA, {-58, 0, -44, 0, 0, 0, 0}},                        // S-Amer'69-Peru
    {207, kSA, {-45, 12, -33, 0, 0, 0, 0}},                       // S-Amer'69-Trinidad, Tobago
    {208, kSA, {-45, 8, -33, 0, 0, 0, 0}},                        // S-Amer'69-Venezuela
    {209, kFA, {7, -10, -26, 0, 0, 0, 0}},                        // South Asia
    {210, kIN, {-189, -242, -91, 0, 0, 0, 0}},                    // Tananarive Observ'25
    {211, kEB, {-679, 669, -48, 0, 0, 0, 0}},                     // Timbalai 1948
    {212, kBR, {-148, 507, 685, 0, 0, 0, 0}},                     // Tokyo-Japan
    {213, kBR, {-148, 507, 685, 0, 0, 0, 0}},                     // Tokyo-Regional Mean
    {214, kBR, {-158, 507, 676, 0, 0, 0, 0}},                     // Tokyo-Okinawa
    {215, kBR, {-147, 506, 687, 0, 0, 0, 0}},                     // Tokyo-South Korea
    {216, kIN, {-632, 438, -609, 0, 0, 0, 0}},                    // Tristan Astro'68
    {217, kAN, {-752, -358, -179, 0, 0, 0, 0}},                   // TWD'67
    {218, kRF, {0, 0, 0, 0, 0, 0, 0}},                            // TWD'97
    {219, kCD, {51, 391, -36, 0, 0, 0, 0}},                       // Viti Levu 1916
    {220, kCD, {-123, -206, 219, 0, 0, 0, 0}},                    // Voirol 1960
    {221, kIN, {276, -57, 149, 0, 0, 0, 0}},                      // Wake Island  Astro'52
    {222, kHO, {102, 52, -38, 0, 0, 0, 0}},                       // Wake-Eniwetok'60
    {223, kWD, {0, 0, 4.5, 0, 0, 0.554, 0.219}},                  // WGS 1972
    {224, kWE, {0, 0, 0, 0, 0, 0, 0}},                            // WGS 1984
    {226, kIN, {-155, 171, 37, 0, 0, 0, 0}},                      // Yacare
    {227, kIN, {-265, 120, -358, 0, 0, 0, 0}},                    // Zanderij
};

}  // namespace

// Copies the row with the given code into the caller's structure and reports whether there was
// one. When it returns false the structure is left as it was, so a caller must check the result
// and not read values that may be unset or left from an earlier call. On success both ellipsoid
// numbers and all seven shift values are overwritten. The pointer must be valid whenever the code
// has a row.
bool GetDatumParams(int code, wivDatumParams* params) {
    // A scan rather than an index, because codes and positions part company after 32. For code 224
    // it passes 223 rows first: 0 to 32, then 34 to 223. The order of the rows therefore does not
    // affect the result, as long as no code appears twice; with a duplicate the earlier row would
    // win.
    for (const DatumRow& row : kDatumRows) {
        // Any integer may be asked for. Negative codes and codes past the end of the list match no
        // row and need no range check.
        if (row.code != code) continue;
        // Copied as stored, in metres and as a reciprocal flattening; no polar radius or
        // eccentricity is worked out here.
        params->a = row.ellipsoid.a;
        params->rf = row.ellipsoid.rf;
        // The count has to agree with the array in DatumRow and with the one in wivDatumParams.
        // Datums without rotation or scale still have their zeros copied, which clears whatever a
        // reused structure held from an earlier datum.
        for (int i = 0; i < 7; ++i) params->towgs84[i] = row.towgs84[i];
        // Seven zeros still count as success: 218 and 224 return true with no shift, which means
        // the datum coincides with WGS 84 here, not that its shift is unknown.
        return true;
    }
    // Reached for 33, 225 and 228, which have names but no row, and for the -1 of an unknown name.
    // The caller cannot tell these cases apart from the result alone and has to look at the code
    // itself.
    return false;
}
