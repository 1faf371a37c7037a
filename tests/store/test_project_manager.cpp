#include "store/projects/project_manager.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/utf16.h"
#include "store/objects/field_definition.h"
#include "store/objects/type_record.h"
#include "store/projects/program_events.h"
#include "store/projects/project_db.h"
#include "store/projects/project_doc.h"
#include "store/projects/project_doc_listener.h"
#include "store/projects/project_lookups.h"
#include "store/projects/project_result.h"
#include "store/projects/project_trace.h"
#include "store/records/object_records.h"
#include "tests/store/store_test_util.h"
#include "tests/support/busy_timeout_scope.h"
#include "tests/support/held_child.h"
#include "tests/support/test_files.h"
#include "tests/support/undeletable.h"

namespace fs = std::filesystem;

namespace {

using storetest::Sqlite3Tool;
using testsupport::Undeletable;

std::u16string U(const std::string& s) {
    return platform::FromUtf8(s);
}

std::string N(const std::u16string& s) {
    return platform::ToUtf8(s);
}

// The names in a folder.
std::set<std::string> Entries(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// The application's document as the manager sees it.
struct FakeDocument : prjDocListener_A {
    bool modified = true;
    std::vector<bool> flags;
    std::vector<std::string> messages;

    bool IsModified() const override { return modified; }
    void SetModifiedFlag(bool m) override {
        modified = m;
        flags.push_back(m);
    }
    void ShowMessage(const char16_t* text) override { messages.push_back(N(text)); }
};

// Counts ProjectClose events, noting whether a folder existed when each came.
struct CloseListener {
    int count = 0;
    std::string watched;
    std::vector<bool> watchedExisted;

    void OnProjectClose(const EvtProjectClose&) {
        ++count;
        watchedExisted.push_back(!watched.empty() && fs::exists(watched));
    }
    CEventListener<&CloseListener::OnProjectClose> events{this};
};

class ProjectMgrTest : public testing::Test {
  protected:
    void SetUp() override {
        fs::create_directory(File("program"));
        mgr.InitWorkspace(U(File("program")));
        ASSERT_EQ(mgr.SetWorkspacePath(U(File("ws"))), kPrjOK);
        mgr.SetDocument(&document);
    }

    std::string File(const std::string& name) const { return tmp.File(name); }
    std::string Project(const std::string& name) const { return File("ws/" + name); }
    std::string Working(const std::string& name) const {
        return File("program/ActiveProject/" + name);
    }
    // The names of the top-level types of a project database, as the sqlite3 tool reads them.
    std::string TypesIn(const std::string& folder) const {
        return Sqlite3Tool(folder + "/ulvouser.poi",
                           "SELECT fName FROM TypeD WHERE fZero = 0 ORDER BY fID;");
    }
    // Creates a project and leaves it open; its name comes back.
    std::u16string Create(const std::u16string& name) {
        std::u16string used = name;
        int32_t result = -1;
        EXPECT_NE(mgr.CreateNewProject(used, result, false), nullptr) << N(name);
        EXPECT_EQ(result, kPrjOK);
        return used;
    }
    // An edit of the open project: a new type, which the application marks as a change.
    void Edit(const char16_t* typeName) {
        ASSERT_NE(mgr.GetActiveDB(), nullptr);
        ASSERT_NE(wivStore_CreateType(mgr.GetActiveDB()->GetStore(), typeName, typeName, nullptr,
                                      nullptr, 9, false),
                  nullptr);
        document.modified = true;
    }
    // Ends the working copy's transaction, so that the sqlite3 tool sees its rows.
    void CommitWorkingCopy() { ASSERT_TRUE(mgr.GetProjectDoc()->Commit()); }

    testsupport::TempFolder tmp;
    FakeDocument document;
    CProjectMgr mgr;
};

TEST_F(ProjectMgrTest, WorkspaceFolders) {
    EXPECT_TRUE(fs::is_directory(File("program/ActiveProject")));
    EXPECT_EQ(N(mgr.GetWorkspacePath()), File("ws") + "/");
    EXPECT_EQ(N(mgr.GetTemplateFolder()), File("program/Template"));

    ASSERT_TRUE(testsupport::WriteBytes(File("afile"), "x"));
    EXPECT_EQ(mgr.SetWorkspacePath(U(File("afile"))), kPrjErrNotAFolder);
    EXPECT_EQ(mgr.SetWorkspacePath(U(File("no/parent"))), kPrjErrFolderCreate);
    EXPECT_EQ(N(mgr.GetWorkspacePath()), File("ws") + "/");  // unchanged by failures
    EXPECT_EQ(mgr.SetWorkspacePath(U(File("ws2/"))), kPrjOK);
    EXPECT_EQ(N(mgr.GetWorkspacePath()), File("ws2") + "/");
}

TEST_F(ProjectMgrTest, NewProjectHasItsFilesAndDefaultTypesInAWorkingCopy) {
    std::vector<std::string> trace;
    static std::vector<std::string>* sink;
    sink = &trace;
    PrjSetTraceCallback([](const char16_t* text) { sink->push_back(N(text)); });
    Create(u"Trip");
    PrjSetTraceCallback(nullptr);
    EXPECT_EQ(trace, (std::vector<std::string>{"IsProjectExist", "CloseActiveProject", "NewProj",
                                               "SaveProj", "CloseProj", "OpenProject",
                                               "wivType_C::Create POI Type",
                                               "wivType_C::Create Line Type", "return"}));

    EXPECT_EQ(N(mgr.GetActiveProjectName()), "Trip");
    EXPECT_EQ(N(mgr.GetActiveProjectPath()), Working("Trip") + "/");
    for (auto sub : {"imagegrid", "icon", "attachfile"}) {
        EXPECT_TRUE(fs::is_directory(Project("Trip/") + sub)) << sub;
        EXPECT_TRUE(fs::is_directory(Working("Trip/") + sub)) << sub;
    }
    EXPECT_TRUE(fs::is_regular_file(Working("Trip/ulvouser.ulvox")));
    EXPECT_TRUE(fs::is_regular_file(Working("Trip/ulvouser.poi")));
    // The default types are made in the working copy; the project folder has none until saved.
    CommitWorkingCopy();
    EXPECT_EQ(TypesIn(Working("Trip")), "Place Mark\nRoute\n");
    EXPECT_EQ(TypesIn(Project("Trip")), "");
    EXPECT_EQ(Sqlite3Tool(Working("Trip/ulvouser.poi"), "SELECT fIcon, fUserFlag FROM TypeD;"),
              "Place Mark|137\nDefaultRouteIcon|139\n");

    int32_t result = -1;
    std::u16string again = u"TRIP";  // names are compared without case
    EXPECT_EQ(mgr.CreateNewProject(again, result, false), nullptr);
    EXPECT_EQ(result, kPrjErrExists);
    EXPECT_TRUE(mgr.IsProjectExist(u"trip"));
    EXPECT_FALSE(mgr.IsProjectExist(u"Tri"));
    ProjectList list;
    EXPECT_EQ(mgr.ListProjects(list), 1);
}

TEST_F(ProjectMgrTest, AnEditThatIsNotSavedNeverReachesTheProjectFolder) {
    Create(u"Trip");
    document.modified = true;
    ASSERT_EQ(mgr.SaveActiveProject(), kPrjOK);
    EXPECT_EQ(document.flags, std::vector<bool>{false});
    const std::string savedDb = testsupport::ReadBytes(Project("Trip/ulvouser.poi"));
    ASSERT_FALSE(savedDb.empty());

    Edit(u"Unsaved");
    CommitWorkingCopy();  // in the working copy only
    EXPECT_EQ(TypesIn(Working("Trip")), "Place Mark\nRoute\nUnsaved\n");
    // The document says nothing changed: saving leaves the project folder alone.
    document.modified = false;
    EXPECT_EQ(mgr.SaveActiveProject(), kPrjOK);
    EXPECT_EQ(testsupport::ReadBytes(Project("Trip/ulvouser.poi")), savedDb);

    EXPECT_EQ(mgr.CloseActiveProject(), kPrjOK);
    EXPECT_FALSE(fs::exists(Working("Trip")));
    EXPECT_EQ(testsupport::ReadBytes(Project("Trip/ulvouser.poi")), savedDb);

    int32_t result = -1;
    ASSERT_NE(mgr.OpenProject(u"Trip", result), nullptr);
    EXPECT_EQ(TypesIn(Working("Trip")), "Place Mark\nRoute\n");
    Edit(u"Saved");
    EXPECT_EQ(mgr.SaveActiveProject(), kPrjOK);
    EXPECT_EQ(TypesIn(Project("Trip")), "Place Mark\nRoute\nSaved\n");
    EXPECT_FALSE(document.modified);
}

TEST_F(ProjectMgrTest, OpeningTheSameProjectTwiceNumbersTheWorkingCopy) {
    Create(u"Trip");
    ASSERT_EQ(mgr.SaveActiveProject(), kPrjOK);

    CProjectMgr second;  // another program on the same folders
    second.InitWorkspace(U(File("program")));
    ASSERT_EQ(second.SetWorkspacePath(U(File("ws"))), kPrjOK);
    EXPECT_TRUE(fs::exists(Working("Trip")));  // held by the first: not cleaned up
    int32_t result = -1;
    ASSERT_NE(second.OpenProject(u"Trip", result), nullptr);
    EXPECT_EQ(N(second.GetActiveProjectPath()), Working("Trip2") + "/");
    EXPECT_EQ(second.CloseActiveProject(), kPrjOK);

    // With Trip2 to Trip1001 taken as well, there is no working name left.
    for (int n = 2; n <= CProjectMgr::kLastWorkingNumber; ++n)
        fs::create_directory(Working("Trip" + std::to_string(n)));
    EXPECT_EQ(second.OpenProject(u"Trip", result), nullptr);
    EXPECT_EQ(result, kPrjErrOpen);
    fs::remove(Working("Trip1001"));
    ASSERT_NE(second.OpenProject(u"Trip", result), nullptr);
    EXPECT_EQ(N(second.GetActiveProjectPath()), Working("Trip1001") + "/");
}

TEST_F(ProjectMgrTest, OpeningClosesThePreviousProjectFirst) {
    CloseListener closes;
    Create(u"One");
    ASSERT_EQ(mgr.SaveActiveProject(), kPrjOK);
    EXPECT_EQ(closes.count, 0);  // nothing was open before
    Create(u"Two");
    EXPECT_EQ(closes.count, 1);

    closes.count = 0;
    closes.watched = Working("One");
    int32_t result = -1;
    ASSERT_NE(mgr.OpenProject(u"One", result), nullptr);
    ASSERT_EQ(closes.count, 1);
    EXPECT_FALSE(closes.watchedExisted[0]);  // fired before the new copy was made
    EXPECT_FALSE(fs::exists(Working("Two")));

    EXPECT_EQ(mgr.OpenProject(u"Missing", result), nullptr);
    EXPECT_EQ(result, kPrjErrOpen);
    EXPECT_EQ(mgr.GetActiveDB(), nullptr);
    EXPECT_EQ(N(mgr.GetActiveProjectName()), "");
    // After a failed open there is no project to copy.
    EXPECT_EQ(mgr.SaveProjectAs(u"Copy", result), nullptr);
    EXPECT_EQ(result, kPrjErrNoActiveProject);
    EXPECT_EQ(mgr.SaveActiveProjectAsTemplate(u"Tpl"), kPrjErrNoActiveProject);
    EXPECT_FALSE(fs::exists(Project("Copy")));
}

// A project folder without its database would open as a new, empty project, and saving that
// would write the empty database over the folder.
TEST_F(ProjectMgrTest, AProjectFolderWithoutItsDatabaseIsNotOpened) {
    Create(u"Trip");
    ASSERT_EQ(mgr.SaveActiveProject(), kPrjOK);
    ASSERT_EQ(mgr.CloseActiveProject(), kPrjOK);
    const std::string database = Project("Trip/ulvouser.poi");
    const std::string saved = testsupport::ReadBytes(database);
    const struct {
        const char* what;
        void (*make)(const std::string& path);
    } cases[] = {
        {"missing", [](const std::string& path) { fs::remove(path); }},
        {"dangling link",
         [](const std::string& path) { fs::create_symlink(path + ".gone", path); }},
        {"a folder", [](const std::string& path) { fs::create_directory(path); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(database);
        c.make(database);
        const std::set<std::string> before = Entries(Project("Trip"));
        int32_t result = -1;
        EXPECT_EQ(mgr.OpenProject(u"Trip", result), nullptr);
        EXPECT_EQ(result, kPrjErrOpen);
        EXPECT_EQ(mgr.GetActiveDB(), nullptr);
        EXPECT_EQ(Entries(Project("Trip")), before);
        EXPECT_FALSE(fs::is_regular_file(database));
    }
    fs::remove_all(database);
    ASSERT_TRUE(testsupport::WriteBytes(database, saved));
    int32_t result = -1;
    EXPECT_NE(mgr.OpenProject(u"Trip", result), nullptr);
}

TEST_F(ProjectMgrTest, SaveAsCopiesTheWorkingCopyAndLeavesTheOldProjectAsSaved) {
    int32_t result = -1;
    EXPECT_EQ(mgr.SaveProjectAs(u"Copy", result), nullptr);
    EXPECT_EQ(result, kPrjErrNoActiveProject);

    Create(u"Trip");
    ASSERT_EQ(mgr.SaveActiveProject(), kPrjOK);
    Create(u"Other");
    ASSERT_NE(mgr.OpenProject(u"Trip", result), nullptr);
    Edit(u"Unsaved");

    EXPECT_EQ(mgr.SaveProjectAs(u"OTHER", result), nullptr);
    EXPECT_EQ(result, kPrjErrExists);
    EXPECT_EQ(N(mgr.GetActiveProjectName()), "Trip");  // untouched
    ASSERT_NE(mgr.GetActiveDB(), nullptr);

    ASSERT_NE(mgr.SaveProjectAs(u"Copy", result), nullptr);
    EXPECT_EQ(result, kPrjOK);
    EXPECT_EQ(N(mgr.GetActiveProjectName()), "Copy");
    EXPECT_EQ(TypesIn(Project("Copy")), "Place Mark\nRoute\nUnsaved\n");
    EXPECT_EQ(TypesIn(Project("Trip")), "Place Mark\nRoute\n");
    EXPECT_FALSE(fs::exists(Working("Trip")));
    EXPECT_TRUE(fs::exists(Working("Copy")));
}

// A commit that fails (here kept out by another program reading the working copy) is no save:
// the copy would lack the edits, and opening it would delete the working copy with them.
TEST_F(ProjectMgrTest, SaveAsAndTemplateReportACommitThatFails) {
    // The reader below holds its lock until the test lets go: the commit's wait ends in failure.
    testsupport::BusyTimeoutScope shortWait;
    Create(u"Trip");
    Edit(u"Unsaved");
    sqlite3* reader = nullptr;
    sqlite3_stmt* reading = nullptr;
    ASSERT_EQ(sqlite3_open(Working("Trip/ulvouser.poi").c_str(), &reader), SQLITE_OK);
    ASSERT_EQ(sqlite3_prepare_v2(reader, "SELECT * FROM ULVO_WIVLib;", -1, &reading, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(reading), SQLITE_ROW);

    int32_t result = -1;
    EXPECT_EQ(mgr.SaveProjectAs(u"Copy", result), nullptr);
    EXPECT_EQ(result, kPrjErrCommit);
    EXPECT_FALSE(fs::exists(Project("Copy")));
    EXPECT_EQ(mgr.SaveActiveProjectAsTemplate(u"Tpl"), kPrjErrCommit);
    EXPECT_FALSE(mgr.IsTemplateExist(u"Tpl"));
    EXPECT_EQ(N(mgr.GetActiveProjectName()), "Trip");
    EXPECT_TRUE(fs::exists(Working("Trip/ulvouser.poi")));

    sqlite3_finalize(reading);
    sqlite3_close(reader);
    ASSERT_EQ(mgr.SaveActiveProjectAsTemplate(u"Tpl"), kPrjOK);
    EXPECT_EQ(TypesIn(File("program/Template/Tpl")), "Place Mark\nRoute\nUnsaved\n");
    ASSERT_NE(mgr.SaveProjectAs(u"Copy", result), nullptr);
    EXPECT_EQ(TypesIn(Project("Copy")), "Place Mark\nRoute\nUnsaved\n");
}

TEST_F(ProjectMgrTest, RenameAndDelete) {
    Create(u"Trip");
    ASSERT_EQ(mgr.SaveActiveProject(), kPrjOK);
    Create(u"Other");
    ASSERT_EQ(mgr.SaveActiveProject(), kPrjOK);

    EXPECT_EQ(mgr.RenameProject(u"Trip", u"Trip"), kPrjOK);
    EXPECT_EQ(mgr.RenameProject(u"Trip", u"other"), kPrjErrExists);
    EXPECT_EQ(mgr.RenameProject(u"Missing", u"New"), kPrjErrRename);

    // A failed rename of the open project leaves its name as it was.
    const std::u16string tooLong(300, u'n');
    EXPECT_EQ(mgr.RenameProject(u"Other", tooLong), kPrjErrRename);
    EXPECT_EQ(N(mgr.GetActiveProjectName()), "Other");

    // Renaming another project leaves the open one saving into its own folder.
    EXPECT_EQ(mgr.RenameProject(u"Trip", u"Journey"), kPrjOK);
    EXPECT_TRUE(fs::exists(Project("Journey/ulvouser.poi")));
    EXPECT_FALSE(fs::exists(Project("Trip")));
    Edit(u"OtherEdit");
    ASSERT_EQ(mgr.SaveActiveProject(), kPrjOK);
    EXPECT_EQ(TypesIn(Project("Other")), "Place Mark\nRoute\nOtherEdit\n");
    EXPECT_EQ(TypesIn(Project("Journey")), "Place Mark\nRoute\n");

    // The open project follows its folder.
    EXPECT_EQ(mgr.RenameProject(u"Other", u"Renamed"), kPrjOK);
    EXPECT_EQ(N(mgr.GetActiveProjectName()), "Renamed");
    Edit(u"AfterRename");
    ASSERT_EQ(mgr.SaveActiveProject(), kPrjOK);
    EXPECT_EQ(TypesIn(Project("Renamed")), "Place Mark\nRoute\nOtherEdit\nAfterRename\n");
    EXPECT_FALSE(fs::exists(Project("Other")));

    CloseListener closes;
    EXPECT_EQ(mgr.DeleteProject(u"Missing"), kPrjErrNoSuchProject);
    EXPECT_EQ(closes.count, 0);
    EXPECT_EQ(mgr.DeleteProject(u"Renamed"), kPrjOK);  // the open one: closed first
    EXPECT_EQ(closes.count, 1);
    EXPECT_EQ(mgr.GetActiveDB(), nullptr);
    EXPECT_FALSE(fs::exists(Project("Renamed")));
    EXPECT_FALSE(fs::exists(Working("Other")));
    EXPECT_EQ(mgr.DeleteProject(u"Journey"), kPrjOK);
    EXPECT_EQ(mgr.DeleteProject(u"Journey"), kPrjErrNoSuchProject);
}

TEST_F(ProjectMgrTest, FoldersThatCannotBeDeleted) {
    Create(u"Trip");
    ASSERT_EQ(mgr.SaveActiveProject(), kPrjOK);
    ASSERT_EQ(mgr.SaveActiveProjectAsTemplate(u"Tpl"), kPrjOK);
    ASSERT_TRUE(testsupport::WriteBytes(Project("Trip/attachfile/stuck.txt"), "x"));
    ASSERT_TRUE(testsupport::WriteBytes(File("program/Template/Tpl/icon/stuck.png"), "x"));
    Undeletable stuck(Project("Trip/attachfile/stuck.txt"));
    Undeletable stuckTemplate(File("program/Template/Tpl/icon/stuck.png"));
    ASSERT_TRUE(stuck.ok() && stuckTemplate.ok()) << "cannot protect a file here";

    EXPECT_EQ(mgr.DeleteProject(u"Trip"), kPrjErrProjectDelete);
    EXPECT_EQ(mgr.DeleteTemplate(u"Tpl"), kPrjErrProjectDelete);
    int32_t result = -1;
    // What is left of the template lost its database: no project can be made from it.
    EXPECT_EQ(mgr.CreateNewProjectFromTemplate(u"FromTpl", u"Tpl", result), nullptr);
    EXPECT_EQ(result, kPrjErrOpen);
    Create(u"Fresh");
    EXPECT_EQ(mgr.SaveActiveProjectAsTemplate(u"Tpl"), kPrjErrTemplateReplace);

    // Replacing a project that cannot be deleted gives the new one a numbered name.
    std::u16string name = u"Trip";
    ASSERT_NE(mgr.CreateNewProject(name, result, true), nullptr);
    EXPECT_EQ(N(name), "Trip_1");
    EXPECT_EQ(N(mgr.GetActiveProjectName()), "Trip_1");
    EXPECT_TRUE(document.messages.empty());
}

TEST_F(ProjectMgrTest, ReplacingAProjectDeletesTheOldOne) {
    Create(u"Trip");
    Edit(u"Old");
    ASSERT_EQ(mgr.SaveActiveProject(), kPrjOK);
    std::u16string name = u"Trip";
    int32_t result = -1;
    ASSERT_NE(mgr.CreateNewProject(name, result, true), nullptr);
    EXPECT_EQ(N(name), "Trip");
    CommitWorkingCopy();
    EXPECT_EQ(TypesIn(Working("Trip")), "Place Mark\nRoute\n");

    // Every run fails: the message box tells of the last result.
    name = u"no/such";
    EXPECT_EQ(mgr.CreateNewProject(name, result, true), nullptr);
    EXPECT_EQ(result, kPrjErrFolderCreate);
    EXPECT_EQ(document.messages,
              std::vector<std::string>{"Can not create new project no/such (Error code:2)"});
}

TEST_F(ProjectMgrTest, Templates) {
    EXPECT_EQ(mgr.SaveActiveProjectAsTemplate(u"Tpl"), kPrjErrNoActiveProject);
    Create(u"Trip");
    Edit(u"InTemplate");
    EXPECT_EQ(mgr.SaveActiveProjectAsTemplate(u"Tpl"), kPrjOK);
    EXPECT_TRUE(mgr.IsTemplateExist(u"Tpl"));
    EXPECT_FALSE(mgr.IsTemplateExist(u"tpl"));  // exact
    EXPECT_EQ(TypesIn(File("program/Template/Tpl")), "Place Mark\nRoute\nInTemplate\n");
    EXPECT_EQ(TypesIn(Project("Trip")), "");  // saving a template does not save the project
    Edit(u"Second");
    EXPECT_EQ(mgr.SaveActiveProjectAsTemplate(u"Tpl"), kPrjOK);  // replaced
    EXPECT_EQ(TypesIn(File("program/Template/Tpl")), "Place Mark\nRoute\nInTemplate\nSecond\n");

    int32_t result = -1;
    EXPECT_EQ(mgr.CreateNewProjectFromTemplate(u"trip", u"Tpl", result), nullptr);
    EXPECT_EQ(result, kPrjErrExists);
    EXPECT_EQ(mgr.CreateNewProjectFromTemplate(u"New", u"Nope", result), nullptr);
    EXPECT_EQ(result, kPrjErrNoSuchTemplate);
    ASSERT_NE(mgr.CreateNewProjectFromTemplate(u"New", u"Tpl", result), nullptr);
    EXPECT_EQ(result, kPrjOK);
    EXPECT_EQ(N(mgr.GetActiveProjectName()), "New");
    EXPECT_EQ(TypesIn(Project("New")), "Place Mark\nRoute\nInTemplate\nSecond\n");

    EXPECT_EQ(mgr.DeleteTemplate(u"Tpl"), kPrjOK);
    EXPECT_FALSE(mgr.IsTemplateExist(u"Tpl"));
    EXPECT_EQ(mgr.DeleteTemplate(u"Tpl"), kPrjErrProjectDelete);
}

// Names become folder names: none may lead out of the workspace or the template folder, nor
// hold the wildcards that the file operations would match against other projects' folders.
TEST_F(ProjectMgrTest, NamesThatWouldLeaveTheirFolderAreRefused) {
    Create(u"Tour");
    ASSERT_EQ(mgr.SaveActiveProject(), kPrjOK);
    ASSERT_EQ(mgr.SaveActiveProjectAsTemplate(u"Tpl"), kPrjOK);
    Create(u"Trip");
    fs::create_directories(File("outside"));
    fs::create_directories(Project("T*"));  // made by some other program
    // Nor can a name longer than a folder name may be (checked before anything is closed).
    const std::u16string bad[] = {u"..",
                                  u"../outside",
                                  u"a/b",
                                  u".",
                                  u"",
                                  u"..\\outside",
                                  u"T*",
                                  u"?our",
                                  u"*",
                                  u"Tp?",
                                  std::u16string(300, u'x')};
    for (const auto& name : bad) {
        SCOPED_TRACE(N(name));
        int32_t result = -1;
        std::u16string used = name;
        EXPECT_EQ(mgr.CreateNewProject(used, result, false), nullptr);
        EXPECT_EQ(result, kPrjErrFolderCreate);
        used = name;
        EXPECT_EQ(mgr.CreateNewProject(used, result, true), nullptr);
        EXPECT_EQ(result, kPrjErrFolderCreate);
        EXPECT_EQ(mgr.OpenProject(name, result), nullptr);
        EXPECT_EQ(result, kPrjErrOpen);
        EXPECT_EQ(mgr.SaveProjectAs(name, result), nullptr);
        EXPECT_EQ(result, kPrjErrFolderCreate);
        EXPECT_EQ(mgr.CreateNewProjectFromTemplate(name, u"Tpl", result), nullptr);
        EXPECT_EQ(result, kPrjErrFolderCreate);
        EXPECT_EQ(mgr.RenameProject(u"Trip", name), kPrjErrRename);
        EXPECT_EQ(mgr.RenameProject(name, u"Fine"), kPrjErrRename);
        EXPECT_EQ(mgr.DeleteProject(name), kPrjErrNoSuchProject);
        EXPECT_EQ(mgr.SaveActiveProjectAsTemplate(name), kPrjErrFolderCreate);
        EXPECT_EQ(mgr.DeleteTemplate(name), kPrjErrProjectDelete);
        EXPECT_FALSE(mgr.IsProjectExist(name));
        EXPECT_FALSE(mgr.IsTemplateExist(name));
        std::u16string unique = name;
        EXPECT_FALSE(mgr.MakeUniqueProjectName(unique));
        // The open project survived every refusal.
        EXPECT_EQ(N(mgr.GetActiveProjectName()), "Trip");
    }
    EXPECT_TRUE(fs::exists(File("outside")));
    EXPECT_TRUE(fs::exists(Project("Trip")));
    EXPECT_TRUE(fs::exists(Project("Tour/ulvouser.poi")));
    EXPECT_TRUE(fs::exists(Working("Trip/ulvouser.poi")));
    EXPECT_TRUE(fs::exists(File("program/Template/Tpl/ulvouser.poi")));
    EXPECT_TRUE(fs::exists(File("ws")));
    EXPECT_FALSE(fs::exists(File("Fine")));
    EXPECT_FALSE(fs::exists(Project("Fine")));
}

TEST_F(ProjectMgrTest, MakeUniqueProjectNameReplacesTheOldProject) {
    Create(u"Trip");
    ASSERT_EQ(mgr.SaveActiveProject(), kPrjOK);
    std::u16string name = u"Trip";
    ASSERT_TRUE(mgr.MakeUniqueProjectName(name));
    EXPECT_EQ(N(name), "Trip");
    EXPECT_EQ(mgr.GetActiveDB(), nullptr);  // the open project was deleted, so closed first
    EXPECT_FALSE(fs::exists(Project("Trip/ulvouser.poi")));
    EXPECT_TRUE(fs::is_directory(Project("Trip/attachfile")));
}

// Attachments added or removed since opening reach the project folder only when saved.
TEST_F(ProjectMgrTest, AttachmentsFollowTheirStates) {
    Create(u"Trip");
    ASSERT_TRUE(testsupport::WriteBytes(Project("Trip/attachfile/old.txt"), "old"));
    ASSERT_EQ(mgr.SaveActiveProject(), kPrjOK);
    int32_t result = -1;
    ASSERT_NE(mgr.OpenProject(u"Trip", result), nullptr);
    ProjectList& list = mgr.GetAttachmentList();
    ASSERT_EQ(list.count, 1);
    EXPECT_EQ(N(list.entries[0].name), "old.txt");

    ASSERT_TRUE(testsupport::WriteBytes(Working("Trip/attachfile/new.txt"), "new"));
    ProjectList_Add(list, u"new.txt", u".txt");
    list.entries[1].state = 1;
    ASSERT_NE(mgr.SaveProjectAs(u"Copy", result), nullptr);
    EXPECT_EQ(testsupport::ReadBytes(Project("Copy/attachfile/old.txt")), "old");
    EXPECT_EQ(testsupport::ReadBytes(Project("Copy/attachfile/new.txt")), "new");
    EXPECT_FALSE(fs::exists(Project("Trip/attachfile/new.txt")));

    ProjectList& copy = mgr.GetAttachmentList();
    ASSERT_EQ(copy.count, 2);
    ASSERT_EQ(N(copy.entries[1].name), "old.txt");
    copy.entries[1].state = 2;  // removed
    document.modified = true;
    ASSERT_EQ(mgr.SaveActiveProject(), kPrjOK);
    EXPECT_FALSE(fs::exists(Project("Copy/attachfile/old.txt")));
    ASSERT_EQ(copy.count, 1);
    EXPECT_EQ(copy.entries[0].state, 0);
}

// Pages find attached files by the names the fields hold: letters without case, the exact name
// first; a file removed since opening, or one that is not attached, has no path.
TEST_F(ProjectMgrTest, AttachedFilePathsByName) {
    Create(u"Trip");
    ASSERT_TRUE(testsupport::WriteBytes(Project("Trip/attachfile/Saved.jpg"), "s"));
    ASSERT_TRUE(testsupport::WriteBytes(Project("Trip/attachfile/gone.txt"), "g"));
    ASSERT_EQ(mgr.SaveActiveProject(), kPrjOK);
    int32_t result = -1;
    ASSERT_NE(mgr.OpenProject(u"Trip", result), nullptr);
    ProjectList& list = mgr.GetAttachmentList();
    for (const char16_t* name : {u"new.mp3", u"NEW.mp3"}) {
        ASSERT_TRUE(testsupport::WriteBytes(Working("Trip/attachfile/") + N(name), "n"));
        ProjectList_Add(list, name, u".mp3");
        list.entries[list.count - 1].state = 1;
    }
    for (int32_t i = 0; i < list.count; ++i) {
        if (list.entries[i].name == u"gone.txt") list.entries[i].state = 2;
    }
    const struct {
        const char16_t* name;
        std::string path;
    } names[] = {
        {u"Saved.jpg", Project("Trip/attachfile/Saved.jpg")},
        {u"saved.JPG", Project("Trip/attachfile/Saved.jpg")},
        {u"new.mp3", Working("Trip/attachfile/new.mp3")},
        {u"NEW.mp3", Working("Trip/attachfile/NEW.mp3")},
        {u"New.mp3", Working("Trip/attachfile/new.mp3")},
        {u"gone.txt", ""},
        {u"other.txt", ""},
        {u"../attachfile/Saved.jpg", ""},
        {u"", ""},
    };
    for (const auto& n : names) EXPECT_EQ(N(mgr.GetAttachFilePath(n.name)), n.path) << N(n.name);
}

// Attached files keep the names they had, wildcards included: saving one must touch no other.
TEST_F(ProjectMgrTest, AttachmentNamesAreTakenLiterally) {
    Create(u"Trip");
    for (auto name : {"a*.txt", "ab.txt", "ac.txt"})
        ASSERT_TRUE(testsupport::WriteBytes(Project("Trip/attachfile/") + name, name));
    ASSERT_EQ(mgr.SaveActiveProject(), kPrjOK);
    // Opens Trip, removes "a*.txt" and adds "n?.txt" (beside a file that is not attached).
    auto openAndChange = [&] {
        int32_t result = -1;
        ASSERT_NE(mgr.OpenProject(u"Trip", result), nullptr);
        ProjectList& list = mgr.GetAttachmentList();
        ASSERT_EQ(list.count, 3);
        ASSERT_EQ(N(list.entries[0].name), "a*.txt");
        list.entries[0].state = 2;
        ASSERT_TRUE(testsupport::WriteBytes(Working("Trip/attachfile/n?.txt"), "new"));
        ASSERT_TRUE(testsupport::WriteBytes(Working("Trip/attachfile/nb.txt"), "not attached"));
        ProjectList_Add(list, u"n?.txt", u".txt");
        list.entries[3].state = 1;
    };
    const std::set<std::string> expected = {"ab.txt", "ac.txt", "n?.txt"};

    openAndChange();
    int32_t result = -1;
    ASSERT_NE(mgr.SaveProjectAs(u"Copy", result), nullptr);
    EXPECT_EQ(Entries(Project("Copy/attachfile")), expected);
    EXPECT_TRUE(fs::is_regular_file(Project("Copy/attachfile/n?.txt")));

    openAndChange();
    document.modified = true;
    ASSERT_EQ(mgr.SaveActiveProject(), kPrjOK);
    EXPECT_EQ(Entries(Project("Trip/attachfile")), expected);
    EXPECT_TRUE(fs::is_regular_file(Project("Trip/attachfile/n?.txt")));
}

// Files that cannot be copied whole (a full disk; here a limit on the size of the files this
// program may write, in a second program) must neither pass for a save nor cost the project
// its last saved state, and a working copy that lacks its database must not open as an empty
// project.
TEST_F(ProjectMgrTest, CopiesThatFailAreReportedAndKeepWhatWasSaved) {
    Create(u"Trip");
    ASSERT_EQ(mgr.SaveActiveProject(), kPrjOK);
    Edit(u"Unsaved");
    CommitWorkingCopy();  // the save below has nothing left to write into the working copy
    const std::string saved = testsupport::ReadBytes(Project("Trip/ulvouser.poi"));
    ASSERT_GT(saved.size(), 4096u);
    const std::set<std::string> files = Entries(Project("Trip"));
    // Writes past 4 KiB fail: the project file fits, the database does not.
    auto limitWrites = [] {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4096, 4096};
        return setrlimit(RLIMIT_FSIZE, &limit) == 0;
    };

    testsupport::HeldChild saving([&] {
        if (!limitWrites()) return false;
        document.modified = true;
        const int32_t saveResult = mgr.SaveActiveProject();
        int32_t result = -1;
        const bool savedAs = mgr.SaveProjectAs(u"Copy", result) != nullptr;
        return saveResult != kPrjOK && document.modified && !savedAs &&
               result == kPrjErrFolderCreate && N(mgr.GetActiveProjectName()) == "Trip";
    });
    EXPECT_TRUE(saving.Succeeded());
    EXPECT_TRUE(saving.Release());
    EXPECT_TRUE(testsupport::ReadBytes(Project("Trip/ulvouser.poi")) == saved);
    EXPECT_EQ(Entries(Project("Trip")), files);
    EXPECT_FALSE(fs::exists(Project("Copy")));

    ASSERT_EQ(mgr.CloseActiveProject(), kPrjOK);
    testsupport::HeldChild opening([&] {
        if (!limitWrites()) return false;
        int32_t result = -1;
        return mgr.OpenProject(u"Trip", result) == nullptr && result == kPrjErrOpen;
    });
    EXPECT_TRUE(opening.Succeeded());
    EXPECT_TRUE(opening.Release());
    EXPECT_TRUE(testsupport::ReadBytes(Project("Trip/ulvouser.poi")) == saved);
}

// An attached file that cannot be carried into the project folder would be lost with the
// working copy: the save must say so and keep the file's state for the next save.
TEST_F(ProjectMgrTest, AnAttachmentThatCannotBeSavedFailsTheSave) {
    Create(u"Trip");
    ASSERT_EQ(mgr.SaveActiveProject(), kPrjOK);
    const std::string big(1 << 20, 'x');
    ASSERT_TRUE(testsupport::WriteBytes(Working("Trip/attachfile/big.bin"), big));
    ProjectList& list = mgr.GetAttachmentList();
    ProjectList_Add(list, u"big.bin", u".bin");
    list.entries[list.count - 1].state = 1;
    const uintmax_t limitBytes = fs::file_size(Working("Trip/ulvouser.poi")) + 65536;

    testsupport::HeldChild saving([&] {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{limitBytes, limitBytes};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
        document.modified = true;
        const bool failed = mgr.SaveActiveProject() != kPrjOK;
        ProjectList& after = mgr.GetAttachmentList();
        return failed && document.modified && after.count == 1 && after.entries[0].state == 1;
    });
    EXPECT_TRUE(saving.Succeeded());
    EXPECT_TRUE(saving.Release());

    document.modified = true;
    ASSERT_EQ(mgr.SaveActiveProject(), kPrjOK);
    EXPECT_TRUE(testsupport::ReadBytes(Project("Trip/attachfile/big.bin")) == big);
}

// A second program's start-up must not delete the working copy of a project the first one
// has open, but does delete the copies that an unclean exit left.
TEST_F(ProjectMgrTest, StartUpDeletesOnlyWorkingCopiesNoProgramHolds) {
    Create(u"Trip");
    ASSERT_EQ(mgr.SaveActiveProject(), kPrjOK);
    ASSERT_EQ(mgr.CloseActiveProject(), kPrjOK);
    fs::create_directories(Working("Leftover/icon"));
    ASSERT_TRUE(testsupport::WriteBytes(Working("Leftover/ulvouser.poi"), "x"));

    {
        // The first program: opens the project and keeps it open until released.
        CProjectMgr* first = nullptr;
        testsupport::HeldChild firstProgram(
            [&] {
                first = new CProjectMgr;
                first->InitWorkspace(U(File("program")));
                first->SetWorkspacePath(U(File("ws")));
                int32_t result = -1;
                return first->OpenProject(u"Trip", result) != nullptr &&
                       N(first->GetActiveProjectPath()) == Working("Trip") + "/";
            },
            [&] { delete first; });
        ASSERT_TRUE(firstProgram.Succeeded());
        // Its own start-up took Leftover away already: left behind once more.
        fs::create_directories(Working("Leftover"));
        // No project has such a name; to the file operations it would name Trip as well.
        fs::create_directories(Working("T*"));

        CProjectMgr second;
        second.InitWorkspace(U(File("program")));
        EXPECT_TRUE(fs::exists(Working("Trip/ulvouser.poi")));
        EXPECT_FALSE(fs::exists(Working("Leftover")));
        EXPECT_TRUE(fs::exists(Working("T*")));  // not a working copy: left alone
        EXPECT_TRUE(firstProgram.Release());
    }
    EXPECT_FALSE(fs::exists(Working("Trip")));  // closed by its program

    // Once its program is gone, a copy left behind is deleted at the next start.
    fs::create_directories(Working("Trip"));
    mgr.InitWorkspace(U(File("program")));
    EXPECT_FALSE(fs::exists(Working("Trip")));
}

// The program could not make its workspace (or was never given one): project names must not
// become folders at the top of the file system, nor find the folders there.
TEST(ProjectMgrWithoutWorkspace, NamesLeadNowhere) {
    const std::string probe = "gts-no-workspace-" + std::to_string(getpid());
    // What a faulty manager would leave there.
    struct Cleanup {
        std::vector<std::string> paths;
        ~Cleanup() {
            std::error_code ec;
            for (const auto& path : paths) fs::remove_all(path, ec);
        }
    } cleanup;
    cleanup.paths.push_back("/" + probe);
    if (!fs::exists("/ActiveProject")) cleanup.paths.push_back("/ActiveProject");
    FakeDocument document;
    CProjectMgr mgr;
    mgr.SetDocument(&document);
    mgr.InitWorkspace(u"");
    EXPECT_EQ(mgr.SetWorkspacePath(u""), kPrjErrFolderCreate);

    std::u16string name = U(probe);
    int32_t result = -1;
    EXPECT_EQ(mgr.CreateNewProject(name, result, false), nullptr);
    EXPECT_EQ(result, kPrjErrFolderCreate);
    EXPECT_FALSE(fs::exists("/" + probe));
    EXPECT_FALSE(fs::exists("/ActiveProject"));
    EXPECT_FALSE(mgr.IsProjectExist(u"usr"));
    EXPECT_FALSE(mgr.IsTemplateExist(u"usr"));
    ProjectList list;
    EXPECT_EQ(mgr.ListProjects(list), 0);
    EXPECT_EQ(mgr.OpenProject(u"usr", result), nullptr);
    EXPECT_EQ(result, kPrjErrOpen);
    EXPECT_EQ(mgr.DeleteProject(name), kPrjErrNoSuchProject);
    EXPECT_EQ(mgr.RenameProject(name, name + u"2"), kPrjErrRename);
    EXPECT_FALSE(mgr.MakeUniqueProjectName(name));
    EXPECT_FALSE(fs::exists("/" + probe));
}

// The look-ups work in the project the program has open.
class ProjectLookupTest : public testing::Test {
  protected:
    void SetUp() override {
        CProjectMgr& mgr = CProjectMgr::g_PrjMgr();
        fs::create_directory(tmp.File("program"));
        mgr.InitWorkspace(U(tmp.File("program")));
        ASSERT_EQ(mgr.SetWorkspacePath(U(tmp.File("ws"))), kPrjOK);
    }
    void TearDown() override { CProjectMgr::g_PrjMgr().CloseActiveProject(); }

    testsupport::TempFolder tmp;
};

TEST_F(ProjectLookupTest, FindOrCreateTypesAndFields) {
    EXPECT_EQ(FindTypeByKindAndName(9, u"Hotel"), nullptr);  // no project open
    EXPECT_EQ(FindOrCreatePlaceMarkType(), nullptr);
    EXPECT_EQ(FindOrCreateRouteTypeActive(), nullptr);

    std::u16string name = u"Lookups";
    int32_t result = -1;
    ASSERT_NE(CProjectMgr::g_PrjMgr().CreateNewProject(name, result, false), nullptr);
    wivType_C* hotel = FindTypeByKindAndName(9, u"Hotel");
    ASSERT_NE(hotel, nullptr);
    EXPECT_EQ(FindTypeByKindAndName(9, u"Hotel"), hotel);
    EXPECT_NE(FindTypeByKindAndName(9, u"hotel"), hotel);   // case counts
    EXPECT_NE(FindTypeByKindAndName(11, u"Hotel"), hotel);  // so does the kind
    EXPECT_EQ(std::u16string(wivType_GetIcon(hotel)), u"Hotel");
    EXPECT_TRUE(wivType_IsSystem(hotel));

    wivType_C* placeMark = FindOrCreatePlaceMarkType();
    ASSERT_NE(placeMark, nullptr);
    EXPECT_EQ(std::u16string(wivType_GetName(placeMark)), u"Place Mark");
    wivType_C* route = FindOrCreateRouteTypeActive();
    ASSERT_NE(route, nullptr);
    EXPECT_EQ(std::u16string(wivType_GetIcon(route)), u"DefaultRouteIcon");
    EXPECT_EQ(wivType_GetObjKind(route), 11);
    EXPECT_EQ(FindOrCreateRouteType(CProjectMgr::g_PrjMgr().GetActiveDB()), route);
    EXPECT_EQ(FindOrCreateRouteType(nullptr), nullptr);

    wivFieldDef_C* stars = FindValDefByKindAndName(hotel, u"Stars", 9, false);
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(FindValDefByKindAndName(hotel, u"Stars", 9, false), stars);
    wivFieldDef_C* lineStars = FindValDefByKindAndName(hotel, u"Stars", 11, true);
    ASSERT_NE(lineStars, nullptr);
    EXPECT_NE(lineStars, stars);
    EXPECT_TRUE(wivValD_IsSystem(lineStars));
    EXPECT_EQ(FindValDefByKindAndName(nullptr, u"Stars", 9, false), nullptr);
}

}  // namespace
