/*
 * Checks the libsecret-backed store against a real keyring daemon on a session bus that the test
 * starts itself. The fixture writes a bus configuration into a temporary folder, points the
 * process environment at its socket and starts the bus. The keyring comes up only when a test asks
 * for it, so one test can see the store both without and with a service. Each started program is a
 * child process, and polling the bus for a name tells when it is ready.
 */
#include "platform/secret/libsecret_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/run_tool.h"
#include "tests/support/test_files.h"

namespace {

using platform::SecretResult;

// A program started for the test and ended with it.
class Daemon {
  public:
    // input, when given, is written to the program's standard input, which is then closed.
    Daemon(std::vector<std::string> args, const std::string& input = "") {
        int fds[2];
        // pid_ is still -1 here, so Started() reports the failure.
        if (pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
        // If the child kept a copy of the write end, its standard input would never reach end of
        // file.
        posix_spawn_file_actions_addclose(&actions, fds[1]);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        // posix_spawnp returns an error number, and pid_ may hold anything after a failure, so it
        // is put back to -1.
        if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[0]);
        if (!input.empty() && write(fds[1], input.data(), input.size()) < 0) pid_ = -1;
        close(fds[1]);
    }
    ~Daemon() { Stop(); }
    Daemon(const Daemon&) = delete;
    Daemon& operator=(const Daemon&) = delete;

    bool Started() const { return pid_ > 0; }
    void Stop() {
        // Makes a second call harmless, and keeps -1 from kill(), where it would signal every
        // process the user may signal.
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        // Reaps the child, so the program has ended when Stop returns.
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

  private:
    pid_t pid_ = -1;
};

// Whether the bus has a program that owns the name; waits up to 20 s for it.
bool WaitForName(const std::string& name) {
    // 200 tries with 100 ms between them give the 20 s; the time dbus-send itself takes comes on
    // top.
    for (int i = 0; i < 200; ++i) {
        std::string out;
        testsupport::RunTool(
            {"dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
             "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", "string:" + name},
            &out);
        if (out.find("boolean true") != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// A session bus of the test's own, without activation: only what the test starts answers.
class PrivateBusTest : public testing::Test {
  protected:
    void SetUp() override {
        const std::string socket = tmp_.File("bus");
        testsupport::WriteBytes(
            tmp_.File("bus.conf"),
            "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
            " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
            "<busconfig><type>session</type><listen>unix:path=" +
                socket +
                "</listen>"
                "<auth>EXTERNAL</auth><policy context=\"default\"><allow send_destination=\"*\" "
                "eavesdrop=\"true\"/><allow eavesdrop=\"true\"/><allow own=\"*\"/></policy>"
                "</busconfig>\n");
        // Set before anything is spawned, since the daemons and dbus-send inherit it; the 1
        // replaces the desktop's own address.
        setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + socket).c_str(), 1);
        setenv("XDG_RUNTIME_DIR", tmp_.path().c_str(), 1);
        // With --nofork the bus stays the spawned process, so pid_ is the one to signal and wait
        // for.
        bus_ = std::make_unique<Daemon>(std::vector<std::string>{
            "dbus-daemon", "--nofork", "--config-file=" + tmp_.File("bus.conf")});
        ASSERT_TRUE(bus_->Started());
        ASSERT_TRUE(WaitForName("org.freedesktop.DBus"));
    }
    void TearDown() override {
        // The keyring is a client of the bus, so it ends first; without StartKeyring this pointer
        // is null and nothing happens.
        keyring_.reset();
        bus_.reset();
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }

    // The desktop's keyring daemon, its login keyring made and unlocked with a password.
    void StartKeyring() {
        // --unlock reads the password from standard input up to its end, which is why Daemon
        // closes the pipe after writing.
        keyring_ = std::make_unique<Daemon>(
            std::vector<std::string>{"gnome-keyring-daemon", "--foreground", "--unlock",
                                     "--components=secrets"},
            "test password");
        ASSERT_TRUE(keyring_->Started());
        ASSERT_TRUE(WaitForName("org.freedesktop.secrets"));
    }

    // Declared before the daemons, so it is destroyed after them.
    testsupport::TempFolder tmp_;
    std::unique_ptr<Daemon> bus_;
    std::unique_ptr<Daemon> keyring_;
};

TEST_F(PrivateBusTest, SecretsRoundTripThroughTheKeyringAndFailWithoutIt) {
    platform::LibsecretStore store;
    const platform::SecretName token{u"FlickrAccountList", u"ann", u"FlickrAccount_token"};
    // Starts non-empty so that the check below proves a failed Lookup empties it.
    std::u16string secret = u"left over";

    // Nobody on the bus keeps secrets: nothing is stored, and the caller learns so.
    EXPECT_EQ(store.Store(token, u"test", u"t0ken-ÄÖ"), SecretResult::kUnavailable);
    EXPECT_EQ(store.Lookup(token, &secret), SecretResult::kUnavailable);
    EXPECT_EQ(secret, u"");

    StartKeyring();
    // The same store object now reaches the service, and the Store that failed earlier has left
    // nothing behind.
    EXPECT_EQ(store.Lookup(token, &secret), SecretResult::kNotFound);
    ASSERT_EQ(store.Store(token, u"test", u"t0ken-ÄÖ"), SecretResult::kDone);
    // Differs from token only in the middle part, so a mix-up of the two would show.
    const platform::SecretName other{u"FlickrAccountList", u"bob", u"FlickrAccount_token"};
    const platform::SecretName jog{u"JogNote", u"", u"JogNotePass_EN"};
    ASSERT_EQ(store.Store(other, u"test", u"second"), SecretResult::kDone);
    ASSERT_EQ(store.Store(jog, u"test", u"third"), SecretResult::kDone);
    ASSERT_EQ(store.Store(token, u"test", u"replaced"), SecretResult::kDone);
    EXPECT_EQ(store.Lookup(token, &secret), SecretResult::kDone);
    EXPECT_EQ(secret, u"replaced");
    EXPECT_EQ(store.Lookup(other, &secret), SecretResult::kDone);
    EXPECT_EQ(secret, u"second");

    // Clearing a group leaves the others.
    EXPECT_EQ(store.ClearFolder(u"FlickrAccountList"), SecretResult::kDone);
    EXPECT_EQ(store.Lookup(token, &secret), SecretResult::kNotFound);
    EXPECT_EQ(store.Lookup(other, &secret), SecretResult::kNotFound);
    EXPECT_EQ(store.Lookup(jog, &secret), SecretResult::kDone);
    EXPECT_EQ(secret, u"third");
    // Clearing a group that is already empty counts as done, not as not found.
    EXPECT_EQ(store.ClearFolder(u"FlickrAccountList"), SecretResult::kDone);
}

}  // namespace
