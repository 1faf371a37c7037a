#include "store/projects/project_package.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/utf16.h"
#include "platform/zip_archive.h"
#include "store/objects/line.h"
#include "store/objects/waypoint.h"
#include "store/projects/file_tar.h"
#include "store/projects/icon_pool.h"
#include "store/projects/prj_message.h"
#include "store/projects/project_db.h"
#include "store/projects/project_lookups.h"
#include "store/projects/project_manager.h"
#include "store/projects/project_resources.h"
#include "store/projects/project_result.h"
#include "store/projects/tar_archive.h"
#include "tests/store/store_test_util.h"
#include "tests/support/held_child.h"
#include "tests/support/run_tool.h"
#include "tests/support/test_files.h"
#include "tests/support/utf_text.h"

namespace {

namespace fs = std::filesystem;
using testsupport::N;
using testsupport::ReadBytes;
using testsupport::RunTool;
using testsupport::TempFolder;
using testsupport::U;
using testsupport::WriteBytes;

// Every file (with its bytes) and folder below root, by relative path; top-level folders named
// in `without` are left out.
std::map<std::string, std::string> Tree(const std::string& root,
                                        const std::vector<std::string>& without = {}) {
    std::map<std::string, std::string> out;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
         ++it) {
        const std::string rel = fs::relative(it->path(), root).generic_string();
        if (it.depth() == 0 && it->is_directory() &&
            std::find(without.begin(), without.end(), rel) != without.end()) {
            it.disable_recursion_pending();
            continue;
        }
        out[rel] = it->is_directory() ? "<folder>" : ReadBytes(it->path().string());
    }
    return out;
}

void AddWayPoint(wivProjectDB* db, wivLine_C* line, double lon, double lat) {
    wivNewWayPoint wp;
    wp.line = line;
    wivPoint_Set(wp.mapPos, int32_t(lon * 1000), int32_t(lat * 1000));
    wivGeoPos_Set(wp.pos, lon, lat, 100);
    ASSERT_NE(wivWayPoint_Create(db, wp, nullptr), nullptr);
}

// A workspace with a saved project "Trip" that has a track, an imported icon, a map grid, an
// attached file, an old "image" folder and a nested folder of its own.
struct Workspace {
    TempFolder tmp;
    std::string program = tmp.File("program");
    std::string workspace = tmp.File("workspace");
    std::string trip = workspace + "/Trip";
    CProjectMgr mgr;
    std::vector<std::pair<std::string, int>> questions;
    int answer = kPrjAnswerNo;

    Workspace() {
        fs::create_directories(program + "/icon");
        fs::create_directories(workspace);
        WriteBytes(program + "/icon/camera.png", "camera icon");
        InstallProjectResources(mgr);
        mgr.InitWorkspace(U(program));
        EXPECT_EQ(mgr.SetWorkspacePath(U(workspace)), 0);
        PrjSetMessageCallback([this](const std::u16string& text, int style) {
            questions.emplace_back(N(text), style);
            return style == kPrjMessageYesNo ? answer : static_cast<int>(kPrjAnswerOk);
        });

        std::u16string name = u"Trip";
        int32_t result = -1;
        EXPECT_NE(mgr.CreateNewProject(name, result, false), nullptr);
        wivProjectDB* db = mgr.GetActiveDB();
        wivLine_C* line =
            wivLine_Create(db, u"Morning", FindOrCreateRouteType(db), nullptr, nullptr);
        for (int i = 0; i < 5; ++i) AddWayPoint(db, line, 8.5 + 0.001 * i, 47.3);
        EXPECT_EQ(ProjectIconMgr::Instance().ImportSystemIcon(u"camera"), u"camera");
        ImageGridList& grids = ProjectImageGridFolder::Instance().List();
        EXPECT_EQ(grids.AddEntry(U(tmp.File("map.jpg"))), u"map");
        WriteBytes(N(grids.GetEntryPath(u"map")) + "/index", "1\r\n2 1 240 100 100");
        EXPECT_EQ(mgr.SaveActiveProject(), 0);
        EXPECT_EQ(mgr.CloseActiveProject(), 0);
        WriteBytes(trip + "/attachfile/notes.txt", "attached");
        fs::create_directories(trip + "/image");
        WriteBytes(trip + "/image/old.jpg", "old picture");
        fs::create_directories(trip + "/extra/image");
        WriteBytes(trip + "/extra/image/kept.txt", "deeper image folders travel");
    }
    ~Workspace() {
        mgr.CloseActiveProject();
        PrjSetMessageCallback(nullptr);
    }
};

