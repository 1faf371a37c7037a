// The web engine of these tests checks certificates as the program's does: it trusts the test
// authority the way it would trust one the user added to the desktop's certificate database,
// before it first starts, and refuses a server whose certificate no trusted authority signed.
#include <gtest/gtest.h>

#include "tests/support/test_certificates.h"
#include "tests/upload_web/fake_facebook.h"
#include "upload/ui/facebook_upload_wizard.h"

namespace {

class WebEngineTrust : public testing::Environment {
  public:
    void SetUp() override {
        const testsupport::TestCertificates& certs = testsupport::TestCertificates::Shared();
        ASSERT_TRUE(certs.ok()) << "openssl could not make the test certificates";
        ASSERT_TRUE(certs.TrustInUserNssDatabase()) << "certutil could not trust the authority";
    }
};

testing::Environment* const kTrust = testing::AddGlobalTestEnvironment(new WebEngineTrust);

using fbtest::FacebookWebTest;
using fbtest::kWaitMs;

// The login page of a server whose certificate the test authority did not sign is refused by
// the engine: the page never asks for it, no token comes and nothing is sent.
TEST_F(FacebookWebTest, ALoginPageWithAnUntrustedCertificateIsRefused) {
    testsupport::FakeHttpServer untrusted(fake.Replier(), HttpsOptions(certs_->NotSignedByTheCa()));
    FacebookService service = Opt_GetFacebookService();
    service.graphAddress = testsupport::U(untrusted.Address() + "/graph");
    Opt_SetFacebookService(service);
    CUpload2FacebookWizard wizard(QString(), nullptr, 0, library.get());
    wizard.AddPages();
    wizard.show();
    wizard.accept();
    EXPECT_EQ(wizard.currentId(), CUpload2FacebookWizard::kWebPage);
    ASSERT_TRUE(testsupport::WaitFor([&] { return untrusted.RefusedHandshakes() > 0; }, kWaitMs));
    testsupport::ServeEvents(500);
    EXPECT_TRUE(untrusted.Paths().empty());
    EXPECT_TRUE(Endpoints().empty());
    EXPECT_FALSE(wizard.WebPage()->Web().HasToken());
    EXPECT_TRUE(wizard.isVisible());
    EXPECT_TRUE(prompts.messages.empty());
}

}  // namespace
