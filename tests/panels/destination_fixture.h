// What the destination tests run on: the project "Trip", new and active in a workspace of the
// test's folder, with its destinations loaded and installed as the program installs them, the
// rebuilds of the list counted, and the project's working database read with sqlite3.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/destination_link.h"
#include "app/view_events.h"
#include "panels/destination_db.h"
#include "platform/utf16.h"
#include "store/objects/poi.h"
#include "store/projects/program_events.h"
#include "store/projects/project_db.h"
#include "store/projects/project_manager.h"
#include "tests/store/store_test_util.h"
#include "tests/support/test_files.h"

namespace desttest {

inline const std::vector<std::u16string> kDefaultCategories = {
    u"default", u"Venues", u"Restaurants", u"Hotels", u"Transportation", u"Others"};

// The rebuilds of the destination list while it lives.
class ReloadCount {
  public:
    int count = 0;

  private:
    void OnReload(const EvtDestinationReload&) { ++count; }
    CEventListener<&ReloadCount::OnReload> m_events{this};
};

// Opens a new project "name" in the workspace of the folder (the folder "program" beside it as
// the program's); null when it could not be made.
inline wivProjectDB* OpenNewProject(const testsupport::TempFolder& tmp,
                                    const std::u16string& name) {
    CProjectMgr& manager = CProjectMgr::g_PrjMgr();
    manager.InitWorkspace(platform::FromUtf8(tmp.File("program")));
    if (manager.SetWorkspacePath(platform::FromUtf8(tmp.File("ws"))) != 0) return nullptr;
    std::u16string used = name;
    int32_t result = 0;
    if (!manager.CreateNewProject(used, result, true)) return nullptr;
    return manager.GetActiveDB();
}

class DestinationTest : public testing::Test {
  protected:
    void SetUp() override {
        db = OpenNewProject(tmp, u"Trip");
        ASSERT_NE(db, nullptr);
        SetDestinationLink(&Dests());
        Dests().Init(kDefaultCategories, false);
    }
    void TearDown() override {
        CProjectMgr::g_PrjMgr().CloseActiveProject();
        SetDestinationLink(nullptr);
    }

    static DestinationDB& Dests() { return DestinationDB::Instance(); }

    DestEntry* Add(const std::u16string& name, const std::u16string& tags = u"",
                   const std::u16string& category = u"Venues") {
        return Dests().AddNew(name, category, tags, 3, u"brief of " + name, u"about " + name, 47.0,
                              8.5);
    }

    // The query on the open project's working database, committed first.
    std::string Sql(const std::string& query) {
        EXPECT_TRUE(wivProjectDB_Commit(db));
        return storetest::Sqlite3Tool(DatabasePath(), query);
    }
    static std::string DatabasePath() {
        return platform::ToUtf8(CProjectMgr::g_PrjMgr().GetActiveProjectPath()) + "ulvouser.poi";
    }
    // "name|field|value" of every destination value, ordered by placemark and field.
    std::string DestValues() {
        return Sql(
            "SELECT POI.fName, ValD.fName, Val.fValue FROM Val JOIN ValD ON ValD.fID = Val.fEndID "
            "JOIN TypeD ON TypeD.fID = ValD.fParentID JOIN POI ON POI.fID = Val.fStartID "
            "WHERE TypeD.fName = 'Dest' AND Val.fZero = 0 AND POI.fZero = 0 "
            "ORDER BY POI.fName, POI.fID, ValD.fName;");
    }

    // The names of the listed destinations, in list order.
    std::vector<std::u16string> Names() {
        std::vector<DestEntry*> entries;
        Dests().ListEntries(entries);
        std::vector<std::u16string> names;
        for (const DestEntry* entry : entries) names.push_back(entry->GetName());
        return names;
    }

    testsupport::TempFolder tmp;
    wivProjectDB* db = nullptr;
};

}  // namespace desttest
