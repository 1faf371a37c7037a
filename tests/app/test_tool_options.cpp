// The options command over a settings file of its own, with a project open (or not), a photo
// library and a main window that note what they are asked.
#include "app/tool_cmd_object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/cmd_arg_reader.h"
#include "app/localized_strings.h"
#include "app/options_store.h"
#include "app/ui_languages.h"
#include "platform/settings_files.h"
#include "platform/time_zone/qt_time_zones.h"
#include "tests/app/map_edit_fixture.h"

using maptest::RecordTail;
using maptest::RunLine;
using maptest::U16;

namespace {

// What the options announce on the program bus: "UnitChange 1", "DBModified 0 -", "Language".
class OptionEvents {
  public:
    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        taken.swap(m_lines);
        return taken;
    }

  private:
    void OnUnitChange(const EvtUnitChange& change) {
        m_lines.push_back("UnitChange " + std::to_string(change.distanceUnit));
    }
    void OnDBModified(const EvtDBModified& change) {
        m_lines.push_back("DBModified " + std::to_string(change.operation) +
                          (change.object ? " *" : " -"));
    }

    std::vector<std::string> m_lines;
    CEventListener<&OptionEvents::OnUnitChange, &OptionEvents::OnDBModified> m_events{this};
};

// A main window that notes its page writes ("page", "page new region") and text reloads.
struct OptionsWindow : maptest::FakeWindow {
    void WriteMapPage(bool newRegion) override {
        calls.push_back(newRegion ? "page new region" : "page");
    }
    void ResetLocalizedResources() override { calls.push_back("texts"); }
    std::vector<std::string> calls;
};

class ToolOptionsTest : public maptest::MapEditTest {
  protected:
    void SetUp() override {
        platform::UseSettingsFiles(dir.File("settings.db"), "");
        platform::SetTimeZoneSource(&zones);
        MapEditTest::SetUp();
        toolCmdObj_C::Instance()->RegisterCmdTable();
        SetMainWndLink(&optionsWindow);
        SetDesiredUILanguage(kNeutralUILanguage);
    }
    void TearDown() override {
        SetDesiredUILanguage(kNeutralUILanguage);
        MapEditTest::TearDown();
        platform::SetTimeZoneSource(nullptr);
        platform::UseSettingsFiles("", "");
    }

    // Options in a state the tests start from, stored as they are.
    static ToolOptions_S Stored() {
        ToolOptions_S o;
        o.unit = 1;
        o.latlng = 1;
        o.separateTrackInterval = 45;
        o.photoTimeZone = u"Europe/Berlin";
        o.maxPhotoDiffTime = 30;
        o.groupPhotoDistance = 20;
        o.kmzMaxPhotoEdgeSize = 640;
        o.displayLanguage = 1033;
        Opt_SetDistanceUnit(o.unit);
        Opt_SetLatLongUnit(o.latlng);
        Opt_SetSeparateTrackMinute(45);
        Opt_SetPhotoTimeZone(o.photoTimeZone);
        Opt_SetPhotoDaylightSaving(false);
        Opt_SetMaxDiffPhotoTime(30);
        Opt_SetGroupPhotoDistance(20);
        Opt_SetMaxKMZPhotoSize(640);
        Opt_SetUseChinaGoogleMap(false);
        Opt_SetMapServerId(0);
        Opt_SetDisplayLanguage(1033);
        return o;
    }

    // Every option the command stores, in one line.
    static std::string Options() {
        return std::to_string(Opt_GetDistanceUnit()) + " " + std::to_string(Opt_GetLatLongUnit()) +
               " " + std::to_string(Opt_GetSeparateTrackMinute()) + " " +
               maptest::Narrow(Opt_GetPhotoTimeZone()) + " " +
               std::to_string(Opt_GetPhotoDaylightSaving()) + " " +
               std::to_string(Opt_GetMaxDiffPhotoTime()) + " " +
               std::to_string(Opt_GetGroupPhotoDistance()) + " " +
               std::to_string(Opt_GetMaxKMZPhotoSize()) + " " +
               std::to_string(Opt_GetUseChinaGoogleMap()) + " " +
               std::to_string(Opt_GetMapServerId()) + " " +
               std::to_string(Opt_GetDisplayLanguage()) + " " + std::to_string(g_DistanceUnit) +
               " " + std::to_string(g_LatLongUnit);
    }

