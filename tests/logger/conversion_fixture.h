// An active project of a workspace for the conversion tests: the project manager makes it,
// saves it, and the sqlite3 tool reads the saved database as an outside judge.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "logger/import/log_project_objects.h"
#include "store/projects/project_db.h"
#include "store/projects/project_doc_listener.h"
#include "store/projects/project_lookups.h"
#include "store/projects/project_manager.h"
#include "tests/store/store_test_util.h"
#include "tests/support/test_files.h"

namespace convtest {

// The progress reports a conversion made; it answers false from report number cancelAt on.
struct Progress {
    struct Report {
        int32_t position, code, extra;
    };
    std::vector<Report> reports;
    size_t cancelAt = SIZE_MAX;

    static bool Callback(int32_t position, void* self, int32_t code, int32_t extra) {
        auto* me = static_cast<Progress*>(self);
        me->reports.push_back({position, code, extra});
        return me->reports.size() <= me->cancelAt;
    }
    std::vector<int32_t> Positions() const {
        std::vector<int32_t> out;
        for (const Report& r : reports) out.push_back(r.position);
        return out;
    }
};

// Local times are those of a zone two hours ahead of UTC in July.
class ConversionTest : public testing::Test {
  protected:
    void SetUp() override {
        const char* tz = getenv("TZ");
        if (tz) oldTz_ = tz;
        hadTz_ = tz != nullptr;
        setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        tzset();
        std::filesystem::create_directory(dir_.File("program"));
        mgr_.InitWorkspace(storetest::U16(dir_.File("program")));
        ASSERT_EQ(mgr_.SetWorkspacePath(storetest::U16(dir_.File("ws"))), 0);
        mgr_.SetDocument(&document_);
        std::u16string name = u"Trip";
        int32_t result = -1;
        ASSERT_NE(mgr_.CreateNewProject(name, result, false), nullptr);
        db = mgr_.GetActiveDB();
        ASSERT_NE(db, nullptr);
        routeType = FindOrCreateRouteType(db);
        ASSERT_NE(routeType, nullptr);
    }
    void TearDown() override {
        mgr_.CloseActiveProject();
        if (hadTz_) {
            setenv("TZ", oldTz_.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

    // Saves the project into its workspace folder and runs the query on the saved file.
    std::string Sql(const std::string& query) {
        EXPECT_EQ(mgr_.SaveActiveProject(), 0);
        return storetest::Sqlite3Tool(dir_.File("ws/Trip/ulvouser.poi"), query);
    }

    testsupport::TempFolder dir_;
    CProjectMgr mgr_;
    storetest::ModifiedDocument document_;
    std::string oldTz_;
    bool hadTz_ = false;
    wivProjectDB* db = nullptr;
    wivType_C* routeType = nullptr;
};

}  // namespace convtest
