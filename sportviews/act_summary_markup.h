// The markup the pages of an activity's summary window are written with: the string ids of their
// labels, the texts of values in the display units (or their placeholders without an activity)
// and the rows and tables of the data tables.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

class CSportTrack;

namespace act_summary {

// String ids of the pages' labels.
enum : uint32_t {
    kStrTime = 12,
    kStrTimeZoneColon = 98,
    kStrTrackName = 232,
    kStrStartTime = 233,
    kStrEndTime = 234,
    kStrTabDistance = 381,
    kStrTabSpeed = 434,
    kStrTabElevation = 435,
    kStrTabSummary = 456,
    kStrSummaryInformation = 457,
    kStrSportType = 458,
    kStrTimeZone = 459,
    kStrTotalTimeColon = 460,
    kStrWeather = 461,
    kStrAttendees = 462,
    kStrStartPlace = 463,
    kStrEndPlace = 464,
    kStrNote = 465,
    kStrSummaryData = 466,
    kStrMovingTime = 467,
    kStrMovingSpeed = 468,
    kStrAverageHr = 470,
    kStrMaxHr = 471,
    kStrTimeData = 474,
    kStrTotal = 475,
    kStrPercentOfTotal = 476,
    kStrTotalTime = 477,
    kStrMovingTimeRow = 478,
    kStrAscent = 479,
    kStrDescent = 480,
    kStrFlat = 481,
    kStrStoppedTime = 482,
    kStrStartTimeColon = 483,
    kStrFinishTimeColon = 484,
    kStrDistanceData = 485,
    kStrSpeedData = 486,
    kStrAverage = 487,
    kStrMaximumSpeed = 488,
    kStrPaceData = 490,
    kStrOverallPace = 491,
    kStrMovingPace = 492,
    kStrNetElevationChange = 496,
    kStrVerticalSpeed = 497,
    kStrMaximum = 498,
    kStrGrade = 499,
    kStrAveragePercent = 500,
    kStrMaximumPercent = 501,
    kStrOverallGrade = 502,
    kStrAscentGrade = 503,
    kStrDescentGrade = 504,
    kStrStartElevation = 505,
    kStrFinishElevation = 506,
    kStrMinElevation = 507,
    kStrMaxElevation = 508,
    kStrTabTime = 555,
    kStrEdit = 558,
    kStrTabHeartRate = 607,
    kStrTabCadence = 608,
    kStrHeartRateData = 659,
    kStrMaxHeartRateAge = 660,
    kStrHeartRateZone = 664,
    kStrCadenceData = 665,
    kStrMaxCadence = 666,
    kStrAverageCadence = 667,
    kStrCadenceRange = 668,
    kStrCalorie = 671,
    kStrRisingHeight = 672,
    kStrDropHeight = 673,
    kStrMovingAvg = 674,
    kStrMaxSpeedWord = 675,
    kStrTripDist = 691,
    kStrHeartRatePercent = 693,
    kStrHeartRateBpm = 694,
    kStrElevationChangeRow = 695,
    kStrVerticalAscent = 696,
    kStrVerticalDescent = 697,
    kStrAverageSpeed = 709,
    kStrSpeed = 715,
    kStrElevationChange = 717,
    kStrEditBirth = 719,
};

constexpr const char16_t* kNoNumber = u"--";
constexpr const char16_t* kNoPace = u"--:--";
constexpr const char16_t* kNoDuration = u"--:--:--";
constexpr const char16_t* kNoDateTime = u"--/--/--  --:--:--";

// The label's text in the UI language.
std::u16string Label(uint32_t id);
// A printf text of numbers, in the C locale that the program keeps for numbers.
std::u16string Format(const char* format, ...);
// Text as the page shows it: markup in it shows as text, line feeds as line breaks.
std::u16string Html(const std::u16string& text);
std::u16string Attr(const std::u16string& text);
// "hh:mm:ss" of a duration.
std::u16string Duration(int64_t ticks);
// Minutes and seconds past the whole hours of the pace in the display unit.
std::u16string ShortPace(int64_t pace);
// The part's percentage of the total with one decimal; the placeholder for no total.
std::u16string Share(int64_t part, int64_t total);
std::u16string Share(double part, double total);

// A value with its unit: "12.3 km", or "-- " without an activity.
struct Measure {
    std::u16string value = kNoNumber;
    std::u16string unit;
    std::u16string Text() const { return value + u' ' + unit; }
};
Measure Distance(const CSportTrack* activity, double km);
Measure Speed(const CSportTrack* activity, double kmh);
Measure Altitude(const CSportTrack* activity, double metres);
Measure ClimbRate(const CSportTrack* activity, double metresPerMinute);
// "05:12 / km": the value directly followed by its unit text.
std::u16string Pace(const CSportTrack* activity, int64_t pace);
std::u16string Number(const CSportTrack* activity, const char* format, double value);

// --- Markup of the data tables

struct Cell {
    const char* cls;
    std::u16string text;
};

void Ascii(std::u16string& page, const char* text);
void OpenDataTable(std::u16string& page, bool tabBefore);
// The header row: the first cell's label, spanning both columns when told, then the others.
void HeaderRow(std::u16string& page, std::initializer_list<uint32_t> labels, bool span2 = false);
// A data row: each cell on a line of its own, the last closing the row. An opening without a
// line feed ("\t<TR>") takes the first cell on its line.
void Row(std::u16string& page, std::initializer_list<Cell> cells, const char* open = "<TR>\n");
void ListTable(std::u16string& page);
// A row of the borderless list tables.
void ListRow(std::u16string& page, uint32_t label, const std::u16string& value);
// The file address of one of the pages' pictures.
std::u16string ImageUrl(const char* name);

}  // namespace act_summary
