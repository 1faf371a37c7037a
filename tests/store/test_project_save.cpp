// Saving a project as one change: a save stopped at any step (here a second program that dies
// there, as a kill or a power cut would stop it) leaves the project as it was saved before or as
// it is saved now, never a mix, once the project is opened again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "platform/zip_archive.h"
#include "store/objects/type_record.h"
#include "store/projects/icon_pool.h"
#include "store/projects/project_db.h"
#include "store/projects/project_doc.h"
#include "store/projects/project_lookups.h"
#include "store/projects/project_manager.h"
#include "store/projects/project_package.h"
#include "store/projects/project_resources.h"
#include "store/projects/project_result.h"
#include "store/projects/project_trace.h"
#include "tests/support/held_child.h"
#include "tests/support/test_files.h"
#include "tests/support/utf_text.h"

namespace {

namespace fs = std::filesystem;
using testsupport::N;
using testsupport::ReadBytes;
using testsupport::U;
using testsupport::WriteBytes;

using Tree = std::map<std::string, std::string>;

// Every file (with its bytes) and folder below root, by relative path.
Tree TreeOf(const std::string& root) {
    Tree out;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string rel = fs::relative(entry.path(), root).generic_string();
        out[rel] = entry.is_directory() ? "<folder>" : ReadBytes(entry.path().string());
    }
    return out;
}

// A saved project "Trip" with a type, an icon, a map grid and two attached files, opened with
// changes to each of them that are not saved yet: a new type, the icon deleted and another
// imported, the grid replaced by another, one file removed and a new one added.
struct ChangedProject {
    testsupport::TempFolder tmp;
    std::string program = tmp.File("program");
    std::string workspace = tmp.File("workspace");
    std::string trip = workspace + "/Trip";
    std::string working;
    CProjectMgr mgr;

    ChangedProject() {
        fs::create_directories(program + "/icon");
        fs::create_directories(workspace);
        WriteBytes(program + "/icon/camera.png", "camera icon");
        WriteBytes(program + "/icon/flag.png", "flag icon");
        InstallProjectResources(mgr);
        mgr.InitWorkspace(U(program));
        EXPECT_EQ(mgr.SetWorkspacePath(U(workspace)), kPrjOK);
        std::u16string name = u"Trip";
        int32_t result = -1;
        EXPECT_NE(mgr.CreateNewProject(name, result, false), nullptr);
        working = N(mgr.GetActiveProjectPath());
        AddType(u"Saved");
        EXPECT_EQ(ProjectIconMgr::Instance().ImportSystemIcon(u"camera"), u"camera");
        AddGrid(u"map");
        Attach(u"keep.txt");
        Attach(u"drop.txt");
        EXPECT_EQ(mgr.SaveActiveProject(), kPrjOK);

        AddType(u"Unsaved");
        ProjectIconMgr::Instance().DeleteIcon(u"camera");
        EXPECT_EQ(ProjectIconMgr::Instance().ImportSystemIcon(u"flag"), u"flag");
        ProjectImageGridFolder::Instance().List().RemoveEntry(u"map");
        AddGrid(u"lake");
        ProjectList& files = mgr.GetAttachmentList();
        for (int32_t i = 0; i < files.count; ++i)
            if (files.entries[i].name == u"drop.txt") files.entries[i].state = 2;
        Attach(u"new.txt");
        // The save has nothing left to write into the working copy, which the programs that
        // stand in for this one below share with it.
        EXPECT_TRUE(mgr.GetProjectDoc()->Commit());
    }
    ~ChangedProject() { mgr.CloseActiveProject(); }

    void AddType(const char16_t* name) {
        EXPECT_NE(wivStore_CreateType(mgr.GetActiveDB()->GetStore(), name, name, nullptr, nullptr,
                                      9, false),
                  nullptr);
    }
    void AddGrid(const std::u16string& name) {
        ImageGridList& grids = ProjectImageGridFolder::Instance().List();
        EXPECT_EQ(grids.AddEntry(U(tmp.File(N(name) + ".jpg"))), name);
        WriteBytes(N(grids.GetEntryPath(name)) + "/index", "1\r\n2 1 240 100 " + N(name));
    }
    void Attach(const std::u16string& name) {
        WriteBytes(working + "attachfile/" + N(name), "attached " + N(name));
        ProjectList& files = mgr.GetAttachmentList();
        ProjectList_Add(files, name, u".txt");
        files.entries[files.count - 1].state = 1;
    }
};

