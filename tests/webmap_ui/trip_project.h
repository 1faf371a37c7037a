// The project the map tests draw: "Trip", new and active in a workspace of the test's folder,
// with a type for its places and one for its lines.
#pragma once

#include <string>

#include "store/objects/type_record.h"
#include "store/projects/project_manager.h"
#include "tests/store/writer_test_util.h"
#include "tests/support/test_files.h"

namespace webmaptest {

struct TripProject {
    wivProjectDB* db = nullptr;
    wivType_C* placeType = nullptr;
    wivType_C* lineType = nullptr;
};

// Null members when the project could not be made.
inline TripProject MakeTripProject(const testsupport::TempFolder& tmp) {
    TripProject trip;
    CProjectMgr& manager = CProjectMgr::g_PrjMgr();
    manager.InitWorkspace(writertest::U16(tmp.File("program")));
    if (manager.SetWorkspacePath(writertest::U16(tmp.File("ws"))) != 0) return trip;
    std::u16string name = u"Trip";
    int32_t result = 0;
    if (!manager.CreateNewProject(name, result, true)) return trip;
    trip.db = manager.GetActiveDB();
    wivStore* store = trip.db->GetStore();
    trip.placeType =
        wivStore_CreateType(store, u"Spot", u"s.png", nullptr, nullptr, kKindPOI, false);
    trip.lineType =
        wivStore_CreateType(store, u"Track", u"t.png", nullptr, nullptr, kKindLine, false);
    return trip;
}

}  // namespace webmaptest
