// The project manager dialog over the workspace of the tracker started in the test's process.
#include "app/resource_ids.h"
#include "app/ui/prj_mgr_dlg.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <map>

#include "store/projects/project_list.h"
#include "tests/program/in_process_tracker.h"

namespace {

using apptest::InProcessTrackerTest;
using apptest::MakeProjectFile;
using testsupport::WhenModal;

QStringList Names(const QListWidget* list) {
    QStringList names;
    for (int row = 0; row < list->count(); ++row) names << list->item(row)->text();
    return names;
}

QString Selected(const QListWidget* list) {
    return list->currentItem() ? list->currentItem()->text() : QString();
}

class PrjMgrDlgTest : public InProcessTrackerTest {
  protected:
    // Makes project files of the names, outside the workspace.
    QStringList Archives(std::initializer_list<const char16_t*> names) {
        QStringList files;
        for (const char16_t* name : names)
            files << QString::fromStdString(MakeProjectFile(tmp_, name));
        return files;
    }
};

}  // namespace

// The import command asks for project files first: three at once land in the workspace and the
// dialog opens with the last of them selected. Nothing chosen shows no dialog at all.
TEST_F(PrjMgrDlgTest, ImportOfThreeArchivesSelectsTheThird) {
    Start();
    prompts_.files = Archives({u"Alps", u"Coast", u"Forest"});
    QStringList listed;
    QString selected;
    WhenModal<CPrjMgrDlg>([&](CPrjMgrDlg& dialog) {
        listed = Names(dialog.List());
        selected = Selected(dialog.List());
        dialog.Button(CPrjMgrDlg::kCloseId)->click();
    });
    Command(kCmdImportProjectArchive);
    EXPECT_EQ(prompts_.lastFilter, "Map File (*.ulvom)|*.ulvom||");
    for (const char* name : {"Alps", "Coast", "Forest"}) EXPECT_TRUE(listed.contains(name)) << name;
    EXPECT_EQ(selected, "Forest");
    EXPECT_TRUE(ProjectExists("Forest"));

    prompts_.files.clear();
    CPrjMgrDlg cancelled(Doc(), &Frame());
    cancelled.SetImportMode(true);
    EXPECT_EQ(cancelled.DoModal(), CPrjMgrDlg::kCancel);
    EXPECT_EQ(prompts_.openDialogs, 2);
}

// Deleting asks first; Yes removes the project and selects the first one left, No keeps it.
// Open makes the selected project the active one and ends the dialog.
TEST_F(PrjMgrDlgTest, DeleteSelectsTheFirstAndOpenEndsTheDialog) {
    Start();
    prompts_.files = Archives({u"Alps", u"Coast", u"Forest"});
    CPrjMgrDlg dialog(Doc(), &Frame());
    QStringList before;
    QStringList after;
    QString selected;
    WhenModal<CPrjMgrDlg>([&](CPrjMgrDlg& shown) {
        before = Names(shown.List());
        shown.List()->setCurrentRow(static_cast<int>(before.indexOf("Coast")));
        prompts_.answers = {kXmbIdNo, kXmbIdYes};
        shown.Button(CPrjMgrDlg::kDeleteId)->click();
        EXPECT_EQ(Names(shown.List()), before);
        shown.Button(CPrjMgrDlg::kDeleteId)->click();
        after = Names(shown.List());
        selected = Selected(shown.List());
        shown.List()->setCurrentRow(static_cast<int>(after.indexOf("Alps")));
        shown.Button(CPrjMgrDlg::kOpenId)->click();
    });
    dialog.SetImportMode(true);
    EXPECT_EQ(dialog.DoModal(), CPrjMgrDlg::kCloseId);
    ASSERT_EQ(prompts_.messages.size(), 2u);
    EXPECT_EQ(prompts_.messages[1], "Are you sure you want to delete Coast?");
    EXPECT_FALSE(after.contains("Coast"));
    EXPECT_EQ(after.size(), before.size() - 1);
    EXPECT_EQ(selected, after.value(0));
    EXPECT_FALSE(ProjectExists("Coast"));
    EXPECT_EQ(ActiveName(), u"Alps");
}

