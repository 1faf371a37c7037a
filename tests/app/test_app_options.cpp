#include "app/app_options.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/options_store.h"
#include "app/time_zone_list.h"
#include "tests/app/options_fixture.h"

namespace {

class AppOptionsTest : public OptionsTest {
  protected:
    void SetUp() override {
        OptionsTest::SetUp();
        Opt_SetWorkspaceLocation(u"/w");  // makes the key, which the raw writes need
    }
};

}  // namespace

// A start-up that ends before the options were loaded writes nothing back at its exit: the
// stored view and unit options stay as the user left them.
TEST_F(AppOptionsTest, OptionsThatWereNotLoadedAreNotWrittenBack) {
    WriteRawText("AppViewOptions_ShowCalibPoint", "1");
    WriteRawText("AppViewOptions_ShowExternalPOI", "0");
    WriteRawText("DistanceUnit", "2");
    WriteRawText("LatLongUnit", "1");
    const auto before = Stored();
    g_DistanceUnit = 0;
    g_LatLongUnit = 0;
    CAppOptions options;
    options.SaveViewOptionToReg();
    options.SaveUnitOptionToReg();
    EXPECT_EQ(Stored(), before);
}

// Loading takes each stored value and keeps the initial setting of a missing one; saving writes
// all three flags and both units back in their stored forms.
TEST_F(AppOptionsTest, LoadedOptionsRoundTrip) {
    WriteRawText("AppViewOptions_ShowCalibPoint", "1");
    WriteRaw("AppViewOptions_ShowExternalPOI", 4, "0");
    WriteRawText("DistanceUnit", "2");
    CAppOptions options;
    options.LoadViewOptionFromReg();
    options.LoadUnitOptionFromReg();
    EXPECT_TRUE(options.View().showCalibPoint);
    EXPECT_FALSE(options.View().showExternalPOI);
    EXPECT_FALSE(options.View().showPOIInfoTip);
    EXPECT_EQ(g_DistanceUnit, 2);
    EXPECT_EQ(g_LatLongUnit, 0);

    options.View().showPOIInfoTip = true;
    g_LatLongUnit = 1;
    options.SaveViewOptionToReg();
    options.SaveUnitOptionToReg();
    const auto stored = Stored();
    EXPECT_EQ(stored.at("AppViewOptions_ShowCalibPoint"), "1:1");
    EXPECT_EQ(stored.at("AppViewOptions_ShowExternalPOI"), "1:0");
    EXPECT_EQ(stored.at("AppViewOptions_ShowPOIInfoTip"), "1:1");
    EXPECT_EQ(stored.at("DistanceUnit"), "1:2");
    EXPECT_EQ(stored.at("LatLongUnit"), "1:1");
}

// The photo options become offsets with the sign rule UTC = local + offset; each zone adds its
// daylight bias only when its own daylight flag is on (the camera's as the options command
// applies it, so a restart keeps the offset the photos were bound with); an unknown zone
// gives 0.
TEST_F(AppOptionsTest, PhotoOptionsBecomeOffsets) {
    const struct {
        const char* photoZone;
        const char* photoDaylightSaving;
        const char* displayZone;
        const char* daylightSaving;
        int clock;
        int display;
    } cases[] = {
        {"Asia/Kolkata", "0", "America/New_York", "0", -330, 300},
        {"Asia/Kolkata", "0", "America/New_York", "1", -330, 240},
        {"Europe/Berlin", "0", "Asia/Tokyo", "1", -60, -540},
        {"Europe/Berlin", "1", "Asia/Tokyo", "0", -120, -540},
        {"Nowhere/Land", "1", "asia/tokyo", "0", 0, 0},
    };
    for (const auto& c : cases) {
        WriteRawText("PresetPhotoTimeZone", c.photoZone);
        WriteRawText("PhotoDaylightSaving", c.photoDaylightSaving);
        WriteRawText("PresetDispTimeZone", c.displayZone);
        WriteRawText("DaylightSaving", c.daylightSaving);
        CTimeZoneList zones;
        const PhotoStartOptions options = LoadPhotoOptionFromReg(zones);
        EXPECT_FALSE(zones.Records().empty());
        EXPECT_EQ(options.clockOffset, c.clock) << c.photoZone << " " << c.photoDaylightSaving;
        EXPECT_EQ(options.displayOffset, c.display) << c.displayZone << " " << c.daylightSaving;
        EXPECT_EQ(options.bindTolerance, 120);
        EXPECT_EQ(options.groupDistance, 50);
    }
    WriteRawText("MaxDiffPhotoTime", "30");
    WriteRawText("GroupPhotoDistance", "7");
    CTimeZoneList zones;
    const PhotoStartOptions options = LoadPhotoOptionFromReg(zones);
    EXPECT_EQ(options.bindTolerance, 30);
    EXPECT_EQ(options.groupDistance, 7);
}
