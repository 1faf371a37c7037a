#include "planner/itinerary_page.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <memory>

#include "base/json_value.h"
#include "planner/place_mark.h"
#include "planner/plan_route.h"
#include "planner/plan_section.h"
#include "platform/utf16.h"
#include "store/values/c_locale_number.h"
#include "store/values/unit_formatter.h"

namespace {

constexpr int kMinYear = 1601;
constexpr int kMaxYear = 9999;
// Travel and rest times beyond a year are no schedule anyone keeps.
constexpr int64_t kMaxMinutes = 366 * 1440;
constexpr int kMaxClockHours = kMaxMinutes / 60;

std::u16string Widen(const std::string& text) {
    return platform::FromUtf8(text);
}

// "%02d:%02d" of minutes since midnight, hours not wrapped.
std::u16string ClockText(int minutes) {
    return Widen(FormatIntC(minutes / 60, 2) + ":" + FormatIntC(minutes % 60, 2));
}

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}
bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v';
}

// Reads up to count numbers separated by the separator, the way "%d<sep>%d..." is scanned:
// blanks, a sign and digits for each number. Stops at the first number that is missing or
// beyond the int range, or at a missing separator. parsed[i] tells which were read.
void ScanInts(const std::u16string& text, char16_t separator, int count, int* values,
              bool* parsed) {
    for (int i = 0; i < count; ++i) parsed[i] = false;
    size_t at = 0;
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            if (at >= text.size() || text[at] != separator) return;
            ++at;
        }
        while (at < text.size() && IsBlank(text[at])) ++at;
        bool negative = false;
        if (at < text.size() && (text[at] == u'-' || text[at] == u'+')) {
            negative = text[at] == u'-';
            ++at;
        }
        if (at >= text.size() || !IsDigit(text[at])) return;
        int64_t value = 0;
        for (; at < text.size() && IsDigit(text[at]); ++at) {
            value = value * 10 + (text[at] - u'0');
            if (value > int64_t{1} << 31) return;
        }
        if (negative) value = -value;
        if (value < INT32_MIN || value > INT32_MAX) return;
        values[i] = static_cast<int>(value);
        parsed[i] = true;
    }
}

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

const quvoJsonValue_C* Member(const quvoJsonValue_C& object, const char16_t* name) {
    const quvoJsonObjectMap* members = object.GetObjectMap();
    if (!members) return nullptr;
    const auto found = members->find(name);
    return found == members->end() ? nullptr : found->second.get();
}

// A missing member or one that is no string gives false.
bool TextMember(const quvoJsonValue_C& object, const char16_t* name, std::u16string& text) {
    const quvoJsonValue_C* member = Member(object, name);
    const std::u16string* value = member ? member->GetStringPtr() : nullptr;
    if (!value) return false;
    text = *value;
    return true;
}

// A number member, truncated toward zero; false when it is missing, no number, or outside
// low..high.
bool WholeMember(const quvoJsonValue_C& object, const char16_t* name, int64_t low, int64_t high,
                 int& value) {
    const quvoJsonValue_C* member = Member(object, name);
    if (!member) return false;
    if (member->GetType() != kJsonInteger && member->GetType() != kJsonDouble) return false;
    const double number = std::trunc(member->GetDouble(0));
    if (!std::isfinite(number) || number < static_cast<double>(low) ||
        number > static_cast<double>(high)) {
        return false;
    }
    value = static_cast<int>(number);
    return true;
}

// The clock text "h:m" over minutes since midnight of the start day, whose hours go on past 23
// into the following days ("29:14" is 05:14 of the next day): each part that parses replaces
// that part of current; a part out of its range (hours below 0 or beyond a year, minutes beyond
// 59) leaves all of current.
int EditClock(const std::u16string& text, int current) {
    int hour = current / 60, minute = current % 60;
    int values[2] = {0, 0};
    bool parsed[2];
    ScanInts(text, u':', 2, values, parsed);
    if (parsed[0] && (values[0] < 0 || values[0] > kMaxClockHours)) return current;
    if (parsed[1] && (values[1] < 0 || values[1] > 59)) return current;
    if (parsed[0]) hour = values[0];
    if (parsed[1]) minute = values[1];
    return hour * 60 + minute;
}

void EditStart(CPlanRoute& route, const quvoJsonValue_C& arg) {
    PlanDateTime start = route.GetStartDateTime();
    std::u16string text;
    int date[3] = {0, 0, 0};
    bool dateRead[3] = {false, false, false};
    if (TextMember(arg, u"startDate", text)) ScanInts(text, u'/', 3, date, dateRead);
    if (dateRead[0] && date[0] >= kMinYear && date[0] <= kMaxYear) start.year = date[0];
    if (dateRead[1] && date[1] >= 1 && date[1] <= 12) start.month = date[1];
    // The day is checked against the month it ends up in; a day the stored month lacks stays
    // as it was (the month may be no month at all yet).
    const bool monthValid = start.month >= 1 && start.month <= 12;
    if (dateRead[2] && date[2] >= 1 &&
        date[2] <= (monthValid ? DaysInMonth(start.year, start.month) : 31)) {
        start.day = date[2];
    }
    int clock[2] = {0, 0};
    bool clockRead[2] = {false, false};
    if (TextMember(arg, u"startTime", text)) ScanInts(text, u':', 2, clock, clockRead);
    if (clockRead[0] && clock[0] >= 0 && clock[0] <= 23) start.hour = clock[0];
    if (clockRead[1] && clock[1] >= 0 && clock[1] <= 59) start.minute = clock[1];
    route.SetStartDateTime(start);
}