    static cmdResult_S* Run(const ToolOptions_S& o) {
        return toolCmdObj_C::Instance()->ToolOptions(o);
    }

    platform::QtTimeZones zones;
    OptionsWindow optionsWindow;
    OptionEvents optionEvents;
};

}  // namespace

// The record holds the unit and coordinate words and every other value but the daylight flag
// and the map server; replaying it stores the same options again. A unit without a word is not
// recorded and replays as metric.
TEST_F(ToolOptionsTest, RecordAndReplay) {
    ToolOptions_S o = Stored();
    o.separateTrackInterval = 90;
    o.photoTimeZone = u"Asia/Tokyo";
    o.maxPhotoDiffTime = 15;
    o.groupPhotoDistance = 100;
    o.kmzMaxPhotoEdgeSize = 800;
    o.preloadDestFile = true;
    const RecordTail record;
    cmdResult_S* result = Run(o);
    EXPECT_EQ(kCmdSuccess, result->status);
    const std::string line =
        "toolOptions( { \"chinaGoogleMap\" : \"false\" , \"displayLanguage\" : 1033 , "
        "\"flickrAccount\" : \"\" , \"groupPhotoDistance\" : 100 , \"kmzMaxPhotoEdgeSize\" : 800 "
        ", \"latlng\" : \"deg\" , \"maxPhotoDiffTime\" : 15 , \"photoTimeZone\" : \"Asia/Tokyo\" "
        ", \"preloadDestFile\" : \"true\" , \"separateTrackInterval\" : 90 , \"unit\" : "
        "\"imperial\" } );";
    ASSERT_EQ(std::vector<std::string>{line}, record.Lines());
    const std::string stored = Options();
    EXPECT_EQ("1 1 90 Asia/Tokyo 0 15 100 800 0 0 1033 1 1", stored);

    Stored();
    Opt_SetDistanceUnit(0);
    Opt_SetLatLongUnit(0);
    EXPECT_EQ(kCmdSuccess, RunLine(U16(line))->status);
    EXPECT_EQ(stored, Options());
    EXPECT_EQ((std::vector<std::string>{line, line}), record.Lines());

    o.unit = 2;
    o.latlng = 2;
    const RecordTail nautical;
    Run(o);
    ASSERT_EQ(1u, nautical.Lines().size());
    EXPECT_EQ(std::string::npos, nautical.Lines()[0].find("unit"));
    EXPECT_EQ(std::string::npos, nautical.Lines()[0].find("latlng"));
    EXPECT_EQ(2, Opt_GetDistanceUnit());
    RunLine(U16(nautical.Lines()[0]));
    EXPECT_EQ(0, Opt_GetDistanceUnit());
    EXPECT_EQ(0, Opt_GetLatLongUnit());
}

// The stored values again: UnitChange still goes out, nothing else is redone.
TEST_F(ToolOptionsTest, UnchangedValuesStillAnnounceTheUnit) {
    const ToolOptions_S o = Stored();
    photos.clockOffset = 7;
    EXPECT_EQ(kCmdSuccess, Run(o)->status);
    EXPECT_EQ(std::vector<std::string>{"UnitChange 1"}, optionEvents.Take());
    EXPECT_EQ(std::vector<std::string>{}, optionsWindow.calls);
    EXPECT_EQ(std::vector<std::string>{}, photos.calls);
    EXPECT_EQ(7, photos.clockOffset);
    EXPECT_EQ(30, photos.bindTolerance);
    EXPECT_EQ(20, photos.groupDistance);
}

