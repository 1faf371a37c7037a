// The planner's options over a settings file of its own: the five values it shares with the
// tracker, read and written where the tracker keeps them, and its own workspace folder.
#include "planner/planner_options.h"

#include <gtest/gtest.h>

#include "app/localized_strings.h"
#include "app/options_store.h"
#include "app/ui_languages.h"
#include "platform/settings_key.h"
#include "tests/app/options_fixture.h"

namespace {

class PlannerOptions : public OptionsTest {
  protected:
    // The settings file exists once the planner has written its own key, before anyone wrote
    // the tracker's.
    void MakeSettingsFile() { PlannerOpt_SetWorkspaceLocation(u"/ws"); }
    // name -> "type:data" of the planner's own key, as sqlite3 reads it.
    std::string PlannerValue(const std::string& name) {
        return Sql(
            "SELECT v.type || ':' || v.data FROM settings_value v JOIN settings_key k"
            " ON k.id = v.key_id WHERE k.folded = "
            "'SOFTWARE\\VANTORO-RUVE APPLICATIONS\\KALVERMONT\\OPTIONSSETTING'"
            " AND v.folded = '" +
            Upper(name) + "';");
    }
};

bool KeyExists(const std::u16string& path) {
    return platform::SettingsKey::Exists(platform::SettingsRoot::User, path);
}

TEST_F(PlannerOptions, WithoutTheTrackerKmDegreesMinutesSecondsScanOnPortTwo) {
    EXPECT_EQ(PlannerOpt_GetDistanceUnit(), 0);
    EXPECT_EQ(PlannerOpt_GetLatLongUnit(), 0);
    EXPECT_EQ(PlannerOpt_GetDisplayLanguage(), 0);
    EXPECT_TRUE(PlannerOpt_GetGPSAutoScan());
    EXPECT_EQ(PlannerOpt_GetGPSComPort(), 2);
    EXPECT_EQ(PlannerOpt_GetWorkspaceLocation(), u"");
    // Reading creates neither key.
    EXPECT_FALSE(KeyExists(Opt_GetKeyPath()));
    EXPECT_FALSE(KeyExists(PlannerOpt_GetKeyPath()));

    // The main window's start stores the user's language in the tracker's key, making it.
    for (const char* v : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) unsetenv(v);
    setenv("LANG", "cs_CZ.UTF-8", 1);
    EXPECT_EQ(InitUILanguage(), 1029);
    unsetenv("LANG");
    SetDesiredUILanguage(kNeutralUILanguage);
    EXPECT_EQ(Stored()["DisplayLanguage"], "1:1029");
    EXPECT_EQ(PlannerOpt_GetDisplayLanguage(), 1029);
}

TEST_F(PlannerOptions, ReadsTheTrackersValuesWhateverTheirType) {
    const struct {
        const char* name;
        int type;
        const char* data;
        int expected;
    } cases[] = {
        {"DistanceUnit", 4, "1", 1},          // a 32-bit number as it is
        {"DistanceUnit", 1, "'2'", 2},        // text
        {"LatLongUnit", 1, "'1 degree'", 1},  // leading digits
        {"LatLongUnit", 1, "'deg'", 0},       // no digits
        {"DisplayLanguage", 4, "1041", 1041}, {"GPSComPort", 1, "'7'", 7},
        {"GPSComPort", 7, "X'31000000'", 0},  // a text list is no number
        {"GPSAutoScan", 1, "'0'", 0},
    };
    MakeSettingsFile();
    for (const auto& c : cases) {
        WriteRaw(c.name, c.type, c.data);
        const std::string name = c.name;
        const int read = name == "DistanceUnit"      ? PlannerOpt_GetDistanceUnit()
                         : name == "LatLongUnit"     ? PlannerOpt_GetLatLongUnit()
                         : name == "DisplayLanguage" ? PlannerOpt_GetDisplayLanguage()
                         : name == "GPSComPort"      ? PlannerOpt_GetGPSComPort()
                                                     : int(PlannerOpt_GetGPSAutoScan());
        EXPECT_EQ(read, c.expected) << c.name << " " << c.data;
    }
}

TEST_F(PlannerOptions, WritesTextTheTrackerReads) {
    MakeSettingsFile();
    WriteRaw("DistanceUnit", 4, "1");
    EXPECT_EQ(PlannerOpt_GetDistanceUnit(), 1);
    PlannerOpt_SetDistanceUnit(PlannerOpt_GetDistanceUnit());
    PlannerOpt_SetLatLongUnit(1);
    PlannerOpt_SetDisplayLanguage(2052);
    const std::map<std::string, std::string> stored = Stored();
    EXPECT_EQ(stored.at("DistanceUnit"), "1:1");
    EXPECT_EQ(stored.at("LatLongUnit"), "1:1");
    EXPECT_EQ(stored.at("DisplayLanguage"), "1:2052");
    EXPECT_EQ(Opt_GetDistanceUnit(), 1);
    EXPECT_EQ(Opt_GetLatLongUnit(), 1);
    EXPECT_EQ(Opt_GetDisplayLanguage(), 2052);

    // And the other way round: what the tracker writes is read at once.
    Opt_SetDistanceUnit(2);
    EXPECT_EQ(PlannerOpt_GetDistanceUnit(), 2);
}

TEST_F(PlannerOptions, WorkspaceFolderIsThePlannersOwn) {
    PlannerOpt_SetWorkspaceLocation(u"/home/u/Documents/PellamoorPlanner_Workspace");
    EXPECT_EQ(PlannerValue("Workspace_Location_Planner"),
              "1:/home/u/Documents/PellamoorPlanner_Workspace\n");
    EXPECT_EQ(PlannerOpt_GetWorkspaceLocation(), u"/home/u/Documents/PellamoorPlanner_Workspace");
    EXPECT_FALSE(KeyExists(Opt_GetKeyPath()));
}

}  // namespace