void AddText(quvoJsonValue_C& object, const char16_t* name, const std::u16string& text) {
    object.ObjectAdd(name, new quvoJsonValue_C(text));
}

std::u16string ValueAndUnit(const std::u16string& value, const std::u16string& unit) {
    return value + u" " + unit;
}

}  // namespace

std::unique_ptr<quvoJsonValue_C> ItineraryRow(const CPlanSection& section,
                                              const CUnitFormatter& units) {
    auto row = std::make_unique<quvoJsonValue_C>(kJsonObject);
    AddText(*row, u"startName",
            section.startPlacemark ? section.startPlacemark->GetName() : u"Start");
    AddText(*row, u"endName", section.endPlacemark ? section.endPlacemark->GetName() : u"End");
    const CPlaceMark* stop = section.endPlacemark ? section.endPlacemark : section.startPlacemark;
    if (stop) {
        AddText(*row, u"placemarkName", stop->GetName());
        AddText(*row, u"placemarkDesc", stop->GetDescription());
    }
    AddText(*row, u"startTime", ClockText(section.departure));
    AddText(*row, u"endTime", ClockText(section.arrival));
    std::u16string value, unit;
    units.FormatDistance(section.length, value, unit, true);
    AddText(*row, u"distance", ValueAndUnit(value, unit));
    value.clear();
    unit.clear();
    units.FormatAltitude(section.elevationDiff, value, unit);
    AddText(*row, u"elevation", ValueAndUnit(value, unit));
    row->ObjectAdd(u"dblDistance", new quvoJsonValue_C(units.ConvertDistance(section.length)));
    row->ObjectAdd(u"totalTime", new quvoJsonValue_C(static_cast<int32_t>(section.travel)));
    const double speed = section.travel > 0 ? section.length / section.travel * 60.0 : 0.0;
    value.clear();
    unit.clear();
    units.FormatSpeed(speed, value, unit, 1);
    const std::string speedText = platform::ToUtf8(value);
    double shown = 0;
    std::from_chars(speedText.data(), speedText.data() + speedText.size(), shown);
    row->ObjectAdd(u"averageSpeed", new quvoJsonValue_C(shown));
    AddText(*row, u"averageSpeedUnit", unit);
    row->ObjectAdd(u"restTime", new quvoJsonValue_C(static_cast<int32_t>(section.rest)));
    return row;
}

const char16_t* GetExtLocaleScriptName(int languageIndex) {
    switch (languageIndex) {
        case 1:
            return u"ext-lang-zh_CN.js";
        case 2:
            return u"ext-lang-zh_TW.js";
        case 7:
            return u"ext-lang-ja.js";
        default:
            return u"ext-lang-en.js";
    }
}

std::u16string ItineraryPageText(const ItineraryPageInputs& in) {
    const std::u16string& p = in.programFolder;
    const std::u16string script = u"<script type='text/javascript' src='";
    const std::u16string scriptEnd = u"'></script> \n";
    std::u16string t;
    t += u"<html>\n";
    t += u"<head>\n";
    t += u"<meta http-equiv='Content-Type' content='text/html; charset=utf-8'> \n";
    t += u"<link rel='stylesheet' type='text/css' href='" + p +
         u"web/js/extJS/resources/css/ext-all.css'> \n";
    t += script + p + u"web/js/extJS/adapter/ext/ext-base.js" + scriptEnd;
    t += script + p + u"web/js/extJS/ext-all.js" + scriptEnd;
    t += script + p + u"web/js/extJS/ux/RowExpander.js" + scriptEnd;
    t += u"<script type=\"text/javascript\">  \n";
    t += u"//<![CDATA[ \n";
    t += u"var gvoProdPath = '" + p + u"'; \n";
    t += in.distanceUnit == 0 ? u"var appUnit = 'metric'; \n" : u"var appUnit = 'imperial'; \n";
    t += u"//]]> \n";
    t += u"</script> \n";
    t += script + p + u"web/js/extJS/locale/" + in.localeScript + scriptEnd;
    t += script + p + u"web/js/itinerary/stbl/" + in.languageScript + scriptEnd;
    t += script + p + u"web/js/itinerary/itinerary.js" + scriptEnd;
    t += u"</head>\n";
    t += u"<body>\n";
    t += u"<script type='text/javascript'> \n";
    t += u"\t//<![CDATA[ \n";
    t += u"\t\tdocument.oncontextmenu=showContextMenu; \n";
    t += u"\t//]]> \n";
    t += u"</script> \n";
    t += u"<div id='grid'></div>";
    t += u"<form id='appCmdForm' name='appCmdForm' method='POST' enctype='text/plain' action='' "
         u"accept-charset='UTF-8' >  \n";
    t += u"\t<div id='appData' visible='false'></div>  \n";
    t += u"\t<div style='visibility: hidden; width: 0px; height: 0px'></div>  \n";
    t += u"</form>  \n";
    t += u"</body>\n";
    t += u"</html>\n";
    return t;
}

