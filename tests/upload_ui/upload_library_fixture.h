// The fixture of the upload wizards' tests: an open project with a photo library of the test's
// own, a settings file that trusts the test authority, the program's string tables, and fake
// HTTPS servers on 127.0.0.1 with the authority's certificate.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/localized_strings.h"
#include "app/program_resources.h"
#include "platform/settings_files.h"
#include "tests/photo/library_fixture.h"
#include "tests/support/qt_app.h"
#include "tests/upload/upload_test_server.h"
#include "tests/upload_ui/lingering_progress.h"

class UploadLibraryTest : public phototest::LibraryTest {
  protected:
    // One authority for the whole program, as the web engine takes it once.
    static void SetUpTestSuite() { certs_ = &testsupport::TestCertificates::Shared(); }

    // The time-outs are the request layer's, in seconds.
    void SetUpUpload(int connectTimeout, int stallTimeout) {
        testsupport::QtApp();
        LibraryTest::SetUp();
        ASSERT_TRUE(certs_->ok());
        UseUploadTestSettings(dir.File("settings.db"), *certs_, connectTimeout, stallTimeout);
        SetProgramResourceFolder(std::string(std::getenv("GTS_SOURCE_DIR")) + "/resources/");
        ReloadStringTables();
    }
    void TearDown() override {
        EndLingeringProgress();
        platform::SetSystemCaFile("");
        platform::UseSettingsFiles("", "");
        SetProgramResourceFolder("");
        LibraryTest::TearDown();
    }
    // A fake HTTPS server with the authority's certificate for 127.0.0.1.
    static std::unique_ptr<testsupport::FakeHttpServer> Serve(
        testsupport::FakeHttpServer::Replier replier) {
        return std::make_unique<testsupport::FakeHttpServer>(std::move(replier),
                                                             HttpsOptions(certs_->Good()));
    }

    static inline const testsupport::TestCertificates* certs_ = nullptr;
};