TEST(ProjectPackage, ExportedAndImportedAgainEqualsTheOriginal) {
    Workspace w;
    const std::string zip = w.tmp.File("Trip.zip");
    ASSERT_EQ(ExportProjectPackage(w.mgr, u"Trip", U(zip)), 0);
    EXPECT_EQ(RunTool({"unzip", "-t", "-qq", zip}), 0);
    std::string listing;
    ASSERT_EQ(RunTool({"unzip", "-Z1", zip}, &listing), 0);
    for (const char* item :
         {"ulvouser.poi\n", "ulvouser.ulvox\n", "icon/camera.png\n", "imagegrid/map/index\n",
          "attachfile/notes.txt\n", "extra/image/kept.txt\n"})
        EXPECT_NE(listing.find(item), std::string::npos) << item;
    EXPECT_EQ(listing.find("\nimage/"), std::string::npos);

    int32_t result = -1;
    const std::u16string copy = u"Copy";
    EXPECT_EQ(ImportProjectPackage(w.mgr, U(zip), result, true, &copy), u"Copy");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Tree(w.workspace + "/Copy"), Tree(w.trip, {"image"}));
    // And it opens as a project.
    EXPECT_NE(w.mgr.OpenProject(u"Copy", result), nullptr);
}

TEST(ProjectPackage, TheActiveProjectIsPackedAsItsCommittedWorkingCopy) {
    Workspace w;
    int32_t result = -1;
    ASSERT_NE(w.mgr.OpenProject(u"Trip", result), nullptr);
    wivLine_C* line = wivLine_Create(w.mgr.GetActiveDB(), u"Unsaved",
                                     FindOrCreateRouteType(w.mgr.GetActiveDB()), nullptr, nullptr);
    AddWayPoint(w.mgr.GetActiveDB(), line, 9.0, 47.0);
    // Names the temporary copy must not take: a project, and another program's working copy.
    fs::create_directories(w.workspace + "/Trip__1");
    const std::string others = w.program + "/ActiveProject/Trip_2";
    fs::create_directories(others);
    WriteBytes(others + "/ulvouser.poi", "someone else's");

    const std::string zip = w.tmp.File("active.zip");
    ASSERT_EQ(ExportProjectPackage(w.mgr, u"trip", U(zip)), 0);  // the name in any case
    EXPECT_EQ(RunTool({"unzip", "-t", "-qq", zip}), 0);
    EXPECT_EQ(ReadBytes(others + "/ulvouser.poi"), "someone else's");
    std::vector<std::string> working;
    for (const auto& e : fs::directory_iterator(w.program + "/ActiveProject"))
        working.push_back(e.path().filename().string());
    std::sort(working.begin(), working.end());
    EXPECT_EQ(working, (std::vector<std::string>{"Trip", "Trip_2"}));

    const std::u16string snapshot = u"Snapshot";
    ImportProjectPackage(w.mgr, U(zip), result, false, &snapshot);
    const std::string workingCopy = N(w.mgr.GetActiveProjectPath());
    EXPECT_EQ(ReadBytes(w.workspace + "/Snapshot/ulvouser.poi"),
              ReadBytes(workingCopy + "ulvouser.poi"));
    EXPECT_NE(ReadBytes(w.workspace + "/Snapshot/ulvouser.poi"),
              ReadBytes(w.trip + "/ulvouser.poi"));
}

TEST(ProjectPackage, OwnArchivesAreReadAsWell) {
    Workspace w;
    CFileTar tar;
    tar.SetBaseFolder(U(w.trip).c_str());
    for (const auto& [rel, bytes] : Tree(w.trip, {"image"})) {
        const bool folder = bytes == "<folder>";
        // Folders come before what they hold: the tree is sorted by path.
        ASSERT_EQ(folder ? tar.AddFolder(U(rel).c_str(), "") : tar.AddFile(U(rel).c_str(), ""), 0)
            << rel;
    }
    const std::string archive = w.tmp.File("Old Trip.pkg");
    ASSERT_EQ(tar.Write(U(archive).c_str()), 0);
    int32_t result = -1;
    EXPECT_EQ(ImportProjectPackage(w.mgr, U(archive), result, true, nullptr), u"Old Trip");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Tree(w.workspace + "/Old Trip"), Tree(w.trip, {"image"}));

    // A package that cannot be read gives no project, not an empty one.
    EXPECT_EQ(ImportProjectPackage(w.mgr, U(w.tmp.File("missing.zip")), result, true, nullptr),
              u"");
    EXPECT_EQ(result, kPrjErrOpen);
    EXPECT_FALSE(fs::exists(w.workspace + "/missing"));
}

