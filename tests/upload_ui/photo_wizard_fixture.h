// The fixture of the photo-upload wizards' tests: the upload fixture's project, settings and
// fake services, with three photos, a secret service in memory and scripted prompts.
#pragma once

#include <string>

#include "tests/app/fake_secret_store.h"
#include "tests/app_ui/scripted_prompts.h"
#include "tests/upload_ui/upload_library_fixture.h"
#include "upload/ui/photo_upload_wizard.h"

class PhotoWizardTest : public UploadLibraryTest {
  protected:
    void SetUp() override {
        SetUpUpload(2, 1);
        platform::SetSecretStore(&secrets_);
        for (int i = 0; i < 3; ++i) {
            photos[i] = AddPhoto(PhotoFile("p" + std::to_string(i) + ".jpg", phototest::At(i)));
            ASSERT_NE(photos[i], nullptr);
        }
    }
    void TearDown() override {
        CPhotoUploadWizard::SetProgressHook(nullptr);
        platform::SetSecretStore(nullptr);
        UploadLibraryTest::TearDown();
    }
    FakeSecretStore secrets_;
    ScriptedPrompts prompts_;
    CPhoto* photos[3] = {};
};
