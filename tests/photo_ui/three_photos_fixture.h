// The photo pane tests' library: three generated photos shot a minute apart.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "app/photo_cmd_object.h"
#include "app/program_resources.h"
#include "photo/photo_library_link_adapter.h"
#include "tests/photo/library_fixture.h"
#include "tests/support/qt_app.h"

namespace phototest {

class ThreePhotosTest : public LibraryTest {
  protected:
    void SetUp() override {
        testsupport::QtApp();
        LibraryTest::SetUp();
        for (int i = 0; i < 3; ++i) {
            photos[i] = AddPhoto(PhotoFile("p" + std::to_string(i) + ".jpg", At(i)));
            ASSERT_NE(photos[i], nullptr);
        }
    }
    CPhoto* photos[3] = {};
};

// The three photos as the program's commands reach them, with the program's texts.
class ShellPhotosTest : public ThreePhotosTest {
  protected:
    void SetUp() override {
        ThreePhotosTest::SetUp();
        SetProgramResourceFolder(std::string(std::getenv("GTS_SOURCE_DIR")) + "/resources");
        photoCmdObj_C::Instance()->RegisterCmdTable();
        link = std::make_unique<PhotoLibraryLinkAdapter>(*library);
        SetPhotoLibraryLink(link.get());
    }
    void TearDown() override {
        SetPhotoLibraryLink(nullptr);
        SetProgramResourceFolder("");
        ThreePhotosTest::TearDown();
    }

    std::unique_ptr<PhotoLibraryLinkAdapter> link;
};

}  // namespace phototest