TEST(ProjectPackage, EntriesNeverLandOutsideTheNewProject) {
    Workspace w;
    WriteBytes(w.tmp.File("payload"), "payload");
    const std::string zip = w.tmp.File("evil.zip");
    {
        platform::ZipWriter writer;
        ASSERT_TRUE(writer.Create(U(zip)));
        for (const char16_t* name :
             {u"../escaped1.txt", u"../../escaped2.txt", u"ok/../../escaped3.txt", u"fine.txt"})
            writer.AddFile(name, U(w.tmp.File("payload")));
        for (const char* project : {"ulvouser.poi", "ulvouser.ulvox"})
            writer.AddFile(U(project), U(w.trip + "/" + project));
        writer.AddFile(U(w.tmp.File("escaped4.txt")), U(w.tmp.File("payload")));
        ASSERT_TRUE(writer.Close());
    }
    int32_t result = -1;
    EXPECT_EQ(ImportProjectPackage(w.mgr, U(zip), result, false, nullptr), u"evil");
    EXPECT_EQ(ReadBytes(w.workspace + "/evil/fine.txt"), "payload");
    for (const std::string& escaped : {w.workspace + "/escaped1.txt", w.tmp.File("escaped2.txt"),
                                       w.workspace + "/escaped3.txt", w.tmp.File("escaped4.txt")})
        EXPECT_FALSE(fs::exists(escaped)) << escaped;

    // An own archive made on Windows, with '\' in its names.
    CFileTar tar;
    tar.SetBaseFolder(U(w.tmp.path()).c_str());
    ASSERT_EQ(tar.AddFile(u"payload", ""), 0);
    for (const char* project : {"ulvouser.poi", "ulvouser.ulvox"}) {
        fs::copy_file(w.trip + "/" + project, w.tmp.File(project));
        ASSERT_EQ(tar.AddFile(U(project).c_str(), ""), 0);
    }
    const std::string archive = w.tmp.File("windows.pkg");
    ASSERT_EQ(tar.Write(U(archive).c_str()), 0);
    std::string bytes = ReadBytes(archive);
    const std::string oldName("p\0a\0y\0l\0o\0a\0d\0", 14);
    const std::string evilName(".\0.\0\\\0l\0o\0s\0t\0", 14);
    bytes.replace(bytes.find(oldName), oldName.size(), evilName);
    WriteBytes(archive, bytes);
    EXPECT_EQ(ImportProjectPackage(w.mgr, U(archive), result, false, nullptr), u"windows");
    EXPECT_FALSE(fs::exists(w.workspace + "/lost"));
    EXPECT_EQ(Tree(w.workspace + "/windows").size(), 2u);

    // Nor may a given name lead out of the workspace.
    const std::u16string outside = u"../outside";
    EXPECT_EQ(ImportProjectPackage(w.mgr, U(zip), result, false, &outside), u"");
    EXPECT_EQ(result, 2);
    EXPECT_FALSE(fs::exists(w.tmp.File("outside")));
}

