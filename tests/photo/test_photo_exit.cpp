// The program's end with a project still open: its photos go with the program's own objects, the
// one whose image is on show among them, and the program ends cleanly.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "photo/photo_manager.h"
#include "store/projects/project_doc_listener.h"
#include "store/projects/project_manager.h"
#include "store/projects/project_resources.h"
#include "tests/photo/photo_fixture.h"

namespace {

// Takes the process's own home folder (its temporary folder too) away as the last thing at exit.
struct HomeRemover {
    ~HomeRemover() {
        std::error_code ec;
        if (const char* home = std::getenv("HOME")) std::filesystem::remove_all(home, ec);
    }
};

struct Document : prjDocListener_A {
    bool IsModified() const override { return false; }
    void SetModifiedFlag(bool) override {}
    void ShowMessage(const char16_t*) override {}
};

// Opens a project with one photo on show and leaves the program without closing anything, as a
// user quitting with the viewer open does: whatever the program's objects still hold goes at exit.
[[noreturn]] void ExitWithAPhotoOnShow() {
    static HomeRemover remover;
    static Document document;
    const std::string home = std::getenv("HOME");
    platform::InstallQtImageKit();
    auto tool = std::make_unique<ExifToolProcess>();
    SetExifTool(tool.get());
    CProjectMgr& projects = CProjectMgr::g_PrjMgr();
    InstallProjectResources(projects);
    std::filesystem::create_directories(home + "/program/icon");
    for (const char* icon : {"camera.png", "media.png", "flag.png"}) {
        testsupport::WriteBytes(home + "/program/icon/" + icon, "icon");
    }
    projects.InitWorkspace(phototest::U16(home + "/program"));
    if (projects.SetWorkspacePath(phototest::U16(home + "/ws")) != 0) std::exit(2);
    projects.SetDocument(&document);
    std::u16string name = u"Trip";
    int32_t result = -1;
    if (!projects.CreateNewProject(name, result, false)) std::exit(3);
    phototest::MakeJpeg(home + "/a.jpg", 64, 48);
    CPhoto* photo = CPhotoManager::Instance().AddPhoto(phototest::U16(home + "/a.jpg"));
    if (!photo || !photo->GetSharedImage()) std::exit(4);
    // The tool ends now: only what the program's own objects hold is left to the exit.
    SetExifTool(nullptr);
    tool.reset();
    std::exit(0);
}

TEST(PhotoExitTest, AProgramEndingWithAPhotoOnShowEndsCleanly) {
    // A process of its own, so that the program's objects are made in this order and no other.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ExitWithAPhotoOnShow(), testing::ExitedWithCode(0), "");
}

}  // namespace
