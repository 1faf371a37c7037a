// Destination files: an export that unzip accepts, imported into another project with the same
// destinations and values; bad files refused with the project unchanged; the preload file of
// the program's data folder. Both directions work in a private temporary folder that goes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/program_resources.h"
#include "panels/destination_texts.h"
#include "platform/zip_archive.h"
#include "store/objects/field_value.h"
#include "store/projects/project_list.h"
#include "store/records/object_store.h"
#include "store/records/sqlite_connection.h"
#include "store/records/store_db.h"
#include "tests/panels/destination_fixture.h"
#include "tests/support/run_tool.h"

namespace {

namespace fs = std::filesystem;
using platform::FromUtf8;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

// The exchanges' temporary folders go under a folder of the test's own, which must be empty
// again after each.
class DestinationFileTest : public desttest::DestinationTest {
  protected:
    void SetUp() override {
        desttest::DestinationTest::SetUp();
        fs::create_directories(TempRoot());
        oldTemp_ = std::getenv("TMPDIR");
        setenv("TMPDIR", TempRoot().c_str(), 1);
    }
    void TearDown() override {
        setenv("TMPDIR", oldTemp_.c_str(), 1);
        SetProgramResourceFolder("");
        desttest::DestinationTest::TearDown();
    }

    std::string TempRoot() const { return tmp.File("tmp"); }
    bool TempIsEmpty() const { return fs::is_empty(TempRoot()); }
    bool Export(const std::string& path) {
        std::vector<DestEntry*> entries;
        Dests().ListEntries(entries);
        return Dests().ExportFile(FromUtf8(path), entries);
    }
    bool Import(const std::string& path) { return Dests().ImportFile(FromUtf8(path)); }
    // A new empty project "Other", the active one, with the destinations' lists made.
    bool OpenOtherProject() {
        if (!desttest::OpenNewProject(tmp, u"Other")) return false;
        db = CProjectMgr::g_PrjMgr().GetActiveDB();
        Dests().Init(desttest::kDefaultCategories, false);
        return true;
    }
    // The three destinations of the trip, one without a brief.
    void AddTrip() {
        Dests().AddNew(u"Museum", u"Venues", u"art \"Old Town\"", 4, u"Open 9-5", u"Old\r\nart",
                       47.25, 8.5);
        Dests().AddNew(u"Cafe", u"Restaurants", u"food", 2, u"", u"", 47.5, 8.75);
        DestEntry* hut = Dests().AddNew(u"Hut", u"Hotels", u"", 5, u"Beds", u"", 46.5, 7.5);
        // No brief at all, and a field of its own that another project lacks.
        wivVal_Delete(
            wivPOI_GetValue(Dests().GetFieldDef(DestField::kBrief, false), hut->GetPoi()));
        hut->SetLocalBrief(u"Lits");
    }
    std::string Positions() {
        return Sql(
            "SELECT POI.fName, fRealLong, fRealLati, fAltitude, fLongitude, fLatitude FROM POI "
            "JOIN TypeD ON TypeD.fID = POI.fTypeID WHERE TypeD.fName = 'Dest' AND POI.fZero = 0 "
            "ORDER BY POI.fName, POI.fID;");
    }
    std::string ProjectRows() { return Sql("SELECT count(*) FROM POI WHERE fZero = 0;"); }