TEST(ProjectPackage, NamesOfImportedProjects) {
    Workspace w;
    const std::string zip = w.tmp.File("Trip.zip");
    ASSERT_EQ(ExportProjectPackage(w.mgr, u"Trip", U(zip)), 0);
    int32_t result = -1;

    // No: the old project stays, the package goes beside it.
    w.answer = kPrjAnswerNo;
    EXPECT_EQ(ImportProjectPackage(w.mgr, U(zip), result, true, nullptr), u"Trip2");
    ASSERT_EQ(w.questions.size(), 1u);
    EXPECT_EQ(w.questions[0].first, "Do you want to replace project Trip?");
    EXPECT_EQ(w.questions[0].second, kPrjMessageYesNo);
    EXPECT_TRUE(fs::exists(w.trip + "/image/old.jpg"));

    // Yes: replaced.
    w.answer = kPrjAnswerYes;
    EXPECT_EQ(ImportProjectPackage(w.mgr, U(zip), result, true, nullptr), u"Trip");
    EXPECT_FALSE(fs::exists(w.trip + "/image"));
    // The package of the project as it is: that project, without a question.
    EXPECT_EQ(ImportProjectPackage(w.mgr, U(zip), result, true, nullptr), u"Trip");
    EXPECT_EQ(w.questions.size(), 2u);
    // Without asking: a project changed since is replaced silently.
    WriteBytes(w.trip + "/attachfile/later.txt", "attached since");
    EXPECT_EQ(ImportProjectPackage(w.mgr, U(zip), result, false, nullptr), u"Trip");
    EXPECT_FALSE(fs::exists(w.trip + "/attachfile/later.txt"));
    EXPECT_EQ(w.questions.size(), 2u);
    EXPECT_FALSE(fs::exists(w.workspace + "/Trip3"));

    // A project that cannot be deleted (its name matches only without case, so there is no
    // folder of that exact name to delete) stays, and the package takes the next number.
    WriteBytes(w.trip + "/attachfile/later.txt", "attached since");
    const std::u16string lower = u"trip";
    EXPECT_EQ(ImportProjectPackage(w.mgr, U(zip), result, true, &lower), u"trip3");
    ASSERT_EQ(w.questions.size(), 4u);
    EXPECT_EQ(w.questions[3].first,
              "Can not delete project trip. Files locked by other applications");
    EXPECT_EQ(w.questions[3].second, kPrjMessageOk);

    // Every number taken: no project.
    for (int n = 4; n <= 1001; ++n) fs::create_directory(w.workspace + "/Trip" + std::to_string(n));
    w.answer = kPrjAnswerNo;
    EXPECT_EQ(ImportProjectPackage(w.mgr, U(zip), result, true, nullptr), u"");
    EXPECT_EQ(result, 2);
}

// Opening a file of a project's name that is no package (damaged, or gone) leaves that project
// as it was, even where packages replace it without asking.
TEST(ProjectPackage, AFileThatIsNoPackageNeverReplacesAProject) {
    Workspace w;
    WriteBytes(w.tmp.File("Trip.ulvom"), "not a package");
    for (const std::string& file : {w.tmp.File("Trip.ulvom"), w.tmp.File("Trip.zip")}) {
        int32_t result = -1;
        EXPECT_EQ(ImportProjectPackage(w.mgr, U(file), result, false, nullptr), u"") << file;
        EXPECT_EQ(result, kPrjErrOpen) << file;
        EXPECT_TRUE(fs::exists(w.trip + "/image/old.jpg")) << file;
    }
    EXPECT_TRUE(w.questions.empty());
}

