// What the itinerary page and the program agree on, without the browser: the page text that
// loads the grid and the itinerary scripts, the page commands in their search order, the
// itinerary object of a route that fills the grid, and the edits that come back from it.
//
// The itinerary object: "planRouteName", "startDate" ("%d/%02d/%02d"), "startTime"
// ("%02d:%02d"), "planSectionAry" (one row a section, in route order) and, when the selected
// placemark is on the route, "selNodeIdx" (its position in the route's placemark list). A row:
// "startName", "endName" ("Start" and "End" at the route's ends), "placemarkName" and
// "placemarkDesc" (of the end placemark, else the start placemark; absent with neither),
// "startTime" and "endTime" ("%02d:%02d", hours of the following days not wrapped: "25:10"),
// "distance" and "elevation" (value and unit), "dblDistance" (in the display unit), "totalTime"
// and "restTime" (minutes), "averageSpeed" (one decimal in the display unit, 0 without travel
// time) and "averageSpeedUnit".
#pragma once

#include <memory>
#include <string>
#include <vector>

class CPlaceMark;
class CPlanRoute;
class CPlanSection;
class CUnitFormatter;
class quvoJsonValue_C;

// The page commands in the order the dispatch tries them.
inline constexpr const char16_t* kItineraryCommands[] = {
    u"userInitItinerary",
    u"userUpdateItinerary",
    u"userQuerySelPlacemark",
    u"userSelPlansection",
};

// The grid's locale script of a language index: Simplified Chinese (1), Traditional Chinese (2)
// and Japanese (7) have their own, every other index the English one.
const char16_t* GetExtLocaleScriptName(int languageIndex);

struct ItineraryPageInputs {
    // The address of the folder that holds "web/", ending in '/'.
    std::u16string programFolder;
    int distanceUnit = 0;
    // The grid's locale script and the itinerary's string table of the UI language.
    std::u16string localeScript;
    std::u16string languageScript;
};

// The page: the grid's style sheet and scripts, the unit ("metric" for kilometres, else
// "imperial"), the scripts of the language and the itinerary, the grid's place and the command
// form.
std::u16string ItineraryPageText(const ItineraryPageInputs& in);

// The itinerary object of the route as JSON text: its sections are built anew, distances,
// heights and speeds written in the formatter's units.
std::u16string ItineraryContents(CPlanRoute& route, const CPlaceMark* selected,
                                 const CUnitFormatter& units);

// The row object of one section.
std::unique_ptr<quvoJsonValue_C> ItineraryRow(const CPlanSection& section,
                                              const CUnitFormatter& units);

// The position of the placemark in the route's placemark list; -1 when it is not on it.
int ItineraryNodeIndex(CPlanRoute& route, const CPlaceMark* placeMark);

// Writes an edited itinerary into the route's schedule: the start date ("y/m/d") and time
// ("h:m"), and for each row paired with a section (rows beyond the last section ignored) its
// start and end times ("h:m", hours of the following days not wrapped), travel and rest time and
// the description of its placemark. A row's time equal to the one the schedule showed before
// the edit is no edit: it keeps its distance from the start, so every arrival follows an edited
// start. A number that does not parse, or a clock or date value out of its range (a start hour
// of 24, minute 60, month 13, the day after the month's last), keeps the value it replaces; so
// do minutes below 0 or above a year. A placemark's description is taken from the first row
// that changes it (the same stop ends one row and starts the next). The placemarks whose
// description changed, in row order.
std::vector<CPlaceMark*> ItineraryApplyUpdate(CPlanRoute& route, const quvoJsonValue_C& arg);

// The stop of the row "nSelIdx" of a freshly built schedule: the section's end placemark, else
// its start placemark; null for a row that is no section or a section without placemarks.
CPlaceMark* ItineraryRowStop(CPlanRoute& route, const quvoJsonValue_C& arg);
