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

int FindDatumIndex(const std::u16string& name) {
    for (int i = 0; g_DatumNames[i] != nullptr; ++i) {
        if (name == g_DatumNames[i]) return i;
    }
    return -1;
}