// Hostile packages named like a workspace project: none of them holds a project that opens
// (with a sound database), so the project stays as it was, nothing is asked, and no folder is left
// behind, however the user would answer.
TEST(ProjectPackage, APackageWithoutASoundDatabaseLeavesTheWorkspaceAsItWas) {
    Workspace w;
    const std::string good = w.tmp.File("good");
    fs::create_directories(good);
    fs::copy_file(w.trip + "/ulvouser.ulvox", good + "/ulvouser.ulvox");
    WriteBytes(good + "/summary.txt", "summary");
    WriteBytes(w.tmp.File("text.db"), "83 points, 7 placemarks, 4 tracks: file is not a database");
    WriteBytes(w.tmp.File("empty.db"), "");
    std::string cut = ReadBytes(w.trip + "/ulvouser.poi");
    cut.replace(0, 16, "SQLite format 2\0");  // the header of no SQLite database
    WriteBytes(w.tmp.File("cut.db"), cut);
    // The project's database with its placemarks' table a view over an endless query: sound to
    // SQLite's quick check, endless to a load.
    fs::copy_file(w.trip + "/ulvouser.poi", w.tmp.File("view.db"));
    ASSERT_TRUE(storetest::RawExec(
        w.tmp.File("view.db"),
        "DROP TABLE POI; CREATE VIEW POI AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT "
        "i + 1 FROM n) SELECT i, 0, 'x', 1, 1, 0, 0, 8.5, 47.0, 0 FROM n; UPDATE ULVO_WIVLib SET "
        "fObjNo = 20000000 WHERE fUserType = 9;"));
    auto zipWith = [&](const std::string& name, const std::string& database) {
        const std::string zip = w.tmp.File(name + "/Trip.ulvom");
        fs::create_directories(w.tmp.File(name));
        platform::ZipWriter writer;
        EXPECT_TRUE(writer.Create(U(zip)));
        writer.AddFile(u"ulvouser.ulvox", U(good + "/ulvouser.ulvox"));
        writer.AddFile(u"summary.txt", U(good + "/summary.txt"));
        if (!database.empty()) writer.AddFile(u"ulvouser.poi", U(database));
        EXPECT_TRUE(writer.Close());
        return zip;
    };
    const std::string ownArchive = w.tmp.File("own/Trip.ulvom");
    {
        fs::create_directories(w.tmp.File("own"));
        fs::copy_file(w.tmp.File("text.db"), good + "/ulvouser.poi");
        CFileTar tar;
        tar.SetBaseFolder(U(good).c_str());
        EXPECT_EQ(tar.AddFile(u"ulvouser.poi", ""), 0);
        EXPECT_EQ(tar.AddFile(u"summary.txt", ""), 0);
        EXPECT_EQ(tar.Write(U(ownArchive).c_str()), 0);
        fs::remove(good + "/ulvouser.poi");
    }
    // A sound database without the project file beside it opens no project either.
    const std::string databaseOnly = w.tmp.File("database/Trip.ulvom");
    {
        fs::create_directories(w.tmp.File("database"));
        platform::ZipWriter writer;
        ASSERT_TRUE(writer.Create(U(databaseOnly)));
        ASSERT_TRUE(writer.AddFile(u"ulvouser.poi", U(w.trip + "/ulvouser.poi")));
        ASSERT_TRUE(writer.Close());
    }
    const std::string fifo = w.tmp.File("fifo/Trip.ulvom");
    fs::create_directories(w.tmp.File("fifo"));
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = w.tmp.File("folder/Trip.ulvom");
    fs::create_directories(folder);
    const struct {
        const char* what;
        std::string package;
    } cases[] = {
        {"text for a database", zipWith("text", w.tmp.File("text.db"))},
        {"an empty database", zipWith("empty", w.tmp.File("empty.db"))},
        {"a database of another format", zipWith("cut", w.tmp.File("cut.db"))},
        {"a database with a view for a table", zipWith("view", w.tmp.File("view.db"))},
        {"no database", zipWith("none", "")},
        {"an own archive with text for a database", ownArchive},
        {"a database without its project file", databaseOnly},
        {"a FIFO", fifo},
        {"a folder", folder},
    };
    const auto before = Tree(w.workspace);
    w.answer = kPrjAnswerYes;
    for (const auto& c : cases) {
        for (bool ask : {true, false}) {
            int32_t result = -1;
            EXPECT_EQ(ImportProjectPackage(w.mgr, U(c.package), result, ask, nullptr), u"")
                << c.what;
            EXPECT_EQ(result, kPrjErrOpen) << c.what;
            EXPECT_EQ(Tree(w.workspace), before) << c.what;
        }
    }
    EXPECT_TRUE(w.questions.empty());
}