// A new daylight flag or zone moves the camera clocks and binds the photos again; a zone the
// system does not know leaves zone, flag and clocks as they were.
TEST_F(ToolOptionsTest, PhotoZoneChangesRebindThePhotos) {
    struct Case {
        const char16_t* zone;
        bool daylight;
        int32_t offset;
        bool rebound;
        std::string stored;
    };
    const Case cases[] = {
        {u"Europe/Berlin", true, -120, true, "Europe/Berlin 1"},
        {u"Asia/Tokyo", true, -540, true, "Asia/Tokyo 1"},
        {u"Nowhere/Atlantis", false, 5, false, "Europe/Berlin 0"},
        {u"", false, 5, false, "Europe/Berlin 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(maptest::Narrow(c.zone));
        ToolOptions_S o = Stored();
        photos.clockOffset = 5;
        photos.calls.clear();
        o.photoTimeZone = c.zone;
        o.photoDaylightSaving = c.daylight;
        EXPECT_EQ(kCmdSuccess, Run(o)->status);
        EXPECT_EQ(c.offset, photos.clockOffset);
        EXPECT_EQ(c.rebound ? std::vector<std::string>{"AutoBind"} : std::vector<std::string>{},
                  photos.calls);
        EXPECT_EQ(c.stored, maptest::Narrow(Opt_GetPhotoTimeZone()) + " " +
                                std::to_string(Opt_GetPhotoDaylightSaving()));
    }
}

// Region, server and language changes rewrite the map page once and announce it; a language
// change also reloads the window's texts at once. Without a project only the options change.
TEST_F(ToolOptionsTest, MapAndLanguageChanges) {
    struct Case {
        const char* name;
        bool china;
        int32_t server;
        uint16_t language;
        bool project;
        std::vector<std::string> calls;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"region", true, 0, 1033, true, {"page new region"}, {"UnitChange 1", "DBModified 0 -"}},
        {"server", false, 2, 1033, true, {"page"}, {"UnitChange 1", "DBModified 0 -"}},
        {"language", false, 0, 1031, true, {"texts", "page"}, {"UnitChange 1", "DBModified 0 -"}},
        {"all without a project", true, 1, 1031, false, {}, {"UnitChange 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToolOptions_S o = Stored();
        SetDesiredUILanguage(1033);
        if (!c.project) mgr().CloseActiveProject();
        optionsWindow.calls.clear();
        optionEvents.Take();
        o.chinaGoogleMap = c.china;
        o.mapServer = c.server;
        o.displayLanguage = c.language;
        EXPECT_EQ(kCmdSuccess, Run(o)->status);
        EXPECT_EQ(c.calls, optionsWindow.calls);
        EXPECT_EQ(c.events, optionEvents.Take());
        EXPECT_EQ(c.china, Opt_GetUseChinaGoogleMap());
        EXPECT_EQ(c.server, Opt_GetMapServerId());
        EXPECT_EQ(c.language, Opt_GetDisplayLanguage());
        EXPECT_EQ(c.language, GetDesiredUILanguage());
    }
}

// Numbers a script gives that the options cannot hold fail the command: nothing is recorded or
// stored. The largest that fits is taken.
TEST_F(ToolOptionsTest, NumbersOutOfRange) {
    const std::string fits = Options();
    const char* const refused[] = {
        "{\"separateTrackInterval\": 99999999999999999999999}",
        "{\"maxPhotoDiffTime\": -1}",
        "{\"groupPhotoDistance\": 1e300}",
        "{\"kmzMaxPhotoEdgeSize\": 2147483648}",
        "{\"displayLanguage\": 65536}",
        "{\"displayLanguage\": -9223372036854775808}",
    };
    for (const char* args : refused) {
        SCOPED_TRACE(args);
        const RecordTail record;
        cmdResult_S* result = RunLine(U16(std::string("toolOptions(") + args + ");"));
        ASSERT_NE(nullptr, result);
        EXPECT_EQ(kCmdFailure, result->status);
        EXPECT_EQ(u"false", cmdArgReader_C::StringOf(result->value.ObjectGet(u"return")));
        EXPECT_EQ(std::vector<std::string>{}, record.Lines());
        EXPECT_EQ(fits, Options());
        EXPECT_EQ(std::vector<std::string>{}, optionEvents.Take());
    }
    EXPECT_EQ(kCmdSuccess,
              RunLine(u"toolOptions({\"separateTrackInterval\": 2147483647});")->status);
    EXPECT_EQ(INT32_MAX, Opt_GetSeparateTrackMinute());
    ToolOptions_S o;
    o.kmzMaxPhotoEdgeSize = 3000000000u;
    EXPECT_EQ(kCmdFailure, Run(o)->status);
}

// While no language is chosen the options offer the user's own, Chinese as Traditional Chinese
// and languages without a row (Portuguese among them) as English.
TEST(DefaultOptionsLanguage, ByPrimaryLanguage) {
    const uint16_t cases[][2] = {{0x0407, 1031}, {0x0807, 1031}, {0x0804, 1028},
                                 {0x0416, 1033}, {0x0419, 1049}, {0x0412, 1033}};
    for (const auto& c : cases) EXPECT_EQ(c[1], DefaultOptionsLanguage(c[0])) << c[0];
}