// Where the save in the second program is to stop: at the how-manieth of its steps, and the
// file that learns which step that was.
int g_stopAt = -1;
int g_steps = 0;
std::string g_stoppedFile;

void StopAtStep(const char16_t* label) {
    const std::string step = N(label);
    if (step.compare(0, 4, "Save") != 0) return;
    if (g_steps++ == g_stopAt) {
        WriteBytes(g_stoppedFile, step);
        _exit(3);
    }
}

// Saves in a second program that shares the working copy and the folders, stopping at the step
// given (or never, for -1); the step it stopped at, "" when the save ran to its end.
std::string SaveStoppedAt(ChangedProject& p, int step) {
    g_stopAt = step;
    g_steps = 0;
    g_stoppedFile = p.tmp.File("stopped");
    fs::remove(g_stoppedFile);
    testsupport::HeldChild saving([&] {
        PrjSetTraceCallback(StopAtStep);
        return p.mgr.SaveActiveProject() == kPrjOK;
    });
    const bool finished = saving.Succeeded();
    const bool exited = saving.Release();
    EXPECT_EQ(finished, exited);
    return finished ? "" : ReadBytes(g_stoppedFile);
}

TEST(ProjectSave, AStoppedSaveLeavesTheOldProjectOrTheNewOne) {
    ChangedProject p;
    const Tree before = TreeOf(p.trip);
    const std::string backup = p.tmp.File("backup");
    fs::copy(p.trip, backup, fs::copy_options::recursive);
    auto restore = [&] {
        fs::remove_all(p.trip);
        fs::copy(backup, p.trip, fs::copy_options::recursive);
    };

    ASSERT_EQ(SaveStoppedAt(p, -1), "");
    const Tree after = TreeOf(p.trip);
    EXPECT_NE(after.at("ulvouser.poi"), before.at("ulvouser.poi"));
    for (const char* added : {"icon/flag.png", "imagegrid/lake/index", "attachfile/new.txt"})
        EXPECT_TRUE(after.count(added) && !before.count(added)) << added;
    for (const char* removed : {"icon/camera.png", "imagegrid/map", "attachfile/drop.txt"})
        EXPECT_TRUE(before.count(removed) && !after.count(removed)) << removed;

    bool committed = false;
    int stops = 0;
    for (int step = 0;; ++step) {
        restore();
        const std::string stopped = SaveStoppedAt(p, step);
        if (stopped.empty()) break;
        ++stops;
        SCOPED_TRACE(std::to_string(step) + ": " + stopped);
        // Stopped at the commit, the list of changes was not written yet.
        const bool counts = committed;
        committed = committed || stopped == "SaveCommit";

        // The program's next start: it opens the project.
        CProjectMgr next;
        next.InitWorkspace(U(p.program));
        ASSERT_EQ(next.SetWorkspacePath(U(p.workspace)), kPrjOK);
        int32_t result = -1;
        if (step % 2) {
            ASSERT_NE(next.OpenProject(u"Trip", result), nullptr);
            EXPECT_EQ(next.CloseActiveProject(), kPrjOK);
        } else {
            // Or packs it without opening it.
            const std::string zip = p.tmp.File("Trip.zip");
            ASSERT_EQ(ExportProjectPackage(next, u"Trip", U(zip)), 0);
            platform::ZipReader reader;
            ASSERT_TRUE(reader.Open(U(zip)));
            Tree packed;
            for (int i = 0; i < reader.GetItemCount(); ++i) {
                std::string name = N(reader.GetItem(i)->name);
                if (name.back() == '/') name.pop_back();
                packed[name] = "";
            }
            Tree names = counts ? after : before;
            for (auto& [name, bytes] : names) bytes.clear();
            EXPECT_TRUE(packed == names);
        }
        EXPECT_TRUE(TreeOf(p.trip) == (counts ? after : before));
    }
    EXPECT_TRUE(committed);
    // Every change is a step of its own: three removals, and five writes, each copied and moved.
    EXPECT_GE(stops, 3 + 2 * 5);
}

}  // namespace
