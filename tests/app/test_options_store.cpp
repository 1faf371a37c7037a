/*
 * Checks the options against the settings store: defaults, text formats, conversion of odd stored
 * values, and settings that follow the user's language. Some tests write through setters and read
 * the stored rows directly, others place raw rows and read them through getters, so both
 * directions are held to the stored form and not just to each other. Raw rows need the options
 * key, so those tests call an ordinary setter first. The getters for categories and profiles
 * return references to shared lists that a later call refills.
 */
#include "app/options_store.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/localized_strings.h"
#include "app/options_accounts.h"
#include "app/ui_languages.h"
#include "platform/settings_key.h"
#include "tests/app/options_fixture.h"

namespace {

// Comparing in UTF-8 lets a failed check print readable text.
std::string N(const std::u16string& text) {
    return platform::ToUtf8(text);
}

bool OptionsKeyExists() {
    return platform::SettingsKey::Exists(platform::SettingsRoot::User, Opt_GetKeyPath());
}

// Sets the user's language for the map defaults and the start-up language.
class UserLanguage {
  public:
    // LANGUAGE, LC_ALL and LC_MESSAGES take precedence over LANG when the message language is
    // chosen, so they are removed first; otherwise the locale given here could have no effect.
    explicit UserLanguage(const char* locale) {
        for (const char* v : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) unsetenv(v);
        setenv("LANG", locale, 1);
    }
    // Earlier values are not restored. Two of these objects must not overlap in a way that ends
    // one while the other is still needed, because the end of either removes LANG for both.
    ~UserLanguage() { unsetenv("LANG"); }
};

// Takes the three flags, then the three values, in the order period, distance, speed. logAuto is
// expected to be 0 throughout because it is not stored.
void ExpectProfile(const DataLogOption_S& p, bool period, bool distance, bool speed, int pv, int dv,
                   int sv) {
    EXPECT_EQ(p.periodChecked, period);
    EXPECT_EQ(p.distanceChecked, distance);
    EXPECT_EQ(p.speedChecked, speed);
    EXPECT_EQ(p.period, pv);
    EXPECT_EQ(p.distance, dv);
    EXPECT_EQ(p.speed, sv);
    EXPECT_EQ(p.logAuto, 0);
}

TEST_F(OptionsTest, EveryGetterGivesItsDefaultWithoutCreatingTheKey) {
    // The map server and the China setting take their defaults from the locale, so it is fixed
    // here to get 0 for both.
    UserLanguage english("en_US.UTF-8");
    // std::function<int()> accepts getters whose results convert to int, so flags and numbers can
    // share one table.
    const struct {
        const char* option;
        std::function<int()> get;
        int expected;
    } cases[] = {
        {"DistanceUnit", Opt_GetDistanceUnit, 0},
        {"LatLongUnit", Opt_GetLatLongUnit, 0},
        {"DaylightSaving", Opt_GetDaylightSaving, 0},
        {"MaxDiffPhotoTime", Opt_GetMaxDiffPhotoTime, 120},
        {"GroupPhotoDistance", Opt_GetGroupPhotoDistance, 50},
        {"MaxKMZPhotoSize", Opt_GetMaxKMZPhotoSize, 240},
        {"MaxFBPhotoSize", Opt_GetMaxFBPhotoSize, 720},
        {"SeparateTrackMinute", Opt_GetSeparateTrackMinute, 60},
        {"GPSComPort", Opt_GetGPSComPort, 2},
        {"GPSLogMode", Opt_GetGPSLogMode, 0},
        {"GoogleMapServerID", Opt_GetMapServerId, 0},
        {"ShowViewTab", Opt_GetShowViewTab, 0},
        {"GPSAutoScan", Opt_GetGPSAutoScan, 1},
        {"UseChinaGoogleMap", Opt_GetUseChinaGoogleMap, 0},
        {"PhotoDaylightSaving", Opt_GetPhotoDaylightSaving, 0},
        {"PreloadDestFile", Opt_GetPreloadDestFile, 0},
        {"JogNoteIsKeepAccount", Opt_GetJogNoteKeepAccount, 0},
        {"DisplayLanguage", Opt_GetDisplayLanguage, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(c.get(), c.expected) << c.option;

    // With no zone stored, both getters give the computer's zone, which is Europe/Berlin in these
    // tests.
    EXPECT_EQ(N(Opt_GetDispTimeZone()), "Europe/Berlin");
    EXPECT_EQ(N(Opt_GetPhotoTimeZone()), "Europe/Berlin");
    EXPECT_EQ(N(Opt_GetMapTileUrl()), "https://tile.openstreetmap.org/{z}/{x}/{y}.png");

    const DataLogOptionArray& profiles = Opt_GetGPSLogOptions();
    ASSERT_EQ(profiles.size(), 4u);
    ExpectProfile(profiles[0], true, false, false, 5, 0, 0);
    ExpectProfile(profiles[1], true, true, true, 3, 10, 5);
    ExpectProfile(profiles[2], true, true, false, 5, 5, 0);
    ExpectProfile(profiles[3], true, true, false, 10, 1, 0);

    EXPECT_EQ(Opt_GetDefaultCategories(),
              (std::vector<std::u16string>{u"default", u"Venues", u"Restaurants", u"Hotels",
                                           u"Transportation", u"Others"}));
    // Filled with 9 to show that the getter writes zeros when nothing is stored, unlike the datum
    // getter below, which leaves the caller's records alone.
    double grid[5] = {9, 9, 9, 9, 9};
    Opt_GetDefinedCoorFormat(grid[0], grid[1], grid[2], grid[3], grid[4]);
    for (double v : grid) EXPECT_EQ(v, 0.0);
    CProjectMgr::CoorDatumData datums[3];
    datums[1].A = 7;
    Opt_GetDefinedCoorDatum(datums);
    EXPECT_EQ(datums[1].A, 7);  // no stored datum: the caller's record stays

    std::u16string active = u"x";
    EXPECT_TRUE(Opt_GetFlickrAccounts(active).empty());
    EXPECT_EQ(active, u"");
    EXPECT_TRUE(Opt_GetLocrAccounts(active).empty());
    std::u16string mail = u"x", password = u"x";
    Opt_GetJogNoteAccount(mail, password);
    EXPECT_EQ(mail + password, u"");

    // Has to come after the getters above, since it shows that none of them created the key.
    EXPECT_FALSE(OptionsKeyExists());
}

// The expected map is compared whole, so a setter that writes an extra value or another name fails
// as well. Flags are stored as 0 or 1 and the language in decimal, 0x0411 as 1041. Grid numbers
// get six decimals, but the scale gets seven.
TEST_F(OptionsTest, SettersWriteTextInTheirFormatsAsAnotherProgramReadsThem) {
    Opt_SetGPSComPort(5);
    Opt_SetGPSAutoScan(false);
    Opt_SetUseChinaGoogleMap(true);
    Opt_SetDisplayLanguage(0x0411);
    Opt_SetDispTimeZone(u"Asia/Tokyo");
    Opt_SetMapTileUrl(u"http://127.0.0.1:8080/{z}/{x}/{y}.png");
    Opt_SetWorkspaceLocation(u"/home/ann/Documents/Fyndel_Workspace");
    Opt_SetGPSBaudRate(115200);
    Opt_SetTrackAreaUnit(3);
    Opt_SetTrackListFormats(1, 224, 13, 228);
    Opt_SetDefinedCoorFormat(121, -23.5, 250000, 0, 0.9996);
    CProjectMgr::CoorDatumData datums[3] = {{6378137.0, 298.257223563, 1, -2, 3.25}, {}, {}};
    Opt_SetDefinedCoorDatum(datums);

    const std::map<std::string, std::string> expected = {
        {"GPSComPort", "1:5"},
        {"GPSAutoScan", "1:0"},
        {"UseChinaGoogleMap", "1:1"},
        {"DisplayLanguage", "1:1041"},
        {"PresetDispTimeZone", "1:Asia/Tokyo"},
        {"MapTileUrl", "1:http://127.0.0.1:8080/{z}/{x}/{y}.png"},
        {"Workspace_Daze_Location", "1:/home/ann/Documents/Fyndel_Workspace"},
        {"GPSBaudRate", "1:115200"},
        {"TrackAreaUnit", "1:3"},
        {"Format1", "1:1"},
        {"Datum1", "1:224"},
        {"Format2", "1:13"},
        {"Datum2", "1:228"},
        {"DefinedCoorFormatCentralMeridian", "1:121.000000"},
        {"DefinedCoorFormatStartLat", "1:-23.500000"},
        {"DefinedCoorFormatEast", "1:250000.000000"},
        {"DefinedCoorFormatNorth", "1:0.000000"},
        {"DefinedCoorFormatScale", "1:0.9996000"},
    };
    EXPECT_EQ(Stored(), expected);
    // The first datum goes into a sub-key of the logging profiles, the one with its own index. Its
    // F value is written with nine decimals, the other values with six.
    EXPECT_EQ(Stored("GPSLogOptions\\0"),
              (std::map<std::string, std::string>{{"DefinedCoorDatumA", "1:6378137.000000"},
                                                  {"DefinedCoorDatumF", "1:298.257223563"},
                                                  {"DefinedCoorDatumDx", "1:1.000000"},
                                                  {"DefinedCoorDatumDy", "1:-2.000000"},
                                                  {"DefinedCoorDatumDz", "1:3.250000"}}));

    double grid[5];
    Opt_GetDefinedCoorFormat(grid[0], grid[1], grid[2], grid[3], grid[4]);
    // Exact comparison of doubles works here because these values need no more decimals than the
    // stored text has; 0.9996 is stored as 0.9996000 and reads back as the same double.
    EXPECT_EQ(std::vector<double>(grid, grid + 5),
              (std::vector<double>{121, -23.5, 250000, 0, 0.9996}));
    CProjectMgr::CoorDatumData back[3];
    Opt_GetDefinedCoorDatum(back);
    EXPECT_EQ(back[0].F, 298.257223563);
    EXPECT_EQ(back[0].Dz, 3.25);
}

// A stored value that cannot be converted does not bring the default back: COM3 gives port 0, not
// 2, and a list gives 0 minutes, not 60. The too long zone name counts as missing and does fall
// back.
TEST_F(OptionsTest, StoredValuesOfEveryTypeReadByTheConversionRules) {
    Opt_SetDistanceUnit(1);  // makes the key
    // 1100 characters take 2200 bytes in UTF-16, which is over the limit of 2048.
    const std::string long_text(1100, 'x');
    WriteRawText("GPSComPort", "COM3");
    WriteRaw("MaxDiffPhotoTime", 4, "5");              // a number written by hand
    WriteRawText("GPSAutoScan", "2");                  // a flag of 2
    WriteRawText("GroupPhotoDistance", " -7 metres");  // sign and digits, the rest ignored
    WriteRaw("MaxKMZPhotoSize", 3, "X'" + HexOfText("123") + "'");            // bytes read as text
    // The zeros after the UTF-16 digit end the string and then the list, so this is a well-formed
    // list with one entry.
    WriteRaw("SeparateTrackMinute", 7, "X'" + HexOfText("5") + "00000000'");  // a list
    WriteRawText("MaxFBPhotoSize", "99999999999");                            // beyond an int
    WriteRawText("DisplayLanguage", "66577");        // 0x10411: the low 16 bits count
    WriteRawText("PresetDispTimeZone", "");          // empty: the computer's zone
    WriteRawText("PresetPhotoTimeZone", long_text);  // over 2048 bytes: as if missing
    WriteRawText("PhotoDaylightSaving", "yes");      // no digits: false
    WriteRawText("MapTileUrl", "");                  // empty: no tiles, not the default

    EXPECT_EQ(Opt_GetGPSComPort(), 0);
    EXPECT_EQ(Opt_GetMaxDiffPhotoTime(), 5);
    EXPECT_TRUE(Opt_GetGPSAutoScan());
    EXPECT_EQ(Opt_GetGroupPhotoDistance(), -7);
    EXPECT_EQ(Opt_GetMaxKMZPhotoSize(), 123);
    EXPECT_EQ(Opt_GetSeparateTrackMinute(), 0);
    // A number too large for an int is held at the largest int and does not wrap around.
    EXPECT_EQ(Opt_GetMaxFBPhotoSize(), 2147483647);
    EXPECT_EQ(Opt_GetDisplayLanguage(), 0x0411);
    EXPECT_EQ(N(Opt_GetDispTimeZone()), "Europe/Berlin");
    EXPECT_EQ(N(Opt_GetPhotoTimeZone()), "Europe/Berlin");
    EXPECT_FALSE(Opt_GetPhotoDaylightSaving());
    EXPECT_EQ(N(Opt_GetMapTileUrl()), "");
}

// The getter runs once before the raw write, so a value cached by the setter or by that first read
// would show up as 3 instead of 7.
TEST_F(OptionsTest, AValueWrittenByAnotherProgramIsSeenByTheNextGetter) {
    Opt_SetGPSComPort(3);
    EXPECT_EQ(Opt_GetGPSComPort(), 3);
    WriteRawText("GPSComPort", "7");
    EXPECT_EQ(Opt_GetGPSComPort(), 7);
}

TEST_F(OptionsTest, UnitSettersKeepTheApplicationsCopies) {
    // Cleared first so that the values checked below can only come from the setters.
    g_DistanceUnit = 0;
    g_LatLongUnit = 0;
    Opt_SetDistanceUnit(2);
    Opt_SetLatLongUnit(1);
    EXPECT_EQ(g_DistanceUnit, 2);
    EXPECT_EQ(g_LatLongUnit, 1);
    EXPECT_EQ(Stored()["DistanceUnit"], "1:2");
    // The getters read the store, not the copies.
    g_DistanceUnit = 0;
    EXPECT_EQ(Opt_GetDistanceUnit(), 2);
}

// The region counts as well as the language: zh_CN turns the China setting on and picks server 1,
// while zh_TW gets the same defaults as en_GB.
TEST_F(OptionsTest, MapDefaultsFollowTheUsersLanguageUntilStored) {
    const struct {
        const char* locale;
        bool china;
        int server;
    } cases[] = {
        {"zh_CN.UTF-8", true, 1},
        {"ru_RU.UTF-8", false, 2},
        {"en_GB.UTF-8", false, 0},
        {"zh_TW.UTF-8", false, 0},
    };
    for (const auto& c : cases) {
        UserLanguage language(c.locale);
        EXPECT_EQ(Opt_GetUseChinaGoogleMap(), c.china) << c.locale;
        EXPECT_EQ(Opt_GetMapServerId(), c.server) << c.locale;
    }
    UserLanguage chinese("zh_CN.UTF-8");
    // A stored 0 or false has to count as a choice. Under this locale the defaults are server 1
    // and true, so reading these as missing would give the wrong result.
    Opt_SetMapServerId(0);
    Opt_SetUseChinaGoogleMap(false);
    EXPECT_EQ(Opt_GetMapServerId(), 0);
    EXPECT_FALSE(Opt_GetUseChinaGoogleMap());
}

TEST_F(OptionsTest, StartUpLanguageIsTheStoredOneOrTheUsersWhichIsThenStored) {
    {
        UserLanguage japanese("ja_JP.UTF-8");
        // Nothing is stored yet, so the language comes from the locale, becomes the desired one
        // and is saved, all in this call.
        EXPECT_EQ(InitUILanguage(), 0x0411);
        EXPECT_EQ(GetDesiredUILanguage(), 0x0411);
        EXPECT_EQ(Stored()["DisplayLanguage"], "1:1041");
    }
    UserLanguage german("de_DE.UTF-8");
    EXPECT_EQ(InitUILanguage(), 0x0411);  // a choice once stored stays
    // A stored 0 means no choice, so the next start takes the language from the locale again, this
    // time German.
    Opt_SetDisplayLanguage(0);
    EXPECT_EQ(InitUILanguage(), 0x0407);
    // InitUILanguage changed the language of the whole process; later tests should not inherit it.
    SetDesiredUILanguage(kNeutralUILanguage);
}

TEST_F(OptionsTest, CategoriesAreTheFiveStoredOrTheSixBuiltIn) {
    Opt_SetDistanceUnit(0);
    // Stores only four of the five categories. An incomplete set is not used in part: the getter
    // gives the six built-in names instead.
    for (int i = 0; i < 4; ++i)
        WriteRawText("DefaultCategory" + std::to_string(i), "c" + std::to_string(i));
    std::vector<std::u16string>& categories = Opt_GetDefaultCategories();
    EXPECT_EQ(categories.size(), 6u);
    EXPECT_EQ(categories[0], u"default");
    WriteRawText("DefaultCategory4", "c4");
    Opt_GetDefaultCategories();
    // The earlier reference shows the refilled list.
    EXPECT_EQ(categories, (std::vector<std::u16string>{u"c0", u"c1", u"c2", u"c3", u"c4"}));
}

TEST_F(OptionsTest, AStoredProfileIsReadWholeTheOthersKeepTheirDefaults) {
    Opt_SetDistanceUnit(0);
    // Only the period is stored for profile 2. Its defaults are period and distance on, both 5,
    // but one stored value is enough to drop them, so the missing flags and the distance read as
    // 0.
    WriteRawText("GPSLogPeriod", "7", "GPSLogOptions\\2");
    const DataLogOptionArray& profiles = Opt_GetGPSLogOptions();
    ExpectProfile(profiles[2], false, false, false, 7, 0, 0);
    ExpectProfile(profiles[1], true, true, true, 3, 10, 5);

    // A copy is needed because the getter's reference points to the shared array, which the later
    // calls refill; the address check below confirms that it is the same object.
    DataLogOptionArray changed = profiles;
    changed[3] = DataLogOption_S();
    changed[3].logAuto = 1;  // not stored
    changed[3].speedChecked = 1;
    changed[3].speed = 12;
    Opt_SetGPSLogOptions(changed);
    EXPECT_EQ(Stored("GPSLogOptions\\3"),
              (std::map<std::string, std::string>{{"GPSLogPeriodChecked", "1:0"},
                                                  {"GPSLogDistanceChecked", "1:0"},
                                                  {"GPSLogSpeedChecked", "1:1"},
                                                  {"GPSLogPeriod", "1:0"},
                                                  {"GPSLogDistance", "1:0"},
                                                  {"GPSLogSpeed", "1:12"}}));
    ExpectProfile(Opt_GetGPSLogOptions()[3], false, false, true, 0, 0, 12);
    EXPECT_EQ(&Opt_GetGPSLogOptions(), &profiles);

    // The datum that shares a profile's sub-key reads as zeros where it has no values.
    CProjectMgr::CoorDatumData datums[3];
    // The sub-key of index 2 exists because of the profile values, so this datum is read and its
    // missing A becomes 0. Without the sub-key the 5 would stay, as in the test of the defaults.
    datums[2].A = 5;
    Opt_GetDefinedCoorDatum(datums);
    EXPECT_EQ(datums[2].A, 0.0);
}

}  // namespace