// With no project in the workspace only Import and Close can be pressed.
TEST_F(PrjMgrDlgTest, EmptyWorkspaceLeavesImportAndClose) {
    Start();
    CProjectMgr& manager = CProjectMgr::g_PrjMgr();
    ProjectList projects;
    for (int32_t i = manager.ListProjects(projects); i-- > 0;)
        ASSERT_EQ(manager.DeleteProject(projects.entries[i].name), 0);
    CPrjMgrDlg dialog(Doc(), &Frame());
    std::map<int, bool> enabled;
    int rows = -1;
    WhenModal<CPrjMgrDlg>([&](CPrjMgrDlg& shown) {
        rows = shown.List()->count();
        for (int id : {CPrjMgrDlg::kOpenId, CPrjMgrDlg::kRenameId, CPrjMgrDlg::kDeleteId,
                       CPrjMgrDlg::kImportId, CPrjMgrDlg::kExportId, CPrjMgrDlg::kCloseId})
            enabled[id] = shown.Button(id)->isEnabled();
        shown.Button(CPrjMgrDlg::kCloseId)->click();
    });
    EXPECT_EQ(dialog.DoModal(), CPrjMgrDlg::kCloseId);
    EXPECT_EQ(rows, 0);
    const std::map<int, bool> expected = {
        {CPrjMgrDlg::kOpenId, false},   {CPrjMgrDlg::kRenameId, false},
        {CPrjMgrDlg::kDeleteId, false}, {CPrjMgrDlg::kImportId, true},
        {CPrjMgrDlg::kExportId, false}, {CPrjMgrDlg::kCloseId, true}};
    EXPECT_EQ(enabled, expected);
}

// Importing a file named like the active project, which has unsaved changes, asks about those
// changes before anything can replace the project, as opening a project asks: Cancel imports
// nothing and keeps the project with its changes; after No the replace question follows, and a
// project replaced is closed, with nothing left to ask about.
TEST_F(PrjMgrDlgTest, ImportAsksAboutUnsavedChangesBeforeItReplacesTheActiveProject) {
    Start();
    prompts_.files = Archives({u"Trip"});
    Commands().NewProject(u"Trip", false);
    apptest::AddTrack(CProjectMgr::g_PrjMgr().GetActiveDB(), u"Saved", 7.0);
    Edit();
    ASSERT_EQ(Commands().SaveProject()->status, kCmdSuccess);
    apptest::AddTrack(CProjectMgr::g_PrjMgr().GetActiveDB(), u"Unsaved", 7.5);
    Edit();
    const QString save = "Save changes to Trip?";
    const QString replace = "Do you want to replace project Trip?";
    const struct {
        std::vector<int> answers;
        std::vector<QString> questions;
        bool shown;          // something was imported, so the dialog lists it
        const char* active;  // the active project afterwards
        const char* title;
        bool kept;      // the unsaved track is still in the active project
        bool replaced;  // the workspace's Trip is the file's
    } cases[] = {
        {{kXmbIdCancel}, {save}, false, "Trip", "Trip*", true, false},
        {{kXmbIdNo, kXmbIdNo}, {save, replace}, true, "Trip", "Trip*", true, false},
        {{kXmbIdNo, kXmbIdYes}, {save, replace}, true, "", "Untitled", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        prompts_.messages.clear();
        prompts_.answers.assign(c.answers.begin(), c.answers.end());
        bool shown = false;
        CPrjMgrDlg dialog(Doc(), &Frame());
        dialog.SetImportMode(true);
        testsupport::WhenModal<CPrjMgrDlg>([&](CPrjMgrDlg& modal) {
            shown = true;
            modal.Button(CPrjMgrDlg::kCloseId)->click();
        });
        dialog.DoModal();
        EXPECT_EQ(prompts_.messages, c.questions);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(platform::ToUtf8(ActiveName()), c.active);
        EXPECT_EQ(Title(), c.title);
        wivObjList unsaved;
        if (wivProjectDB* db = CProjectMgr::g_PrjMgr().GetActiveDB())
            wivProjectDB_ListLines(db, unsaved, u"Unsaved", true);
        EXPECT_EQ(unsaved.GetCount() == 1, c.kept);
        const std::string trip = apptest::DumpOfProject(apptest::Workspace(), "Trip");
        EXPECT_EQ(trip.find("Ridge") != std::string::npos, c.replaced);
        EXPECT_EQ(trip.find("Saved") == std::string::npos, c.replaced);
    }
    EXPECT_TRUE(ProjectExists("Trip2")) << "the file that replaced nothing came in beside it";
}
