// The fixture of the photo-upload wizards' tests: a project with three photos, a settings file
// of its own that trusts the test authority and has short time-outs, the string tables, a
// secret service in memory, scripted prompts, and fake services over HTTPS.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/localized_strings.h"
#include "app/options_store.h"
#include "app/program_resources.h"
#include "platform/settings_files.h"
#include "tests/app/fake_secret_store.h"
#include "tests/app_ui/scripted_prompts.h"
#include "tests/photo/library_fixture.h"
#include "tests/support/fake_http_server.h"
#include "tests/support/qt_app.h"
#include "tests/support/test_certificates.h"
#include "tests/support/utf_text.h"
#include "upload/ui/photo_upload_wizard.h"

class PhotoWizardTest : public phototest::LibraryTest {
  protected:
    static void SetUpTestSuite() { certs_ = std::make_unique<testsupport::TestCertificates>(); }
    static void TearDownTestSuite() { certs_.reset(); }

    void SetUp() override {
        testsupport::QtApp();
        LibraryTest::SetUp();
        ASSERT_TRUE(certs_->ok());
        platform::UseSettingsFiles(dir.File("settings.db"), "");
        SetProgramResourceFolder(std::string(std::getenv("GTS_SOURCE_DIR")) + "/resources/");
        ReloadStringTables();
        Opt_SetHttpCaFile(testsupport::U(certs_->CaFile()));
        Opt_SetHttpConnectTimeout(2);
        Opt_SetHttpStallTimeout(1);
        platform::SetSecretStore(&secrets_);
        for (int i = 0; i < 3; ++i) {
            photos[i] = AddPhoto(PhotoFile("p" + std::to_string(i) + ".jpg", phototest::At(i)));
            ASSERT_NE(photos[i], nullptr);
        }
    }
    void TearDown() override {
        CPhotoUploadWizard::SetProgressHook(nullptr);
        platform::SetSecretStore(nullptr);
        platform::UseSettingsFiles("", "");
        SetProgramResourceFolder("");
        LibraryTest::TearDown();
    }
    // A fake service over HTTPS with the test authority's certificate.
    static std::unique_ptr<testsupport::FakeHttpServer> ServeHttps(
        testsupport::FakeHttpServer::Replier replier) {
        testsupport::FakeHttpOptions options;
        options.certFile = certs_->Good().certFile;
        options.keyFile = certs_->Good().keyFile;
        return std::make_unique<testsupport::FakeHttpServer>(std::move(replier), options);
    }

    static inline std::unique_ptr<testsupport::TestCertificates> certs_;
    FakeSecretStore secrets_;
    ScriptedPrompts prompts_;
    CPhoto* photos[3] = {};
};
