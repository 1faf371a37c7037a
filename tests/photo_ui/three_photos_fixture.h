// The photo view tests' library: three generated photos shot a minute apart.
#pragma once

#include <string>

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

}  // namespace phototest