// Another program has the project open while a package of its name, with other content, is
// opened here: No keeps the project (and the other program's working copy) as they are, and
// the package opens under a free name; a broken package changes nothing.
TEST(ProjectPackage, APackageOfAProjectOpenInAnotherProgram) {
    Workspace w;
    const std::string zip = w.tmp.File("Trip.zip");
    ASSERT_EQ(ExportProjectPackage(w.mgr, u"Trip", U(zip)), 0);
    WriteBytes(w.trip + "/attachfile/later.txt", "attached since");
    CProjectMgr other;
    other.InitWorkspace(U(w.program));
    ASSERT_EQ(other.SetWorkspacePath(U(w.workspace)), 0);
    int32_t result = -1;
    ASSERT_NE(other.OpenProject(u"Trip", result), nullptr);
    const std::string otherCopy = N(other.GetActiveProjectPath());
    const auto trip = Tree(w.trip);

    w.answer = kPrjAnswerNo;
    EXPECT_EQ(ImportProjectPackage(w.mgr, U(zip), result, true, nullptr), u"Trip2");
    EXPECT_EQ(result, 0);
    ASSERT_EQ(w.questions.size(), 1u);
    EXPECT_EQ(w.questions[0].first, "Do you want to replace project Trip?");
    EXPECT_EQ(Tree(w.trip), trip);
    auto packed = Tree(w.trip, {"image"});
    packed.erase("attachfile/later.txt");
    EXPECT_EQ(Tree(w.workspace + "/Trip2"), packed);
    EXPECT_TRUE(fs::exists(otherCopy + "ulvouser.poi"));
    EXPECT_NE(w.mgr.OpenProject(u"Trip2", result), nullptr);
    EXPECT_EQ(w.mgr.CloseActiveProject(), 0);

    const std::string broken = w.tmp.File("broken/Trip.zip");
    fs::create_directories(w.tmp.File("broken"));
    {
        platform::ZipWriter writer;
        ASSERT_TRUE(writer.Create(U(broken)));
        WriteBytes(w.tmp.File("text"), "file is not a database");
        ASSERT_TRUE(writer.AddFile(u"ulvouser.poi", U(w.tmp.File("text"))));
        ASSERT_TRUE(writer.Close());
    }
    w.answer = kPrjAnswerYes;
    EXPECT_EQ(ImportProjectPackage(w.mgr, U(broken), result, true, nullptr), u"");
    EXPECT_EQ(result, kPrjErrOpen);
    EXPECT_EQ(w.questions.size(), 1u);
    EXPECT_EQ(Tree(w.trip), trip);
    EXPECT_FALSE(fs::exists(w.workspace + "/Trip3"));
    EXPECT_EQ(other.SaveActiveProject(), 0);
    EXPECT_EQ(other.CloseActiveProject(), 0);
}

// A package that would fill the disk is refused before anything is unpacked or replaced: a ZIP
// of zeros (deflate packs them about a thousand to one) and an own archive whose entries all
// point at the same data.
TEST(ProjectPackage, PackagesThatWouldUnpackBeyondTheirBoundsAreRefused) {
    Workspace w;
    WriteBytes(w.tmp.File("zeros.bin"), std::string(8 << 20, '\0'));
    const std::string zip = w.tmp.File("Trip.zip");
    {
        platform::ZipWriter writer;
        ASSERT_TRUE(writer.Create(U(zip)));
        ASSERT_TRUE(writer.AddFile(u"ulvouser.poi", U(w.tmp.File("zeros.bin"))));
        ASSERT_TRUE(writer.Close());
    }
    ASSERT_GT(8u << 20, kPackageUnpackRatio * fs::file_size(zip));

    const std::string archive = w.tmp.File("Trip.pkg");
    {
        TarHeader header{};
        header.count = kTarMaxEntries;
        header.tag = kTarFormatTag;
        unsigned char bytes[kTarEntrySize];
        TarEncodeHeader(header, bytes);
        std::string image(reinterpret_cast<char*>(bytes), kTarHeaderSize);
        const uint32_t data = kTarHeaderSize + kTarEntrySize * kTarMaxEntries;
        for (uint32_t n = 1; n <= kTarMaxEntries; ++n) {
            TarEntry entry{};
            entry.dataOffset = data;
            entry.dataSize = 256 << 10;
            const std::u16string name = u"copy" + U(std::to_string(n));
            std::copy(name.begin(), name.end(), entry.name);
            TarEncodeEntry(entry, bytes);
            image.append(reinterpret_cast<char*>(bytes), kTarEntrySize);
        }
        image += std::string(256 << 10, 'x');
        WriteBytes(archive, image);
    }
    ASSERT_GT(uint64_t{kTarMaxEntries} << 18, kPackageUnpackRatio * fs::file_size(archive));

    const auto before = Tree(w.workspace);
    w.answer = kPrjAnswerYes;
    for (const std::string& package : {zip, archive}) {
        int32_t result = -1;
        EXPECT_EQ(ImportProjectPackage(w.mgr, U(package), result, true, nullptr), u"") << package;
        EXPECT_EQ(result, 2);
    }
    EXPECT_TRUE(w.questions.empty());
    EXPECT_TRUE(Tree(w.workspace) == before);
}

