// A workspace in a temporary folder with the sport store over it, and a project of its own
// whose lines stand for the tracks of the user's open project.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "sport/sport_db.h"
#include "store/objects/line.h"
#include "store/objects/type_record.h"
#include "store/projects/project_db.h"
#include "store/projects/project_doc.h"
#include "tests/support/run_tool.h"
#include "tests/support/test_files.h"
#include "tests/support/utf_text.h"

namespace sporttest {

using testsupport::N;
using testsupport::U;

class SportStoreTest : public testing::Test {
  protected:
    std::string File(const std::string& name) const { return tmp_.File(name); }
    std::u16string Workspace() const { return U(File("ws")); }
    std::string DBFile() const { return File("ws/db.v2/_SportProjIndex_/ulvouser.poi"); }

    // A store opened over the workspace.
    std::unique_ptr<CSportDB> OpenStore(int32_t expected = kSportOpenOk) {
        auto store = std::make_unique<CSportDB>();
        EXPECT_EQ(store->OpenWorkspace(Workspace()), expected) << N(store->GetLastMessage());
        return store;
    }

    // The output of sqlite3 over the sport database, rows on lines, columns split by '|'.
    std::string Sql(const std::string& query) const {
        std::string out;
        EXPECT_EQ(testsupport::RunTool({"sqlite3", DBFile(), query}, &out), 0) << query;
        return out;
    }

    // A track of the user's project named so, starting at the instant.
    wivLine_C* Track(const std::u16string& name, uint64_t start) {
        if (!tracks_) {
            const std::string folder = File("tracks/");
            std::filesystem::create_directories(folder);
            tracks_ = std::make_unique<wivProjectDoc_C>();
            trackDB_ = tracks_->Create(U(folder).c_str(), 0);
            EXPECT_NE(trackDB_, nullptr);
            trackType_ = wivStore_CreateType(trackDB_->GetStore(), u"Track", u"Track", nullptr,
                                             nullptr, 11, true);
        }
        wivLine_C* line = wivLine_Create(trackDB_, name.c_str(), trackType_, nullptr, nullptr);
        EXPECT_TRUE(wivLine_SetStartTime(line, static_cast<uint32_t>(start >> 32),
                                         static_cast<uint32_t>(start)));
        return line;
    }

    testsupport::TempFolder tmp_;
    std::unique_ptr<wivProjectDoc_C> tracks_;
    wivProjectDB* trackDB_ = nullptr;
    wivType_C* trackType_ = nullptr;
};

}  // namespace sporttest
