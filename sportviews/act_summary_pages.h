// The pages of an activity's summary window: one generated HTML page per tab of an in-page tab
// bar (Summary, Heart Rate, Cadence, Time, Distance, Speed, Elevation), each a whole text with
// the shared head, style sheet and tab bar, every value in the chosen distance unit and every
// label in the UI language. Without an activity each value shows the placeholder of its kind.
//
// The page talks to the program through the page bridge with the texts "switch:<page key>"
// (a tab item was clicked) and "cmd:editInfo", "cmd:editBirth", "cmd:editWeight" (an edit
// button was clicked).
#pragma once

#include <cstdint>
#include <string>

class CSportTrack;

enum ActSummaryTab : int32_t {
    kActSummaryTab = 0,
    kActTimeTab = 1,
    kActDistanceTab = 2,
    kActSpeedTab = 3,
    kActElevationTab = 4,
    kActHeartRateTab = 5,
    kActCadenceTab = 6,
};

// The page commands of the edit buttons.
constexpr const char16_t* kActCmdEditInfo = u"cmd:editInfo";
constexpr const char16_t* kActCmdEditBirth = u"cmd:editBirth";
constexpr const char16_t* kActCmdEditWeight = u"cmd:editWeight";

// The tab of a "switch:" command text ("switch:SummaryTab" is 0), compared whole and with
// letter case; -1 for any other text.
int32_t ActSummaryTabOfCommand(const std::u16string& text);

// A finished page: its text and the kind of page it is, named by the stem of its file names
// ("SummaryTableTemp" for "SummaryTableTemp%d.htm").
struct ActSummaryPage {
    std::u16string kindName;
    std::u16string text;
};

class CActSummaryPages {
  public:
    // The page that showing the tab writes for the activity (null for none) with the distance
    // unit (0 km, 1 mi, 2 NM), which the shared unit formatter takes first. The Heart Rate and
    // Cadence tabs of an activity without such values write the Summary page, whose tab bar then
    // marks no item. False, and nothing written, for a tab number outside 0 to 6.
    bool BuildPage(CSportTrack* activity, int32_t tab, int32_t distanceUnit, ActSummaryPage& page);

    // Whether the activity recorded a heart rate, respectively a cadence, above 0.
    static bool HasHeartRate(const CSportTrack* activity);
    static bool HasCadence(const CSportTrack* activity);

    void WriteHead(std::u16string& page) const;
    void WriteTabBar(std::u16string& page, int32_t tab) const;

  private:
    // The Summary page: the activity's information with its edit button and its summary data:
    // the elapsed, timer and moving time apart, and beside each of our figures the one its
    // device gave of its session (line_laps.h) where that reads otherwise. The other pages'
    // tables are written by act_summary_tables.h.
    void WriteSummaryPage(std::u16string& page) const;

    CSportTrack* m_activity = nullptr;
    int32_t m_tab = -1;
};