// The bounds: a stated multiple of the package's size, and the free space of the workspace's
// file system less a margin.
TEST(ProjectPackage, UnpackBounds) {
    const uint64_t margin = kPackageFreeMargin;
    const uint64_t lots = uint64_t{1} << 40;
    const struct {
        uint64_t unpacked, packageSize, freeBytes;
        bool fits;
    } cases[] = {
        {0, 0, 0, true},
        {kPackageUnpackRatio * 1000, 1000, lots, true},
        {kPackageUnpackRatio * 1000 + 1, 1000, lots, false},
        {100, 1000, margin + 100, true},
        {101, 1000, margin + 100, false},
        {1, 1000, margin - 1, false},
        {0, 1000, 0, true},
        {lots, lots, lots, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PackageFits(c.unpacked, c.packageSize, c.freeBytes), c.fits)
            << c.unpacked << " " << c.packageSize << " " << c.freeBytes;
}

TEST(ProjectPackage, AZipThatCannotBeWrittenIsReported) {
    Workspace w;
    EXPECT_EQ(ExportProjectPackage(w.mgr, u"Trip", U(w.tmp.File("no/such/folder/Trip.zip"))),
              kPrjErrPackageWrite);
}

// A copy of the open project that does not arrive whole (a full disk; here a limit on the size
// of the files a second program may write) must not be packed as if it were the project.
TEST(ProjectPackage, AnActiveProjectThatCannotBeCopiedIsNotPacked) {
    Workspace w;
    int32_t result = -1;
    ASSERT_NE(w.mgr.OpenProject(u"Trip", result), nullptr);
    const std::string whole = w.tmp.File("whole.zip");
    ASSERT_EQ(ExportProjectPackage(w.mgr, u"Trip", U(whole)), 0);
    // Room for the whole package, not for the database.
    const uintmax_t limitBytes = fs::file_size(whole) + 1024;
    ASSERT_GT(fs::file_size(N(w.mgr.GetActiveProjectPath()) + "ulvouser.poi"), limitBytes);

    const std::string zip = w.tmp.File("cut.zip");
    testsupport::HeldChild exporting([&] {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{limitBytes, limitBytes};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
        return ExportProjectPackage(w.mgr, u"Trip", U(zip)) == kPrjErrPackageWrite;
    });
    EXPECT_TRUE(exporting.Succeeded());
    EXPECT_TRUE(exporting.Release());
    EXPECT_FALSE(fs::exists(zip));
    std::vector<std::string> working;
    for (const auto& e : fs::directory_iterator(w.program + "/ActiveProject"))
        working.push_back(e.path().filename().string());
    EXPECT_EQ(working, std::vector<std::string>{"Trip"});
}

// A manager that has no workspace (it could not be made) must not unpack a package into a
// folder at the top of the file system.
TEST(ProjectPackage, NothingIsImportedWithoutAWorkspace) {
    TempFolder tmp;
    const std::string probe = "gts-no-workspace-" + std::to_string(getpid());
    const std::string zip = tmp.File(probe + ".zip");
    WriteBytes(tmp.File("payload"), "payload");
    {
        platform::ZipWriter writer;
        ASSERT_TRUE(writer.Create(U(zip)));
        writer.AddFile(u"fine.txt", U(tmp.File("payload")));
        ASSERT_TRUE(writer.Close());
    }
    // What a faulty import would leave there.
    struct Cleanup {
        std::string path;
        ~Cleanup() {
            std::error_code ec;
            fs::remove_all(path, ec);
        }
    } cleanup{"/" + probe};
    CProjectMgr mgr;
    const std::u16string given = U(probe);
    for (const std::u16string* name : {&given, static_cast<const std::u16string*>(nullptr)}) {
        int32_t result = -1;
        EXPECT_EQ(ImportProjectPackage(mgr, U(zip), result, false, name), u"");
        EXPECT_EQ(result, 2);
        EXPECT_FALSE(fs::exists("/" + probe));
    }
}

// Export reads and converts the named project's folder: a name that leads out of the workspace,
// or a manager without one, must not reach any folder.
TEST(ProjectPackage, NamesOutsideTheWorkspaceAreNotExported) {
    TempFolder tmp;
    CProjectMgr mgr;
    for (const char16_t* name : {u"..", u"/tmp", u"usr", u"a/../.."}) {
        const std::string zip = tmp.File("out.zip");
        EXPECT_EQ(ExportProjectPackage(mgr, name, U(zip)), 3) << N(name);
        EXPECT_FALSE(fs::exists(zip));
    }
}

}  // namespace