    std::string oldTemp_;
};

TEST_F(DestinationFileTest, ExportedDestinationsImportIntoAnotherProject) {
    AddTrip();
    const std::string values = DestValues();
    const std::string positions = Positions();
    const std::string file = tmp.File("trip.dst");
    ASSERT_TRUE(Export(file));
    EXPECT_TRUE(TempIsEmpty());
    EXPECT_EQ(testsupport::RunTool({"unzip", "-tq", file}), 0);

    ASSERT_TRUE(OpenOtherProject());
    ASSERT_TRUE(Import(file));
    EXPECT_TRUE(TempIsEmpty());
    EXPECT_EQ(DestValues(), values);
    EXPECT_EQ(Positions(), positions);
    EXPECT_EQ(Sql("SELECT ValD.fObjType FROM ValD JOIN TypeD ON TypeD.fID = ValD.fParentID WHERE "
                  "TypeD.fName = 'Dest' AND ValD.fName = 'localbrief';"),
              "12\n");
    // The next look at the list rebuilds it with the imported destinations.
    desttest::ReloadCount reloads;
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Museum", u"Cafe", u"Hut"}));
    EXPECT_EQ(reloads.count, 1);

    // Every import adds copies.
    ASSERT_TRUE(Import(file));
    EXPECT_EQ(Names().size(), 6u);
    EXPECT_EQ(Sql("SELECT count(*) FROM Val JOIN ValD ON ValD.fID = Val.fEndID WHERE "
                  "ValD.fName = 'brief' AND Val.fZero = 0;"),
              "4\n");
}

// An imported destination that comes first (it took the id of one deleted before) carries the
// project's routes, which the rebuild reads from the first destination.
TEST_F(DestinationFileTest, AnImportKeepsTheRoutes) {
    AddTrip();
    const std::string file = tmp.File("trip.dst");
    ASSERT_TRUE(Export(file));
    ASSERT_TRUE(OpenOtherProject());
    DestEntry* a = Add(u"A");
    DestRoute* route = Dests().AddRoute();
    route->SetName(u"R1");
    route->Append(Add(u"B"));
    route->Append(Add(u"C"));
    Dests().StoreRoutes();
    ASSERT_TRUE(Dests().DeleteDestinationOf(a->GetPoi()));
    ASSERT_TRUE(Import(file));
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Museum", u"B", u"C", u"Cafe", u"Hut"}));
    EXPECT_EQ(Dests().BuildRouteText(), u"((R1)(B)(C))");
}

TEST_F(DestinationFileTest, AnEmptyExportImportsNothing) {
    const std::string file = tmp.File("empty.dst");
    ASSERT_TRUE(Dests().ExportFile(FromUtf8(file), {}));
    EXPECT_EQ(testsupport::RunTool({"unzip", "-tq", file}), 0);
    Add(u"Kept");
    const std::string rows = ProjectRows();
    ASSERT_TRUE(Import(file));
    EXPECT_EQ(ProjectRows(), rows);
    EXPECT_EQ(Names(), std::vector<std::u16string>{u"Kept"});
}

TEST_F(DestinationFileTest, TheWorkspaceIsLeftAlone) {
    // A user's project that bears the name the exchange once used for its temporary projects.
    const std::string own = tmp.File("ws/TmpWSForExport");
    fs::create_directories(own);
    ASSERT_TRUE(WriteBytes(own + "/notes.txt", "mine"));
    AddTrip();
    const std::string file = tmp.File("trip.dst");
    ASSERT_TRUE(Export(file));
    ASSERT_TRUE(Import(file));
    EXPECT_EQ(ReadBytes(own + "/notes.txt"), "mine");
    ProjectList projects;
    const int count = CProjectMgr::g_PrjMgr().ListProjects(projects);
    for (int i = 0; i < count; ++i) EXPECT_NE(projects.entries[i].name, u"TmpWSForImport");
    EXPECT_TRUE(TempIsEmpty());
}

TEST_F(DestinationFileTest, AnExportThatCannotBeWrittenFailsAndLeavesNoFile) {
    AddTrip();
    const std::string missing = tmp.File("missing/trip.dst");
    EXPECT_FALSE(Export(missing));
    EXPECT_FALSE(fs::exists(tmp.File("missing")));
    // A folder in the target's place stays a folder.
    const std::string folder = tmp.File("taken.dst");
    fs::create_directories(folder);
    EXPECT_FALSE(Export(folder));
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_TRUE(TempIsEmpty());
    // Without a project there is nothing to export.
    CProjectMgr::g_PrjMgr().CloseActiveProject();
    EXPECT_FALSE(Export(tmp.File("none.dst")));
    EXPECT_FALSE(fs::exists(tmp.File("none.dst")));
}

TEST_F(DestinationFileTest, BadFilesAreRefusedWithTheProjectUnchanged) {
    AddTrip();
    const std::string good = tmp.File("good.dst");
    ASSERT_TRUE(Export(good));
    const std::string bytes = ReadBytes(good);

    // The good package's files, to build bad ones from.
    const std::string parts = tmp.File("parts");
    fs::create_directories(parts);
    platform::ZipReader reader;
    ASSERT_TRUE(reader.Open(FromUtf8(good)));
    reader.SetBaseFolder(FromUtf8(parts));
    for (int i = 0; i < reader.GetItemCount(); ++i) reader.UnzipItem(i, reader.GetItem(i)->name);
    reader.Close();
    ASSERT_TRUE(fs::exists(parts + "/ulvouser.poi"));
    const auto zip = [&](const std::string& path,
                         const std::vector<std::pair<std::u16string, std::string>>& items) {
        platform::ZipWriter writer;
        ASSERT_TRUE(writer.Create(FromUtf8(path)));
        for (const auto& [name, source] : items)
            ASSERT_TRUE(writer.AddFile(name, FromUtf8(source)));
        ASSERT_TRUE(writer.Close());
    };
    const std::string garbage = tmp.File("garbage.poi");
    ASSERT_TRUE(WriteBytes(garbage, std::string("SQLite format 3") + std::string(4000, '\x5a')));
    // Its placemarks' table a view over an endless query, counted as twenty million rows.
    const std::string endless = tmp.File("endless.poi");
    fs::copy_file(parts + "/ulvouser.poi", endless);
    ASSERT_TRUE(storetest::RawExec(
        endless,
        "DROP TABLE POI; CREATE VIEW POI AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT "
        "i + 1 FROM n) SELECT i, 0, 'x', 1, 1, 0, 0, 8.5, 47.0, 0 FROM n; UPDATE ULVO_WIVLib SET "
        "fObjNo = 20000000 WHERE fUserType = 9;"));
    const std::string zeros = tmp.File("zeros.bin");
    ASSERT_TRUE(WriteBytes(zeros, std::string(64u << 20, '\0')));

    ASSERT_TRUE(WriteBytes(tmp.File("text.dst"), "no package at all"));
    ASSERT_TRUE(WriteBytes(tmp.File("truncated.dst"), bytes.substr(0, bytes.size() / 2)));
    zip(tmp.File("outside.dst"), {{u"../../ulvouser.ulvox", parts + "/ulvouser.ulvox"},
                                  {u"../../ulvouser.poi", parts + "/ulvouser.poi"},
                                  {u"/tmp/evil.txt", garbage}});
    zip(tmp.File("huge.dst"), {{u"ulvouser.ulvox", parts + "/ulvouser.ulvox"},
                               {u"ulvouser.poi", parts + "/ulvouser.poi"},
                               {u"filler.bin", zeros}});
    zip(tmp.File("corrupt.dst"),
        {{u"ulvouser.ulvox", parts + "/ulvouser.ulvox"}, {u"ulvouser.poi", garbage}});
    zip(tmp.File("endless.dst"),
        {{u"ulvouser.ulvox", parts + "/ulvouser.ulvox"}, {u"ulvouser.poi", endless}});
    fs::remove(zeros);

    const std::string values = DestValues();
    const std::string rows = ProjectRows();
    for (const char* name : {"text.dst", "truncated.dst", "outside.dst", "huge.dst", "corrupt.dst",
                             "endless.dst", "none.dst"}) {
        EXPECT_FALSE(Import(tmp.File(name))) << name;
        EXPECT_EQ(DestValues(), values) << name;
        EXPECT_EQ(ProjectRows(), rows) << name;
        EXPECT_TRUE(TempIsEmpty()) << name;
    }
    EXPECT_EQ(Names().size(), 3u);
    for (const auto& entry : fs::recursive_directory_iterator(tmp.path())) {
        EXPECT_NE(entry.path().filename(), "evil.txt") << entry.path();
    }
}

TEST_F(DestinationFileTest, AnImportThatFailsPartwayLeavesNoCopies) {
    AddTrip();
    const std::string file = tmp.File("trip.dst");
    ASSERT_TRUE(Export(file));
    const std::string values = DestValues();
    const std::string rows = ProjectRows();
    quvoSqlite_C* connection = db->GetStore()->GetDB()->GetConnection();
    // The project's file refuses one row, as a full disk would: the third destination's
    // placemark (after two whole copies), or a value of the third destination (after its
    // placemark and first values).
    const char16_t* refusals[] = {
        u"CREATE TEMP TRIGGER refuse BEFORE INSERT ON main.POI WHEN NEW.fName = 'Hut' "
        u"BEGIN SELECT RAISE(ABORT, 'disk full'); END;",
        u"CREATE TEMP TRIGGER refuse BEFORE INSERT ON main.Val WHEN NEW.fValue = 'Lits' "
        u"BEGIN SELECT RAISE(ABORT, 'disk full'); END;",
    };
    for (const char16_t* refusal : refusals) {
        ASSERT_TRUE(connection->Execute(refusal));
        EXPECT_FALSE(Import(file));
        ASSERT_TRUE(connection->Execute(u"DROP TRIGGER temp.refuse;"));
        EXPECT_EQ(DestValues(), values);
        EXPECT_EQ(ProjectRows(), rows);
        EXPECT_EQ(Names().size(), 3u);
        EXPECT_TRUE(TempIsEmpty());
    }
    // The project still takes the whole file.
    ASSERT_TRUE(Import(file));
    EXPECT_EQ(Names().size(), 6u);
}

// An import into a project that lacks the destinations' type and fields, refused partway,
// leaves the project as it was, row for row as sqlite3 dumps it: no copies, and no type or field
// definitions made for them.
TEST_F(DestinationFileTest, AFailedImportLeavesTheProjectAsItWas) {
    AddTrip();
    const std::string file = tmp.File("trip.dst");
    ASSERT_TRUE(Export(file));
    ASSERT_TRUE(OpenOtherProject());
    const std::string before = Sql(".dump");
    ASSERT_EQ(before.find("localbrief"), std::string::npos);
    quvoSqlite_C* connection = db->GetStore()->GetDB()->GetConnection();
    ASSERT_TRUE(connection->Execute(
        u"CREATE TEMP TRIGGER refuse BEFORE INSERT ON main.Val WHEN NEW.fValue = 'Lits' "
        u"BEGIN SELECT RAISE(ABORT, 'disk full'); END;"));
    EXPECT_FALSE(Import(file));
    ASSERT_TRUE(connection->Execute(u"DROP TRIGGER temp.refuse;"));
    EXPECT_EQ(Sql(".dump"), before);
    EXPECT_TRUE(TempIsEmpty());
    // Nothing of the failed import stands in the way of the next.
    ASSERT_TRUE(Import(file));
    EXPECT_EQ(Sql("SELECT count(*) FROM ValD WHERE fName = 'localbrief' AND fZero = 0;"), "1\n");
}

TEST_F(DestinationFileTest, ANewProjectTakesThePreloadFile) {
    AddTrip();
    const std::string data = tmp.File("data/");
    fs::create_directories(data);
    ASSERT_TRUE(Export(data + "preload.dst"));
    SetProgramResourceFolder(data);

    ASSERT_NE(desttest::OpenNewProject(tmp, u"Next"), nullptr);
    db = CProjectMgr::g_PrjMgr().GetActiveDB();
    desttest::ReloadCount reloads;
    Dests().Init(desttest::kDefaultCategories, true);
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Museum", u"Cafe", u"Hut"}));
    // The rebuild of the empty project, and the one with the preloaded destinations.
    EXPECT_EQ(reloads.count, 2);

    fs::remove(data + "preload.dst");
    ASSERT_NE(desttest::OpenNewProject(tmp, u"Bare"), nullptr);
    db = CProjectMgr::g_PrjMgr().GetActiveDB();
    Dests().Init(desttest::kDefaultCategories, true);
    EXPECT_TRUE(Names().empty());
    EXPECT_TRUE(TempIsEmpty());
}

}  // namespace