std::u16string ItineraryContents(CPlanRoute& route, const CPlaceMark* selected,
                                 const CUnitFormatter& units) {
    // The sections first: a route that has no start date yet gets today's, and the page shows
    // the date its schedule runs from.
    const auto& sections = route.BuildSections();
    const PlanDateTime start = route.GetStartDateTime();
    quvoJsonValue_C itinerary(kJsonObject);
    AddText(itinerary, u"planRouteName", route.GetName());
    AddText(itinerary, u"startDate",
            Widen(FormatIntC(start.year, 1) + "/" + FormatIntC(start.month, 2) + "/" +
                  FormatIntC(start.day, 2)));
    AddText(itinerary, u"startTime",
            Widen(FormatIntC(start.hour, 2) + ":" + FormatIntC(start.minute, 2)));
    auto* rows = new quvoJsonValue_C(kJsonArray);
    itinerary.ObjectAdd(u"planSectionAry", rows);
    for (const auto& section : sections) rows->ArrayAppend(ItineraryRow(*section, units).release());
    const int node = ItineraryNodeIndex(route, selected);
    if (node >= 0) itinerary.ObjectAdd(u"selNodeIdx", new quvoJsonValue_C(int32_t{node}));
    return itinerary.ToString(nullptr, true);
}

int ItineraryNodeIndex(CPlanRoute& route, const CPlaceMark* placeMark) {
    if (!placeMark) return -1;
    const std::vector<CPlaceMark*>& marks = route.CollectPlacemarks();
    for (size_t i = 0; i < marks.size(); ++i) {
        if (marks[i] == placeMark) return static_cast<int>(i);
    }
    return -1;
}

std::vector<CPlaceMark*> ItineraryApplyUpdate(CPlanRoute& route, const quvoJsonValue_C& arg) {
    std::vector<CPlaceMark*> described;
    // The page sends every row's times, also those the user left as they were shown. Those keep
    // their place after the start, so that the schedule moves with an edited start and comes
    // back with it; only a time the user changed is set.
    struct Shown {
        int departure;
        int arrival;
    };
    std::vector<Shown> shown;
    for (const auto& section : route.BuildSections())
        shown.push_back({section->departure, section->arrival});
    EditStart(route, arg);
    const auto& sections = route.BuildSections();
    const quvoJsonValue_C* ary = Member(arg, u"planSectionAry");
    const quvoJsonArray* rows = ary ? ary->GetArray() : nullptr;
    if (!rows) return described;
    const size_t paired = std::min(rows->size(), sections.size());
    for (size_t i = 0; i < paired; ++i) {
        const quvoJsonValue_C& row = *(*rows)[i];
        CPlanSection& section = *sections[i];
        if (!row.GetObjectMap()) continue;
        std::u16string text;
        const Shown was = i < shown.size() ? shown[i] : Shown{section.departure, section.arrival};
        if (TextMember(row, u"startTime", text)) {
            const int departure = EditClock(text, was.departure);
            if (departure != was.departure) section.departure = departure;
        }
        if (TextMember(row, u"endTime", text)) {
            const int end = EditClock(text, was.arrival);
            if (end != was.arrival) section.SetArrivalClock(end / 60, end % 60);
        }
        int travel = 0;
        if (WholeMember(row, u"totalTime", 0, kMaxMinutes, travel)) {
            section.travel = travel;
            route.SetSession(section.sequence, travel, section.rest);
        }
        int rest = 0;
        if (WholeMember(row, u"restTime", 0, kMaxMinutes, rest)) {
            section.rest = rest;
            if (section.endPlacemark) section.endPlacemark->SetRestTime(section.pass, rest);
        }
        // The last section without an end shows its start's description a second time: the
        // row the user edited comes first, so a later row does not undo its edit.
        CPlaceMark* stop = section.endPlacemark ? section.endPlacemark : section.startPlacemark;
        const bool edited = std::find(described.begin(), described.end(), stop) != described.end();
        if (stop && !edited && TextMember(row, u"placemarkDesc", text) &&
            text != stop->GetDescription()) {
            stop->SetDescription(text);
            described.push_back(stop);
        }
    }
    return described;
}

CPlaceMark* ItineraryRowStop(CPlanRoute& route, const quvoJsonValue_C& arg) {
    const auto& sections = route.BuildSections();
    // A row without its number is the first.
    int index = 0;
    if (Member(arg, u"nSelIdx") &&
        !WholeMember(arg, u"nSelIdx", 0, static_cast<int64_t>(sections.size()) - 1, index)) {
        return nullptr;
    }
    if (sections.empty()) return nullptr;
    const CPlanSection& section = *sections[index];
    return section.endPlacemark ? section.endPlacemark : section.startPlacemark;
}
