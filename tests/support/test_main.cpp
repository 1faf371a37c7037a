// Test entry point: every test runs with HOME and the XDG folders pointed at a fresh temporary
// folder of its own, so no test ever reads or writes the real user's files, nor those an earlier
// test of the same process left. GTS_ONE_HOME=1 gives the process's tests one home instead, for
// programs whose tests share what starts once (a web engine's profile, the certificates put in
// the home before it starts).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "tests/support/test_files.h"

namespace {

void UseHome(const std::string& home) {
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    setenv("XDG_STATE_HOME", (home + "/.local/state").c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
    setenv("TMPDIR", home.c_str(), 1);
}

// Gives each test a home of its own in the process's folder. The homes stay until the process
// ends: what a test's process keeps for its life (a work folder made once) may lie in one.
class HomeEachTest : public testing::EmptyTestEventListener {
  public:
    explicit HomeEachTest(std::string folder) : m_folder(std::move(folder)) {}
    void OnTestStart(const testing::TestInfo&) override {
        const std::string home = m_folder + "/" + std::to_string(++m_tests);
        std::filesystem::create_directory(home);
        UseHome(home);
    }

  private:
    std::string m_folder;
    int m_tests = 0;
};

}  // namespace

int main(int argc, char** argv) {
    std::string home = testsupport::MakeTempFolder("gts-home");
    UseHome(home);
    testing::InitGoogleTest(&argc, argv);
    const char* oneHome = getenv("GTS_ONE_HOME");
    if (!oneHome || std::string(oneHome) != "1")
        testing::UnitTest::GetInstance()->listeners().Append(new HomeEachTest(home));
    int rc = RUN_ALL_TESTS();
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
    return rc;
}
