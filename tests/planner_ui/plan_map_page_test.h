// The planner's map page in a small host over a real planner project: map tiles from the fake
// tile server, a settings file of the test's own and the page assets of the build tree; and what
// the map view announces on the program bus.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/options_store.h"
#include "app/program_resources.h"
#include "platform/settings_files.h"
#include "store/projects/program_events.h"
#include "tests/fakes/fake_tile_server.h"
#include "tests/planner/planner_fixture.h"
#include "tests/support/qt_app.h"

namespace plannertest {

// Hears the changes the view announces.
struct Announcements {
    void OnDBModified(const EvtDBModified& change) { changes.push_back(change); }
    std::vector<EvtDBModified> changes;
    CEventListener<&Announcements::OnDBModified> events{this};
};

class PlanMapPageTest : public PlannerTest {
  protected:
    void SetUp() override {
        testsupport::QtApp();
        tiles = std::make_unique<FakeTileServer>();
        platform::UseSettingsFiles(tmp.File("settings.db"), "");
        SetProgramResourceFolder(std::string(getenv("GTS_BINARY_DIR")) + "/resources/");
        Opt_SetMapTileUrl(tiles->TileUrl().toStdU16String());
        PlannerTest::SetUp();
    }
    void TearDown() override {
        PlannerTest::TearDown();
        platform::UseSettingsFiles("", "");
        SetProgramResourceFolder("");
    }

    std::unique_ptr<FakeTileServer> tiles;
};

}  // namespace plannertest
