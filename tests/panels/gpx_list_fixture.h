// What the POI and route list tests run on: the project "Lists", new and active in a workspace
// of the test's folder, with points of interest made as the lists make them.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/localized_strings.h"
#include "app/program_resources.h"

#include "panels/gpx_poi_fields.h"
#include "platform/utf16.h"
#include "store/objects/field_value.h"
#include "store/objects/poi.h"
#include "store/projects/project_db.h"
#include "store/projects/project_lookups.h"
#include "store/projects/project_manager.h"
#include "store/records/object_kinds.h"
#include "tests/panels/destination_fixture.h"
#include "tests/store/export_fixture.h"
#include "tests/support/test_files.h"

namespace gpxlisttest {

class GpxListTest : public testing::Test {
  protected:
    void SetUp() override {
        // The English texts: headers and category names.
        SetProgramResourceFolder(std::string(std::getenv("GTS_SOURCE_DIR")) + "/resources/");
        ReloadStringTables();
        db = desttest::OpenNewProject(tmp, u"Lists");
        ASSERT_NE(db, nullptr);
    }
    void TearDown() override {
        CProjectMgr::g_PrjMgr().CloseActiveProject();
        SetProgramResourceFolder("");
    }

    // A POI of the type "TypeGpxPOI" (or of another type when typeName is given).
    wivPOI_C* AddPOI(const std::u16string& name, double lon, double lat, double alt = 100,
                     const char16_t* typeName = kTypeGpxPOI) {
        wivPOI_C* poi =
            wivPOI_Create(db, name.c_str(), FindGpxType(typeName), exporttest::NoMapPos(),
                          exporttest::Pos(lon, lat, alt), nullptr, 0);
        EXPECT_NE(poi, nullptr);
        return poi;
    }
    static void SetField(const wivPOI_C* poi, const char16_t* field, const char16_t* text) {
        wivPOI_SetFieldText(FindGpxType(kTypeGpxPOI), poi, field, text);
    }
    static std::string Field(const wivPOI_C* poi, const char16_t* field) {
        return platform::ToUtf8(wivPOI_GetFieldText(FindGpxType(kTypeGpxPOI), poi, field));
    }
    static std::string RouteField(const wivLine_C* line, const char16_t* field) {
        return platform::ToUtf8(wivLine_GetFieldText(FindGpxType(kTypeGpxRoute), line, field));
    }
    std::string Sql(const std::string& query) {
        EXPECT_TRUE(wivProjectDB_Commit(db));
        return storetest::Sqlite3Tool(
            platform::ToUtf8(CProjectMgr::g_PrjMgr().GetActiveProjectPath()) + "ulvouser.poi",
            query);
    }

    testsupport::TempFolder tmp;
    wivProjectDB* db = nullptr;
};

}  // namespace gpxlisttest
